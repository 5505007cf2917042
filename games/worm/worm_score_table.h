// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score table of the worm game: its file, the entries a new file starts with, and the table window's caption and
// look. The game's window shows it and the game's row names its window, so both include this file.

#include "scores/hiscore_table.h"

namespace worm {

extern const scores::ScoreTableInfo kScoreTable;

} // namespace worm
