// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_rules.h"

#include <gtest/gtest.h>

using namespace checkers;

namespace {

CheckersGame gameWith(const PieceList& pieces, int side = 1) {
    for (int i = 1; i <= PieceCount; ++i)
        if (pieces[i].live()) {
            EXPECT_TRUE(isDark(pieces[i].X, pieces[i].Y)) << "fixture piece on light square " << pieces[i].Square;
        }
    CheckersGame g;
    g.pieces = pieces;
    g.undoPieces = pieces;
    g.currentPlayer = side;
    return g;
}

RuleOptions opts(bool force, bool cheat = false, bool twoPlayer = true) {
    RuleOptions o;
    o.forceMove = force;
    o.cheatMode = cheat;
    o.twoPlayer = twoPlayer;
    return o;
}

struct MoveCase {
    const char* name;
    PieceList pieces;
    int side;
    bool force;
    int from, to;
    bool accepted;
    int landing;            // where the moving piece stands afterwards
    std::vector<int> taken; // squares of pieces taken
};

} // namespace

// One row a move: the position, the side to move, Force Taking, the squares named, and what must follow.
TEST(CheckersRules, MovesOfMenAndKings) {
    const MoveCase cases[] = {
        {"man steps forward", PiecesOnSquares({63}, {}, {1}, {}), 1, true, 63, 52, true, 52, {}},
        {"man steps forward, other diagonal", PiecesOnSquares({63}, {}, {1}, {}), 1, true, 63, 54, true, 54, {}},
        {"man never steps backwards", PiecesOnSquares({52}, {}, {1}, {}), 1, false, 52, 63, false, 52, {}},
        {"player 2 man never steps backwards", PiecesOnSquares({98}, {}, {34}, {}), 2, false, 34, 23, false, 34, {}},
        {"player 2 man steps down", PiecesOnSquares({98}, {}, {34}, {}), 2, true, 34, 43, true, 43, {}},
        {"light square refused", PiecesOnSquares({63}, {}, {1}, {}), 1, false, 63, 53, false, 63, {}},
        {"no board square refused", PiecesOnSquares({63}, {}, {1}, {}), 1, false, 63, OffBoard, false, 63, {}},
        {"off the diagonal refused", PiecesOnSquares({63}, {}, {1}, {}), 1, false, 63, 43, false, 63, {}},
        {"man two squares without a capture", PiecesOnSquares({63}, {}, {1}, {}), 1, false, 63, 41, false, 63, {}},
        {"man three squares refused", PiecesOnSquares({63}, {}, {1}, {}), 1, false, 63, 30, false, 63, {}},
        {"capture by naming the landing square", PiecesOnSquares({63}, {}, {52}, {}), 1, true, 63, 41, true, 41, {52}},
        {"capture by naming the piece taken", PiecesOnSquares({63}, {}, {52}, {}), 1, true, 63, 52, true, 41, {52}},
        {"man captures backwards", PiecesOnSquares({45}, {}, {56, 1}, {}), 1, true, 45, 67, true, 67, {56}},
        {"man captures backwards naming the piece",
         PiecesOnSquares({45}, {}, {56, 1}, {}),
         1,
         true,
         45,
         56,
         true,
         67,
         {56}},
        {"no capture over the board edge", PiecesOnSquares({21}, {}, {10}, {}), 1, false, 21, 10, false, 21, {}},
        {"no capture onto an occupied square",
         PiecesOnSquares({63}, {}, {52, 41}, {}),
         1,
         false,
         63,
         52,
         false,
         63,
         {}},
        {"no capture of an own piece", PiecesOnSquares({63, 52}, {}, {1}, {}), 1, false, 63, 41, false, 63, {}},
        {"step refused while a capture is due",
         PiecesOnSquares({63, 69}, {}, {52}, {}),
         1,
         true,
         69,
         58,
         false,
         69,
         {}},
        {"step allowed without Force Taking", PiecesOnSquares({63, 69}, {}, {52}, {}), 1, false, 69, 58, true, 58, {}},
        {"a capture by another piece is accepted",
         PiecesOnSquares({63, 69}, {}, {52}, {}),
         1,
         true,
         63,
         41,
         true,
         41,
         {52}},
        {"king slides eight squares", PiecesOnSquares({}, {90}, {1}, {}), 1, true, 90, 18, true, 18, {}},
        {"king slides the whole long diagonal", PiecesOnSquares({}, {90}, {1}, {}), 1, true, 90, 9, true, 9, {}},
        {"king slides back along it", PiecesOnSquares({}, {9}, {1}, {}), 1, true, 9, 90, true, 90, {}},
        {"king slide blocked", PiecesOnSquares({63}, {90}, {1}, {}), 1, false, 90, 45, false, 90, {}},
        {"king slide refused while a capture is due",
         PiecesOnSquares({}, {90}, {54, 1}, {}),
         1,
         true,
         90,
         81,
         false,
         90,
         {}},
        {"king takes a distant piece by naming it",
         PiecesOnSquares({}, {90}, {54, 1}, {}),
         1,
         true,
         90,
         54,
         true,
         45,
         {54}},
        {"king takes a distant piece by naming the landing",
         PiecesOnSquares({}, {90}, {54, 1}, {}),
         1,
         true,
         90,
         45,
         true,
         45,
         {54}},
        {"king lands only just beyond", PiecesOnSquares({}, {90}, {54, 1}, {}), 1, true, 90, 36, false, 90, {}},
        {"king blocked before the piece", PiecesOnSquares({}, {90}, {54, 72, 1}, {}), 1, true, 90, 45, false, 90, {}},
        {"king blocked by an own piece before it",
         PiecesOnSquares({72}, {90}, {54, 1}, {}),
         1,
         true,
         90,
         54,
         false,
         90,
         {}},
        {"king cannot take when the square beyond is occupied",
         PiecesOnSquares({}, {90}, {54, 45, 1}, {}),
         1,
         false,
         90,
         54,
         false,
         90,
         {}},
        {"king takes eight squares away over the long diagonal",
         PiecesOnSquares({}, {90}, {18, 1}, {}),
         1,
         true,
         90,
         9,
         true,
         9,
         {18}},
        {"king takes in direction 2", PiecesOnSquares({}, {1}, {34, 98}, {}), 1, true, 1, 45, true, 45, {34}},
        {"king takes in direction 3", PiecesOnSquares({}, {9}, {27, 98}, {}), 1, true, 9, 36, true, 36, {27}},
        {"king takes in direction 4", PiecesOnSquares({}, {99 - 10}, {67, 1}, {}), 1, true, 89, 56, true, 56, {67}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckersGame g = gameWith(c.pieces, c.side);
        const SquareInfo mover = GetSquareInfo(g.pieces, c.from);
        ASSERT_TRUE(mover.Occupied);
        EXPECT_EQ(MoveIsLegal(g, c.from, c.to, opts(c.force)), c.accepted);
        const CheckersGame before = g;
        const MoveReport r = MovePiece(g, c.from, c.to, opts(c.force));
        EXPECT_EQ(r.made(), c.accepted);
        EXPECT_EQ(g.pieces[mover.Piece].Square, c.landing);
        EXPECT_EQ(r.removedSquares, c.taken);
        for (int sq : c.taken)
            EXPECT_FALSE(GetSquareInfo(g.pieces, sq).Occupied);
        if (c.accepted) {
            EXPECT_EQ(g.currentPlayer, 3 - c.side);
            EXPECT_EQ(g.undoPieces, before.pieces);
        } else {
            EXPECT_EQ(g.pieces, before.pieces);
            EXPECT_EQ(g.currentPlayer, c.side);
        }
    }
}

TEST(CheckersRules, RefusesMovesOfNoPieceOrOfTheOtherSide) {
    CheckersGame g = gameWith(PiecesOnSquares({63}, {}, {34}, {}));
    EXPECT_FALSE(MovePiece(g, 52, 41, opts(false)).made());       // empty square
    EXPECT_FALSE(MovePiece(g, 34, 43, opts(false)).made());       // player 2's man on player 1's turn
    EXPECT_FALSE(MovePiece(g, 52, 41, opts(false, true)).made()); // even in cheat mode nothing moves from nowhere
    EXPECT_EQ(g.pieces, PiecesOnSquares({63}, {}, {34}, {}));
}

TEST(CheckersRules, CheatModeMovesAnyPieceToAnyDarkSquareAndKeepsTheTurn) {
    CheckersGame g = gameWith(PiecesOnSquares({63}, {}, {34, 5}, {}));
    const RuleOptions cheat = opts(true, true);
    MoveReport r = MovePiece(g, 34, 5, cheat); // onto another piece of its own side: that piece is removed
    EXPECT_EQ(r.outcome, MoveOutcome::CheatMoved);
    EXPECT_EQ(r.removedSquares, std::vector<int>{5});
    EXPECT_EQ(g.pieces[21].Square, 5);
    EXPECT_EQ(g.pieces[22].Square, OffBoard);
    EXPECT_EQ(g.currentPlayer, 1);
    EXPECT_EQ(g.turnCount, 0);
    EXPECT_FALSE(MovePiece(g, 63, 64, cheat).made()); // a light square stays refused
    EXPECT_TRUE(MovePiece(g, 63, 90, cheat).made());  // backwards, far away
    EXPECT_EQ(g.pieces[1].Square, 90);
}

TEST(CheckersRules, MenAreCrownedOnTheFarRow) {
    struct Case {
        PieceList pieces;
        int side, from, to;
    } cases[] = {
        {PiecesOnSquares({12}, {}, {98}, {}), 1, 12, 1},
        {PiecesOnSquares({12}, {}, {98}, {}), 1, 12, 3},
        {PiecesOnSquares({1}, {}, {87}, {}), 2, 87, 98},
        {PiecesOnSquares({25, 98}, {}, {14}, {}), 1, 25, 3}, // a capture that ends on the far row
    };
    for (const Case& c : cases) {
        CheckersGame g = gameWith(c.pieces, c.side);
        const int piece = GetSquareInfo(g.pieces, c.from).Piece;
        const MoveReport r = MovePiece(g, c.from, c.to, opts(true));
        ASSERT_TRUE(r.made()) << c.from << "-" << c.to;
        EXPECT_TRUE(r.crowned);
        EXPECT_TRUE(g.pieces[piece].isKing());
    }
}

TEST(CheckersRules, CaptureSeriesKeepsTheTurnUntilItEnds) {
    // Player 1's man on 74 takes 63 and then 41.
    CheckersGame g = gameWith(PiecesOnSquares({74}, {}, {63, 41, 5}, {}));
    MoveReport r = MovePiece(g, 74, 52, opts(true));
    EXPECT_EQ(r.outcome, MoveOutcome::SeriesContinues);
    EXPECT_TRUE(g.capturePending);
    EXPECT_EQ(g.currentPlayer, 1);
    EXPECT_FALSE(MovePiece(g, 52, 43, opts(false)).made()); // no plain move in the middle of a series
    EXPECT_FALSE(MovePiece(g, 52, 52, opts(true)).made());  // nor a move onto its own square
    r = MovePiece(g, 52, 30, opts(true));
    EXPECT_EQ(r.outcome, MoveOutcome::Moved);
    EXPECT_FALSE(g.capturePending);
    EXPECT_EQ(g.currentPlayer, 2);
    EXPECT_EQ(g.turnCount, 1);
    // Undo goes back to the position before the last jump, with the piece taken by it.
    g.undo();
    EXPECT_EQ(g.pieces[1].Square, 52);
    EXPECT_EQ(g.pieces[22].Square, 41);
}

TEST(CheckersRules, UndoAndSkipEndAPendingSeries) {
    // In the middle of a series, undo puts the piece back before its jump; the player may then move freely.
    CheckersGame g = gameWith(PiecesOnSquares({74, 98}, {}, {63, 41, 5}, {}));
    ASSERT_EQ(MovePiece(g, 74, 52, opts(true)).outcome, MoveOutcome::SeriesContinues);
    g.undo();
    EXPECT_FALSE(g.capturePending);
    EXPECT_EQ(g.pieces[1].Square, 74);
    EXPECT_EQ(g.currentPlayer, 1);
    EXPECT_TRUE(MovePiece(g, 98, 87, opts(false)).made()); // a plain move is no longer refused

    // Skipping in the middle of a series: the other side is not held to captures only.
    g = gameWith(PiecesOnSquares({74, 98}, {}, {63, 41, 5}, {}));
    ASSERT_EQ(MovePiece(g, 74, 52, opts(true)).outcome, MoveOutcome::SeriesContinues);
    g.skipTurn();
    EXPECT_FALSE(g.capturePending);
    EXPECT_EQ(g.currentPlayer, 2);
    EXPECT_TRUE(MovePiece(g, 5, 14, opts(false)).made());
}

TEST(CheckersRules, ManIsCrownedOnlyWhereItsSeriesEnds) {
    // Over row 1 in the middle of a series: no crown there.
    CheckersGame g = gameWith(PiecesOnSquares({25}, {}, {14, 12, 98}, {}));
    MoveReport r = MovePiece(g, 25, 3, opts(true));
    EXPECT_EQ(r.outcome, MoveOutcome::SeriesContinues);
    EXPECT_FALSE(r.crowned);
    EXPECT_FALSE(g.pieces[1].isKing());
    r = MovePiece(g, 3, 21, opts(true));
    EXPECT_TRUE(r.made());
    EXPECT_FALSE(g.pieces[1].isKing());

    // A series that ends on row 1 crowns.
    g = gameWith(PiecesOnSquares({43}, {}, {32, 12, 98}, {}));
    EXPECT_EQ(MovePiece(g, 43, 21, opts(true)).outcome, MoveOutcome::SeriesContinues);
    r = MovePiece(g, 21, 3, opts(true));
    EXPECT_EQ(r.outcome, MoveOutcome::Moved);
    EXPECT_TRUE(r.crowned);
    EXPECT_TRUE(g.pieces[1].isKing());
}

TEST(CheckersRules, KingIsHeldInASeriesOnlyByAnAdjacentCapture) {
    // After taking 54 the king on 45 could take 23 only at a distance: the series ends.
    CheckersGame g = gameWith(PiecesOnSquares({}, {90}, {54, 23, 98}, {}));
    EXPECT_EQ(MovePiece(g, 90, 45, opts(true)).outcome, MoveOutcome::Moved);
    EXPECT_FALSE(g.capturePending);
    // With an adjacent piece to take it stays.
    g = gameWith(PiecesOnSquares({}, {90}, {54, 34, 98}, {}));
    EXPECT_EQ(MovePiece(g, 90, 45, opts(true)).outcome, MoveOutcome::SeriesContinues);
}

TEST(CheckersRules, ComputerSideAndAutoDebugNeverLeaveASeriesPending) {
    CheckersGame g = gameWith(PiecesOnSquares({63, 41, 98}, {}, {74}, {}), 2);
    RuleOptions onePlayer = opts(true, false, false);
    const MoveReport r = MovePiece(g, 74, 52, onePlayer); // player 2 in a one-player game
    EXPECT_EQ(r.outcome, MoveOutcome::Moved);
    EXPECT_FALSE(g.capturePending);
    g = gameWith(PiecesOnSquares({74}, {}, {63, 41, 5}, {}));
    RuleOptions autoDebug = opts(true);
    autoDebug.autoDebug = true;
    EXPECT_EQ(MovePiece(g, 74, 52, autoDebug).outcome, MoveOutcome::Moved);
}

TEST(CheckersRules, HandOverEndsTheGameOrCallsTheComputer) {
    // Taking the last piece.
    CheckersGame g = gameWith(PiecesOnSquares({63}, {}, {52}, {}));
    MoveReport r = MovePiece(g, 63, 41, opts(true));
    EXPECT_EQ(r.end, GameEnd::NoPiecesLeft);
    EXPECT_EQ(r.winner, 1);
    EXPECT_EQ(g.turnCount, 0);
    const std::string names[2] = {"Attacker", "Nemesis"};
    EXPECT_EQ(GameEndMessage(r, names, opts(true)), "Attacker wins!");

    // Player 2 blocked after player 1's move: player 1 wins.
    g = gameWith(PiecesOnSquares({61}, {}, {98}, {}));
    r = MovePiece(g, 61, 50, opts(true, false, false));
    EXPECT_EQ(r.end, GameEnd::NoMoveLeft);
    EXPECT_EQ(r.winner, 1);
    EXPECT_EQ(r.computerSide, 0);
    EXPECT_FALSE(CanPlayerMove(g.pieces, 2));

    // An ordinary move in a one-player game hands the turn to the computer.
    g.newGame();
    r = MovePiece(g, 61, 50, opts(true, false, false));
    EXPECT_EQ(r.end, GameEnd::None);
    EXPECT_EQ(r.computerSide, 2);
    EXPECT_EQ(g.turnCount, 1);

    // Losing the last piece against the computer.
    MoveReport lost;
    lost.end = GameEnd::NoPiecesLeft;
    lost.winner = 2;
    EXPECT_EQ(GameEndMessage(lost, names, opts(true, false, false)), "Had enough yet?");
    EXPECT_EQ(GameEndMessage(lost, names, opts(true, false, true)), "Nemesis wins!");
    RuleOptions autoDebug = opts(true);
    autoDebug.autoDebug = true;
    EXPECT_EQ(GameEndMessage(lost, names, autoDebug), "");
}

// The game is over for the side to move when a side has no piece left or the side to move has no move; the same
// check ends a game after a move and on a board put in place.
TEST(CheckersRules, GameIsOverForASideWithoutAPieceOrAMove) {
    const struct {
        const char* name;
        PieceList pieces;
        int side;
        GameEnd end;
        int winner;
    } cases[] = {
        {"player 1's men blocked", PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}), 1, GameEnd::NoMoveLeft, 2},
        {"player 2's men blocked", PiecesOnSquares({18, 16, 29, 25}, {}, {7}, {}), 2, GameEnd::NoMoveLeft, 1},
        // A king in the corner behind its own blocked man.
        {"player 1's king blocked", PiecesOnSquares({81}, {90}, {70, 72, 63}, {}), 1, GameEnd::NoMoveLeft, 2},
        {"player 2's king blocked", PiecesOnSquares({29, 27, 36}, {}, {18}, {9}), 2, GameEnd::NoMoveLeft, 1},
        {"player 1 to move without pieces", PiecesOnSquares({}, {}, {34}, {}), 1, GameEnd::NoPiecesLeft, 2},
        {"player 2 to move without pieces", PiecesOnSquares({}, {90}, {}, {}), 2, GameEnd::NoPiecesLeft, 1},
        {"player 1 to move, player 2 without pieces", PiecesOnSquares({61}, {}, {}, {}), 1, GameEnd::NoPiecesLeft, 1},
        // Blocked, but not to move; and a side whose only move is a capture.
        {"player 1 blocked, player 2 to move", PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}), 2, GameEnd::None, 0},
        {"only a capture left", PiecesOnSquares({92}, {}, {81, 83, 70}, {}), 1, GameEnd::None, 0},
        {"starting position", StartingPieces(), 1, GameEnd::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameOver over = gameOverFor(gameWith(c.pieces, c.side));
        EXPECT_EQ(over.end, c.end);
        EXPECT_EQ(over.winner, c.winner);
    }
}

