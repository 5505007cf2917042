// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the solitaire besides its rules and windows: its score table.

#include "scores/hiscore_table.h"

namespace solitaire {

// The score table, its file and the entries a new file starts with.
extern const scores::ScoreTableInfo kScoreTable;

} // namespace solitaire
