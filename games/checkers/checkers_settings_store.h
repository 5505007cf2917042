// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkers settings in the per-user machine settings, under SettingsKeyPath, one text value per setting.

#include "checkers_settings.h"

#include "platform/save_result.h"

namespace checkers {

// Reads all thirteen values from one reading of the file; `firstRun` tells that no first name was stored (the caller
// then saves the defaults). The result is normalised.
CheckersSettings LoadCheckersSettings(bool* firstRun = nullptr);
// Writes all thirteen values in one write of the file; says why when it failed (the settings then stay changed in
// memory only).
platform::SaveResult SaveCheckersSettings(const CheckersSettings& settings);
// Reads the settings and writes back, in the same locked step, each value the file does not hold as read (the
// defaults of a first start, a value brought into range; a value spelt otherwise but read as it stands keeps its
// line, and a file read whole is not written): nothing another copy writes meanwhile is overwritten with what this
// one read before. `saved` tells whether the file could be changed; when not, the settings are only read.
CheckersSettings LoadAndCompleteCheckersSettings(platform::SaveResult& saved);
// Writes the values of `settings` that differ from `before` (the settings as last read or written), in one locked
// read and write of the file, and leaves the others as the file holds them: another copy of the program may have
// changed those. Saved when nothing differs.
platform::SaveResult SaveChangedCheckersSettings(const CheckersSettings& before, const CheckersSettings& settings);

} // namespace checkers
