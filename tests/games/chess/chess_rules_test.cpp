// SPDX-License-Identifier: GPL-3.0-or-later
// The chess rules: the move tests on positions drawn as tables, the attack tests, making moves with the log and the
// end-of-game test, the mouse's selection and the status texts.

#include "chess_fixture.h"

#include "games/chess/chess_rules.h"

#include <gtest/gtest.h>

using namespace chess;
using chess_test::board;
using chess_test::mirrored;

namespace {

// One row of the move table. valid is ValidMove's answer on the piece's way of moving; legal is
// CheckMove's. In this table the two differ only where a king would end on an attacked square,
// such as castling onto a square the black rook reaches.
struct MoveCase {
    const char* what;
    Board b;
    Move m;
    bool valid; // ValidMove
    bool legal; // CheckMove
};

// The start position: black on rows 0 and 1, white on rows 6 and 7, so white's pawns step toward
// row 0.
const Board kStart = Board::startPosition();

// An otherwise empty board with white's king and rooks on their start squares, used for castling.
const Board kCastle =
    board({"....k...", "........", "........", "........", "........", "........", "........", "R...K..R"});

// The table also fixes rules that depart from ordinary chess. Castling is tested only by the
// squares between and the rook beside the target, so it works off the back row and with (1, 7)
// occupied on the left. A king may be captured, and neither test looks at the side to move. Code
// 10 may be landed on by a knight or a king but not by a rook.
TEST(ChessMoveRules, TableOfMoves) {
    const std::vector<MoveCase> cases = {
        {"white pawn one step", kStart, {4, 6, 4, 5}, true, true},
        {"white pawn two steps from its row", kStart, {4, 6, 4, 4}, true, true},
        {"white pawn three steps", kStart, {4, 6, 4, 3}, false, false},
        {"black pawn two steps", kStart, {3, 1, 3, 3}, true, true},
        {"black pawn backwards", kStart, {3, 1, 3, 0}, false, false},
        {"black pawn two steps off its row",
         board({"....k...", "........", "p.......", "........", "........", "........", "........", "....K..."}),
         {0, 2, 0, 4},
         false,
         false},
        {"two steps over an occupied middle square",
         board({"....k...", "........", "........", "........", "........", "p.......", "P.......", "....K..."}),
         {0, 6, 0, 4},
         false,
         false},
        {"pawn may not capture straight ahead",
         board({"....k...", "........", "........", "........", "........", "p.......", "P.......", "....K..."}),
         {0, 6, 0, 5},
         false,
         false},
        {"pawn may not step diagonally onto an empty square", kStart, {4, 6, 5, 5}, false, false},
        {"pawn captures diagonally forward",
         board({"....k...", "........", "........", "........", "........", ".p......", "P.......", "....K..."}),
         {0, 6, 1, 5},
         true,
         true},
        {"pawn on the far row has no move",
         board({"P...k...", "........", "........", "........", "........", "........", "........", "....K..."}),
         {0, 0, 0, 1},
         false,
         false},
        {"knight jumps over the pawns left", kStart, {1, 7, 0, 5}, true, true},
        {"knight jumps over the pawns right", kStart, {1, 7, 2, 5}, true, true},
        {"bishop blocked in the start position", kStart, {2, 7, 4, 5}, false, false},
        {"rook blocked by its own pawn", kStart, {0, 7, 0, 5}, false, false},
        {"queen along a diagonal",
         board({"....k...", "........", "........", "........", "........", "........", "........", "...QK..."}),
         {3, 7, 7, 3},
         true,
         true},
        {"queen like a knight", kStart, {3, 7, 4, 5}, false, false},
        {"no move from an empty square", kStart, {4, 4, 4, 3}, false, false},
        {"no move onto its own square", kStart, {1, 7, 1, 7}, false, false},
        {"no move onto the own side", kStart, {0, 7, 0, 6}, false, false},
        {"capturing the enemy king",
         board({"....k...", "........", "........", "........", "........", "........", "........", "....R..K"}),
         {4, 7, 4, 0},
         true,
         true},
        {"white castles right, target attacked by nothing", kCastle, {4, 7, 6, 7}, true, true},
        {"white castles left with (1, 7) occupied",
         board({"....k...", "........", "........", "........", "........", "........", "........", "RN..K..."}),
         {4, 7, 2, 7},
         true,
         true},
        {"castling over an occupied square",
         board({"....k...", "........", "........", "........", "........", "........", "........", "....KN.R"}),
         {4, 7, 6, 7},
         false,
         false},
        {"castling without the rook beside the target",
         board({"....k...", "........", "........", "........", "........", "........", "........", "....K...R"}),
         {4, 7, 6, 7},
         false,
         false},
        {"castling onto an attacked square",
         board({"....k.r.", "........", "........", "........", "........", "........", "........", "....K..R"}),
         {4, 7, 6, 7},
         true,
         false},
        {"castling away from the back row",
         board({"....k...", "........", "........", "........", "....K..R", "........", "........", "........"}),
         {4, 4, 6, 4},
         true,
         true},
        {"king next to the enemy king",
         board({"........", "........", "........", "....k...", "........", "....K...", "........", "........"}),
         {4, 5, 4, 4},
         true,
         false},
        {"king onto a square a black pawn attacks",
         board({"....k...", "........", "........", "........", "...p....", "........", "....K...", "........"}),
         {4, 6, 4, 5},
         true,
         false},
        {"king's own square blocks the rook behind it",
         board({"....k...", "........", "........", "........", "........", "........", "........", "r...K..."}),
         {4, 7, 5, 7},
         true,
         true},
        {"a black piece moves while white is to move", kStart, {1, 0, 2, 2}, true, true},
        {"a knight may land on 10",
         board({"....k...", "........", "........", "........", "........", ".0......", "........", "N...K..."}),
         {0, 7, 1, 5},
         true,
         true},
        {"a rook may not land on 10",
         board({"....k...", "........", "........", "........", "........", "........", "0.......", "R...K..."}),
         {0, 7, 0, 6},
         false,
         false},
        {"a king may step onto 10",
         board({"....k...", "........", "........", "........", "........", "........", "....0...", "....K..."}),
         {4, 7, 4, 6},
         true,
         true},
    };
    // Both tests are asked of every case, so each row pins down ValidMove and CheckMove together.
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ValidMove(c.b, c.m.x1, c.m.y1, c.m.x2, c.m.y2), c.valid);
        EXPECT_EQ(CheckMove(c.b, c.m.x1, c.m.y1, c.m.x2, c.m.y2), c.legal);
    }
}

