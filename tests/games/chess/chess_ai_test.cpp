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
    // Without a move it hands over (0, 0) to (0, 0), which MakeMove refuses.
    EXPECT_EQ(MoveWoodPusher(b, kNoGame, constant(0.5)), Move{});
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

TEST(ChessMarkII, NoMoveWhenNothingTiedIsLegal) {
    // Black's king may step only onto attacked squares.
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
