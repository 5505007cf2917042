// SPDX-License-Identifier: GPL-3.0-or-later
// The two-player match: two boards from the one rules type, per-player scoring and speed steps, the topple and
// restart of a full board, pause, speed, keys and the match clock.

#include "games/falling_blocks/falling_blocks_match.h"

#include "board_fixtures.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace fb = falling_blocks;

namespace {

using fbtest::fillRow;
using fbtest::squareAt;

// Sets player n up so that its next fall tick locks a square into the gap of a bottom row and scores it.
void readyOneRow(fb::TwoPlayerMatch& m, int n) {
    // The square covers rows 24..25 in columns 13 and 14, the gap fillRow leaves open in row 25.
    // It is already resting on the floor, so the next fall tick locks it, completes row 25 and
    // scores one row.
    fb::Board& b = m.player(n).board;
    // Clearing first matters when this runs again on the same board, as several tests do. Cells
    // left from an earlier lock would otherwise sit in the gap.
    b.clear();
    fillRow(b, 25, 13, 14);
    b.piece() = squareAt(13, 24);
}

// Sets player n up so that its next fall tick tops out.
void readyTopple(fb::TwoPlayerMatch& m, int n) {
    // There is no clear here. Row 2 is filled except column 14, so it stops the square (rows 0..1,
    // columns 6 and 7) while part of it is still above row 1. The one-player tests show that this
    // is a top-out.
    fb::Board& b = m.player(n).board;
    fillRow(b, 2, 14, 14);
    b.piece() = squareAt(6, 0);
}

// Fixture for a match in progress. The fixed seed keeps the drawn pieces the same on every run.
// The limit is set before Begin_New_Game because starting a match loads Time_Left from it.
struct Match {
    platform::Random rng{21};
    fb::TwoPlayerMatch m;
    Match() {
        m.setTimeLimit(60);
        m.Begin_New_Game(rng);
    }
};

} // namespace

TEST(FallingBlocksMatch, LoadsWithNothingRunningAndPauseKeysWaitForAMatch) {
    platform::Random rng(1);
    fb::TwoPlayerMatch m;
    // Level 3 is the starting level. Its tick is 400 ms, the fall interval checked once a match
    // begins.
    EXPECT_EQ(m.gSpeedLevel(), 3);
    EXPECT_FALSE(m.clockEnabled());
    EXPECT_FALSE(m.player(1).fallEnabled);
    EXPECT_FALSE(m.player(2).board.hasPiece());
    // Space and P are the pause keys. With no match begun, they enable neither fall timer nor the
    // clock.
    m.keyDown(fb::vk::Space, rng, 0);
    m.keyDown(fb::vk::P, rng, 0);
    EXPECT_FALSE(m.player(1).fallEnabled) << "no match has been set up to run";
    EXPECT_FALSE(m.clockEnabled());

    // Begin_New_Game copies this 90 into Time_Left and enables both fall timers and the clock.
    // Each board falls at the shared level's 400 ms tick.
    m.setTimeLimit(90);
    m.Begin_New_Game(rng);
    EXPECT_TRUE(m.matchStarted());
    EXPECT_TRUE(m.player(1).fallEnabled && m.player(2).fallEnabled);
    EXPECT_EQ(m.player(1).fallInterval, 400);
    EXPECT_TRUE(m.clockEnabled());
    EXPECT_EQ(m.Time_Left(), 90);
    EXPECT_TRUE(m.player(1).board.hasPiece() && m.player(2).board.hasPiece());
}

TEST(FallingBlocksMatch, FirstTypesAreBothDrawnBeforeEitherPieceIsMade) {
    platform::Random rng(99);
    fb::TwoPlayerMatch m;
    m.Begin_New_Game(rng);
    // Replaying the same seed pins the draw order the match must keep: both first types, then both
    // next types. Each next type is drawn with its own board's first type as the argument. Drawing
    // one player's pair before the other's would pair the numbers with other pieces.
    platform::Random replay(99);
    const int first1 = fb::drawFirstType(replay);
    const int first2 = fb::drawFirstType(replay);
    const int next1 = fb::drawNextType(replay, first1);
    const int next2 = fb::drawNextType(replay, first2);
    EXPECT_EQ(m.player(1).board.piece(), fb::spawnPiece(first1));
    EXPECT_EQ(m.player(2).board.piece(), fb::spawnPiece(first2));
    EXPECT_EQ(m.player(1).board.Next_Type(), next1);
    EXPECT_EQ(m.player(2).board.Next_Type(), next2);
}

