// SPDX-License-Identifier: GPL-3.0-or-later
// The computer levels' cost: one move of each level in the start position and in a crowded middle game, and the
// move tests they rest on; and the end-of-game test after a move that mates, where every move of the mated side is
// tried as an answer to the check.

#include "games/chess/chess_ai.h"

#include "platform/random.h"

#include <benchmark/benchmark.h>

#include <initializer_list>

namespace {

using chess::Board;

// One move on the board: the piece on (x1, y1) goes to (x2, y2), taking what stands there.
struct Step {
    int x1, y1, x2, y2;
};

// The start position with `steps` played one after the other.
Board played(std::initializer_list<Step> steps) {
    Board b = Board::startPosition();
    for (const Step& s : steps) {
        b(s.x2, s.y2) = b(s.x1, s.y1);
        b(s.x1, s.y1) = chess::kEmpty;
    }
    return b;
}

// A middle game with most pieces still on the board and open lines for the long-range pieces.
Board middleGame() {
    return played({{4, 6, 4, 4},
                   {4, 1, 4, 3},
                   {6, 7, 5, 5},
                   {1, 0, 2, 2},
                   {5, 7, 2, 4},
                   {5, 0, 2, 3},
                   {3, 6, 3, 5},
                   {6, 0, 5, 2},
                   {3, 7, 4, 6},
                   {3, 1, 3, 2}});
}

void runLevel(benchmark::State& state, const Board& b) {
    platform::Random rng(1);
    const chess::Draw draw = [&] { return rng.next(); };
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(chess::computerMove(level, b, chess::kBlackTurn, draw));
}

void BM_LevelStartPosition(benchmark::State& state) {
    runLevel(state, Board::startPosition());
}
BENCHMARK(BM_LevelStartPosition)->DenseRange(0, 3)->ArgName("level");

void BM_LevelMiddleGame(benchmark::State& state) {
    runLevel(state, middleGame());
}
BENCHMARK(BM_LevelMiddleGame)->DenseRange(0, 3)->ArgName("level");

void BM_ValidMovesMiddleGame(benchmark::State& state) {
    const Board b = middleGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(chess::validMoves(b, chess::kWhiteTurn));
}
BENCHMARK(BM_ValidMovesMiddleGame);

void BM_CheckPositionEverySquare(benchmark::State& state) {
    const Board b = middleGame();
    for (auto _ : state)
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                benchmark::DoNotOptimize(chess::CheckPosition(b, x, y, 0));
}
BENCHMARK(BM_CheckPositionEverySquare);

void BM_GameEndAfterAMate(benchmark::State& state) {
    // The quickest mate by the queen with the bishop behind it: black keeps every piece but the pawn taken, and
    // each of its moves is tried before its check is found to have no answer.
    chess::ChessGame g;
    g.ChessBoard =
        played({{4, 6, 4, 4}, {4, 1, 4, 3}, {5, 7, 2, 4}, {1, 0, 2, 2}, {3, 7, 7, 3}, {6, 0, 5, 2}, {7, 3, 5, 1}});
    g.PlayerTurn = chess::kBlackTurn;
    if (g.gameEnd().loser != chess::Loser::Black)
        state.SkipWithError("the position is no mate");
    for (auto _ : state)
        benchmark::DoNotOptimize(g.gameEnd());
}
BENCHMARK(BM_GameEndAfterAMate);

} // namespace
