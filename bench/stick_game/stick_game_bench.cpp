// SPDX-License-Identifier: GPL-3.0-or-later
// The computer player's cost: a table look-up, one move at each level, and a whole game of the expert against
// the beginner.

#include "games/stick_game/stick_ai.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> everyPosition() {
    std::vector<std::string> all;
    for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 2; ++b)
            for (int c = 0; c <= 3; ++c)
                for (int d = 0; d <= 4; ++d)
                    for (int e = 0; e <= 5; ++e)
                        if (a + b + c + d + e > 0)
                            all.push_back({char('0' + a), char('0' + b), char('0' + c), char('0' + d), char('0' + e)});
    return all;
}

void BM_TableLookUpOfEveryPosition(benchmark::State& state) {
    const std::vector<std::string> positions = everyPosition();
    for (auto _ : state)
        for (const std::string& p : positions)
            benchmark::DoNotOptimize(stick::tableMove(p));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}
BENCHMARK(BM_TableLookUpOfEveryPosition);

// One computer move on a fresh board of the given position; arg 1 is the level (1 expert, 0 beginner).
void moveOn(benchmark::State& state, const char* position) {
    platform::Random rng(1);
    const stick::StickBoard start = stick::StickBoard::fromPosition(position);
    const bool expert = state.range(0) != 0;
    for (auto _ : state) {
        stick::StickBoard b = start;
        benchmark::DoNotOptimize(stick::StickComputerMove(b, expert, rng));
    }
}

void BM_MoveOnTheFullBoard(benchmark::State& state) {
    moveOn(state, "12345");
}
BENCHMARK(BM_MoveOnTheFullBoard)->Arg(1)->Arg(0);

// "02200" is not in the table: the expert draws a random move there.
void BM_MoveOnAnUnlistedPosition(benchmark::State& state) {
    moveOn(state, "02200");
}
BENCHMARK(BM_MoveOnAnUnlistedPosition)->Arg(1)->Arg(0);

// A sparse board, where most random draws miss and are drawn again.
void BM_MoveWithOneStickLeft(benchmark::State& state) {
    moveOn(state, "00001");
}
BENCHMARK(BM_MoveWithOneStickLeft)->Arg(1)->Arg(0);

void BM_ExpertAgainstBeginnerWholeGame(benchmark::State& state) {
    platform::Random rng(7);
    std::int64_t moves = 0;
    for (auto _ : state) {
        stick::StickBoard b = stick::StickBoard::fromPosition("12345");
        for (bool expert = true; b.anyVisible(); expert = !expert) {
            benchmark::DoNotOptimize(stick::StickComputerMove(b, expert, rng));
            ++moves;
        }
    }
    state.SetItemsProcessed(moves);
}
BENCHMARK(BM_ExpertAgainstBeginnerWholeGame);

} // namespace