// Each code stands alone on (3, 3), and no target, (3, 3) itself included, may be a valid move
// from it.
TEST(ChessMoveRules, CodesWithoutAPieceNeverMove) {
    for (std::uint8_t code : {7, 8, 9, 10, 17, 26, 255}) {
        Board b;
        b(3, 3) = code;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_FALSE(ValidMove(b, 3, 3, x, y)) << int(code) << " to " << x << "," << y;
    }
}

// On an empty square, CheckPosition asks as if a black piece stood there. White's pawn is the only
// white piece near, and the expectations show that the empty square is reached by the pawn's
// forward steps, one or two from its start row, but not by its diagonal.
TEST(ChessAttackTests, EmptySquareCountsAsBlacksSoOnlyWhiteForwardStepsReachIt) {
    const Board b =
        board({"....k...", "........", "........", "........", "........", "........", "...P....", "....K..."});
    // The pawn on (3, 6) reaches (3, 5) by its step; (4, 5) lies diagonally before it and is not reached.
    EXPECT_TRUE(CheckPosition(b, 3, 5, 0));
    // (2, 5) lies diagonally before the pawn: not reached while empty, but attacked below once
    // black's knight stands on it.
    EXPECT_FALSE(CheckPosition(b, 2, 5, 0));
    // From its start row it also reaches two squares ahead.
    EXPECT_TRUE(CheckPosition(b, 3, 4, 0));
    // An occupied square asks whether that piece is attacked; a square holding 10 is attacked by nothing.
    Board c = b;
    c(2, 5) = kKnight;
    EXPECT_TRUE(CheckPosition(c, 2, 5, 0));
    c(2, 5) = 10;
    EXPECT_FALSE(CheckPosition(c, 2, 5, 0));
    // The test leaves the board as it found it.
    EXPECT_EQ(b,
              board({"....k...", "........", "........", "........", "........", "........", "...P....", "....K..."}));
}

// CheckPositionAI asks whether the side to move reaches a square. With white to move, white's
// pawn's two steps reach (4, 4) but nothing of white reaches (4, 3); with black to move, black's
// pawn's two steps reach (4, 3). Without a game no square is reached.
TEST(ChessAttackTests, CheckPositionAIAsksTheSideToMove) {
    const Board b = Board::startPosition();
    EXPECT_TRUE(CheckPositionAI(b, kWhiteTurn, 4, 4, 0));
    EXPECT_FALSE(CheckPositionAI(b, kWhiteTurn, 4, 3, 0));
    EXPECT_TRUE(CheckPositionAI(b, kBlackTurn, 4, 3, 0));
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_FALSE(CheckPositionAI(b, kNoGame, x, y, 0));
}

// Every test starts from a two-player game at the start position with white to move. Tests that
// need another board or side set ChessBoard and PlayerTurn directly.
class ChessGameTest : public testing::Test {
protected:
    ChessGameTest() {
        g.GameMode = kModePP;
        g.InitiateNewGame();
    }
    ChessGame g;
};

// A default-constructed game, not the fixture's: an empty board, turn 0 (which the status tests
// read as black), an empty mode, level 1 and no selection.
TEST_F(ChessGameTest, FreshGameState) {
    ChessGame fresh;
    EXPECT_EQ(fresh.ChessBoard, Board{});
    EXPECT_EQ(fresh.PlayerTurn, 0);
    EXPECT_EQ(fresh.GameMode, "");
    EXPECT_EQ(fresh.AILevel, 1);
    EXPECT_FALSE(fresh.PieceSelected);
}

// The log writes the column as a letter and the row as its raw index, so (4, 6) to (4, 4) is "E:6
// to E:4". The status texts below add one to the row and show the same square as E:7.
TEST_F(ChessGameTest, MadeMoveSwitchesSidesAndLogsWithRawRows) {
    const MoveOutcome out = g.MakeMove(4, 6, 4, 4);
    EXPECT_TRUE(out.made);
    EXPECT_EQ(out.loser, Loser::None);
    EXPECT_EQ(g.ChessBoard(4, 4), 16);
    EXPECT_EQ(g.ChessBoard(4, 6), 0);
    EXPECT_EQ(g.PlayerTurn, kBlackTurn);
    EXPECT_EQ(g.MoveLog, "E:6 to E:4\r\n");
    // The log keeps earlier games' lines.
    g.InitiateNewGame();
    // After the new game white is to move again; (6, 7) to (5, 5) is white's knight, logged as
    // "G:7 to F:5".
    g.MakeMove(6, 7, 5, 5);
    EXPECT_EQ(g.MoveLogReturn(), "E:6 to E:4\r\nG:7 to F:5\r\n");
    // Clearing the game leaves the log as it was, too.
    g.ClearChessGame();
    EXPECT_EQ(g.MoveLogReturn(), "E:6 to E:4\r\nG:7 to F:5\r\n");
}

