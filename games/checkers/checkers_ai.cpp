// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_ai.h"

#include "platform/random.h"

namespace checkers {

// Cancelling first makes a running search stop early; waiting alone would block until the search
// ended by its own limits.
ComputerPlayer::~ComputerPlayer() {
    cancel();
    wait();
}

bool ComputerPlayer::start(SearchRequest request, Done done, SearchClock clock) {
    bool idle = false;
    // Only the caller that flips busy_ from false to true goes on, so two starts at once cannot
    // both launch a search.
    if (!busy_.compare_exchange_strong(idle, true))
        return false;
    if (worker_.joinable())
        worker_.join(); // the previous search has finished; collect its thread
    // Cleared here so that a cancel aimed at the previous search does not stop this one at once.
    cancel_.store(false);
    if (!clock)
        clock = [] { return platform::tickCount(); };
    worker_ = std::thread([this, request = std::move(request), done = std::move(done), clock = std::move(clock)] {
        SearchResult result;
        {
            ComputerSearch search(request, &tree_);
            result = search.run(clock, &cancel_);
        }
        tree_.trim(KeptStoreBytes);
        if (done)
            done(std::move(result));
        busy_.store(false);
    });
    return true;
}

void ComputerPlayer::wait() {
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
}

} // namespace checkers
