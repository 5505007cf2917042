// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkers settings in the per-user machine settings, under SettingsKeyPath, one text value per setting.

#include "checkers_settings.h"

namespace checkers {

// Reads all thirteen values from one reading of the file; `firstRun` tells that no first name was stored (the caller
// then saves the defaults). The result is normalised.
CheckersSettings LoadCheckersSettings(bool* firstRun = nullptr);
// Writes all thirteen values in one write of the file; false when it failed (the settings then stay changed in memory
// only).
bool SaveCheckersSettings(const CheckersSettings& settings);
// Writes the values of `settings` that differ from `before` (the settings as last read or written), in one write of
// the file, and leaves the others as the file holds them: another copy of the program may have changed those.
// True when nothing differs.
bool SaveChangedCheckersSettings(const CheckersSettings& before, const CheckersSettings& settings);
// Whether the file holds exactly the text of these values already, so that saving them would change nothing.
bool CheckersSettingsStored(const CheckersSettings& settings);

} // namespace checkers
