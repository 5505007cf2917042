// SPDX-License-Identifier: GPL-3.0-or-later
// The one-player game: fall ticks, scoring with streaks and speed levels, keys, pause and the game-over wipe.

#include "games/falling_blocks/falling_blocks_rules.h"

#include "board_fixtures.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace fb = falling_blocks;

namespace {

using fbtest::fillRow;
using fbtest::squareAt;

// A running game on an empty board.
struct Running {
    // Fixture with a fixed seed and a game already begun, so fall ticks move the piece and keys
    // act on it.
    platform::Random rng{11};
    fb::OnePlayerGame game{rng};
    Running() { game.Begin_New_Game(rng); }
};

} // namespace

// ---- Loading and the waiting state

TEST(FallingBlocksOnePlayer, LoadsWaitingWithThePieceAtItsSpawnCells) {
    // A fresh game waits: not running, level 3 with its 400 ms tick, score 0 and the first row
    // worth 100. The piece sits at the spawn cells of its own type.
    platform::Random rng(4);
    fb::OnePlayerGame g(rng);
    EXPECT_FALSE(g.running());
    EXPECT_EQ(g.fallInterval(), 400);
    EXPECT_EQ(g.gSpeedLevel(), 3);
    EXPECT_EQ(g.gGameScore(), 0);
    EXPECT_EQ(g.gRowValue(), 100);
    EXPECT_EQ(g.pauseCaption(), "Pause");
    const fb::Falling_Piece waiting = g.board().piece();
    EXPECT_EQ(waiting, fb::spawnPiece(waiting.Type));

    // While the game waits, none of these five keys changes the piece, the fall interval or the
    // left repeat.
    for (int key : {fb::vk::Up, fb::vk::Down, fb::vk::Left, fb::vk::Right, fb::vk::Enter}) {
        g.keyDown(key, false, rng, 0);
    }
    EXPECT_EQ(g.board().piece(), waiting) << "moves do nothing while the game stands still";
    EXPECT_EQ(g.fallInterval(), 400);
    EXPECT_FALSE(g.keyLeft());

    // Space starts the game without moving the piece. The first fall tick then moves each of its
    // four blocks one row down.
    g.keyDown(fb::vk::Space, false, rng, 0);
    EXPECT_TRUE(g.running()) << "Space starts the waiting piece";
    EXPECT_EQ(g.pauseCaption(), "Pause");
    EXPECT_EQ(g.board().piece(), waiting);
    g.fallTick(rng, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.board().piece().blocks[i].y, waiting.blocks[i].y + 1);
    }
}

// ---- The fall tick

TEST(FallingBlocksOnePlayer, LockingMakesTheNextPieceAndMovesItInTheSameTick) {
    Running r;
    fb::Board& b = r.game.board();
    b.piece() = squareAt(6, 24); // resting on the floor
    // setNextType(1) fixes the type of the piece made at the lock. The new piece can then be
    // checked for type 1 and for having already left its spawn cells. The locked square's cells
    // show tile 7.
    b.setNextType(1);
    EXPECT_EQ(r.game.fallTick(r.rng, 0), fb::FallResult::Locked);
    EXPECT_TRUE(b.grid().filled(6, 25) && b.grid().filled(7, 24));
    EXPECT_EQ(b.grid().tile(6, 25), 7);
    EXPECT_EQ(b.piece().Type, 1);
    EXPECT_EQ(b.piece().blocks[3], (fb::Block{6, 1})) << "the new piece left its spawn cells in that tick";
    EXPECT_TRUE(r.game.running());
}

