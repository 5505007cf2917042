// SPDX-License-Identifier: GPL-3.0-or-later
// The flow of a game: the tick's order, the fruit, the level change, lost lives, two alternating players and the
// end of the game.

#include "games/maze_chase/maze_chase_rules.h"

#include <gtest/gtest.h>

using namespace maze_chase;

namespace {

// Each test gets a fresh MazeGame and a Random seeded with 11, so the random choices come out the
// same on every run.
class Flow : public testing::Test {
protected:
    Flow() : rng(11) {}
    // Puts the player at the centre of a cell: with 16-pixel cells the centre is 16*col+8, so row
    // 17, col 13 gives X 216 and Y 280.
    void placeAt(int row, int col, int dir) {
        g.player.X = static_cast<std::int16_t>(16 * col + 8);
        g.player.Y = static_cast<std::int16_t>(16 * row + 8);
        g.player.SubTile = 0;
        g.player.Direction = static_cast<std::int16_t>(dir);
    }
    // Lets ghost 1 catch the player in the next collision check.
    void ghostOnPlayer() {
        // Out lets the collision check consider this ghost, and the copied X and Y put it exactly
        // on the player.
        g.ghosts[0].Out = true;
        g.ghosts[0].X = g.player.X;
        g.ghosts[0].Y = g.player.Y;
        g.ghosts[0].SubTile = 3; // no steering
    }
    platform::Random rng;
    MazeGame g;
};

} // namespace

// Four presses from the default give 2, 4, 1, 2, so speed cycles 1 to 2 to 4 and back to 1 before
// a game starts.
TEST_F(Flow, KeysBetweenGamesChooseSpeedAndVariantButNotDuringAGame) {
    std::vector<int> speeds;
    for (int i = 0; i < 4; ++i) {
        g.nextSpeed();
        speeds.push_back(g.speed);
    }
    EXPECT_EQ(speeds, (std::vector<int>{2, 4, 1, 2}));
    g.toggleVariant();
    EXPECT_FALSE(g.enhanced);
    // One toggle leaves enhanced false and queues five PowerPill sounds.
    EXPECT_EQ(g.sounds, std::vector<Sound>(5, Sound::PowerPill));

    // The sounds are cleared so that only the start's own sound is compared.
    g.sounds.clear();
    g.startOnePlayer(rng);
    EXPECT_TRUE(g.running);
    EXPECT_EQ(g.sounds, std::vector<Sound>{Sound::StartMusicOld});
    // Once running is true, nextSpeed, toggleVariant and startTwoPlayers change nothing: speed
    // stays 2, enhanced stays false and playerCount stays 1.
    g.nextSpeed();
    g.toggleVariant();
    g.startTwoPlayers(rng);
    EXPECT_EQ(g.speed, 2);
    EXPECT_FALSE(g.enhanced);
    EXPECT_EQ(g.playerCount, 1);
}

TEST_F(Flow, ANewGameStartsAtLevel1WithThreeLivesAndTheLongReady) {
    // Leftover score, level and tick are set first so that startOnePlayer's reset shows.
    g.player.Score = 777;
    g.player.Level = 6;
    g.player.Tick = 50;
    g.startOnePlayer(rng);
    EXPECT_EQ(g.player.Lives, 3);
    EXPECT_EQ(g.player.Level, 1);
    EXPECT_EQ(g.player.Score, 0);
    EXPECT_EQ(g.player.Tick, 0);
    EXPECT_EQ(g.player.PillsLeft, kPillsPerLevel);
    EXPECT_EQ(g.readyLength(), 9);
    // Between the centres of cells 13 and 14 (216 and 232) on row 23, since 16*23+8 is 376.
    EXPECT_EQ(g.player.X, 224);
    EXPECT_EQ(g.player.Y, 376);
    EXPECT_EQ(g.spriteSlots[0].SheetX, kLifeSheetX);
    EXPECT_EQ(g.spriteSlots[0].SheetY, kLifeSheetY);
    EXPECT_EQ(g.spriteSlots[3].SheetY, 32 * kDown);
    // The first tick of play ends the fresh start.
    EXPECT_EQ(g.tick({}, rng).kind, TickResult::Play);
    // After that first tick readyLength drops from 9 to 6, so the longer ready belongs only to a
    // fresh start.
    EXPECT_EQ(g.readyLength(), 6);
    EXPECT_EQ(g.player.Tick, 1);
}

