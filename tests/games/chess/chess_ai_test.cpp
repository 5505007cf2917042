// SPDX-License-Identifier: GPL-3.0-or-later
// The computer levels: their scores on known positions and the moves they pick for scripted random numbers.

#include "chess_fixture.h"

#include "games/chess/chess_ai.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

using namespace chess;
using chess_test::board;

namespace chess {
// Moves in failure messages as (x1, y1) to (x2, y2).
void PrintTo(const Move& m, std::ostream* os) {
    *os << "(" << m.x1 << ", " << m.y1 << ") to (" << m.x2 << ", " << m.y2 << ")";
}
} // namespace chess

namespace {

// Random numbers from a script; the last one repeats when the script runs out.
struct Script {
    std::deque<double> values;
    double last = 0.5;
    Draw draw() {
        return [this] {
            if (values.empty())
                return last;
            last = values.front();
            values.pop_front();
            return last;
        };
    }
};

Draw constant(double r) {
    return [r] { return r; };
}

// The start position after white's pawn went from (0, 6) to (0, 5); black to move.
Board afterWhitesFirstMove() {
    Board b = Board::startPosition();
    b(0, 5) = b(0, 6);
    b(0, 6) = kEmpty;
    return b;
}

TEST(ChessPieceValues, Table) {
    const std::vector<std::pair<int, int>> values = {{0, -10}, {1, 60},  {2, 70},  {3, 60},  {4, 128},  {5, 2550},
                                                     {6, 20},  {11, 60}, {12, 70}, {13, 60}, {14, 128}, {15, 2550},
                                                     {16, 20}, {7, 0},   {10, 0},  {17, 0},  {255, 0}};
    for (auto [code, value] : values)
        EXPECT_EQ(PieceValue(code), value) << code;
}

TEST(ChessMoveRisk, BestCaptureOfTheSideNotToMove) {
    // Black to move: white's queen can take the black rook.
    const Board b =
        board({"r......k", "........", "........", "........", "Q.......", "........", "........", "....K..."});
    EXPECT_EQ(moveRisk(b, kBlackTurn), 60);
    // White to move: black's rook reaches only empty squares and the queen.
    EXPECT_EQ(moveRisk(b, kWhiteTurn), 128);
    Board lone;
    lone(0, 0) = kKing;
    EXPECT_EQ(moveRisk(lone, kBlackTurn), -100) << "white has no move";
    EXPECT_EQ(moveRisk(lone, kNoGame), -100);
}

TEST(ChessWoodPusher, PicksUniformlyFromValidMoves) {
    const Board b = Board::startPosition();
    const std::vector<Move> moves = validMoves(b, kWhiteTurn);
    ASSERT_EQ(moves.size(), 20u);
    EXPECT_EQ(MoveWoodPusher(b, kWhiteTurn, constant(0.0)), moves.front());
    EXPECT_EQ(MoveWoodPusher(b, kWhiteTurn, constant(0.999)), moves.back());
    EXPECT_EQ(MoveWoodPusher(b, kWhiteTurn, constant(0.5)), moves[10]);
    // Without a move it hands over nothing.
    EXPECT_FALSE(MoveWoodPusher(b, kNoGame, constant(0.5)).has_value());
}

TEST(ChessMarkI, AfterWhitesFirstMove) {
    const Board b = afterWhitesFirstMove();
    // Draws that never tie: the first target scoring -30, (0, 3), is kept.
    EXPECT_EQ(MoveMarkI(b, kBlackTurn, constant(0.5)), (Move{0, 1, 0, 3}));
    // Draws that always tie: (0, 2) ties the starting -100 (and keeps the knight, the last piece reaching it), then
    // every later target scoring -30 replaces the best; the last is (7, 3).
    EXPECT_EQ(MoveMarkI(b, kBlackTurn, constant(0.1)), (Move{7, 1, 7, 3}));
    // One random number is drawn for each of the 73 entries.
    int draws = 0;
    MoveMarkI(b, kBlackTurn, [&] {
        ++draws;
        return 0.5;
    });
    EXPECT_EQ(draws, 73);
}

TEST(ChessMarkI, NeverTakesAnEvenExchangeWithOneAttacker) {
    const Board b =
        board({"r......k", "........", "........", "........", "R.......", "........", "........", ".......K"});
    for (double r : {0.0, 0.1, 0.5, 0.9}) {
        const Move m = *MoveMarkI(b, kBlackTurn, constant(r));
        EXPECT_NE(m, (Move{0, 0, 0, 4})) << r;
        EXPECT_TRUE(CheckMove(b, m.x1, m.y1, m.x2, m.y2)) << r;
    }
}

TEST(ChessMarkII, ScoresAfterWhitesFirstMove) {
    const std::vector<ScoredMove> scored = markIIScores(afterWhitesFirstMove(), kBlackTurn);
    ASSERT_EQ(scored.size(), 20u);
    for (const ScoredMove& s : scored)
        EXPECT_EQ(s.score, 0);
    // The choice is uniform over all 20.
    Script script;
    script.values = {0.0};
    EXPECT_EQ(MoveMarkII(afterWhitesFirstMove(), kBlackTurn, script.draw()), scored[0].move);
    EXPECT_EQ(MoveMarkII(afterWhitesFirstMove(), kBlackTurn, constant(0.99)), scored[19].move);
}

TEST(ChessMarkII, PawnStepIntoACaptureScoresLower) {
    Board b = Board::startPosition();
    b(4, 4) = b(4, 6);
    b(4, 6) = kEmpty;
    const std::vector<ScoredMove> scored = markIIScores(b, kBlackTurn);
    const auto it = std::find_if(scored.begin(), scored.end(), [](const ScoredMove& s) {
        return s.move == Move{3, 1, 3, 3};
    });
    ASSERT_NE(it, scored.end());
    EXPECT_EQ(it->score, -30);
}

TEST(ChessMarkII, AnAttackedPieceEscapes) {
    // Black's knight on (3, 3) stands attacked by white's pawn on (4, 4); white's rook guards row 5.
    const Board b =
        board({"k.......", "........", "........", "...n....", "....P...", ".......R", "........", ".......K"});
    const std::vector<ScoredMove> scored = markIIScores(b, kBlackTurn);
    const auto score = [&](Move m) {
        return std::find_if(scored.begin(), scored.end(), [&](const ScoredMove& s) { return s.move == m; })->score;
    };
    // To an unattacked square: the knight's value counts as gained, and white can then capture nothing.
    EXPECT_EQ(score({3, 3, 1, 2}), -10 + 70 - (-10));
    // Onto the rook's row: no escape, and the rook takes the knight.
    EXPECT_EQ(score({3, 3, 4, 5}), -10 - 70);
    const Move m = *MoveMarkII(b, kBlackTurn, constant(0.3));
    EXPECT_EQ(b(m.x1, m.y1), kKnight);
}

TEST(ChessMarkII, NothingWithoutALegalMove) {
    // Black's king may step only onto attacked squares, and it has no other piece.
    const Board b =
        board({"k.......", "........", "........", "........", "........", "........", ".R......", "R......K"});
    EXPECT_FALSE(MoveMarkII(b, kBlackTurn, constant(0.5)).has_value());
    EXPECT_FALSE(MoveMarkII(Board{}, kBlackTurn, constant(0.5)).has_value());
    EXPECT_FALSE(MoveMarkII(Board::startPosition(), kNoGame, constant(0.5)).has_value());
}

TEST(ChessMarkII, HoldsEveryTie) {
    // Six black rooks that white's king cannot reach: more than 73 moves share the best score, and the draw
    // reaches the last of them.
    const Board b =
        board({"r.......", "..r.....", ".....r..", ".......r", ".r......", "......r.", "........", "....K..k"});
    const std::vector<ScoredMove> scored = markIIScores(b, kBlackTurn);
    int best = -32000;
    for (const ScoredMove& s : scored)
        best = std::max(best, s.score);
    std::vector<Move> ties;
    for (const ScoredMove& s : scored)
        if (s.score == best)
            ties.push_back(s.move);
    ASSERT_GT(ties.size(), 74u);
    EXPECT_EQ(MoveMarkII(b, kBlackTurn, constant(0.99999)), ties.back());
    EXPECT_EQ(MoveMarkII(b, kBlackTurn, constant(0.0)), ties.front());
}

TEST(ChessMarkIII, AfterWhitesFirstMove) {
    const Board b = afterWhitesFirstMove();
    const MarkIIICandidates c = markIIICandidates(b, kBlackTurn);
    ASSERT_EQ(c.candidates.size(), 20u);
    EXPECT_EQ(c.candidates[c.best].score, -30);
    std::set<std::pair<int, int>> remaining;
    for (const ScoredMove& s : c.candidates) {
        EXPECT_TRUE(s.score == -30 || s.score == -80);
        if (s.score >= -30)
            remaining.insert({s.move.x1, s.move.y1});
    }
    EXPECT_EQ(remaining.size(), 8u) << "the sixteen pawn steps of the eight pawns";

    const double step = 1.0 / 19; // r * (n - 1) lands on candidate k for r = k * step
    EXPECT_EQ(MoveMarkIII(b, kBlackTurn, constant(0.0)), (Move{0, 1, 0, 2}));
    EXPECT_EQ(MoveMarkIII(b, kBlackTurn, constant(0.9999)), (Move{7, 1, 7, 3}));
    // Halves round to the even candidate: 0.5 goes to 0, 1.5 to 2 (a knight, excluded) and so is 3; 4 is a pawn step.
    EXPECT_EQ(MoveMarkIII(b, kBlackTurn, constant(0.5 * step)), (Move{0, 1, 0, 2}));
    Script script;
    script.values = {1.5 * step, 3 * step, 4 * step};
    EXPECT_EQ(c.candidates[2].score, -80);
    EXPECT_EQ(c.candidates[3].score, -80);
    EXPECT_EQ(MoveMarkIII(b, kBlackTurn, script.draw()), c.candidates[4].move);
}

TEST(ChessMarkIII, NothingWithoutACandidate) {
    EXPECT_FALSE(MoveMarkIII(Board{}, kWhiteTurn, constant(0.5)).has_value());
    EXPECT_FALSE(MoveMarkIII(Board::startPosition(), kNoGame, constant(0.5)).has_value());
}

TEST(ChessLevels, RoundingAndDispatch) {
    for (auto [v, r] : std::vector<std::pair<double, int>>{{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.6, 3}, {3.49, 3}})
        EXPECT_EQ(roundHalfEven(v), r) << v;
    const Board b = afterWhitesFirstMove();
    EXPECT_EQ(computerMove(kDifficult, b, kBlackTurn, constant(0.0)), MoveMarkIII(b, kBlackTurn, constant(0.0)));
    EXPECT_FALSE(computerMove(4, b, kBlackTurn, constant(0.0)).has_value());
    std::stop_source stop;
    stop.request_stop();
    for (int level = 0; level < 4; ++level)
        EXPECT_FALSE(computerMove(level, b, kBlackTurn, constant(0.3), stop.get_token()).has_value()) << level;
}

TEST(ChessLevels, WholeComputerGamesStayWithinTheRules) {
    // Every level plays both sides until a side has lost or 200 moves are made; each made move is legal.
    for (int level = 0; level < 4; ++level) {
        platform::Random rng(7 + level);
        ChessGame g;
        g.GameMode = kModeCC;
        g.InitiateNewGame();
        for (int turn = 0, refused = 0; turn < 200 && refused < 50; ++turn) {
            const std::optional<Move> m = computerMove(level, g.ChessBoard, g.PlayerTurn, [&] { return rng.next(); });
            if (!m) {
                ++refused;
                continue;
            }
            const Board before = g.ChessBoard;
            const bool legal = CheckMove(before, m->x1, m->y1, m->x2, m->y2);
            const MoveOutcome out = g.MakeMove(*m);
            ASSERT_EQ(out.made, legal);
            if (!out.made)
                ++refused;
            if (out.loser != Loser::None)
                break;
        }
    }
}

} // namespace