TEST(CheckersRules, CaptureTestsAndMoveTests) {
    // A king sees a piece anywhere along a free diagonal, unless asked for adjacent pieces only.
    const PieceList distant = PiecesOnSquares({}, {90}, {18}, {});
    EXPECT_TRUE(CanPieceCapture(1, distant, false));
    EXPECT_FALSE(CanPieceCapture(1, distant, true));
    EXPECT_FALSE(CanPieceCapture(21, distant, false)); // a man whose landing is off the board
    EXPECT_FALSE(CanPieceCapture(0, distant, false));
    EXPECT_FALSE(CanPieceCapture(41, distant, false));
    // The first piece met blocks the diagonal.
    EXPECT_FALSE(CanPieceCapture(1, PiecesOnSquares({}, {90}, {45, 54}, {}), false));
    EXPECT_TRUE(AnyCapture(distant, 1));

    // A side all of whose pieces are blocked has no move, whatever the other side could do.
    const PieceList blocked = PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {});
    EXPECT_FALSE(CanPlayerMove(blocked, 1));
    EXPECT_TRUE(CanPlayerMove(blocked, 2));
    EXPECT_TRUE(CanPlayerMove(StartingPieces(), 1));
}

TEST(CheckersRules, SelectionFollowsCompulsoryCapture) {
    // 63 can take 52; 69 can only step.
    CheckersGame g = gameWith(PiecesOnSquares({63, 69}, {}, {52}, {}));
    EXPECT_TRUE(CanSelectPiece(g, 63, opts(true)));
    EXPECT_FALSE(CanSelectPiece(g, 69, opts(true)));
    EXPECT_TRUE(CanSelectPiece(g, 69, opts(false)));
    EXPECT_FALSE(CanSelectPiece(g, 52, opts(false)));      // the other side's piece
    EXPECT_TRUE(CanSelectPiece(g, 52, opts(false, true))); // in cheat mode
    EXPECT_FALSE(CanSelectPiece(g, 54, opts(false)));      // an empty square
    // A blocked man cannot be selected with Force Taking on, and can without it.
    g = gameWith(PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}));
    EXPECT_FALSE(CanSelectPiece(g, 92, opts(true)));
    EXPECT_TRUE(CanSelectPiece(g, 92, opts(false)));
}