TEST(FallingBlocksMatch, BoardsKeepIndependentState) {
    Match t;
    // Only player 2 is set up. Player 1's grid and piece are copied so the tick on board 2 can be
    // shown to leave them exactly as they were.
    readyOneRow(t.m, 2);
    const fb::Board_Grid board1 = t.m.player(1).board.grid();
    const fb::Falling_Piece piece1 = t.m.player(1).board.piece();
    t.m.fallTick(2, t.rng, 1000);
    // One row is worth 100 and raises player 2's next row value to 150. Player 1's row value stays
    // at its starting 100.
    EXPECT_EQ(t.m.player(2).score, 100);
    EXPECT_EQ(t.m.player(2).streak.rowValue(), 150);
    EXPECT_EQ(t.m.player(1).score, 0);
    EXPECT_EQ(t.m.player(1).streak.rowValue(), 100);
    EXPECT_EQ(t.m.player(1).board.grid(), board1);
    EXPECT_EQ(t.m.player(1).board.piece(), piece1);

    // Player 1's streak is its own: a row at 1100 ms starts a new streak worth 100.
    readyOneRow(t.m, 1);
    // At 1100 ms, player 1's first row scores 100. At 1200 ms, player 2's row comes 200 ms after
    // its streak began at 1000, inside the 500 ms window. It earns 150, for a total of 250.
    t.m.fallTick(1, t.rng, 1100);
    EXPECT_EQ(t.m.player(1).score, 100);
    readyOneRow(t.m, 2);
    t.m.fallTick(2, t.rng, 1200);
    EXPECT_EQ(t.m.player(2).score, 250) << "player 2's streak still runs";

    // Moves by key go to the player's own board only.
    const fb::Falling_Piece p1 = t.m.player(1).board.piece();
    // A is a player 2 key. It sets player 2's left repeat and leaves player 1's piece and flag
    // unchanged.
    t.m.keyDown(fb::vk::A, t.rng, 1300);
    EXPECT_EQ(t.m.player(1).board.piece(), p1);
    EXPECT_TRUE(t.m.player(2).keyLeft);
    EXPECT_FALSE(t.m.player(1).keyLeft);
}

TEST(FallingBlocksMatch, HalvingAScoreAtRestart) {
    // Each pair is a score and the value halveScore must return. The entries near 32767 and
    // 2147483647 pin the results at the 16-bit and 32-bit limits. The pair 1250 to 600 is the
    // halving the topple test below relies on.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases{
        {0, 0},     {100, 0},       {150, 100},     {1000, 500},    {1250, 600},    {149, 100},
        {349, 200}, {32717, 16300}, {32718, 16300}, {32767, 16400}, {65000, 32500}, {2147483647, 1073741800},
    };
    for (const auto& [score, halved] : cases) {
        EXPECT_EQ(fb::halveScore(score), halved) << score;
    }
}

