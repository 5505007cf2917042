// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_move_input.h"

namespace checkers {

ClickOutcome MoveInput::click(CheckersGame& game, int square, const RuleOptions& options) {
    ClickOutcome out;
    if (!selected_) {
        if (CanSelectPiece(game, square, options)) {
            selection_ = GetSquareInfo(game.pieces, square);
            selected_ = true;
            out.kind = ClickOutcome::Kind::Selected;
        }
        return out;
    }

    if ((options.forceMove && game.capturePending) || square != selection_.Square) {
        out.moveAsked = true;
        out.report = MovePiece(game, selection_.Square, square, options);
        if (!out.report.made()) {
            out.kind = ClickOutcome::Kind::Refused; // the selection and the board stay as they were
            return out;
        }
        if (out.report.outcome == MoveOutcome::Moved || out.report.outcome == MoveOutcome::CheatMoved)
            selected_ = false;
        if (game.capturePending) // the selection follows the capturing piece
            selection_ = GetSquareInfo(game.pieces, game.pieces[out.report.piece].Square);
        out.kind = ClickOutcome::Kind::Moved;
        return out;
    }

    // The selected piece was clicked again.
    selected_ = false;
    if (game.capturePending) {
        // The player ends the capture series (only without compulsory capture): the turn passes.
        out.report = EndCaptureSeries(game, selection_.Square, options);
        out.kind = ClickOutcome::Kind::Moved;
        return out;
    }
    out.piece = GetSquareInfo(game.pieces, selection_.Square);
    out.kind = ClickOutcome::Kind::Deselected;
    return out;
}

} // namespace checkers
