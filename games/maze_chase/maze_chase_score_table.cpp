// SPDX-License-Identifier: GPL-3.0-or-later
#include "maze_chase_score_table.h"

#include "platform/settings_store.h"

namespace maze_chase {
namespace {

// A new score file starts the stored best score again, at the best of its default entries.
platform::SaveResult resetBestScore() {
    return platform::saveSetting("Gobble", "GobbleHighscore", "Score", "4500");
}

} // namespace

const scores::ScoreTableInfo kScoreTable{
    "frmGobbleHiscore", "Hiscore", "\\data\\gobble\\Recordes.dat", "Gobble", 500, false, false, resetBestScore};

} // namespace maze_chase
