// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice_game_score_table.h"

namespace dice_game {

// Describes Quintet's high-score table, which the main window shows through scores::scoreTableOver
// once a game ends.
const scores::ScoreTableInfo kScoreTable{
    "frmQuintetHiscore", "Hiscore", "\\data\\Quintet\\Recordes.dat", "Quintet", 15, false, false};

} // namespace dice_game
