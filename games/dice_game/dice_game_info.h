// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the dice game besides its rules and windows: its score table.

#include "scores/hiscore_table.h"

namespace dice_game {

// The score table, its file and the entries a new file starts with.
extern const scores::ScoreTableInfo kScoreTable;

} // namespace dice_game
