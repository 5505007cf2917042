// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the maze chase besides its rules and windows: its row in the launcher. Its score table is
// in maze_chase_score_table.h, which its window includes too.

#include "shell/game_info.h"

namespace maze_chase {

// The launcher's code of the game.
constexpr shell::GameCode kGameCode = 1;

// The game's row in the launcher.
shell::GameInfo gameInfo();

} // namespace maze_chase