namespace {

// Every move the rules allow the side to move, in scan order: the reference the levels are held to.
std::vector<Move> legalMoves(const Board& b, int playerTurn) {
    return movesOf(b, playerTurn, CheckMove);
}

bool isLegalFor(const Board& b, int playerTurn, const Move& m) {
    return belongsToTurn(b(m.x1, m.y1), playerTurn) && CheckMove(b, m.x1, m.y1, m.x2, m.y2);
}

struct Position {
    Board board;
    int playerTurn = kWhiteTurn;
};

// Positions reached by random legal games from the start position. Each move is drawn among the legal ones, a
// capture other than a king's preferred most of the time, so the games thin out into the endgames where the levels
// run short of moves they like. A game ends when a side has lost, when the side to move has no legal move (that
// position is kept) or after 160 moves; every position after the first `skip` moves of a game is kept.
std::vector<Position> randomGamePositions(std::uint64_t seed, std::size_t count, int skip) {
    platform::Random rng(seed);
    std::vector<Position> out;
    while (out.size() < count) {
        ChessGame g;
        g.GameMode = kModeCC;
        g.InitiateNewGame();
        for (int ply = 0; ply < 160 && out.size() < count; ++ply) {
            if (ply >= skip)
                out.push_back({g.ChessBoard, g.PlayerTurn});
            const std::vector<Move> moves = legalMoves(g.ChessBoard, g.PlayerTurn);
            if (moves.empty())
                break;
            std::vector<Move> captures;
            for (const Move& m : moves) {
                const int target = g.ChessBoard(m.x2, m.y2);
                if (target != kEmpty && target != kKing && target != kKing + kWhite)
                    captures.push_back(m);
            }
            const std::vector<Move>& from = !captures.empty() && rng.next() < 0.8 ? captures : moves;
            if (g.MakeMove(from[rng.between(0, static_cast<int>(from.size()) - 1)]).loser != Loser::None)
                break;
        }
    }
    return out;
}

// Every level, on positions of random legal games, returns a legal move whenever the side to move has one, and
// nothing when it has none.
TEST(ChessLevelsProperty, EveryLevelMovesLegallyWhileALegalMoveExists) {
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        platform::Random draws(100 + level);
        int failures = 0;
        for (const Position& p : randomGamePositions(31 + level, 500, 20)) {
            const bool hasLegal = !legalMoves(p.board, p.playerTurn).empty();
            const std::optional<Move> m = computerMove(level, p.board, p.playerTurn, [&] { return draws.next(); });
            if (hasLegal ? !(m && isLegalFor(p.board, p.playerTurn, *m)) : m.has_value())
                ++failures;
        }
        EXPECT_EQ(failures, 0);
    }
}

