// SPDX-License-Identifier: GPL-3.0-or-later
// The clicks on the board as moves, without a window: what each click of a sequence selects, asks of the rules and
// hands over.

#include "games/checkers/checkers_move_input.h"

#include <gtest/gtest.h>

using namespace checkers;

namespace {

using Kind = ClickOutcome::Kind;

CheckersGame gameWith(const PieceList& pieces, int side) {
    CheckersGame g;
    g.pieces = pieces;
    g.undoPieces = pieces;
    g.currentPlayer = side;
    return g;
}

TEST(CheckersMoveInput, SelectRefuseMoveAndDeselect) {
    CheckersGame g;
    MoveInput input;
    const RuleOptions options; // compulsory capture
    struct Step {
        int square;
        Kind kind;
        bool moveAsked;
        bool selectedAfter;
    };
    const Step steps[] = {
        {50, Kind::Ignored, false, false},                                     // an empty square
        {1, Kind::Ignored, false, false},                                      // the opponent's piece
        {61, Kind::Selected, false, true},                                     // an own piece that can move
        {61, Kind::Deselected, false, false},                                  // clicked again
        {61, Kind::Selected, false, true},    {41, Kind::Refused, true, true}, // too far: the selection stays
        {52, Kind::Moved, true, false},
    };
    for (const Step& s : steps) {
        const ClickOutcome out = input.click(g, s.square, options);
        EXPECT_EQ(out.kind, s.kind) << s.square;
        EXPECT_EQ(out.moveAsked, s.moveAsked) << s.square;
        EXPECT_EQ(input.selected(), s.selectedAfter) << s.square;
    }
    EXPECT_EQ(g.currentPlayer, 2);
    EXPECT_EQ(g.pieces[1].Square, 52);

    // The deselected piece comes back as it stands.
    ASSERT_EQ(input.click(g, 30, options).kind, Kind::Selected);
    const ClickOutcome again = input.click(g, 30, options);
    EXPECT_EQ(again.kind, Kind::Deselected);
    EXPECT_TRUE(again.piece.Occupied);
    EXPECT_EQ(again.piece.Owner, 2);
}

TEST(CheckersMoveInput, CaptureSeriesFollowsThePieceAndEndsOnlyWithoutCompulsoryCapture) {
    // Compulsory capture: after the first jump the piece stays selected on its landing square, and clicking it
    // again asks for a move there (refused) instead of ending the series.
    CheckersGame g = gameWith(PiecesOnSquares({74, 98}, {}, {63, 41, 5}, {}), 1);
    MoveInput input;
    const RuleOptions forced;
    ASSERT_EQ(input.click(g, 74, forced).kind, Kind::Selected);
    const ClickOutcome first = input.click(g, 52, forced);
    ASSERT_EQ(first.kind, Kind::Moved);
    EXPECT_EQ(first.report.outcome, MoveOutcome::SeriesContinues);
    EXPECT_TRUE(input.selected());
    EXPECT_EQ(input.selectedSquare(), 52);
    EXPECT_EQ(input.click(g, 52, forced).kind, Kind::Refused);
    EXPECT_TRUE(g.capturePending);
    EXPECT_EQ(input.click(g, 30, forced).kind, Kind::Moved);
    EXPECT_FALSE(input.selected());
    EXPECT_EQ(g.currentPlayer, 2);

    // Without it the player ends the series by clicking the piece again; a man on the far row is crowned.
    RuleOptions free;
    free.forceMove = false;
    g = gameWith(PiecesOnSquares({25}, {}, {14, 12, 98}, {}), 1);
    input.drop();
    input.click(g, 25, free);
    ASSERT_EQ(input.click(g, 3, free).kind, Kind::Moved);
    ASSERT_TRUE(g.capturePending);
    const ClickOutcome ended = input.click(g, 3, free);
    EXPECT_EQ(ended.kind, Kind::Moved);
    EXPECT_TRUE(ended.report.made());
    EXPECT_FALSE(input.selected());
    EXPECT_TRUE(g.pieces[1].isKing());
    EXPECT_EQ(g.currentPlayer, 2);
}

} // namespace