TEST_F(Flow, TheFruitComesUpCanBeEatenAndGoes) {
    // The fruit appears at tick 4000/speed, that is 4000, 2000 and 1000; Tick is set one short so
    // this tick reaches it.
    for (int speed : {1, 2, 4}) {
        SCOPED_TRACE(speed);
        g = MazeGame();
        g.speed = speed;
        g.startOnePlayer(rng);
        g.player.Level = 3;
        g.player.Tick = 4000 / speed - 1;
        TickResult r = g.tick({}, rng);
        EXPECT_TRUE(r.fruitAppeared);
        EXPECT_TRUE(g.fruitVisible());
        // At level 3 the fruit's picture is at (64, 256) on the sheet.
        EXPECT_EQ(g.spriteSlots[5].SheetX, 64);
        EXPECT_EQ(g.spriteSlots[5].SheetY, 256);

        // Up to 15 pixels beside the fruit's centre on its row eats it.
        placeAt(17, 13, kRight);
        // Speed 1 moves one pixel per tick, from 216 to 217, which is still within reach of the
        // fruit.
        g.player.Speed = 1;
        const int score = g.player.Score;
        g.sounds.clear();
        r = g.tick({}, rng);
        EXPECT_EQ(g.player.X, 217);
        EXPECT_EQ(g.player.Score, score + 1500);
        // fruitEaten is indexed by level minus 1, so level 3 marks entry 2.
        EXPECT_TRUE(g.fruitEaten[2]);
        EXPECT_FALSE(g.fruitVisible());
        EXPECT_EQ(g.sounds, std::vector<Sound>{Sound::FruitEat});
        // The loop clears its place after the collisions; touching it again gives nothing.
        EXPECT_TRUE(r.fruitRemoved);
        EXPECT_TRUE(g.player.FruitGone);
        // Back on the same spot after FruitGone, the score stays at score + 1500.
        placeAt(17, 13, kRight);
        g.tick({}, rng);
        EXPECT_EQ(g.player.Score, score + 1500);
    }
}

// At speed 2 the fruit comes at tick 2000 and is still there after the tick that reaches 2500; the
// next tick removes it.
TEST_F(Flow, AFruitNotEatenGoesAfterItsTime) {
    g.speed = 2;
    g.startOnePlayer(rng);
    g.player.Tick = 1999;
    EXPECT_TRUE(g.tick({}, rng).fruitAppeared);
    g.player.Tick = 2499;
    EXPECT_FALSE(g.tick({}, rng).fruitRemoved);
    EXPECT_TRUE(g.fruitVisible());
    EXPECT_TRUE(g.tick({}, rng).fruitRemoved);
    EXPECT_FALSE(g.fruitVisible());
    // Standing on the fruit's former cell after it went, the collision check does not mark
    // fruitEaten[0].
    g.player.X = 232;
    g.player.Y = 280;
    g.MazeCheckCollisions();
    EXPECT_FALSE(g.fruitEaten[0]);
}

