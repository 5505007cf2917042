// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn without a window: the effects of a search started, of its result taken up, of each step of
// the move being shown, of a dropped search and of the board's turn. Results come from the real worker thread; a
// test waits for the delivery and then hands it to take(), as the window's thread would. No test waits on a timer:
// a Pause effect is answered by calling advance().

#include "games/checkers/checkers_computer_turn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

using namespace checkers;

namespace {

// An effect as a short line, so that a whole sequence reads as one list.
std::string describe(const TurnEffect& e) {
    using K = TurnEffect::Kind;
    const std::string on = e.on ? "on" : "off";
    switch (e.kind) {
    case K::Status:
        return "Status " + e.text;
    case K::WaitCursor:
        return "WaitCursor " + on;
    case K::SkipGo:
        return "SkipGo " + on;
    case K::Statistics:
        return "Statistics";
    case K::Alert:
        return "Alert " + e.text + (e.title.empty() ? "" : " / " + e.title);
    case K::KeepMemoryLimit:
        return "KeepMemoryLimit " + std::to_string(e.number);
    case K::Mark:
        // A mark shown names the piece under it: its side, and whether it is a king.
        return "Mark " + std::to_string(e.square) + " " + on +
               (e.on ? " over " + std::to_string(e.piece.Owner) + (e.piece.King ? " king" : " man") : "");
    case K::Pause:
        return "Pause " + std::to_string(e.number);
    case K::TurnBoard:
        return "TurnBoard " + on;
    case K::TurnBack:
        return "TurnBack " + std::to_string(e.number);
    case K::NewGame:
        return "NewGame";
    case K::MoveMade:
        return "MoveMade " + std::to_string(e.number);
    }
    return "?";
}

std::vector<std::string> describe(const TurnEffects& effects) {
    std::vector<std::string> lines;
    for (const TurnEffect& e : effects)
        lines.push_back(describe(e));
    return lines;
}

using Lines = std::vector<std::string>;

class CheckersComputerTurn : public testing::Test {
protected:
    CheckersComputerTurn() {
        settings.MaxDepth = 2;
        settings.MoveSpeed = 100;
        turn.clock = [this] { return now.load(); };
    }

    // The next result the worker thread delivered.
    ComputerTurn::Delivery nextDelivery() {
        std::unique_lock lock(mutex);
        const bool arrived = delivered.wait_for(lock, std::chrono::minutes(2), [this] { return !deliveries.empty(); });
        EXPECT_TRUE(arrived) << "no search result";
        if (!arrived)
            return {};
        ComputerTurn::Delivery d = std::move(deliveries.front());
        deliveries.pop_front();
        return d;
    }

    void setPosition(const PieceList& pieces, int side) {
        game.pieces = pieces;
        game.undoPieces = pieces;
        game.currentPlayer = side;
    }

    CheckersGame game;
    CheckersSettings settings;
    platform::Random rng{11};
    std::atomic<std::uint32_t> now{1000};
    std::mutex mutex;
    std::condition_variable delivered;
    std::deque<ComputerTurn::Delivery> deliveries;
    ComputerTurn turn{game, settings, rng, [this](ComputerTurn::Delivery d) {
                          {
                              std::lock_guard lock(mutex);
                              deliveries.push_back(std::move(d));
                          }
                          delivered.notify_one();
                      }};
};

TEST_F(CheckersComputerTurn, SearchShowsItIsBusyRefusesASecondAndHandsOverItsMove) {
    EXPECT_FALSE(turn.start(0));
    EXPECT_FALSE(turn.start(3));
    game.currentPlayer = 2;
    const std::optional<TurnEffects> started = turn.start(2);
    ASSERT_TRUE(started);
    EXPECT_EQ(describe(*started),
              (Lines{"Status Initialising AI engine...", "WaitCursor on", "SkipGo off", "Status Generating moves..."}));
    EXPECT_TRUE(turn.searching());
    EXPECT_TRUE(turn.busy());
    EXPECT_FALSE(turn.start(2)); // refused while it thinks

    const TurnEffects taken = turn.take(nextDelivery());
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[0].kind, TurnEffect::Kind::Statistics);
    EXPECT_EQ(taken[0].number, 2);
    EXPECT_GT(taken[0].positions, 0);
    // The piece to move shows the mark during the pause before its move; the hourglass stays until it is made.
    EXPECT_EQ(describe(taken[1]), "Status ");
    EXPECT_EQ(describe(taken[2]), "SkipGo on");
    EXPECT_EQ(taken[3].kind, TurnEffect::Kind::Mark);
    EXPECT_TRUE(taken[3].on);
    EXPECT_EQ(GetSquareInfo(game.pieces, taken[3].square).Owner, 2);
    EXPECT_EQ(describe(taken[4]), "Pause 100");
    EXPECT_FALSE(turn.searching());
    EXPECT_EQ(turn.step(), ComputerTurn::Step::PlayMove);
    EXPECT_FALSE(turn.start(2)); // nor while its move is shown