// The bishop on (2, 7) is blocked by its own pawns, so the move is refused. Board, turn and
// selection stay, but the attempt is still logged.
TEST_F(ChessGameTest, RefusedMoveChangesNothingButTheLog) {
    g.PieceSelected = true;
    const Board before = g.ChessBoard;
    const MoveOutcome out = g.MakeMove(2, 7, 4, 5);
    EXPECT_FALSE(out.made);
    EXPECT_EQ(g.ChessBoard, before);
    EXPECT_EQ(g.PlayerTurn, kWhiteTurn);
    EXPECT_TRUE(g.PieceSelected);
    EXPECT_EQ(g.MoveLog, "C:7 to E:5\r\n");
}

// Castling moves only the king, two squares; the rook stays on (7, 7). Nothing records that the
// king has moved, so putting it back and giving white the move makes the same castling valid
// again.
TEST_F(ChessGameTest, CastlingMovesOnlyTheKingAndCanBeRepeated) {
    g.ChessBoard = kCastle;
    ASSERT_TRUE(g.MakeMove(4, 7, 6, 7).made);
    EXPECT_EQ(g.ChessBoard(6, 7), 15);
    EXPECT_EQ(g.ChessBoard(7, 7), 11);
    EXPECT_EQ(g.ChessBoard(4, 7), 0);
    g.ChessBoard(6, 7) = 0;
    g.ChessBoard(4, 7) = 15;
    g.PlayerTurn = kWhiteTurn;
    EXPECT_TRUE(g.MakeMove(4, 7, 6, 7).made);
}

// Capturing a king makes its owner the loser. For the second board the turn is set to black, whose
// rook on (4, 7) then takes white's king on (7, 7).
TEST_F(ChessGameTest, CapturingAKingEndsTheGame) {
    g.ChessBoard =
        board({"....k...", "........", "........", "........", "........", "........", "........", "....R..K"});
    EXPECT_EQ(g.MakeMove(4, 7, 4, 0).loser, Loser::Black);
    g.ChessBoard =
        board({"....k...", "........", "........", "........", "........", "........", "........", "....r..K"});
    g.PlayerTurn = kBlackTurn;
    const MoveOutcome out = g.MakeMove(4, 7, 7, 7);
    EXPECT_TRUE(out.made);
    EXPECT_EQ(out.loser, Loser::White);
}

// CheckChessGameOver judges the board alone. A missing king loses, white's looked at first. The
// two boxed-in white kings differ only in whether a pawn can take the checking knight, and only
// the one where nothing can take it is lost.
TEST_F(ChessGameTest, EndOfGameTable) {
    struct Case {
        const char* what;
        Board b;
        Loser loser;
    };
    const std::vector<Case> cases = {
        {"no king at all: white is looked at first", Board{}, Loser::White},
        {"no black king",
         board({"........", "........", "........", "........", "........", "........", "........", "....K..."}),
         Loser::Black},
        {"white king boxed in by its own pieces, attacked by a knight that a pawn can take",
         board({"....k...", "........", "........", "........", "........", "......n.", "......PP", "......PK"}),
         Loser::None},
        {"white king boxed in by its own pieces, attacked by a knight that nothing can take",
         board({"....k...", "........", "........", "........", "........", "......n.", "......PR", "......PK"}),
         Loser::White},
        {"attacked king with a free square nobody reaches",
         board({"....k...", "........", "........", "........", "........", "........", "........", "r......K"}),
         Loser::None},
        {"attacked king next to an enemy piece",
         board({"....k...", "........", "........", "........", "........", "........", "......pq", "......PK"}),
         Loser::None},
        {"black king in the corner, every neighbour covered",
         board({"k.....R.", "......R.", "........", "........", "........", "........", "........", "....K..."}),
         Loser::Black},
        {"a rook covers a free square along its line",
         board({"k.......", "..R.....", ".R......", "........", "........", "........", "........", "R...K..."}),
         Loser::Black},
        {"start position", Board::startPosition(), Loser::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the board is changed; the turn stays white's from the fixture.
        g.ChessBoard = c.b;
        EXPECT_EQ(g.CheckChessGameOver(), c.loser);
    }
}

// The move from the empty (0, 0) is refused, yet the end test still runs on the board as it stands
// and finds no white king. gameOverText names the winner first.
TEST_F(ChessGameTest, RefusedMoveStillRunsTheEndOfGameTest) {
    g.ChessBoard =
        board({"....k...", "........", "........", "........", "........", "........", "........", "........"});
    const MoveOutcome out = g.MakeMove(0, 0, 1, 1);
    EXPECT_FALSE(out.made);
    EXPECT_EQ(out.loser, Loser::White);
    EXPECT_EQ(gameOverText(out.loser), "Black Win. White Lose. Play again?");
    EXPECT_EQ(gameOverText(Loser::Black), "White Win. Black Lose. Play again?");
}

// A game that nobody can lose any more is drawn: the side to move has no legal move and has not lost, only the
// two kings have a move rule left, or the two kings and one knight or bishop are all the board holds. A lost side
// is reported as lost, and a board without a side to move is no game.
TEST_F(ChessGameTest, DrawnPositions) {
    // Black's king in the corner, not attacked, every square next to it covered by the queen.
    const Board cornered =
        board({"k.......", "..Q.....", "........", "........", "........", "........", "........", "....K..."});
    // The two kings alone, neither in check and both free to step.
    const Board kingsAlone =
        board({"........", "...k....", "........", "........", "........", "........", "........", "....K..."});
    struct Case {
        const char* what;
        Board b;
        int turn;
        DrawReason draw;
    };
    // Codes without a piece are left out when only the kings are counted, yet code 7 next to a
    // king and knight keeps that game from being drawn. Two kings of one side, any pawn or rook,
    // two minor pieces, and any board without a side to move are never drawn here.
    const std::vector<Case> cases = {
        {"black to move without a legal move", cornered, kBlackTurn, DrawReason::NoLegalMove},
        {"the same board with white to move", cornered, kWhiteTurn, DrawReason::None},
        {"white to move: the king's squares covered by the queen, the pawn blocked",
         board({"....k...", "........", "........", "........", "........", "p.......", "P....q..", ".......K"}),
         kWhiteTurn, DrawReason::NoLegalMove},
        {"the two kings alone, white to move", kingsAlone, kWhiteTurn, DrawReason::BareKings},
        {"the two kings alone, black to move", kingsAlone, kBlackTurn, DrawReason::BareKings},
        {"the two kings and codes without a piece",
         board({"0.......", "...k....", "..7.....", "........", "........", "........", ".....X..", "....K..."}),
         kWhiteTurn, DrawReason::BareKings},
        {"a pawn beside the kings",
         board({"........", "...k....", "........", "........", "........", "........", "P.......", "....K..."}),
         kWhiteTurn, DrawReason::None},
        {"white king and knight against the black king",
         board({"........", "...k....", "........", "......N.", "........", "........", "........", "....K..."}),
         kWhiteTurn, DrawReason::KingAndKnight},
        {"black king and knight against the white king, black to move",
         board({"........", "...k....", "........", "......n.", "........", "........", "........", "....K..."}),
         kBlackTurn, DrawReason::KingAndKnight},
        {"white king and bishop against the black king, black to move",
         board({"........", "...k....", "........", "......B.", "........", "........", "........", "....K..."}),
         kBlackTurn, DrawReason::KingAndBishop},
        {"black king and bishop against the white king",
         board({"........", "...k....", "........", "......b.", "........", "........", "........", "....K..."}),
         kWhiteTurn, DrawReason::KingAndBishop},
        {"a knight and a bishop",
         board({"........", "...k....", "........", "......b.", "........", ".N......", "........", "....K..."}),
         kWhiteTurn, DrawReason::None},
        {"two knights of one side",
         board({"........", "...k....", "........", "......N.", "........", ".N......", "........", "....K..."}),
         kWhiteTurn, DrawReason::None},
        {"king and rook",
         board({"........", "...k....", "........", "......R.", "........", "........", "........", "....K..."}),
         kWhiteTurn, DrawReason::None},
        {"king and knight, and a code without a piece that can hem the king in",
         board({"7.......", "...k....", "........", "......N.", "........", "........", "........", "....K..."}),
         kWhiteTurn, DrawReason::None},
        {"king and bishop on a board without a side to move",
         board({"........", "...k....", "........", "......B.", "........", "........", "........", "....K..."}),
         kNoGame, DrawReason::None},
        {"two white kings against one",
         board({"K.......", "...k....", "........", "........", "........", "........", "........", "....K..."}),
         kBlackTurn, DrawReason::None},
        {"no side to move", cornered, kNoGame, DrawReason::None},
        {"the two kings alone on a board without a side to move", kingsAlone, kNoGame, DrawReason::None},
        {"start position", Board::startPosition(), kWhiteTurn, DrawReason::None},
    };
    // drawReason reads both the board and the side to move, so each case sets both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.ChessBoard = c.b;
        g.PlayerTurn = c.turn;
        EXPECT_EQ(g.drawReason(), c.draw);
    }
}