// Levels 1, 9 and 10 each eat the last pill at (row 1, col 2); the score gains 1010, and level 10
// stays 10 because of the min.
TEST_F(Flow, TheLastPillChangesTheLevelAndLevel10Repeats) {
    g.startOnePlayer(rng);
    for (int level : {1, 9, 10}) {
        SCOPED_TRACE(level);
        g.player.Level = static_cast<std::int16_t>(level);
        g.player.PillsLeft = 1;
        g.player.Tick = 321;
        placeAt(1, 1, kRight);
        const int score = g.player.Score;
        g.sounds.clear();
        const TickResult r = g.tick({}, rng);
        EXPECT_EQ(r.kind, TickResult::LevelChanged);
        EXPECT_TRUE(r.ateCell);
        EXPECT_EQ(g.player.Level, std::min(level + 1, 10));
        EXPECT_EQ(g.player.Score, score + 1010);
        EXPECT_EQ(g.player.Tick, 0);
        EXPECT_EQ(g.player.PillsLeft, kPillsPerLevel);
        EXPECT_EQ(g.readyLength(), 9);
        EXPECT_EQ(g.player.X, 224);
        // StartMusic is the last sound after the level change.
        EXPECT_EQ(g.sounds.back(), Sound::StartMusic);
    }
}

TEST_F(Flow, CaughtWhileEatingTheLastPillTheLifeIsLostFirst) {
    g.startOnePlayer(rng);
    g.player.PillsLeft = 1;
    placeAt(1, 1, kRight);
    ghostOnPlayer();
    // One pixel off the player still catches.
    g.ghosts[0].X += 1;
    // The pill is eaten in the same tick (PillsLeft reaches 0) but the tick reports Died; the
    // level change waits.
    TickResult r = g.tick({}, rng);
    EXPECT_EQ(r.kind, TickResult::Died);
    EXPECT_EQ(g.player.PillsLeft, 0);
    EXPECT_EQ(g.PacDied(rng), DeathResult::SameTurn);
    EXPECT_EQ(g.player.Lives, 2);
    // After a death within the same turn the ready length is 6, not the fresh start's 9.
    EXPECT_EQ(g.readyLength(), 6);
    // The next tick finds no pills left and moves on to level 2.
    EXPECT_EQ(g.tick({}, rng).kind, TickResult::LevelChanged);
    EXPECT_EQ(g.player.Level, 2);
}

TEST_F(Flow, TwoPlayersTakeTurnsWithTheirOwnPillsAndTheGameEndsWithTheLastLife) {
    g.startTwoPlayers(rng);
    // Player 1 eats a pill, reaches level 3 in spirit, and is caught.
    placeAt(1, 1, kRight);
    g.tick({}, rng);
    g.player.Level = 3;
    g.player.Score = 5000;
    ghostOnPlayer();
    ASSERT_EQ(g.tick({}, rng).kind, TickResult::Died);
    EXPECT_EQ(g.PacDied(rng), DeathResult::OtherPlayerStarts);
    EXPECT_EQ(g.currentPlayer, 1);
    EXPECT_EQ(g.player.Lives, 3);
    EXPECT_EQ(g.player.Level, 1);
    EXPECT_EQ(g.player.Score, 0);
    EXPECT_EQ(g.readyLength(), 9);
    // After the switch, player 2 sees a full Tile layer while player 1's eaten pill is kept in
    // OtherTile.
    EXPECT_EQ(g.map.at(2, 1).Tile, kPill);
    EXPECT_EQ(g.map.at(2, 1).OtherTile, kEmpty);

    // Player 2 is caught: player 1's pills, score and level come back.
    ghostOnPlayer();
    ASSERT_EQ(g.tick({}, rng).kind, TickResult::Died);
    // Player 2's death passes the turn back, and the layers swap again, so the pill at (2, 1)
    // shows as eaten.
    EXPECT_EQ(g.PacDied(rng), DeathResult::TurnPassed);
    EXPECT_EQ(g.currentPlayer, 0);
    EXPECT_EQ(g.player.Score, 5000);
    EXPECT_EQ(g.player.Level, 3);
    EXPECT_EQ(g.player.Lives, 2);
    EXPECT_EQ(g.player.X, 224);
    EXPECT_EQ(g.map.at(2, 1).Tile, kEmpty);
    // Player 2 kept the life lost in that turn.
    EXPECT_EQ(g.players[1].Lives, 2);

    // Player 2 runs out first; player 1 plays on alone to the end.
    g.players[1].Lives = 0;
    g.fruitEaten[0] = true;
    for (int lives = 1; lives >= 0; --lives) {
        ghostOnPlayer();
        ASSERT_EQ(g.tick({}, rng).kind, TickResult::Died);
        const DeathResult d = g.PacDied(rng);
        EXPECT_EQ(g.currentPlayer, 0);
        // With lives 3 to 2 used earlier, the first death here is SameTurn and the second ends the
        // game.
        EXPECT_EQ(d, lives > 0 ? DeathResult::SameTurn : DeathResult::GameOver);
    }
    EXPECT_FALSE(g.running);
    EXPECT_EQ(g.player.Score, 5000);
    EXPECT_FALSE(g.fruitEaten[0]);
}

