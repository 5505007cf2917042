// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer player on a worker thread: the search runs on its own copy of the board, so the window stays
// responsive; it can be cancelled, and a second search is refused while one runs.
//
// A computer move, as ComputerTurn (checkers_computer_turn.h) drives it for the window:
//  1. build a SearchRequest from the game (pieces, the side to play, CurrentPlayer), SearchSettingsFrom(settings)
//     and a seed from the program's generator, and start() it; show that the computer is thinking;
//  2. in `done`, hand the result to the window's thread; when `cancelled`, drop it;
//  3. when memoryLimitReached, show errorText under errorTitle and store memoryLimit as the "Memory Limit" setting;
//  4. no move: the other side wins (its name followed by " wins!"), then a new game;
//  5. otherwise PlayComputerMove(); a refused move shows ComputerMoveError and GiveTurnBack() keeps the game
//     going; a made move is shown jump by jump (MoveReport::jumps, MoveSpeed apart), and its `end` and
//     `computerSide` say what comes next.

#include "checkers_search.h"

#include <atomic>
#include <functional>
#include <thread>

namespace checkers {

class ComputerPlayer {
public:
    using Done = std::function<void(SearchResult)>;

    ComputerPlayer() = default;
    ~ComputerPlayer(); // cancels a running search and waits for it
    ComputerPlayer(const ComputerPlayer&) = delete;
    ComputerPlayer& operator=(const ComputerPlayer&) = delete;

    // Starts a search of `request` (a snapshot of the game). False, and nothing started, while a search runs.
    // `done` is called on the worker thread with the result, also after a cancel, while the player still counts
    // as busy; the window hands the result over to its own thread and starts any next search from there. Without
    // a clock the time limit is measured with the program's tick count.
    bool start(SearchRequest request, Done done, SearchClock clock = {});
    // Asks a running search to stop; its result then has `cancelled` set and no move.
    void cancel() { cancel_.store(true); }
    bool busy() const { return busy_.load(); }
    // Waits until the running search (and its `done`) has finished.
    void wait();

private:
    // The node store is kept between searches up to this size, so that the next search does not start from
    // fresh memory.
    static constexpr std::size_t KeptStoreBytes = 64u << 20;

    SearchTree tree_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> busy_{false};
};

} // namespace checkers
