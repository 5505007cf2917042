// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's turn as the window plays it: the search started on the worker thread (ComputerPlayer), its result
// taken up on the window's thread, the chosen move shown step by step with a pause between the steps, and a
// result dropped when a command replaced the board meanwhile. The board's turn to the side to move after a pause
// goes through the same steps, so that a shown move and a turn never overlap.
//
// Plain C++: every call returns the effects the window carries out in order (status text, cursor, Skip Go,
// marks on squares, pauses, messages, ...). The window owns the timer: a Pause effect asks for advance() after
// that many milliseconds. A message may close the window; the window then stops carrying out the rest.

#include "checkers_ai.h"
#include "checkers_rules.h"
#include "checkers_settings.h"

#include "platform/random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace checkers {

struct TurnEffect {
    enum class Kind {
        Status,          // text: the status bar's text, empty to clear it; after a move, the move and who is to move
                         // (on: the text tells the move just made)
        WaitCursor,      // on: the hourglass; off: the arrow
        SkipGo,          // on: Skip Go enabled
        Statistics,      // number: the depth reached; positions: the positions made
        Alert,           // text and title (empty: the program's title): a message with the exclamation icon
        KeepMemoryLimit, // number: stored as the Memory Limit setting
        Mark,            // square (of the board, not as turned): on, the selection mark over piece; off, no picture
        Pause,           // number: milliseconds until advance()
        TurnBoard,       // on: the board is turned (the side to move is 2); redraw the pieces
        TurnBack,        // number: the side that made no move; the turn goes to the other side, board and status shown
        NewGame,         // the game is over: start a new one
        MoveMade,        // report: the computer's move is on the board; number: tenths of a second for its clock
    };
    Kind kind = Kind::Status;
    std::string text;
    std::string title;
    bool on = false;
    int square = 0;
    int number = 0;
    int positions = 0;
    SquareInfo piece; // Mark: the piece under the mark
    MoveReport report;
};
using TurnEffects = std::vector<TurnEffect>;

class ComputerTurn {
public:
    // The steps a shown move (or the board's turn) waits at.
    enum class Step { None, PlayMove, Jump, TurnBoard };

    // A search's result on its way from the worker thread to the window's thread, where it goes to take().
    struct Delivery {
        SearchResult result;
        std::uint64_t generation = 0;
        std::uint64_t serial = 0;
    };
    // Called on the worker thread: hands the delivery over to the window's thread.
    using Post = std::function<void(Delivery)>;

    // `game` and `settings` are the window's and are read when a search starts or a step runs.
    ComputerTurn(CheckersGame& game, const CheckersSettings& settings, platform::Random& rng, Post post);
    // Stops a running search and collects its thread; nothing is posted after that.
    ~ComputerTurn();
    ComputerTurn(const ComputerTurn&) = delete;
    ComputerTurn& operator=(const ComputerTurn&) = delete;

    // The millisecond clock of the computer's time and of its think-time limit (read on the worker thread too).
    std::function<std::uint32_t()> clock = [] { return platform::tickCount(); };
    // The most positions one search may make; at the limit it chooses from what it has and says so.
    std::uint32_t nodeLimit = DefaultNodeLimit;

    bool searching() const { return searching_; }
    Step step() const { return step_; }
    bool showing() const { return step_ != Step::None; }
    bool busy() const { return searching_ || step_ != Step::None; }
    // The side the running (or last) search plays for.
    int searchSide() const { return searchSide_; }

    // Starts the computer's search for `player`. Nothing, and nothing started, while a search runs, a move is
    // being shown or the player is not 1 or 2.
    std::optional<TurnEffects> start(int player);
    // The window's thread takes up a delivered result: dropped when stale, else the move's first step.
    TurnEffects take(const Delivery& delivery);
    // The pause of a step has passed: the next step, played with `options` but for compulsory taking, which is as
    // it was when the search started.
    TurnEffects advance(const RuleOptions& options);
    // After a half-second pause the board turns to the view of the side to move. Nothing while a step waits.
    TurnEffects turnBoardLater();
    // Drops a running search's result (the board is about to be replaced). Nothing when no search runs.
    TurnEffects drop();
    // Stops a running search and waits for its thread: nothing is posted after this.
    void stop();

private:
    TurnEffects startWanted();
    TurnEffects finishMove();

    CheckersGame& game_;
    const CheckersSettings& settings_;
    platform::Random& rng_;
    Post post_;
    ComputerPlayer computer_;

    bool searching_ = false;
    int searchSide_ = 0;
    int wantedSide_ = 0;                // a move asked for while a dropped search was still ending
    std::uint64_t boardGeneration_ = 0; // changes whenever a search is dropped
    std::uint64_t searchSerial_ = 0;    // counts the searches started
    std::uint32_t moveStart_ = 0;
    bool searchForceMove_ = true; // whether taking was compulsory when the search started

    // The move being shown.
    Step step_ = Step::None;
    ComputerMove move_;
    int moveSide_ = 0;
    MoveReport report_;
    std::size_t nextJump_ = 0;
    SquareInfo movingPiece_; // as it stood before the move
};

} // namespace checkers