// A move ends the game as drawn when it leaves the other side without a legal move or the kings alone; a move that
// leaves a side lost reports the loss, and a board moved on freely is never judged.
TEST_F(ChessGameTest, MovesThatDrawTheGame) {
    struct Case {
        const char* what;
        Board b;
        Move m;
        Loser loser;
        DrawReason draw;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"the queen takes the king's last square",
         board({"k.......", "...Q....", "........", "........", "........", "........", "........", "....K..."}),
         {3, 1, 2, 1},
         Loser::None,
         DrawReason::NoLegalMove,
         "Drawn game: Black has no legal move. Play again?"},
        {"the king takes the last other piece",
         board({"........", "...k....", "........", "........", "........", "........", "...r....", "....K..."}),
         {4, 7, 3, 6},
         Loser::None,
         DrawReason::BareKings,
         "Drawn game: only the two kings are left. Play again?"},
        {"the king takes the last piece but a knight",
         board({"........", "...k....", "........", "........", "..N.....", "........", "...r....", "....K..."}),
         {4, 7, 3, 6},
         Loser::None,
         DrawReason::KingAndKnight,
         "Drawn game: a king and a knight cannot win against a lone king. Play again?"},
        {"the king takes the last piece but a bishop of the other side",
         board({"........", "...k....", "........", "........", "b.......", "........", "...r....", "....K..."}),
         {4, 7, 3, 6},
         Loser::None,
         DrawReason::KingAndBishop,
         "Drawn game: a king and a bishop cannot win against a lone king. Play again?"},
        {"a cornered king that is also attacked has lost",
         board({"k.......", "......R.", "........", "........", "........", "........", "........", "....K..R"}),
         {7, 7, 7, 0},
         Loser::Black,
         DrawReason::None,
         "White Win. Black Lose. Play again?"},
    };
    // Each move is made by white. gameOverText is then given the turn after the move, so a drawn
    // text names black, the side now to move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.ChessBoard = c.b;
        g.PlayerTurn = kWhiteTurn;
        const MoveOutcome out = g.MakeMove(c.m);
        EXPECT_TRUE(out.made);
        EXPECT_EQ(out.loser, c.loser);
        EXPECT_EQ(out.draw, c.draw);
        // ended() holds for a loss and for a draw alike.
        EXPECT_TRUE(out.ended());
        EXPECT_EQ(gameOverText(out, g.PlayerTurn), c.text);
    }

    // The same drawing move with black's answer still possible is no draw.
    g.ChessBoard =
        board({"k.......", "...Q....", "........", "......p.", "........", "........", "........", "....K..."});
    g.PlayerTurn = kWhiteTurn;
    EXPECT_FALSE(g.MakeMove(3, 1, 2, 1).ended());

    // Moved on freely: no end-of-game test at all.
    g.GameMode = kModeEditGame;
    g.ChessBoard =
        board({"........", "...k....", "........", "........", "........", "........", "...r....", "....K..."});
    g.PlayerTurn = kWhiteTurn;
    // The king's capture of the rook leaves the two kings alone, the move that drew above, yet
    // nothing ends.
    EXPECT_FALSE(g.MakeMove(4, 7, 3, 6).ended());
}

