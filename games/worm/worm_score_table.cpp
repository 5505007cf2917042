// SPDX-License-Identifier: GPL-3.0-or-later
#include "worm_score_table.h"

namespace worm {

// Defines the worm game's score table as one constant: its window name, caption, data file and
// further ScoreTableInfo settings.
const scores::ScoreTableInfo kScoreTable{
    "frmVermesHiscores", "Hi-Scores...", "\\data\\vermes\\Recordes.dat", "vermes", 35, true, true};

} // namespace worm
