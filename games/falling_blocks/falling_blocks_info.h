// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the falling blocks besides its rules and windows: its row in the launcher. Its score table
// is in falling_blocks_score_table.h, which its window includes too.

#include "shell/game_info.h"

namespace falling_blocks {

// The launcher's code of the game.
constexpr shell::GameCode kGameCode = 2;

// The game's row in the launcher.
shell::GameInfo gameInfo();

} // namespace falling_blocks
