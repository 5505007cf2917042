// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays one of the shared sounds ("clap", "glass") from the program's "music\quintet\" folder in the background.

#include <QString>

namespace shell {

// Starts the sound and returns at once; a sound still playing stops. When the file is missing the desktop's
// default alert sounds instead.
void PlayWave(const QString& name);

} // namespace shell
