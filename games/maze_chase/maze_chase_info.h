// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the maze chase besides its rules and windows: its row in the launcher and its score table.

#include "scores/hiscore_table.h"
#include "shell/game_info.h"

namespace maze_chase {

// The launcher's code of the game.
constexpr shell::GameCode kGameCode = 1;

// The game's row in the launcher.
shell::GameInfo gameInfo();

// The score table, its file and the entries a new file starts with.
extern const scores::ScoreTableInfo kScoreTable;

} // namespace maze_chase
