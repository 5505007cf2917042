// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's clicks on the board as moves: one click on a piece selects it, a click on another square asks the
// rules to move it there, and a click on the selected piece again deselects it or, in the middle of a capture
// series, ends the series. Plain C++; the window shows what each click's outcome says.

#include "checkers_rules.h"

namespace checkers {

struct ClickOutcome {
    enum class Kind {
        Ignored,    // nothing happened (no piece could be selected there)
        Selected,   // the piece on the clicked square is selected: it shows the selection mark
        Refused,    // a move was asked for and refused: the selection and the board stay
        Moved,      // a move (or the end of a capture series) was made: redraw, then hand over with `report`
        Deselected, // the selected piece was clicked again: it shows its own picture
    };
    Kind kind = Kind::Ignored;
    bool moveAsked = false; // a move was asked of the rules (the game is under way from now on)
    MoveReport report;      // Moved
    SquareInfo piece;       // Deselected: the square's piece as it stands
};

class MoveInput {
public:
    // A click on board square `square` (not as turned) by the side to move, under `options`.
    ClickOutcome click(CheckersGame& game, int square, const RuleOptions& options);
    // The selection is dropped (the board was replaced, the turn skipped).
    void drop() { selected_ = false; }

    bool selected() const { return selected_; }
    // The selected piece's square (the square of the last selection when none is selected).
    int selectedSquare() const { return selection_.Square; }

private:
    bool selected_ = false;
    SquareInfo selection_;
};

} // namespace checkers