    now = 4260; // 3.26 seconds after the search started
    const TurnEffects made = turn.advance(RuleOptions{});
    ASSERT_EQ(made.size(), 2u);
    // The status says what the move was and who is to move before the move is handed over.
    const MoveReport& report = made[1].report;
    EXPECT_EQ(describe(made), (Lines{"Status Nemesis moved from square " + std::to_string(report.from) + " to square " +
                                         std::to_string(report.to) + ". Attacker to move.",
                                     "MoveMade 33"}));
    EXPECT_EQ(report.outcome, MoveOutcome::Moved);
    EXPECT_EQ(report.from, taken[3].square);
    EXPECT_FALSE(turn.busy());
    EXPECT_EQ(game.currentPlayer, 1);
    EXPECT_EQ(game.turnCount, 1);
}

TEST_F(CheckersComputerTurn, CaptureSeriesIsShownJumpByJump) {
    // Player 2's man on 23 takes 34 and then 56, landing on 67.
    setPosition(PiecesOnSquares({34, 56, 90}, {}, {23}, {}), 2);
    ASSERT_TRUE(turn.start(2));
    const TurnEffects taken = turn.take(nextDelivery());
    EXPECT_EQ(describe(taken), (Lines{"Statistics", "Status ", "SkipGo on", "Mark 23 on over 2 man", "Pause 100"}));
    EXPECT_EQ(describe(turn.advance({})), (Lines{"Mark 23 off", "Mark 34 off", "Mark 45 on over 2 man", "Pause 100"}));
    // The rules have made the whole move at the first step; the steps only show it.
    EXPECT_EQ(game.pieces[21].Square, 67);
    EXPECT_EQ(turn.step(), ComputerTurn::Step::Jump);
    EXPECT_EQ(describe(turn.advance({})), (Lines{"Mark 45 off", "Mark 56 off", "Mark 67 on over 2 man", "Pause 100"}));
    const TurnEffects made = turn.advance({});
    EXPECT_EQ(describe(made), (Lines{"Status Nemesis moved from square 23 to square 45, then to square 67, taking 2 "
                                     "pieces. Attacker to move.",
                                     "MoveMade 0"}));
    EXPECT_EQ(made[1].report.to, 67);
    EXPECT_EQ(made[1].report.removedSquares, (std::vector<int>{34, 56}));
    EXPECT_FALSE(turn.showing());
    EXPECT_TRUE(turn.advance({}).empty());
}

// After the computer's move the status says what it was, in the players' names, and who is to move unless the move
// ended the game; a reader hears it without walking the board.
TEST_F(CheckersComputerTurn, TheStatusAfterAMoveSaysWhatItWasAndWhoIsToMove) {
    const struct {
        const char* name;
        PieceList pieces;
        int side; // the side the computer plays; each position leaves it one move
        const char* status;
    } cases[] = {
        {"a capture crowns", PiecesOnSquares({83, 50}, {}, {72}, {}), 2,
         "Nemesis moved from square 72 to square 94, taking 1 piece, and was crowned. Attacker to move."},
        {"the last piece taken ends the game", PiecesOnSquares({45}, {}, {34}, {}), 2,
         "Nemesis moved from square 34 to square 56, taking 1 piece."},
        {"the computer playing side 1", PiecesOnSquares({63}, {}, {52, 1}, {}), 1,
         "Ann moved from square 63 to square 41, taking 1 piece. Bob to move."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Name1 = c.side == 1 ? "Ann" : "Attacker";
        settings.Name2 = c.side == 1 ? "Bob" : "Nemesis";
        setPosition(c.pieces, c.side);
        ASSERT_TRUE(turn.start(c.side));
        turn.take(nextDelivery());
        TurnEffects made;
        for (int step = 0; step < 10 && turn.showing(); ++step)
            made = turn.advance({});
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(describe(made[0]), std::string("Status ") + c.status);
        EXPECT_EQ(made[1].kind, TurnEffect::Kind::MoveMade);
    }
}

TEST_F(CheckersComputerTurn, GameEndingsOfTheSearch) {
    // The computer (side 2) has no move: player 1 wins, and a new game follows.
    setPosition(PiecesOnSquares({90, 92}, {}, {81}, {}), 2);
    ASSERT_TRUE(turn.start(2));
    EXPECT_EQ(describe(turn.take(nextDelivery())),
              (Lines{"Statistics", "Status ", "SkipGo on", "Alert Attacker wins!", "WaitCursor off", "NewGame"}));
    EXPECT_FALSE(turn.busy());

    // The node limit stops the growth: the message and the stored limit, and the move is still played.
    setPosition(StartingPieces(), 2);
    settings.MaxDepth = 6;
    turn.nodeLimit = 500;
    ASSERT_TRUE(turn.start(2));
    const Lines lines = describe(turn.take(nextDelivery()));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].rfind("Alert Out of memory", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 8), " / ERR_7");
    EXPECT_EQ(lines[2], "KeepMemoryLimit 500");
    EXPECT_EQ(lines[6], "Pause 100");
    EXPECT_EQ(describe(turn.advance({})).back().rfind("MoveMade", 0), 0u);

    // The rules refuse the chosen move (the board changed under it): the message, and the turn goes back.
    setPosition(PiecesOnSquares({45, 90}, {}, {34}, {}), 2);
    settings.MaxDepth = 2;
    ASSERT_TRUE(turn.start(2));
    turn.take(nextDelivery());
    game.pieces = PiecesOnSquares({45, 90}, {}, {12}, {});
    EXPECT_EQ(describe(turn.advance({})),
              (Lines{"Alert There has been an error moving the computer piece", "TurnBack 2"}));
    EXPECT_FALSE(turn.busy());
}

