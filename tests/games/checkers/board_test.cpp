// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_board.h"

#include <gtest/gtest.h>

using namespace checkers;

// Squares run 0 to 99 row by row from (1,1), so square = (y - 1) * 10 + (x - 1); for example (6,5)
// gives 40 + 5 = 45.
TEST(CheckersBoard, SquaresAndCoordinatesMapBothWays) {
    struct Case {
        int x, y, square;
    } cases[] = {{1, 1, 0}, {10, 1, 9}, {1, 10, 90}, {10, 10, 99}, {6, 5, 45}};
    for (const Case& c : cases) {
        EXPECT_EQ(SquareFromXY(c.x, c.y), c.square);
        int x = -1, y = -1;
        XYFromSquare(c.square, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // Any coordinate outside 1 to 10 gives OffBoard.
    for (auto [x, y] : {std::pair{0, 5}, {11, 5}, {5, 0}, {5, 11}})
        EXPECT_EQ(SquareFromXY(x, y), OffBoard);
    // Out-of-range squares, including the OffBoard and NoPiece markers, give coordinates (0,0).
    for (int bad : {-1, 100, OffBoard, NoPiece}) {
        int x = -1, y = -1;
        XYFromSquare(bad, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
}

TEST(CheckersBoard, StepTablesReachTheWholeLongestDiagonal) {
    // Directions 0 to 3 are single diagonal steps with bases -9, 11, 9 and -11, and entry k is
    // base * (k + 1). Directions 4 to 7 are jumps whose entry k is the same base * (k + 2),
    // starting two squares out: -18, then -81 at entry 7.
    const int first[8] = {-9, 11, 9, -11, -18, 22, 18, -22};
    const int eighth[8] = {-72, 88, 72, -88, -81, 99, 81, -99};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(StepTable[c][0], first[c]);
        EXPECT_EQ(StepTable[c][7], eighth[c]);
        // For steps, entry 8 is 9 * base; for jumps it is first * 10 / 2, for example -18 * 5 =
        // -90.
        EXPECT_EQ(StepTable[c][8], StepTable[c][0] * (c < 4 ? 9 : 10) / (c < 4 ? 1 : 2)) << c;
        // Entry 9 is 0 in every direction.
        EXPECT_EQ(StepTable[c][9], 0);
        EXPECT_EQ(StepXYTable[c][9].DX, 0);
    }
    EXPECT_EQ(StepXYTable[4][0].DX, 2);
    EXPECT_EQ(StepXYTable[4][0].DY, -2);
    // Square 9 to square 90: nine squares along direction 3.
    EXPECT_EQ(9 + StepTable[2][8], 90);
}

TEST(CheckersBoard, StartingPositionAndItsPackedForm) {
    const PieceList list = StartingPieces();
    // Pieces 1 to 20 start on side 1's rows from square 61 and pieces 21 to 40 from square 1;
    // index 0 is not a piece.
    EXPECT_EQ(list[1].Square, 61);
    EXPECT_EQ(list[20].Square, 98);
    EXPECT_EQ(list[21].Square, 1);
    EXPECT_EQ(list[40].Square, 38);
    EXPECT_EQ(list[1].X, 2);
    EXPECT_EQ(list[1].Y, 7);
    for (int i = 1; i <= PieceCount; ++i) {
        EXPECT_EQ(list[i].Owner, ownerOfPiece(i));
        EXPECT_TRUE(isDark(list[i].X, list[i].Y));
    }
    PieceList kinged = list;
    kinged[2].King = -1;
    // The packed form holds a pair per piece, square then king byte, from piece 1 at index 0. A
    // man is 0 and King -1 packs as 255.
    const PackedState packed = PackBoard(kinged);
    // Row 7 holds the five dark squares 61 to 69, and row 8 starts at 70.
    const int squares[] = {61, 63, 65, 67, 69, 70, 72};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(packed[2 * i], squares[i]);
    EXPECT_EQ(packed[1], 0);
    EXPECT_EQ(packed[3], 255);
    EXPECT_EQ(CountStatePieces(packed), 40);
    EXPECT_EQ(CountBoardPieces(list), 40);
}

TEST(CheckersBoard, LookupsTellPiecesEmptySquaresAndNonSquaresApart) {
    PieceList list = PiecesOnSquares({61}, {}, {1}, {});
    // A captured piece that kept stale coordinates is still never found.
    list[2] = {1, 4, 7, OffBoard, 0};

    const SquareInfo piece = GetSquareInfo(list, 61);
    EXPECT_TRUE(piece.OnBoard);
    EXPECT_TRUE(piece.Occupied);
    EXPECT_EQ(piece.Piece, 1);
    EXPECT_EQ(piece.Owner, 1);

    const SquareInfo empty = GetSquareInfo(list, 63);
    EXPECT_TRUE(empty.OnBoard);
    EXPECT_FALSE(empty.Occupied);
    EXPECT_EQ(empty.Piece, 0);
    EXPECT_EQ(empty.Owner, 0);

    // Anything that is not a square reports OnBoard false, Square normalised to OffBoard and X 0.
    for (int bad : {OffBoard, -1, 100}) {
        const SquareInfo off = GetSquareInfo(list, bad);
        EXPECT_FALSE(off.OnBoard);
        EXPECT_FALSE(off.Occupied);
        EXPECT_EQ(off.Square, OffBoard);
        EXPECT_EQ(off.X, 0);
    }

    const PackedState packed = PackBoard(list);
    EXPECT_EQ(FindPieceInState(packed, 1).Piece, 21);
    EXPECT_EQ(FindPieceInState(packed, 1).Owner, 2);
    // In the packed lookup an empty square gives NoPiece while a non-square gives OffBoard, so the
    // two cases stay distinct.
    EXPECT_EQ(FindPieceInState(packed, 63).Square, NoPiece);
    EXPECT_EQ(FindPieceInState(packed, OffBoard).Square, OffBoard);
    EXPECT_EQ(FindPieceInState(packed, 200).Square, OffBoard);
}

TEST(CheckersBoard, ViewIndexTurnsTheBoardAndBack) {
    // A turned index is 99 - s, for example 61 becomes 38, so turning twice gives back the square.
    EXPECT_EQ(ViewIndex(0, true), 99);
    EXPECT_EQ(ViewIndex(0, false), 0);
    EXPECT_EQ(ViewIndex(61, true), 38);
    for (int s = 0; s < 100; ++s)
        EXPECT_EQ(ViewIndex(ViewIndex(s, true), true), s);
}

TEST(CheckersBoard, GameIsOverWhenOneSideHasNoPieceLeft) {
    // The game ends as soon as either side has no piece left: side 1 losing piece 1 here, and side
    // 2 losing piece 21 below.
    PieceList list = PiecesOnSquares({61}, {}, {1, 3, 5}, {});
    EXPECT_FALSE(BoardGameOver(list));
    EXPECT_FALSE(StateGameOver(PackBoard(list)));
    RemovePiece(1, list);
    EXPECT_TRUE(BoardGameOver(list));
    EXPECT_TRUE(StateGameOver(PackBoard(list)));
    PieceList other = PiecesOnSquares({61, 63}, {}, {1}, {});
    RemovePiece(21, other);
    EXPECT_TRUE(BoardGameOver(other));
}