// A side to move that is in check has lost when no move of its own answers the check: a king's step, a capture of
// the checking piece or a piece put between, after which its king is not attacked. One that is not in check and has
// no legal move is drawn. Each board is played by white, leaving black to move, and then the same seen from the
// other side.
TEST_F(ChessGameTest, CheckThatNoMoveAnswersLosesNoMoveWithoutCheckDraws) {
    struct Case {
        const char* what;
        Board b;
        Move m;
        bool lost;      // the side left to move has lost
        bool stalemate; // it is not in check and has no legal move
    };
    // Some rows fix answers to a check that ordinary play would not weigh. Capturing the other
    // king answers one. A pawn that can still move does not answer a mate. A pinned piece's
    // capture of the checker is no answer, as the rook would then reach the king.
    const std::vector<Case> cases = {
        {"queen beside the king, guarded by the king",
         board({".k......", ".......Q", ".K......", "........", "........", "........", "........", "........"}),
         {7, 1, 1, 1},
         true,
         false},
        {"rook beside the king, guarded by the other rook",
         board({"k....R.R", "........", ".K......", "........", "........", "........", "........", "........"}),
         {5, 0, 1, 0},
         true,
         false},
        {"bishop beside the king, guarded by the king, the pawns blocked",
         board({"......pk", ".......p", ".......K", "....B...", "........", "........", "........", "........"}),
         {4, 3, 6, 1},
         true,
         false},
        {"pawn beside the king, guarded by the king",
         board({".......k", "........", "....B.PK", "........", "........", "........", "........", "........"}),
         {6, 2, 6, 1},
         true,
         false},
        {"back-rank rook, the king behind its own pawns",
         board({".......k", "......pp", "........", "........", "........", "R.......", "........", "....K..."}),
         {0, 5, 0, 0},
         true,
         false},
        {"smothered by a knight",
         board({"......rk", "......pp", "...N....", "........", "........", "........", "........", "....K..."}),
         {3, 2, 5, 1},
         true,
         false},
        {"queen next to the cornered king, giving no check",
         board({"k.......", "...Q....", "........", "........", "........", "........", "........", "....K..."}),
         {3, 1, 2, 1},
         false,
         true},
        {"rook beside the king, guarded, giving no check",
         board({"k.......", "........", "..K.....", ".R......", "........", "........", "........", "........"}),
         {1, 3, 1, 1},
         false,
         true},
        {"pawn before the cornered king, guarded by the king",
         board({".......k", ".......P", "........", "......K.", "........", "........", "........", "........"}),
         {6, 3, 6, 2},
         false,
         true},
        {"guarded queen beside the king: a pawn can still move, but that answers nothing",
         board({".k......", ".......Q", ".K......", "....p...", "........", "........", "........", "........"}),
         {7, 1, 1, 1},
         true,
         false},
        // The ways out of a check, each the only one on its board.
        // Seen from the other side this is the boxed king H8 with its pawns on G8, G7 and H7, checked from F7.
        {"king boxed in by its own pieces as when smothered, but a pawn takes the knight",
         board({"......pk", "......pp", "...N....", "........", "........", "........", "........", "....K..."}),
         {3, 2, 5, 1},
         false,
         false},
        {"queen beside the king, unguarded: the king takes it",
         board({".k......", ".......Q", "........", "........", "........", "........", "........", "....K..."}),
         {7, 1, 1, 1},
         false,
         false},
        {"back-rank rook: a bishop takes it",
         board({".......k", "......pp", ".b......", "........", "........", "...R....", "........", "....K..."}),
         {3, 5, 3, 0},
         false,
         false},
        {"back-rank rook: a rook is put between",
         board({".......k", "......pp", "........", ".....r..", "........", "R.......", "........", "....K..."}),
         {0, 5, 0, 0},
         false,
         false},
        {"back-rank rook: the king steps onto a free square",
         board({".......k", "......p.", "........", "........", "........", "R.......", "........", "....K..."}),
         {0, 5, 0, 0},
         false,
         false},
        // Knight and rook at once: a capture or a block answers one check, only a king's step both.
        {"double check, the king boxed in: taking the knight or blocking the rook answers nothing",
         board({".b.qkb..", "...p.p..", "........", "r.......", "....N...", "........", "........", "....R..K"}),
         {4, 4, 3, 2},
         true,
         false},
        {"the same double check with a free square: the king steps aside",
         board({".b.qk...", "...p.p..", "........", "r.......", "....N...", "........", "........", "....R..K"}),
         {4, 4, 3, 2},
         false,
         false},
        {"the same knight's check alone: the bishop takes the knight",
         board({".b.qkb..", "...p.p..", "........", "r.......", "....N...", "........", "........", ".......K"}),
         {4, 4, 3, 2},
         false,
         false},
        // The knight may take the checking bishop by the rules, but it is pinned: the rook then attacks the king.
        {"the only capture of the checker is by a pinned piece",
         board({"B..bkb..", "....np..", "........", "........", "........", "........", "........", "....R..K"}),
         {0, 0, 2, 2},
         true,
         false},
        {"the same capture by a piece that is not pinned",
         board({"B..bkb..", "....np..", "........", "........", "........", "........", "........", ".......K"}),
         {0, 0, 2, 2},
         false,
         false},
        // White's knight leaves its own king to the black rook: black's only answer is to take white's king.
        {"a check answered by taking the other king",
         board({"...r..rk", "......pp", "...N....", "........", "........", "........", "........", "...K...."}),
         {3, 2, 5, 1},
         false,
         false},
    };
    // Each case runs twice, the second time on the mirrored board with the mirrored move and black
    // moving, so both colours must give the same lost and stalemate answers.
    for (const Case& c : cases)
        for (const bool white : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (white ? ", white moves" : ", black moves"));
            g.ChessBoard = white ? c.b : mirrored(c.b);
            g.PlayerTurn = white ? kWhiteTurn : kBlackTurn;
            const MoveOutcome out = g.MakeMove(white ? c.m : mirrored(c.m));
            ASSERT_TRUE(out.made);
            // The mover never loses by its own move, even where it leaves its own king attacked,
            // as in the last case, where black's only answer is to take white's king.
            const Loser moverLost = white ? Loser::White : Loser::Black;
            const Loser otherLost = white ? Loser::Black : Loser::White;
            EXPECT_EQ(out.loser, c.lost ? otherLost : Loser::None);
            EXPECT_NE(out.loser, moverLost);
            EXPECT_EQ(out.draw, c.stalemate ? DrawReason::NoLegalMove : DrawReason::None);
            // Asked alone, the draw test agrees: a side in check is not drawn for want of a move.
            EXPECT_EQ(g.drawReason(), c.stalemate ? DrawReason::NoLegalMove : DrawReason::None);
            // After a mate the mover is named the winner; a stalemate text names the side left to
            // move; a game that goes on has an empty text.
            const std::string mated =
                white ? "White Win. Black Lose. Play again?" : "Black Win. White Lose. Play again?";
            const std::string stuck =
                std::string("Drawn game: ") + (white ? "Black" : "White") + " has no legal move. Play again?";
            EXPECT_EQ(gameOverText(out, g.PlayerTurn), c.lost ? mated : (c.stalemate ? stuck : ""));
        }
}

