// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a finished game hands its score to its score table. The game sets its score and marks the score pending
// for its own table, then shows the table; the table's load enters the score when it beats the tenth entry and
// clears the mark. A pending score reaches only the table of the game that set it.

#include <QString>

#include <cstdint>
#include <optional>

namespace scores {

// The six games with a score table.
enum class ScoreGame { Tumble, Vermes, Solitaire, Gobble, Quintet, BlackJack };

struct Handover {
    // gNewScorePending: the game whose table a score waits for, or nothing.
    std::optional<ScoreGame> gNewScorePending;
    // The name for the entry being added: typed in the name box, or set by the dice game.
    QString gNewScoreName;
    // The games' scores (32-bit throughout, so no score is cut at 32767).
    std::int32_t gGameScore = 0; // falling blocks and worm
    std::int32_t gSolitaireScore = 0;
    std::int32_t gMazeScore = 0;
    std::int32_t gDiceScore = 0;
    std::int32_t gBlackJackScore = 0;
};

Handover& handover();

// Marks a score pending for `game`'s table.
inline void setNewScorePending(ScoreGame game) {
    handover().gNewScorePending = game;
}
inline void clearNewScorePending() {
    handover().gNewScorePending.reset();
}

} // namespace scores
