// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer player of the stick game. Beginner plays a random legal move; Expert plays the move its position
// table lists and a random move where the table lists none. The generator comes in as a parameter, so a test can
// replay every draw.

#include "stick_board.h"

#include "platform/random.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace stick {

// A move: `count` sticks from row `row`. Row 0 is no move.
struct StickMove {
    int row = 0;
    int count = 0;

    bool empty() const { return row == 0; }
    // The five-digit move string ("00001" takes one stick of row 5); the empty string for no move.
    std::string text() const;
    // Reads a move string; an empty or malformed string gives no move.
    static StickMove fromText(std::string_view text);
    bool operator==(const StickMove&) const = default;
};

// One entry of the expert's table: a position string and the move string played there ("" for none).
struct StickTableEntry {
    std::string_view position;
    std::string_view move;
};

// The expert's table, in its fixed order.
std::span<const StickTableEntry> stickMoveTable();

// The move the table lists for a position string: nothing when the table lacks the position, the empty string for
// an entry that lists no move.
std::optional<std::string_view> tableMove(std::string_view position);

// A whole number from lo to hi inclusive: floor((hi - lo + 1) * x + lo) for the generator's next x in [0, 1).
int RandomBetween(platform::Random& rng, int lo, int hi);

// Chooses the computer's move for the board and removes its sticks (state 2) before returning; which sticks of
// a row go is random. Returns the move made. A board without any stick on the table gets no move and is left as
// it was.
StickMove StickComputerMove(StickBoard& board, bool expert, platform::Random& rng);

} // namespace stick