// answerGameOver(true) restarts at the start position with white to move, keeping the mode and the
// computer level. false clears to an empty board, no side to move and an empty mode.
TEST_F(ChessGameTest, AnswersToTheEndOfGameQuestion) {
    g.GameMode = kModePC;
    g.AILevel = 3;
    g.ChessBoard = Board{};
    g.PlayerTurn = kBlackTurn;
    g.answerGameOver(true);
    EXPECT_EQ(g.ChessBoard, Board::startPosition());
    EXPECT_EQ(g.PlayerTurn, kWhiteTurn);
    EXPECT_EQ(g.GameMode, kModePC);
    EXPECT_EQ(g.AILevel, 3);
    g.answerGameOver(false);
    EXPECT_EQ(g.ChessBoard, Board{});
    EXPECT_EQ(g.PlayerTurn, kNoGame);
    EXPECT_EQ(g.GameMode, "");
}

// In kModeEditGame a piece moves anywhere without tests, here a rook diagonally. No end test runs
// although neither side has a king, and the turn still switches.
TEST_F(ChessGameTest, EditGameMovesWithoutAnyTest) {
    g.GameMode = kModeEditGame;
    g.ChessBoard = Board{};
    g.ChessBoard(0, 0) = 11;
    g.ChessBoard(5, 3) = 12;
    g.PlayerTurn = kNoGame;
    const MoveOutcome out = g.MakeMove(0, 0, 5, 3);
    EXPECT_TRUE(out.made);
    EXPECT_EQ(out.loser, Loser::None) << "no end-of-game test without kings";
    EXPECT_EQ(g.ChessBoard(5, 3), 11);
    EXPECT_EQ(g.PlayerTurn, kBlackTurn) << "-1 switches to black";
    // "EditMode" tests moves as any game does.
    g.GameMode = kModeEdit;
    // The rook now on (5, 3) may not move diagonally to (6, 4) once the mode is kModeEdit.
    EXPECT_FALSE(g.MakeMove(5, 3, 6, 4).made);
}

// Squares are 48 pixels wide, and a press past the last square still counts as the last one. The
// first press picks up white's rook on (7, 7); the second, on the same square, puts it down
// without a log line.
TEST_F(ChessGameTest, MouseSelectsPutsDownAndMoves) {
    // A press at (383, 383) and one past the squares both count as (7, 7).
    g.boardMouseDown(383, 383);
    EXPECT_TRUE(g.PieceSelected);
    EXPECT_EQ(g.SelX, 7);
    EXPECT_EQ(g.SelY, 7);
    g.boardMouseDown(384, 385);
    EXPECT_FALSE(g.PieceSelected) << "pressing the selected square puts the piece down";
    EXPECT_EQ(g.MoveLog, "");

    // A black piece cannot be picked up while white is to move.
    g.boardMouseDown(10, 10);
    EXPECT_FALSE(g.PieceSelected);

    // Another own piece while one is selected: a refused move that ends the selection.
    g.boardMouseDown(4 * 48, 6 * 48);
    // With the pawn on (4, 6) selected, a press on white's pawn on (3, 6) tries (4, 6) to (3, 6).
    // It is refused and logged with raw rows, and the selection ends.
    const auto tried = g.boardMouseDown(3 * 48, 6 * 48);
    ASSERT_TRUE(tried.has_value());
    EXPECT_FALSE(tried->made);
    EXPECT_FALSE(g.PieceSelected);
    EXPECT_EQ(g.MoveLog, "E:6 to D:6\r\n");

    // Any point inside a square counts for it: 20 pixels in from the corner still picks up the
    // pawn on (4, 6).
    g.boardMouseDown(4 * 48 + 20, 6 * 48 + 20);
    const auto made = g.boardMouseDown(4 * 48, 4 * 48);
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(made->made);
    EXPECT_EQ(g.PlayerTurn, kBlackTurn);

    // With no game nothing can be picked up.
    g.ClearChessGame();
    g.ChessBoard = Board::startPosition();
    g.boardMouseDown(0, 0);
    g.boardMouseDown(0, 7 * 48);
    EXPECT_FALSE(g.PieceSelected);
}