// Force Taking ticked while the computer thinks: the move it chose under the rules it started with is played, not
// refused as an error.
TEST_F(CheckersComputerTurn, TheMoveIsPlayedByTheRulesItsSearchStartedWith) {
    settings.ForceMove = 0;
    // Side 2's man on 34 could take the man on 45; its man on 12 may step to 23 instead while taking is free.
    setPosition(PiecesOnSquares({45, 90}, {}, {34, 12}, {}), 2);
    ASSERT_TRUE(turn.start(2));
    ComputerTurn::Delivery d = nextDelivery();
    d.result.move = ComputerMove{22, 12, 23, {}}; // a move the search may choose without compulsory taking
    settings.ForceMove = -1;
    turn.take(d);
    const TurnEffects made = turn.advance(RuleOptionsFrom(settings, false));
    ASSERT_EQ(describe(made),
              (Lines{"Status Nemesis moved from square 12 to square 23. Attacker to move.", "MoveMade 0"}));
    EXPECT_EQ(game.pieces[22].Square, 23);
    EXPECT_EQ(game.currentPlayer, 1);

    // The next search takes the rules as they are now.
    setPosition(PiecesOnSquares({45, 90}, {}, {34, 12}, {}), 2);
    ASSERT_TRUE(turn.start(2));
    d = nextDelivery();
    d.result.move = ComputerMove{22, 12, 23, {}};
    turn.take(d);
    EXPECT_EQ(describe(turn.advance(RuleOptionsFrom(settings, false))),
              (Lines{"Alert There has been an error moving the computer piece", "TurnBack 2"}));
}

TEST_F(CheckersComputerTurn, ADroppedSearchsResultIsNeverShown) {
    setPosition(StartingPieces(), 2);
    EXPECT_TRUE(turn.drop().empty()); // nothing runs
    ASSERT_TRUE(turn.start(2));
    EXPECT_EQ(describe(turn.drop()), (Lines{"Status ", "SkipGo on", "WaitCursor off"}));
    EXPECT_FALSE(turn.searching());
    EXPECT_TRUE(turn.take(nextDelivery()).empty());
    EXPECT_FALSE(turn.busy());

    // A search asked for while the dropped one may still be ending: the dropped result is never taken up, and the
    // new search's is.
    ASSERT_TRUE(turn.start(2));
    turn.drop();
    ASSERT_TRUE(turn.start(2));
    for (int i = 0; i < 3 && turn.searching(); ++i) {
        const Lines lines = describe(turn.take(nextDelivery()));
        if (turn.searching())
            EXPECT_TRUE(lines.empty() || lines == Lines{"Status Generating moves..."}) << lines.front();
        else
            EXPECT_EQ(lines.back(), "Pause 100");
    }
    EXPECT_EQ(turn.step(), ComputerTurn::Step::PlayMove);
    EXPECT_EQ(game.pieces, StartingPieces());
}

TEST_F(CheckersComputerTurn, BoardTurnsAfterItsPauseAndBeforeAMoveIsShown) {
    game.currentPlayer = 2;
    EXPECT_EQ(describe(turn.turnBoardLater()), (Lines{"Pause 500"}));
    EXPECT_TRUE(turn.turnBoardLater().empty()); // a step waits already
    EXPECT_FALSE(turn.start(2));
    EXPECT_EQ(describe(turn.advance({})), (Lines{"TurnBoard on"}));
    EXPECT_FALSE(turn.busy());

    // The turn asked for while the computer thinks happens before its move is shown.
    ASSERT_TRUE(turn.start(2));
    turn.turnBoardLater();
    const Lines lines = describe(turn.take(nextDelivery()));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "TurnBoard on");
    EXPECT_EQ(lines[1], "Statistics");
    EXPECT_EQ(turn.step(), ComputerTurn::Step::PlayMove);
}

TEST_F(CheckersComputerTurn, StoppedWhileSearchingPostsNothingAfterwards) {
    settings.MaxDepth = 9;
    ASSERT_TRUE(turn.start(1));
    turn.stop();
    std::lock_guard lock(mutex);
    ASSERT_LE(deliveries.size(), 1u);
    if (!deliveries.empty()) {
        EXPECT_TRUE(deliveries.front().result.cancelled);
    }
}

} // namespace