TEST(CheckersRules, EndingASeriesCrownsAndPassesTheTurn) {
    // Without Force Taking player 2 ends a series on row 10 though it could take 83 next.
    CheckersGame g = gameWith(PiecesOnSquares({81, 83, 21}, {}, {70}, {}), 2);
    const RuleOptions twoPlayer = opts(false);
    EXPECT_FALSE(EndCaptureSeries(g, 70, twoPlayer).made()); // no series pending
    EXPECT_EQ(MovePiece(g, 70, 92, twoPlayer).outcome, MoveOutcome::SeriesContinues);
    EXPECT_FALSE(g.pieces[21].isKing());
    const MoveReport r = EndCaptureSeries(g, 92, twoPlayer);
    EXPECT_TRUE(r.made());
    EXPECT_TRUE(r.crowned);
    EXPECT_TRUE(g.pieces[21].isKing());
    EXPECT_FALSE(g.capturePending);
    EXPECT_EQ(g.currentPlayer, 1);
    EXPECT_EQ(r.computerSide, 0);

    // Player 1 ending a series in a one-player game hands the turn to the computer.
    g = gameWith(PiecesOnSquares({74}, {}, {63, 41, 5}, {}));
    ASSERT_EQ(MovePiece(g, 74, 52, opts(false, false, false)).outcome, MoveOutcome::SeriesContinues);
    EXPECT_EQ(EndCaptureSeries(g, 52, opts(false, false, false)).computerSide, 2);

    // Ending a series hands the turn over as a move does: a side left without a move loses, in both game types.
    for (const bool twoPlayers : {true, false}) {
        SCOPED_TRACE(twoPlayers ? "two players" : "one player");
        // 74 takes 63 onto 52 and could take 43 next; 43 is blocked by 52, 54, 61 and 65 once the series ends.
        g = gameWith(PiecesOnSquares({74, 54, 61, 65}, {}, {63, 43}, {}));
        ASSERT_EQ(MovePiece(g, 74, 52, opts(false, false, twoPlayers)).outcome, MoveOutcome::SeriesContinues);
        const MoveReport ended = EndCaptureSeries(g, 52, opts(false, false, twoPlayers));
        EXPECT_EQ(ended.end, GameEnd::NoMoveLeft);
        EXPECT_EQ(ended.winner, 1);
        EXPECT_EQ(ended.computerSide, 0); // the computer is not asked to move on a lost board
    }
}