// The status has a mode line, a turn line and a line on the square under the mouse, shown with its
// row plus one, so (4, 6) is E:7. With a piece selected, that line names the move. "~Move Legal~"
// and a "[Legal]" tooltip are added only when the move is legal: two steps to E:5 is, three steps
// to E:4 is not.
TEST_F(ChessGameTest, StatusTexts) {
    g.boardMouseMove(4 * 48, 6 * 48);
    ChessStatus s = ShowChessStatus(g);
    EXPECT_EQ(s.text, "Offline Two Player Mode\r\nWaiting for White\r\nPawn at E:7");
    EXPECT_EQ(s.tooltip, "White Pawn at E:7");

    g.boardMouseDown(4 * 48, 6 * 48);
    g.boardMouseMove(4 * 48, 4 * 48);
    s = ShowChessStatus(g);
    EXPECT_EQ(s.text, "Offline Two Player Mode\r\nWaiting for White\r\nPawn at E:7 To E:5 (Empty)\r\n~Move Legal~");
    EXPECT_EQ(s.tooltip, "[Legal] Pawn at E:7 To E:5 (Empty)");
    g.boardMouseMove(4 * 48, 3 * 48);
    s = ShowChessStatus(g);
    EXPECT_EQ(s.text, "Offline Two Player Mode\r\nWaiting for White\r\nPawn at E:7 To E:4 (Empty)");
    EXPECT_EQ(s.tooltip, "Pawn at E:7 To E:4 (Empty)");

    // A game never set up shows the program's name as its first line, an empty turn line, and A:1
    // as the square under the mouse.
    ChessGame fresh;
    s = ShowChessStatus(fresh);
    EXPECT_EQ(s.text, "Rookwell Mark III\r\n\r\nEmpty at A:1");
    EXPECT_EQ(s.tooltip, "Empty at A:1");

    // On the start position (A:1 holding 10), and on a board without pieces, where the side to move has no legal
    // move: a side the computer plays is then not waited for, a person is. A game on says whose move it is in every
    // mode in which pieces are moved, but for a board being edited; without a game nobody is waited for.
    struct ModeCase {
        const char* mode;
        int turn;
        bool pieces;
        const char* start;
    };
    // Turn 0 is black and 1 white, and in kModePC the computer plays black. Modes are matched
    // exactly, so "offlinepp", like kModeEditGame, gets no mode line. On a board without pieces,
    // the side the computer plays is reported as having no legal move, while a person's side is
    // still waited for.
    for (const ModeCase& c : {ModeCase{kModePC, 0, true, "Offline Playing CPU Mode\r\nWaiting for CPU\r\n"},
                              ModeCase{kModePC, 1, true, "Offline Playing CPU Mode\r\nWaiting for White\r\n"},
                              ModeCase{kModeCC, 0, true, "CPU vs CPU Mode\r\nWaiting for Black\r\n"},
                              ModeCase{"Client", 1, true, "Online Client Mode\r\nWaiting for White\r\n"},
                              ModeCase{"Server", 0, true, "Online Server Mode\r\nWaiting for Black\r\n"},
                              ModeCase{kModeEdit, 1, true, "Board Editing Mode\r\n\r\n"},
                              ModeCase{kModeEdit, 0, false, "Board Editing Mode\r\n\r\n"},
                              ModeCase{"offlinepp", 1, true, "Waiting for White\r\n"},
                              ModeCase{kModeEditGame, 0, true, "Waiting for Black\r\n"},
                              ModeCase{kModePP, -1, true, "Offline Two Player Mode\r\n\r\n"},
                              ModeCase{"", 0, true, "Rookwell Mark III\r\n\r\n"},
                              ModeCase{kModePC, 0, false, "Offline Playing CPU Mode\r\nCPU has no legal move\r\n"},
                              ModeCase{kModeCC, 1, false, "CPU vs CPU Mode\r\nWhite has no legal move\r\n"},
                              ModeCase{kModeCC, 0, false, "CPU vs CPU Mode\r\nBlack has no legal move\r\n"},
                              ModeCase{kModePC, 1, false, "Offline Playing CPU Mode\r\nWaiting for White\r\n"},
                              ModeCase{kModePP, 0, false, "Offline Two Player Mode\r\nWaiting for Black\r\n"}}) {
        ChessGame m;
        m.GameMode = c.mode;
        m.PlayerTurn = c.turn;
        if (c.pieces)
            m.ChessBoard = Board::startPosition();
        // Code 10 on A:1, the square under the mouse, has no name: the line reads " at A:1" and
        // the tooltip is not set.
        m.ChessBoard(0, 0) = 10;
        s = ShowChessStatus(m);
        EXPECT_EQ(s.text, std::string(c.start) + " at A:1") << c.mode << " " << c.turn << " " << c.pieces;
        EXPECT_FALSE(s.tooltip.has_value()) << "code 10 leaves the tooltip as it was";
    }
}

