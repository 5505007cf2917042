// SPDX-License-Identifier: GPL-3.0-or-later
#include "blackjack_score_table.h"

namespace blackjack {

// The high-score table's settings, in the order ScoreTableInfo declares its fields; the file path
// uses backslashes.
const scores::ScoreTableInfo kScoreTable{
    "frmBlackJackHiscore", "Hiscore", "\\data\\BlackJack\\Recordes.dat", "BlackJack", 80, false, false};

} // namespace blackjack