TEST(FallingBlocksOnePlayer, APieceAtRestOnRowOneLocksAndOneAboveEndsTheGame) {
    {
        Running r;
        fb::Board& b = r.game.board();
        fillRow(b, 3, 14);
        b.piece() = squareAt(6, 1); // rows 1..2 over the filled row 3
        EXPECT_EQ(r.game.fallTick(r.rng, 0), fb::FallResult::Locked);
        EXPECT_TRUE(b.grid().filled(6, 1));
        EXPECT_TRUE(r.game.running());
        EXPECT_FALSE(r.game.gameOver());
    }
    {
        Running r;
        fb::Board& b = r.game.board();
        fillRow(b, 2, 14);
        b.piece() = squareAt(6, 0); // rows 0..1
        const fb::Board_Grid before = b.grid();
        EXPECT_EQ(r.game.fallTick(r.rng, 0), fb::FallResult::ToppedOut);
        EXPECT_EQ(b.grid(), before) << "nothing is locked";
        EXPECT_FALSE(r.game.running());
        EXPECT_TRUE(r.game.wipeEnabled());
        EXPECT_TRUE(r.game.gameOver());
        EXPECT_EQ(b.piece().blocks[0].y, 1) << "the piece still moves one row down in that tick";
    }
}

// ---- Streaks