// While the players are asked whether to play again, the status tells how the game ended in place of the side to
// move, in every mode, the last move kept; the question is that end with "Play again?".
TEST_F(ChessGameTest, StatusTellsTheEndWhileThePlayersAreAsked) {
    // The mouse is over A:1, black's rook. The last move, (7, 1) to (1, 1), is shown with rows
    // plus one as H:2 to B:2.
    g.boardMouseMove(0, 0);
    g.LastMove = MadeMove{{7, 1, 1, 1}, kQueen + kWhite, kEmpty};
    struct Case {
        const char* mode;
        int turn;
        GameEnd end;
        const char* second;
    };
    const Case cases[] = {
        {kModePP, kBlackTurn, {Loser::Black, DrawReason::None}, "White Win. Black Lose."},
        {kModePC, kWhiteTurn, {Loser::White, DrawReason::None}, "Black Win. White Lose."},
        {kModeCC, kBlackTurn, {Loser::None, DrawReason::NoLegalMove}, "Drawn game: Black has no legal move."},
        {kModePC, kWhiteTurn, {Loser::None, DrawReason::NoLegalMove}, "Drawn game: White has no legal move."},
        {kModeEdit, kWhiteTurn, {Loser::None, DrawReason::BareKings}, "Drawn game: only the two kings are left."},
        {kModePP,
         kWhiteTurn,
         {Loser::None, DrawReason::KingAndKnight},
         "Drawn game: a king and a knight cannot win against a lone king."},
        {kModePP,
         kBlackTurn,
         {Loser::None, DrawReason::KingAndBishop},
         "Drawn game: a king and a bishop cannot win against a lone king."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        g.GameMode = c.mode;
        g.PlayerTurn = c.turn;
        // Given an end, the status puts the end text in place of the turn line. Everything up to
        // the first "\r\n", the mode line, is cut off, so one expectation holds for every mode.
        const std::string text = ShowChessStatus(g, c.end).text;
        EXPECT_EQ(text.substr(text.find("\r\n") + 2),
                  std::string(c.second) + "\r\nWhite moved Queen H:2 to B:2\r\nRook at A:1");
        EXPECT_EQ(gameOverText(c.end, c.turn), std::string(c.second) + " Play again?");
    }
    // A game that goes on tells the side to move, asked with or without an end.
    g.GameMode = kModePP;
    g.PlayerTurn = kWhiteTurn;
    // An empty GameEnd changes nothing, and its text is empty.
    EXPECT_EQ(ShowChessStatus(g, GameEnd{}).text, ShowChessStatus(g).text);
    EXPECT_EQ(gameEndText(GameEnd{}, kWhiteTurn), "");
}

// After every move the status says who is to move and what the last move was, the mover named as the turn line
// names that side; a new game, a cleared board and a board without moves have no last move.
TEST_F(ChessGameTest, StatusNamesTheLastMove) {
    // Two presses move white's pawn. The last line follows the last press, and the last-move line
    // names the mover with rows plus one.
    g.boardMouseDown(4 * 48, 6 * 48);
    g.boardMouseDown(4 * 48, 4 * 48);
    EXPECT_EQ(ShowChessStatus(g).text,
              "Offline Two Player Mode\r\nWaiting for Black\r\nWhite moved Pawn E:7 to E:5\r\nPawn at E:5");
    // A refused move leaves the last move as it was.
    g.boardMouseDown(3 * 48, 1 * 48);
    g.boardMouseDown(3 * 48, 4 * 48);
    EXPECT_EQ(ShowChessStatus(g).text,
              "Offline Two Player Mode\r\nWaiting for Black\r\nWhite moved Pawn E:7 to E:5\r\nEmpty at D:5");
    // Black's pawn steps two squares to (3, 3), then white's pawn on (4, 4) takes it, and the
    // last-move line adds what was taken.
    g.boardMouseDown(3 * 48, 1 * 48);
    g.boardMouseDown(3 * 48, 3 * 48);
    g.boardMouseDown(4 * 48, 4 * 48);
    g.boardMouseDown(3 * 48, 3 * 48);
    EXPECT_EQ(ShowChessStatus(g).text,
              "Offline Two Player Mode\r\nWaiting for Black\r\nWhite moved Pawn E:5 to D:4, took Pawn\r\nPawn at D:4");

    struct Case {
        const char* what;
        MadeMove made;
        const char* mode;
        const char* text;
    };
    // lastMoveText names the mover from the moved code. Black is "CPU" only in kModePC and "Black"
    // otherwise. Code 17 is named as white's without a piece name, a taken code 10 is not named,
    // and an empty square has no mover at all.
    const Case cases[] = {
        {"black against a person", {{1, 0, 2, 2}, kKnight, kEmpty}, kModePP, "Black moved Knight B:1 to C:3"},
        {"black played by the computer", {{1, 0, 2, 2}, kKnight, kEmpty}, kModePC, "CPU moved Knight B:1 to C:3"},
        {"white against the computer",
         {{3, 7, 3, 1}, kQueen + kWhite, kPawn},
         kModePC,
         "White moved Queen D:8 to D:2, took Pawn"},
        {"black when the computer plays both", {{4, 0, 6, 0}, kKing, kEmpty}, kModeCC, "Black moved King E:1 to G:1"},
        {"moved freely onto its own side",
         {{0, 7, 0, 6}, kRook + kWhite, kPawn + kWhite},
         kModeEditGame,
         "White moved Rook A:8 to A:7, took Pawn"},
        {"a code without a piece, onto one", {{2, 2, 3, 3}, 17, 10}, kModeEditGame, "White moved C:3 to D:4"},
        {"an empty square moved freely", {{2, 2, 3, 3}, kEmpty, kEmpty}, kModeEditGame, "Moved C:3 to D:4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lastMoveText(c.made, c.mode), c.text);
    }

    // The unary plus turns each captureless lambda into a function pointer, so both share one type
    // in the initializer list.
    for (const auto& forget :
         {+[](ChessGame& game) { game.InitiateNewGame(); }, +[](ChessGame& game) { game.ClearChessGame(); }}) {
        // Each way of forgetting starts from a set last move and must clear it, after which the
        // status no longer says "moved".
        g.LastMove = MadeMove{{0, 6, 0, 5}, kPawn + kWhite, kEmpty};
        forget(g);
        EXPECT_FALSE(g.LastMove.has_value());
        EXPECT_EQ(ShowChessStatus(g).text.find("moved"), std::string::npos);
    }
}

} // namespace