TEST(FallingBlocksMatch, ToppleFillsThenEmptiesTheBoardAndRestartsItWithHalfTheScore) {
    Match t;
    // Only player 1 is set to top out. The scores are set so the restart can be checked for
    // halving the score while keeping the speed points.
    readyTopple(t.m, 1);
    t.m.player(1).score = 1250;
    t.m.player(1).Speed_Points = 4000;
    // The cells are copied to show later that the whole topple changes only tile pictures, never
    // which cells are filled.
    const fb::Board_Grid cells = t.m.player(1).board.grid();
    const fb::Falling_Piece p2 = t.m.player(2).board.piece();

    // The top-out stops only this player's fall timer and enables its topple. Player 2's fall
    // timer and the clock keep running.
    EXPECT_EQ(t.m.fallTick(1, t.rng, 0), fb::FallResult::ToppedOut);
    EXPECT_FALSE(t.m.player(1).fallEnabled);
    EXPECT_TRUE(t.m.player(1).toppleEnabled);
    EXPECT_EQ(t.m.player(1).board.piece().blocks[0].y, 1) << "not locked, still moved down a row";
    EXPECT_TRUE(t.m.player(2).fallEnabled);
    EXPECT_TRUE(t.m.clockEnabled());

    // The first 25 topple ticks fill rows from the bottom up, row 26 minus the tick: row 25 at
    // tick 1, row 1 at tick 25. Every tile picture lands in 1..7, and the piece stays hidden.
    for (int tick = 1; tick <= 25; ++tick) {
        const int row = 26 - tick;
        ASSERT_EQ(t.m.toppleTick(1, t.rng), fb::ToppleStep::RowFilled) << tick;
        for (int x = 1; x <= fb::kColumns; ++x) {
            ASSERT_GE(t.m.player(1).board.grid().tile(x, row), 1);
            ASSERT_LE(t.m.player(1).board.grid().tile(x, row), 7);
        }
        EXPECT_FALSE(t.m.player(1).board.pieceVisible());
    }
    // Tick 26 reports the turn between the filling and the blanking.
    EXPECT_EQ(t.m.toppleTick(1, t.rng), fb::ToppleStep::Turn);
    // Ticks 27 to 51 blank rows from the top down, row tick minus 26. The row below the one just
    // blanked still shows its picture.
    for (int tick = 27; tick <= 51; ++tick) {
        const int row = tick - 26;
        ASSERT_EQ(t.m.toppleTick(1, t.rng), fb::ToppleStep::RowBlanked) << tick;
        EXPECT_EQ(t.m.player(1).board.grid().tile(3, row), 0);
        if (row < 25) {
            EXPECT_NE(t.m.player(1).board.grid().tile(3, row + 1), 0);
        }
    }
    for (int y = 1; y <= fb::kRows; ++y) {
        for (int x = 1; x <= fb::kColumns; ++x) {
            ASSERT_EQ(t.m.player(1).board.grid().filled(x, y), cells.filled(x, y)) << "cells are left alone";
        }
    }
    EXPECT_FALSE(t.m.player(1).fallEnabled);

    // Tick 52 restarts the board: empty grid, fresh spawn piece, topple state reset, fall timer
    // back at the level's 400 ms, and the score halved. A further tick finds the topple off and
    // reports Idle.
    EXPECT_EQ(t.m.toppleTick(1, t.rng), fb::ToppleStep::Restarted);
    const fb::MatchPlayer& p = t.m.player(1);
    EXPECT_EQ(p.score, 600);
    EXPECT_EQ(p.Speed_Points, 4000) << "the restart keeps the speed points";
    EXPECT_TRUE(p.fallEnabled);
    EXPECT_EQ(p.fallInterval, 400);
    EXPECT_FALSE(p.toppleEnabled);
    EXPECT_EQ(p.toppleRow, 0);
    EXPECT_EQ(p.topplePhase, 0);
    EXPECT_TRUE(p.board.pieceVisible());
    EXPECT_EQ(p.board.piece(), fb::spawnPiece(p.board.piece().Type));
    for (int y = 1; y <= fb::kRows; ++y) {
        for (int x = 1; x <= fb::kColumns; ++x) {
            ASSERT_FALSE(p.board.grid().filled(x, y));
            ASSERT_EQ(p.board.grid().tile(x, y), 0);
        }
    }
    EXPECT_EQ(t.m.player(2).board.piece(), p2) << "the other board was not touched";
    EXPECT_EQ(t.m.toppleTick(1, t.rng), fb::ToppleStep::Idle);
}

// ---- Per-player speed steps

