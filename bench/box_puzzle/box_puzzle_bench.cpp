// SPDX-License-Identifier: GPL-3.0-or-later
// The level search's speed: the whole search of one shipped level (the hardest of the set and one from the
// middle), counted in positions explored, and the report of all 25 levels that the tests run.

#include "games/box_puzzle/tools/box_solver.h"
#include "platform/atomic_file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string levelSet() {
    std::string text;
    platform::readWholeFile(BOX_BENCH_LEVELS, text, platform::FileKind::Level);
    return text;
}

void BM_SolveLevel(benchmark::State& state) {
    const std::string text = levelSet();
    box_puzzle::Game game;
    game.setLevel(static_cast<int>(state.range(0)));
    game.loadLevelFromText(text);
    std::size_t positions = 0;
    for (auto _ : state) {
        const box_puzzle::SolveResult found = box_puzzle::solve(game);
        positions = found.positions;
        benchmark::DoNotOptimize(found.steps);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions));
}
BENCHMARK(BM_SolveLevel)->Arg(13)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_ReportAllLevels(benchmark::State& state) {
    const std::string text = levelSet();
    for (auto _ : state) {
        benchmark::DoNotOptimize(box_puzzle::reportLevels(text));
    }
}
BENCHMARK(BM_ReportAllLevels)->Unit(benchmark::kMillisecond);

} // namespace
