// SPDX-License-Identifier: GPL-3.0-or-later
#include "solitaire_score_table.h"

namespace solitaire {

// Describes the solitaire's high-score table to the shared score code: its form, section, data
// file and game name.
const scores::ScoreTableInfo kScoreTable{
    "frmSolitaireHiscore", "Hiscore", "\\data\\solitaire\\Recordes.dat", "solitaire", 75, false, false};

} // namespace solitaire