TEST(FallingBlocksMatch, SpeedStepsByFallInterval) {
    // Each case gives a fall interval, the speed points a step needs at that interval, and the
    // interval it steps to. A row adds 100 points, so threshold minus 100 lands exactly on the
    // threshold and threshold minus 99 passes it. For example, at 400 ms, 8901 + 100 = 9001 is
    // past 9000, so the interval becomes 300.
    struct Case {
        int interval;
        int threshold; // 0: never steps
        int shorter;
    };
    const std::vector<Case> cases{
        {600, 12000, 500}, {500, 10000, 400}, {400, 9000, 300}, {300, 8000, 200}, {200, 7000, 150},
        {150, 6000, 100},  {100, 0, 0},       {80, 5000, 50},   {50, 0, 0},       {1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        // Intervals with no step (100, 50 and the 1 ms of a soft drop) only gain the row's 100
        // points, from 100000 to 100100. They keep the speed arrows enabled.
        if (c.threshold == 0) {
            fb::TwoPlayerMatch m;
            m.player(1).fallInterval = c.interval;
            m.player(1).Speed_Points = 100000;
            m.Update_Score(1, 0);
            EXPECT_EQ(m.player(1).Speed_Points, 100100) << "never steps";
            EXPECT_EQ(m.player(1).fallInterval, c.interval);
            EXPECT_TRUE(m.speedPicturesEnabled());
            continue;
        }
        fb::TwoPlayerMatch exact;
        exact.player(1).fallInterval = c.interval;
        exact.player(1).Speed_Points = c.threshold - 100;
        exact.Update_Score(1, 0);
        EXPECT_EQ(exact.player(1).Speed_Points, c.threshold) << "exactly the threshold does not step";
        EXPECT_TRUE(exact.speedPicturesEnabled());

        // One point past the threshold, the step zeroes this player's points, shortens only this
        // player's interval and disables the speed arrows. It leaves the shared level and player
        // 2's 400 ms alone.
        fb::TwoPlayerMatch past;
        past.player(1).fallInterval = c.interval;
        past.player(1).Speed_Points = c.threshold - 99;
        past.Update_Score(1, 0);
        EXPECT_EQ(past.player(1).Speed_Points, 0);
        EXPECT_FALSE(past.speedPicturesEnabled());
        EXPECT_EQ(past.player(1).fallInterval, c.shorter);
        EXPECT_EQ(past.gSpeedLevel(), 3) << "the shared level is not changed";
        EXPECT_EQ(past.player(2).fallInterval, 400);
    }
}

TEST(FallingBlocksMatch, AStepDuringAFallTickLeavesTheLevelTickAndSoftDropsGoOn) {
    Match t;
    // At 9000 points on the 400 ms level tick, the row's 100 takes the points to 9100, past 9000.
    // So a step happens inside this fall tick.
    t.m.player(1).Speed_Points = 9000;
    readyOneRow(t.m, 1);
    t.m.fallTick(1, t.rng, 0);
    EXPECT_EQ(t.m.player(1).Speed_Points, 0);
    EXPECT_FALSE(t.m.speedPicturesEnabled());
    EXPECT_EQ(t.m.player(1).fallInterval, 400) << "the pieces keep falling at the level's tick";

    t.m.speedUpClick();
    t.m.speedDownClick();
    EXPECT_EQ(t.m.gSpeedLevel(), 3) << "disabled arrows ignore clicks";
    t.m.keyPress('>');
    EXPECT_EQ(t.m.gSpeedLevel(), 4) << "the keys still work";

    // Down starts player 1's soft drop at 1 ms. Its release returns to the level's tick, now 300
    // ms for level 4, not to the 400 ms the soft drop began from.
    t.m.keyDown(fb::vk::Down, t.rng, 0);
    EXPECT_EQ(t.m.player(1).fallInterval, 1);
    // At 5000 ms the earlier streak is long over, so this row earns 100 and the score goes to 200.
    readyOneRow(t.m, 1);
    t.m.fallTick(1, t.rng, 5000);
    EXPECT_EQ(t.m.player(1).score, 200);
    EXPECT_EQ(t.m.player(1).fallInterval, 1) << "a scored row does not end a soft drop";
    t.m.keyUp(fb::vk::Down);
    EXPECT_EQ(t.m.player(1).fallInterval, 300);

    // Begin_New_Game enables the speed arrows again but keeps each player's points: player 1's 100
    // from the last row and player 2's 777.
    t.m.player(2).Speed_Points = 777;
    t.m.Begin_New_Game(t.rng);
    EXPECT_TRUE(t.m.speedPicturesEnabled());
    EXPECT_EQ(t.m.player(1).Speed_Points, 100) << "a new match keeps the speed points";
    EXPECT_EQ(t.m.player(2).Speed_Points, 777);
}

TEST(FallingBlocksMatch, SpeedArrowsAndKeys) {
    Match t;
    t.m.player(1).Speed_Points = 500;
    t.m.player(2).Speed_Points = 700;
    // '.' raises the shared level to 4 and sets both players' interval to its 300 ms tick. Unlike
    // the arrow click after it, it leaves speed points alone.
    t.m.keyPress('.');
    EXPECT_EQ(t.m.gSpeedLevel(), 4);
    EXPECT_EQ(t.m.player(1).Speed_Points, 500) << "the keys leave the speed points alone";
    EXPECT_EQ(t.m.player(2).fallInterval, 300);
    t.m.speedUpClick();
    EXPECT_EQ(t.m.gSpeedLevel(), 5);
    EXPECT_EQ(t.m.player(1).Speed_Points, 0) << "the speed-up arrow clears both players' points";
    EXPECT_EQ(t.m.player(2).Speed_Points, 0);
    EXPECT_EQ(t.m.player(1).fallInterval, 200);
    // Ten presses each way show the level held within 1..9. '>' and '<' move it as '.' and ',' do.
    for (int i = 0; i < 10; ++i) {
        t.m.keyPress('>');
    }
    EXPECT_EQ(t.m.gSpeedLevel(), 9);
    for (int i = 0; i < 10; ++i) {
        t.m.keyPress('<');
    }
    EXPECT_EQ(t.m.gSpeedLevel(), 1);
    t.m.speedDownClick();
    EXPECT_EQ(t.m.gSpeedLevel(), 1);
    // With the match paused, ',' at level 1 stays at 1, and '.' then gives 2.
    t.m.Toggle_Pause();
    t.m.keyPress(',');
    t.m.keyPress('.');
    EXPECT_EQ(t.m.gSpeedLevel(), 2) << "speed keys work while paused";
    EXPECT_FALSE(t.m.player(1).fallEnabled) << "and start nothing";
}

// ---- Pause

TEST(FallingBlocksMatch, PauseButtonOnlyPausesWhileBothBoardsRun) {
    Match t;
    // The first click pauses: both fall timers and the clock stop, and the caption turns to
    // Continue. A second click leaves the match paused; here only the P key resumes it.
    t.m.pauseButtonClick();
    EXPECT_FALSE(t.m.player(1).fallEnabled);
    EXPECT_FALSE(t.m.clockEnabled());
    EXPECT_EQ(t.m.pauseCaption(), "Continue");
    t.m.pauseButtonClick();
    EXPECT_FALSE(t.m.player(1).fallEnabled) << "the button does not continue";
    t.m.keyDown(fb::vk::P, t.rng, 0);
    EXPECT_TRUE(t.m.player(1).fallEnabled && t.m.player(2).fallEnabled && t.m.clockEnabled());
    EXPECT_EQ(t.m.pauseCaption(), "Pause");

    // Once player 2 is toppling, not both boards run, so the button is ignored and player 1 keeps
    // falling.
    readyTopple(t.m, 2);
    t.m.fallTick(2, t.rng, 0);
    t.m.pauseButtonClick();
    EXPECT_TRUE(t.m.player(1).fallEnabled) << "a click while a board topples does nothing";
}

TEST(FallingBlocksMatch, PauseWhileABoardTopples) {
    {
        // Player 2 topples: Space stops player 1 and the clock; the restart sets player 2 running.
        Match t;
        readyTopple(t.m, 2);
        t.m.fallTick(2, t.rng, 0);
        t.m.keyDown(fb::vk::Space, t.rng, 0);
        EXPECT_FALSE(t.m.player(1).fallEnabled);
        EXPECT_FALSE(t.m.clockEnabled());
        // The loop ends at the restart tick. The caption reads Pause while player 1 and the clock
        // are still stopped, and the next Space continues rather than pauses.
        while (t.m.toppleTick(2, t.rng) != fb::ToppleStep::Restarted) {
        }
        EXPECT_TRUE(t.m.player(2).fallEnabled);
        EXPECT_EQ(t.m.pauseCaption(), "Pause");
        EXPECT_FALSE(t.m.player(1).fallEnabled);
        EXPECT_FALSE(t.m.clockEnabled());
        t.m.keyDown(fb::vk::Space, t.rng, 0);
        EXPECT_TRUE(t.m.player(1).fallEnabled && t.m.player(2).fallEnabled && t.m.clockEnabled());
    }
    {
        // Player 1 topples: Space starts both fall timers and the clock; the next topple tick stops player 1 again.
        Match t;
        readyTopple(t.m, 1);
        t.m.fallTick(1, t.rng, 0);
        t.m.keyDown(fb::vk::Space, t.rng, 0);
        EXPECT_TRUE(t.m.player(1).fallEnabled && t.m.player(2).fallEnabled && t.m.clockEnabled());
        EXPECT_EQ(t.m.pauseCaption(), "Pause");
        t.m.toppleTick(1, t.rng);
        EXPECT_FALSE(t.m.player(1).fallEnabled);
        EXPECT_TRUE(t.m.player(2).fallEnabled);
    }
}

// ---- Keys

TEST(FallingBlocksMatch, HeldKeysAndReleases) {
    Match t;
    const int x0 = t.m.player(1).board.piece().blocks[0].x;
    // Left and Right are player 1's keys. After both key-downs and one tick of each repeat, the
    // net shift is one column left. Releasing Right ended the right repeat but not the left one.
    t.m.keyDown(fb::vk::Left, t.rng, 0);
    t.m.keyDown(fb::vk::Right, t.rng, 0);
    t.m.keyUp(fb::vk::Right);
    EXPECT_TRUE(t.m.player(1).keyLeft) << "tapping Right leaves the Left repeat on";
    t.m.repeatLeftTick(1);
    t.m.repeatRightTick(1);
    EXPECT_EQ(t.m.player(1).board.piece().blocks[0].x, x0 - 1);

    // D sets player 2's right repeat. Toggle_Pause then clears the held keys of both players.
    t.m.keyDown(fb::vk::D, t.rng, 0);
    t.m.Toggle_Pause();
    EXPECT_FALSE(t.m.player(1).keyLeft || t.m.player(2).keyRight) << "pausing clears every held key";
    t.m.Toggle_Pause();

    // S starts player 2's soft drop at 1 ms. Its release counts only while player 2's fall timer
    // runs, so the release during the pause keeps 1 ms. The release after resuming restores 400.
    t.m.keyDown(fb::vk::S, t.rng, 0);
    t.m.Toggle_Pause();
    t.m.keyUp(fb::vk::S);
    EXPECT_EQ(t.m.player(2).fallInterval, 1) << "a release while the player's fall timer stops is ignored";
    t.m.Toggle_Pause();
    t.m.keyUp(fb::vk::S);
    EXPECT_EQ(t.m.player(2).fallInterval, 400);

    // keyDown returns what the window should do. In the match, Escape ends the program and F5 or
    // the digit 1 switch to one player, while code 97 asks for nothing.
    EXPECT_EQ(t.m.keyDown(fb::vk::Escape, t.rng, 0), fb::WindowRequest::EndProgram);
    EXPECT_EQ(t.m.keyDown(fb::vk::F5, t.rng, 0), fb::WindowRequest::SwitchToOnePlayer);
    EXPECT_EQ(t.m.keyDown(fb::vk::Digit1, t.rng, 0), fb::WindowRequest::SwitchToOnePlayer);
    EXPECT_EQ(t.m.keyDown(97, t.rng, 0), fb::WindowRequest::None) << "the numeric pad's 1";
}

TEST(FallingBlocksMatch, HardDropsLandOnTheirOwnBoard) {
    Match t;
    // Both squares start at rows 0..1 on their boards. Enter drops player 1's square to rows
    // 24..25 and Q drops player 2's, each leaving the other board's cells as they were.
    t.m.player(1).board.piece() = squareAt(6, 0);
    t.m.player(2).board.piece() = squareAt(3, 0);
    t.m.keyDown(fb::vk::Enter, t.rng, 0);
    EXPECT_TRUE(t.m.player(1).board.grid().filled(6, 25));
    EXPECT_FALSE(t.m.player(2).board.grid().filled(3, 25));
    t.m.keyDown(fb::vk::Q, t.rng, 0);
    EXPECT_TRUE(t.m.player(2).board.grid().filled(3, 25));
    EXPECT_FALSE(t.m.player(1).board.grid().filled(3, 25));
}

// ---- The clock and the result

TEST(FallingBlocksMatch, ResultTexts) {
    // Each case gives both scores, the banner text with its trailing space, and the message that
    // adds the scores as first - second. The 40000 case is beyond 16 bits.
    struct Case {
        std::int32_t s1, s2;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases{
        {1200, 800, "Player 1 Wins ! ", "Player 1 Wins ! 1200 - 800"},
        {800, 1200, "Player 2 Wins ! ", "Player 2 Wins ! 800 - 1200"},
        {500, 500, "It's a Tie ! ", "It's a Tie ! 500 - 500"},
        {0, 0, "It's a Tie ! ", "It's a Tie ! 0 - 0"},
        {40000, 39900, "Player 1 Wins ! ", "Player 1 Wins ! 40000 - 39900"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fb::matchResultText(c.s1, c.s2), c.text);
        EXPECT_EQ(fb::matchResultMessage(c.s1, c.s2), c.message);
    }
}

TEST(FallingBlocksMatch, ClockCountsDownThenPausesAndNamesTheWinner) {
    Match t;
    // The fixture's match began with 60. Begin_New_Game with the new limit reloads Time_Left to
    // 12, so eleven ticks bring it to 1 with no result yet.
    t.m.setTimeLimit(12);
    t.m.Begin_New_Game(t.rng);
    for (int left = 11; left >= 1; --left) {
        EXPECT_FALSE(t.m.clockTick().has_value());
        EXPECT_EQ(t.m.Time_Left(), left);
    }
    // Player 1 toppling with 1250 when the time runs out: the score counts before it is halved.
    t.m.player(1).score = 1250;
    t.m.player(2).score = 800;
    // Player 1 tops out and takes one topple tick before the last second. The score is halved only
    // at the topple's restart tick, so 1250 is what the result compares with 800. A is held for
    // player 2 to show that the time-up clears held keys.
    readyTopple(t.m, 1);
    t.m.fallTick(1, t.rng, 0);
    t.m.toppleTick(1, t.rng);
    t.m.keyDown(fb::vk::A, t.rng, 0);
    // The twelfth tick reaches zero and returns the result. It turns off the clock and both fall
    // timers and sets the caption to Continue.
    const auto result = t.m.clockTick();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->message, "Player 1 Wins ! 1250 - 800");
    EXPECT_EQ(t.m.Time_Left(), 0);
    EXPECT_FALSE(t.m.clockEnabled());
    EXPECT_FALSE(t.m.player(1).fallEnabled || t.m.player(2).fallEnabled);
    EXPECT_EQ(t.m.pauseCaption(), "Continue");
    EXPECT_FALSE(t.m.player(2).keyLeft);
    EXPECT_FALSE(t.m.clockTick().has_value()) << "a stopped clock does not count";

    // Closing the message starts the next match with the same limit; it stops the topple from its start.
    t.m.Begin_New_Game(t.rng);
    EXPECT_EQ(t.m.Time_Left(), 12);
    EXPECT_FALSE(t.m.player(1).toppleEnabled);
    EXPECT_EQ(t.m.player(1).toppleRow, 0);
    EXPECT_EQ(t.m.player(1).score, 0);
    EXPECT_TRUE(t.m.player(1).fallEnabled);
}

TEST(FallingBlocksMatch, TimeButtonStopsTheBoardsButNotTheClock) {
    Match t;
    // beginTimeChange stops only the two fall timers, while the clock stays enabled. The new limit
    // takes effect through Begin_New_Game, which loads 300 into Time_Left and runs both boards.
    t.m.beginTimeChange();
    EXPECT_FALSE(t.m.player(1).fallEnabled || t.m.player(2).fallEnabled);
    EXPECT_TRUE(t.m.clockEnabled());
    t.m.setTimeLimit(300);
    t.m.Begin_New_Game(t.rng);
    EXPECT_EQ(t.m.Time_Left(), 300);
    EXPECT_TRUE(t.m.player(1).fallEnabled && t.m.player(2).fallEnabled);

    // setTimeLimit clamps any limit above kMaxTimeLimit down to kMaxTimeLimit.
    t.m.setTimeLimit(1'000'000);
    EXPECT_EQ(t.m.gTimeLimit(), fb::kMaxTimeLimit) << "the stored limit never passes what the box accepts";
}