TEST(CheckersRules, ComputerSeriesIsReplayedJumpByJump) {
    // Player 2's man on 14 takes 25, 45 and 65, ending on 76.
    CheckersGame g = gameWith(PiecesOnSquares({25, 45, 65, 98}, {}, {14}, {}), 2);
    ComputerMove m{21, 14, 76, {{14, 36}, {36, 54}, {54, 76}}};
    m.jumps = {{14, 36}, {36, 54}, {54, 76}};
    const PieceList start = g.pieces;
    MoveReport r = PlayComputerMove(g, m, opts(true, false, false));
    EXPECT_EQ(r.outcome, MoveOutcome::Moved);
    EXPECT_EQ(r.jumps, m.jumps);
    EXPECT_EQ(r.removedSquares, (std::vector<int>{25, 45, 65}));
    EXPECT_EQ(g.pieces[21].Square, 76);
    EXPECT_EQ(g.currentPlayer, 1);
    EXPECT_EQ(g.undoPieces, start); // undo goes back before the whole series

    // A series the rules refuse is not made at all, and the turn can be given back.
    g = gameWith(start, 2);
    ComputerMove wrong = m;
    wrong.jumps[1] = {36, 58};
    wrong.to = 58;
    EXPECT_FALSE(PlayComputerMove(g, wrong, opts(true, false, false)).made());
    EXPECT_EQ(g.pieces, start);
    GiveTurnBack(g, 2);
    EXPECT_EQ(g.currentPlayer, 1);

    // Cheat mode does not turn the computer's capture into a jump that takes nothing.
    g = gameWith(PiecesOnSquares({25, 98}, {}, {14}, {}), 2);
    EXPECT_TRUE(PlayComputerMove(g, {21, 14, 36, {}}, opts(true, true, false)).made());
    EXPECT_EQ(g.pieces[1].Square, OffBoard);
}

TEST(CheckersRules, NewGameClearsAPendingSeries) {
    CheckersGame g = gameWith(PiecesOnSquares({74}, {}, {63, 41, 5}, {}));
    ASSERT_EQ(MovePiece(g, 74, 52, opts(true)).outcome, MoveOutcome::SeriesContinues);
    g.newGame();
    EXPECT_FALSE(g.capturePending);
    EXPECT_EQ(g.pieces, StartingPieces());
    EXPECT_TRUE(MovePiece(g, 61, 50, opts(true)).made());
}
