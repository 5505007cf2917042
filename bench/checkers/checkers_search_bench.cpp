// SPDX-License-Identifier: GPL-3.0-or-later
// Speed and size of the computer player's search: positions generated and stored per second, bytes per stored
// position and the peak memory of the node store, on fixed positions at depths 3 to 6.

#include "games/checkers/checkers_search.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace checkers;

namespace {

PieceList opening() {
    return StartingPieces();
}

// A middle game with kings on both sides; player 1 to move.
PieceList middleGame() {
    return PiecesOnSquares({61, 63, 65, 72, 74, 83, 85, 96}, {27, 49}, {12, 14, 16, 21, 23, 25, 34}, {70, 58});
}

// Player 1's man on 85 can take five pieces in one series.
PieceList captureSeries() {
    return PiecesOnSquares({85, 87, 89, 92, 94, 98}, {}, {74, 52, 32, 34, 56, 3, 5, 10, 7}, {});
}

PieceList fixture(int which) {
    switch (which) {
    case 0:
        return opening();
    case 1:
        return middleGame();
    default:
        return captureSeries();
    }
}

const char* fixtureName(int which) {
    return which == 0 ? "opening" : which == 1 ? "middle_kings" : "capture_series";
}

// One computer move: growth, compulsory-capture pruning (when on), backup and choice, on a node store kept from
// the previous move as the computer player keeps it.
void BM_Search(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    const bool force = state.range(2) != 0;
    SearchRequest request;
    request.pieces = fixture(which);
    request.player = 1;
    request.currentPlayer = 1;
    request.settings.maxDepth = depth;
    request.settings.forceMove = force;
    request.settings.nodeLimit = 40'000'000;
    std::int64_t positions = 0;
    std::size_t peak = 0;
    int perSearch = 0;
    SearchTree store;
    // The store is written once before the timing, as the computer player keeps it from one move to the next: the
    // figures are of the search, not of the system handing out fresh pages.
    ComputerSearch(request, &store).run();
    for (auto _ : state) {
        ComputerSearch search(request, &store);
        SearchResult r = search.run();
        benchmark::DoNotOptimize(r.chosenNode);
        positions += r.positions;
        perSearch = r.positions;
        peak = std::max(peak, search.tree().bytesUsed());
    }
    state.SetLabel(std::string(fixtureName(which)) + (force ? " force" : " free"));
    state.counters["positions"] = perSearch;
    state.counters["positions_per_s"] = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
    state.counters["bytes_per_position"] = static_cast<double>(sizeof(SearchNode));
    state.counters["peak_store_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

// Generation alone: the growth of full plies without the choice of a move.
void BM_Generate(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    SearchTree tree(40'000'000);
    auto grow = [&] {
        tree.reset(fixture(which), 1);
        std::uint32_t begin = 0, end = 1;
        int side = 1;
        for (int ply = 1; ply <= depth; ++ply) {
            for (std::uint32_t n = begin; n < end; ++n)
                if (tree.node(n).Status == 0)
                    tree.GenerateStates(n, false, side);
            begin = end;
            end = tree.NodeCount() + 1;
            side = 3 - side;
        }
        return tree.NodeCount();
    };
    grow(); // the store's pages, taken once as in BM_Search
    std::int64_t positions = 0;
    for (auto _ : state)
        positions += grow();
    state.SetLabel(fixtureName(which));
    state.counters["positions_per_s"] = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Search)->ArgsProduct({{0, 1, 2}, {3, 4, 5, 6}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->ArgsProduct({{0, 1, 2}, {3, 4, 5, 6}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
