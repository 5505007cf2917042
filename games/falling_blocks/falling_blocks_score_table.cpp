// SPDX-License-Identifier: GPL-3.0-or-later
#include "falling_blocks_score_table.h"

namespace falling_blocks {

// Describes the high-score table of the one-player window; `scores::scoreTableOver` reads it to
// build `showScoreTable`.
const scores::ScoreTableInfo kScoreTable{
    "frmTumbleHiScores", "High Scores", "\\data\\tumble\\Recordes.dat", "Tumble", 800, true, false};

} // namespace falling_blocks