// Positions where a level's own choice is not legal. Every level moves legally there; the level named falls back to
// the legal move it scores best, the first in scan order among equals.
TEST(ChessLevelsProperty, FallBackToTheBestLegalMove) {
    struct Case {
        const char* name;
        Board board;
        int level;
        Draw draw;
        Move expected;
    };
    // Black's king on A:1 is attacked by the rook on A:2, which the rook on A:8 protects: the capture is the first
    // and best scored move, and stepping to B:1 is the only legal one.
    const Board loneKing =
        board({"k.......", "R.......", "........", "........", "........", "........", "........", "R......K"});
    const Case cases[] = {
        // Only quiet queen and king steps, all scoring -138 or less: "Easy" takes none of them and its choice
        // falls to the target A:1, which holds its own king. The best of them is a queen step onto a square the
        // king does not reach; the first such is D:4 to A:4.
        {"easy, quiet king and queen",
         board({"k.......", "........", "........", "...q....", "........", "........", "........", "......K."}), kEasy,
         constant(0.5), Move{3, 3, 0, 3}},
        {"difficult, lone king", loneKing, kDifficult, constant(0.0), Move{0, 0, 1, 0}},
        // The random pick is the first move, the capture.
        {"very easy, lone king", loneKing, kVeryEasy, constant(0.0), Move{0, 0, 1, 0}},
        // Black's king in check beside the rook that the queen protects: taking the rook scores best but is not
        // legal, and every knight jump scores the same (white takes the king after it); the first is kept.
        {"medium, king beside a protected rook",
         board({"...K....", ".......R", ".......k", ".....Q..", "........", "n.......", "........", "........"}),
         kMedium, constant(0.5), Move{0, 5, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computerMove(c.level, c.board, kBlackTurn, c.draw), c.expected);
        for (int level = 0; level < 4; ++level) {
            platform::Random draws(level);
            const std::optional<Move> m = computerMove(level, c.board, kBlackTurn, [&] { return draws.next(); });
            ASSERT_TRUE(m.has_value()) << level;
            EXPECT_TRUE(isLegalFor(c.board, kBlackTurn, *m)) << level;
        }
    }
}

// Without a legal move no level hands over a move: the king in check beside a protected rook, alone.
TEST(ChessLevelsProperty, NothingWithoutALegalMove) {
    const Board b =
        board({"...K....", ".......R", ".......k", ".....Q..", "........", "........", "........", "........"});
    ASSERT_TRUE(legalMoves(b, kBlackTurn).empty());
    for (int level = 0; level < 4; ++level)
        EXPECT_FALSE(computerMove(level, b, kBlackTurn, constant(0.5)).has_value()) << level;
}

} // namespace