TEST_F(Flow, GhostPicturesBlinkAtTheEndOfAFright) {
    // FrightTicks 150 is outside the last 100, so ghost 1 always gets the frightened picture
    // (128).
    g.speed = 2; // the last 100 ticks blink
    g.startOnePlayer(rng);
    g.ghosts[0].FrightTicks = 150;
    g.ghosts[1].FrightTicks = 50;
    std::vector<int> ghost2;
    // Before each call both slots are reset, so the collected value shows only what prepareSprites
    // wrote for ghost 2 at that blink count.
    for (int i = 0; i < 16; ++i) {
        g.spriteSlots[1].SheetX = 0;
        g.spriteSlots[2].SheetX = 32;
        g.prepareSprites();
        EXPECT_EQ(g.spriteSlots[1].SheetX, 128);
        ghost2.push_back(g.spriteSlots[2].SheetX);
    }
    // BlinkCount runs 1 to 15 then 0: own picture for counts up to 7.
    std::vector<int> expected(7, 32);
    expected.insert(expected.end(), 8, 128);
    expected.push_back(32);
    EXPECT_EQ(ghost2, expected);
}

// Each speed uses its own pair of seeds: one Random drives the game, the other picks the keys.
TEST(FlowReplay, LongGamesWithRandomKeysKeepEveryoneOnTheMaze) {
    for (int speed : {1, 2, 4}) {
        platform::Random rng(speed);
        platform::Random keysRng(100 + speed);
        MazeGame g;
        g.speed = speed;
        g.startTwoPlayers(rng);
        int deaths = 0;
        for (int t = 0; t < 30000 && g.running; ++t) {
            // k from 0 to 3 holds one arrow key; any other value holds none, so some ticks leave
            // the player running on.
            const int k = keysRng.between(0, 7);
            const HeldKeys keys{k == 0, k == 1, k == 2, k == 3};
            if (g.tick(keys, rng).kind == TickResult::Died) {
                ++deaths;
                g.PacDied(rng);
            }
            ASSERT_GE(g.player.X, 16);
            ASSERT_LT(g.player.X, 432);
            // (X - 8) / 16 is the player's cell column, e.g. X 216 gives 13; that cell must never
            // be a wall.
            ASSERT_NE(g.map.tile((g.player.X - 8) / 16, (g.player.Y - 8) / 16), kWall);
            for (const MazeGhost& gh : g.ghosts) {
                ASSERT_GE(gh.X, 16);
                ASSERT_LT(gh.X, 432);
                // Ghosts are checked only when out and at a cell start; X / 16 gives the same
                // column there, e.g. 16*13+8 gives 13.
                if (gh.Out && gh.SubTile == 0) {
                    ASSERT_NE(g.map.tile(gh.X / 16, gh.Y / 16), kWall);
                }
            }
        }
        // At least one death at each speed shows the run reached catches and PacDied.
        EXPECT_GT(deaths, 0) << speed;
    }
}