TEST(FallingBlocksScoring, StreakValuesWithinAndAfterTheWindow) {
    struct Case {
        const char* name;
        std::vector<fb::Millis> rowTimes;
        std::vector<int> values;
    };
    // Each case gives row times in ms and the points each row earns. Values run 100, 150, 250,
    // 500, 1000 and stay at 1000. A row continues the streak only if it comes less than 500 ms
    // after the streak's first row: 499 continues and 500 starts over. In 0, 300, 550, the third
    // row is 550 ms after the first, so it starts a new streak.
    const std::vector<Case> cases{
        {"two rows at once", {0, 0}, {100, 150}},
        {"four rows at once", {0, 0, 0, 0}, {100, 150, 250, 500}},
        {"six rows at once stay at 1000", {0, 0, 0, 0, 0, 0}, {100, 150, 250, 500, 1000, 1000}},
        {"300 ms after the first", {0, 300}, {100, 150}},
        {"499 ms after the first", {0, 499}, {100, 150}},
        {"500 ms after the first", {0, 500}, {100, 100}},
        {"600 ms after the first", {0, 600}, {100, 100}},
        {"later rows do not prolong the streak", {0, 300, 550}, {100, 150, 100}},
        {"a new streak after the end", {0, 600, 900, 1200}, {100, 100, 150, 100}},
    };
    for (const Case& c : cases) {
        fb::OnePlayerScore s;
        s.gSpeedLevel = 9; // no level steps in the way
        std::vector<int> got;
        // Each row is scored at 10 000 ms plus its time. The expected values depend only on the
        // gaps between the times.
        for (fb::Millis t : c.rowTimes) {
            const std::int32_t before = s.gGameScore;
            fb::Update_Score(s, 10'000 + t);
            got.push_back(s.gGameScore - before);
        }
        EXPECT_EQ(got, c.values) << c.name;
    }
}

TEST(FallingBlocksScoring, FourRowsInOneLockEarnAThousand) {
    Running r;
    fb::Board& b = r.game.board();
    // Rows 22..25 are filled except column 1, and the type 1 bar is moved into column 1 at rows
    // 22..25. Its lock completes all four rows at once: 100 + 150 + 250 + 500 = 1000, with the row
    // value left at the 1000 cap.
    for (int y = 22; y <= 25; ++y) {
        fillRow(b, y, 1);
    }
    fb::Falling_Piece bar = fb::spawnPiece(1);
    for (fb::Block& blk : bar.blocks) {
        blk.x = 1;
        blk.y += 25;
    }
    b.piece() = bar; // standing in column 1, rows 22..25
    r.game.fallTick(r.rng, 1000);
    EXPECT_EQ(r.game.gGameScore(), 1000);
    EXPECT_EQ(r.game.gRowValue(), 1000);
    for (int y = 1; y <= fb::kRows; ++y) {
        for (int x = 1; x <= fb::kColumns; ++x) {
            ASSERT_FALSE(b.grid().filled(x, y)) << x << ", " << y;
        }
    }
    // The streak ends 500 ms later even though nothing ticks in between.
    fillRow(b, 25, 1);
    b.piece() = bar;
    r.game.fallTick(r.rng, 1600);
    EXPECT_EQ(r.game.gGameScore(), 1100);
}

// 32700 + 100 gives 32800, above the 16-bit limit. 2147483600 + 100 would overflow, so it is held
// at 2147483647.
TEST(FallingBlocksScoring, ScoresPassTheSixteenBitLimit) {
    fb::OnePlayerScore s;
    s.gGameScore = 32700;
    fb::Update_Score(s, 0);
    EXPECT_EQ(s.gGameScore, 32800);
    EXPECT_EQ(s.streak.rowValue(), 150) << "the streak advances as for any row";
    s.gGameScore = 2'147'483'600;
    fb::Update_Score(s, 0);
    EXPECT_EQ(s.gGameScore, 2'147'483'647) << "the score stops at the 32-bit limit instead of wrapping";
}

// ---- Speed levels

TEST(FallingBlocksScoring, LevelStepsWhenSpeedPointsPassTheThreshold) {
    // These are the thresholds for levels 1 to 8. For example, at level 3, 8901 + 100 = 9001
    // passes 9000, so the level steps to 4 and the points go to 0.
    const int thresholds[] = {15000, 12000, 10000, 9000, 8000, 7000, 6000, 5000};
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        const int threshold = thresholds[level - 1];
        EXPECT_EQ(fb::levelThreshold(level), threshold);

        fb::OnePlayerScore exact;
        exact.gSpeedLevel = level;
        exact.Speed_Points = threshold - 100;
        // Update_Score returns true at levels 1 to 8 whether or not the level steps, and false at
        // level 9. The fast-fall test below shows that this return decides whether a scored row
        // ends a fast fall.
        EXPECT_TRUE(fb::Update_Score(exact, 0));
        EXPECT_EQ(exact.gSpeedLevel, level) << "exactly the threshold does not step";
        EXPECT_EQ(exact.Speed_Points, threshold);

        fb::OnePlayerScore past;
        past.gSpeedLevel = level;
        past.Speed_Points = threshold - 99;
        EXPECT_TRUE(fb::Update_Score(past, 0));
        EXPECT_EQ(past.gSpeedLevel, level + 1);
        EXPECT_EQ(past.Speed_Points, 0);

        fb::OnePlayerScore big; // one step per row at most
        big.gSpeedLevel = level;
        big.Speed_Points = 100000;
        fb::Update_Score(big, 0);
        EXPECT_EQ(big.gSpeedLevel, level + 1);
    }
    fb::OnePlayerScore top;
    top.gSpeedLevel = 9;
    top.Speed_Points = 100000;
    EXPECT_FALSE(fb::Update_Score(top, 0)) << "level 9 leaves the fall interval alone";
    EXPECT_EQ(top.gSpeedLevel, 9);
    EXPECT_EQ(top.Speed_Points, 100100);

    // The fall tick in ms for each level from 1 to 9.
    const int ticks[] = {600, 500, 400, 300, 200, 150, 100, 80, 50};
    for (int level = 1; level <= 9; ++level) {
        EXPECT_EQ(fb::speedTick(level), ticks[level - 1]);
    }
}

TEST(FallingBlocksOnePlayer, FastFallEndsOnDownReleaseOrAScoredRowBelowLevelNine) {
    Running r;
    fb::OnePlayerGame& g = r.game;
    fb::Board& b = g.board();
    // Down starts a fast fall at 1 ms, and a plain fall tick leaves it on.
    g.keyDown(fb::vk::Down, false, r.rng, 0);
    EXPECT_EQ(g.fallInterval(), 1);
    g.fallTick(r.rng, 0);
    EXPECT_EQ(g.fallInterval(), 1) << "the fall tick never ends a fast fall";

    // The square over the gap at rows 23..24 drops to 24..25 on the first tick and locks on the
    // second. That completes row 25 at level 3.
    fillRow(b, 25, 13, 14);
    b.piece() = squareAt(13, 23);
    g.fallTick(r.rng, 0);
    g.fallTick(r.rng, 0); // locks, and the full row is scored
    EXPECT_EQ(g.gGameScore(), 100);
    EXPECT_EQ(g.fallInterval(), 400) << "a scored row at levels 1 to 8 ends the fast fall";

    // Level 9 has a 50 ms tick. There, Z starts a fast fall only with Shift held.
    while (g.gSpeedLevel() < 9) {
        g.keyPress('>');
    }
    g.keyDown(fb::vk::Z, false, r.rng, 0);
    EXPECT_EQ(g.fallInterval(), 50) << "Z needs Shift";
    g.keyDown(fb::vk::Z, true, r.rng, 0);
    EXPECT_EQ(g.fallInterval(), 1);
    b.clear();
    fillRow(b, 25, 13, 14);
    b.piece() = squareAt(13, 23);
    // At 5000 ms a new streak scores this row. Update_Score returns false at level 9, so the fast
    // fall stays on.
    g.fallTick(r.rng, 5000);
    g.fallTick(r.rng, 5000);
    EXPECT_GT(g.gGameScore(), 100);
    EXPECT_EQ(g.fallInterval(), 1) << "at level 9 a scored row leaves the fast fall on";

    // Only the release of Down ends a fast fall, and only while the game runs. After continuing,
    // it restores level 9's 50 ms.
    g.keyUp(fb::vk::Z);
    EXPECT_EQ(g.fallInterval(), 1) << "releasing Z does nothing";
    g.Toggle_Pause();
    g.keyUp(fb::vk::Down);
    EXPECT_EQ(g.fallInterval(), 1) << "releasing Down while paused does nothing";
    g.Toggle_Pause();
    g.keyUp(fb::vk::Down);
    EXPECT_EQ(g.fallInterval(), 50);
}

TEST(FallingBlocksOnePlayer, SpeedKeysWorkInEveryStateWithinOneToNine) {
    platform::Random rng(2);
    fb::OnePlayerGame g(rng); // waiting
    // In the waiting state, F5 raises the level to 4 and sets the interval to 300 ms without
    // starting the game. F5, '.' and '>' go up, and F6, ',' and '<' go down, all held within 1..9.
    g.keyDown(fb::vk::F5, false, rng, 0);
    EXPECT_EQ(g.gSpeedLevel(), 4);
    EXPECT_EQ(g.fallInterval(), 300);
    EXPECT_FALSE(g.running()) << "a speed change only sets the interval";
    g.keyPress('.');
    EXPECT_EQ(g.gSpeedLevel(), 5);
    for (int i = 0; i < 10; ++i) {
        g.keyPress('>');
    }
    EXPECT_EQ(g.gSpeedLevel(), 9);
    g.keyDown(fb::vk::F6, false, rng, 0);
    g.keyPress(',');
    g.keyPress('<');
    EXPECT_EQ(g.gSpeedLevel(), 6);
    for (int i = 0; i < 10; ++i) {
        // Ten calls from level 6 stop at level 1, whose tick is 600 ms.
        g.speedDown();
    }
    EXPECT_EQ(g.gSpeedLevel(), 1);
    EXPECT_EQ(g.fallInterval(), 600);

    // speedUp keeps the 700 points. A new game keeps the level, now 2 with its 500 ms, but zeroes
    // the speed points, which the two-player match keeps.
    g.score().Speed_Points = 700;
    g.speedUp();
    EXPECT_EQ(g.Speed_Points(), 700) << "a level change made by the player leaves the speed points alone";
    g.Begin_New_Game(rng);
    EXPECT_EQ(g.gSpeedLevel(), 2) << "a new game keeps the speed level";
    EXPECT_EQ(g.fallInterval(), 500);
    EXPECT_EQ(g.Speed_Points(), 0);
}

// ---- Keys, pause and the window switch

TEST(FallingBlocksOnePlayer, PauseKeysAndHeldArrows) {
    Running r;
    fb::OnePlayerGame& g = r.game;
    // P pauses. Then P, F3 and Space each continue, with Toggle_Pause pausing again after each
    // one. The final Toggle_Pause leaves the game running.
    g.keyDown(fb::vk::P, false, r.rng, 0);
    EXPECT_FALSE(g.running());
    EXPECT_EQ(g.pauseCaption(), "Continue");
    for (int key : {fb::vk::P, fb::vk::F3, fb::vk::Space}) {
        g.keyDown(key, false, r.rng, 0);
        EXPECT_TRUE(g.running()) << key;
        EXPECT_EQ(g.pauseCaption(), "Pause");
        g.Toggle_Pause();
    }
    g.Toggle_Pause();

    const int startX = g.board().piece().blocks[0].x;
    // Left moves the piece one column at once and sets the left repeat. Each repeat tick moves one
    // more column until Left itself is released.
    g.keyDown(fb::vk::Left, false, r.rng, 0);
    EXPECT_TRUE(g.keyLeft());
    EXPECT_EQ(g.board().piece().blocks[0].x, startX - 1);
    g.repeatLeftTick();
    EXPECT_EQ(g.board().piece().blocks[0].x, startX - 2);
    g.keyUp(fb::vk::Right);
    EXPECT_TRUE(g.keyLeft()) << "releasing Right does not stop a Left repeat";
    g.keyUp(fb::vk::Left);
    EXPECT_FALSE(g.keyLeft());
    g.repeatLeftTick();
    EXPECT_EQ(g.board().piece().blocks[0].x, startX - 2);

    g.keyDown(fb::vk::Right, false, r.rng, 0);
    EXPECT_TRUE(g.keyRight());
    g.Toggle_Pause();
    EXPECT_FALSE(g.keyRight()) << "pausing clears the held keys";

    // F9 and the digit 2 ask for the two-player window. Here Escape asks for nothing, while in the
    // match it ends the program.
    EXPECT_EQ(g.keyDown(fb::vk::F9, false, r.rng, 0), fb::WindowRequest::SwitchToTwoPlayers);
    EXPECT_EQ(g.keyDown(fb::vk::Digit2, false, r.rng, 0), fb::WindowRequest::SwitchToTwoPlayers);
    EXPECT_EQ(g.keyDown(fb::vk::Escape, false, r.rng, 0), fb::WindowRequest::None);
}

TEST(FallingBlocksOnePlayer, HardDropByKeyScoresOnTheNextTick) {
    Running r;
    fb::OnePlayerGame& g = r.game;
    fb::Board& b = g.board();
    fillRow(b, 25, 13, 14);
    fillRow(b, 24, 13, 14);
    // Rows 24 and 25 are full except columns 13 and 14. Space in a running game drops the square
    // into that gap at once, locking it and completing both rows. The rows stay until the next
    // fall tick scores them: 100 + 150 = 250 at 100 ms.
    b.piece() = squareAt(13, 5);
    b.setNextType(3);
    g.keyDown(fb::vk::Space, false, r.rng, 0);
    EXPECT_EQ(b.piece(), fb::spawnPiece(3)) << "the next piece waits at its spawn cells";
    EXPECT_TRUE(b.grid().rowFull(25));
    EXPECT_EQ(g.gGameScore(), 0);
    g.fallTick(r.rng, 100);
    EXPECT_EQ(g.gGameScore(), 250);
    EXPECT_FALSE(b.grid().filled(1, 25));
}

// ---- Game over and the wipe

TEST(FallingBlocksOnePlayer, WipeBlanksARowPerTickAndAsksForTheScoreTableOnTheTwentySixth) {
    Running r;
    fb::OnePlayerGame& g = r.game;
    fb::Board& b = g.board();
    // Rows 2..25 filled except column 14 lie under a square at rows 0..1, so the fall tick tops
    // out with 1234 points on the board.
    for (int y = 2; y <= fb::kRows; ++y) {
        fillRow(b, y, 14);
    }
    b.piece() = squareAt(6, 0);
    g.score().gGameScore = 1234;
    g.fallTick(r.rng, 0);
    ASSERT_TRUE(g.gameOver());
    const fb::Board_Grid cells = b.grid();

    // Each of the first 25 wipe ticks blanks the pictures of one row from the top, row n at tick
    // n. The row below still shows.
    for (int n = 1; n <= 25; ++n) {
        EXPECT_EQ(g.wipeTick(), fb::WipeStep::RowBlanked) << n;
        for (int x = 1; x <= fb::kColumns; ++x) {
            EXPECT_EQ(b.grid().tile(x, n), 0) << "row " << n;
        }
        if (n < 25) {
            EXPECT_NE(b.grid().tile(2, n + 1), 0) << "row " << n + 1 << " is still shown";
        }
        EXPECT_FALSE(b.pieceVisible());
    }
    // The 26th tick asks for the score table and turns the wipe off. Later ticks report Idle.
    EXPECT_EQ(g.wipeTick(), fb::WipeStep::ShowScoreTable);
    EXPECT_FALSE(g.wipeEnabled());
    EXPECT_EQ(g.wipeTick(), fb::WipeStep::Idle);
    for (int y = 1; y <= fb::kRows; ++y) {
        for (int x = 1; x <= fb::kColumns; ++x) {
            ASSERT_EQ(b.grid().filled(x, y), cells.filled(x, y)) << "the wipe blanks pictures, not cells";
        }
    }
    EXPECT_EQ(g.gGameScore(), 1234);

    // A finished game is not set running again by the pause keys.
    g.keyDown(fb::vk::Space, false, r.rng, 0);
    g.keyDown(fb::vk::P, false, r.rng, 0);
    g.Toggle_Pause();
    EXPECT_FALSE(g.running());
    EXPECT_EQ(g.pauseCaption(), "Pause");
}

TEST(FallingBlocksOnePlayer, NewGameDuringTheWipeStopsItAndTheNextWipeStartsAtRowOne) {
    Running r;
    fb::OnePlayerGame& g = r.game;
    fb::Board& b = g.board();
    fillRow(b, 2, 14);
    b.piece() = squareAt(6, 0);
    g.fallTick(r.rng, 0);
    g.wipeTick();
    g.wipeTick();
    // Two wipe ticks have blanked rows 1 and 2. F2 then starts a new game, stopping the wipe,
    // zeroing the score and showing the piece.
    g.keyDown(fb::vk::F2, false, r.rng, 0);
    EXPECT_FALSE(g.wipeEnabled());
    EXPECT_TRUE(g.running());
    EXPECT_FALSE(g.gameOver());
    EXPECT_EQ(g.gGameScore(), 0);
    EXPECT_TRUE(b.pieceVisible());

    // This is a second top-out. After one wipe tick only row 1 is blank and row 2 still shows, so
    // the wipe counter started over rather than going on from row 3.
    fillRow(b, 3, 14);
    fillRow(b, 2, 14);
    b.piece() = squareAt(6, 0);
    g.fallTick(r.rng, 0);
    ASSERT_TRUE(g.wipeEnabled());
    g.wipeTick();
    EXPECT_EQ(b.grid().tile(2, 1), 0);
    EXPECT_NE(b.grid().tile(2, 2), 0) << "the wipe starts again from row 1";
}

// A game is in play from its start to its end, paused or not; not while its first piece waits at load, nor once it
// has topped out (the wipe, the score table), nor after Pause pressed then.
TEST(FallingBlocksOnePlayer, AGameIsInPlayFromItsStartToItsEndPausedOrNot) {
    platform::Random rng{11};
    fb::OnePlayerGame g{rng};
    std::vector<std::pair<const char*, bool>> seen{{"at load", g.inPlay()}};
    // Toggle_Pause from the waiting state starts the game, which is why the second entry expects
    // it to be in play.
    g.Toggle_Pause();
    seen.emplace_back("started by Pause", g.inPlay());
    g.Toggle_Pause();
    seen.emplace_back("paused", g.inPlay());
    g.Toggle_Pause();
    seen.emplace_back("continued", g.inPlay());
    fb::Board& b = g.board();
    fillRow(b, 2, 14);
    b.piece() = squareAt(6, 0);
    g.fallTick(rng, 0);
    seen.emplace_back("topped out", g.inPlay());
    g.Toggle_Pause();
    seen.emplace_back("Pause after the end", g.inPlay());
    g.Begin_New_Game(rng);
    seen.emplace_back("a new game", g.inPlay());
    const std::vector<std::pair<const char*, bool>> expected{
        {"at load", false},    {"started by Pause", true},     {"paused", true},     {"continued", true},
        {"topped out", false}, {"Pause after the end", false}, {"a new game", true},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i].second, expected[i].second) << seen[i].first;
}
