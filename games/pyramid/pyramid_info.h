// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the pyramid besides its rules and windows: its row in the launcher.

#include "shell/game_info.h"

namespace pyramid {

// The launcher's code of the game.
constexpr shell::GameCode kGameCode = 6;

// The game's row in the launcher.
shell::GameInfo gameInfo();

} // namespace pyramid
