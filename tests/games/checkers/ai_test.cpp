// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_ai.h"

#include <gtest/gtest.h>

#include <future>

using namespace checkers;

TEST(CheckersComputerPlayer, SearchesOnAWorkerThreadAndRefusesASecondSearch) {
    SearchRequest req;
    req.pieces = StartingPieces();
    req.player = req.currentPlayer = 1;
    req.settings.maxDepth = 3;
    req.seed = 7;

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<SearchResult> delivered;
    ComputerPlayer player;
    // The callback runs on the worker thread and blocks on the shared future after handing over
    // its result, so the player is still busy while the test tries a second start below.
    ASSERT_TRUE(player.start(req, [&](SearchResult r) {
        delivered.set_value(std::move(r));
        released.wait(); // holds the worker until the test has tried a second start
    }));
    const SearchResult result = delivered.get_future().get();
    EXPECT_TRUE(player.busy());
    // A start while a search is still running returns false and leaves the running search alone.
    EXPECT_FALSE(player.start(req, {}));
    release.set_value();
    player.wait();
    EXPECT_FALSE(player.busy());
    // The result from the worker thread equals a direct SearchComputerMove call on the same
    // request, seed 7 included.
    EXPECT_EQ(result.move, SearchComputerMove(req).move);

    // Once idle it searches again.
    std::promise<SearchResult> again;
    ASSERT_TRUE(player.start(req, [&](SearchResult r) { again.set_value(std::move(r)); }));
    // The same request and seed give the same move again.
    EXPECT_EQ(again.get_future().get().move, result.move);
    player.wait();
}

TEST(CheckersComputerPlayer, CancelEndsASearchWithoutAMove) {
    SearchRequest req;
    req.pieces = StartingPieces();
    req.player = req.currentPlayer = 1;
    req.settings.maxDepth = 30;
    req.settings.nodeLimit = 50'000'000;
    std::promise<SearchResult> delivered;
    ComputerPlayer player;
    // The clock cancels the search from inside it, after a few expansions.
    int reads = 0;
    // The clock below always reads 0 against a large thought-time budget, so time never ends this
    // search and only the cancel can.
    req.settings.maxThoughtTime = 1'000'000;
    ASSERT_TRUE(player.start(
        req, [&](SearchResult r) { delivered.set_value(std::move(r)); },
        [&]() -> std::uint32_t {
            // The search reads this clock as it runs, so on the 20th read cancel() is called from
            // the worker thread itself, in the middle of the search.
            if (++reads == 20)
                player.cancel();
            return 0;
        }));
    const SearchResult r = delivered.get_future().get();
    player.wait();
    EXPECT_TRUE(r.cancelled);
    // A cancelled result carries no move, so a caller checks it before playing anything.
    EXPECT_FALSE(r.move);
}
