// SPDX-License-Identifier: GPL-3.0-or-later
// The player's movement under the arrow keys: turning at cell centres, walls, eating, the tunnel and the mouth.

#include "games/maze_chase/maze_chase_rules.h"

#include <gtest/gtest.h>

using namespace maze_chase;

namespace {

class Movement : public testing::Test {
protected:
    Movement() : rng(1) {
        g.MazeLoadLevel(1);
        g.MazeResetPositions(rng);
    }
    // Puts the player at the centre of a cell.
    void placeAt(int row, int col, int dir) {
        g.player.X = static_cast<std::int16_t>(16 * col + 8);
        g.player.Y = static_cast<std::int16_t>(16 * row + 8);
        g.player.SubTile = 0;
        g.player.Direction = static_cast<std::int16_t>(dir);
    }
    platform::Random rng;
    MazeGame g;
};

} // namespace

TEST_F(Movement, KeysTurnOnlyAtCentresTowardsOpenCellsAndRightWinsOverLeft) {
    const struct {
        HeldKeys keys;
        int row, col, dir;
        int expected;
    } cases[] = {
        {{.left = true, .right = true}, 5, 6, kUp, kRight}, // both open: right wins
        {{.up = true, .down = true}, 5, 6, kLeft, kDown},   // down wins over up
        {{.up = true, .left = true}, 5, 6, kRight, kLeft},  // a horizontal key wins
        {{.up = true}, 5, 3, kRight, kRight},               // towards a wall: ignored
        {{.down = true, .right = true}, 1, 26, kUp, kDown}, // right is a wall, so down
        {{}, 5, 6, kLeft, kLeft},
    };
    for (const auto& c : cases) {
        placeAt(c.row, c.col, c.dir);
        g.MazeMovePlayer(c.keys);
        EXPECT_EQ(g.player.Direction, c.expected) << c.row << "," << c.col;
    }
    // Off a centre no key turns the player.
    placeAt(5, 6, kRight);
    g.player.X += 3;
    g.player.SubTile = 3;
    g.MazeMovePlayer({.up = true});
    EXPECT_EQ(g.player.Direction, kRight);
    EXPECT_EQ(g.player.X, 16 * 6 + 8 + 4);
}

TEST_F(Movement, APlayerFacingAWallStandsStillAndChews) {
    placeAt(1, 1, kUp);
    std::vector<int> frames;
    for (int t = 0; t < 40; ++t) {
        g.MazeMovePlayer({.up = true});
        frames.push_back(g.player.MouthFrame);
        EXPECT_EQ(g.spriteSlots[0].SheetY, 128 + 32 * g.player.MouthFrame);
    }
    EXPECT_EQ(g.player.X, 24);
    EXPECT_EQ(g.player.Y, 24);
    // Frame 0 for four ticks, then 1, 2, 3, 2, 1, 0, 1 for five ticks each.
    std::vector<int> expected(4, 0);
    for (int f : {1, 2, 3, 2, 1, 0, 1, 2})
        expected.insert(expected.end(), 5, f);
    expected.resize(40);
    EXPECT_EQ(frames, expected);
}

TEST_F(Movement, APillIsEatenWhenLeavingTheCentreBeforeIt) {
    placeAt(1, 1, kRight);
    const int before = g.player.PillsLeft;
    g.MazeMovePlayer({});
    EXPECT_TRUE(g.player.AtePill);
    EXPECT_EQ(g.map.at(2, 1).Tile, kEmpty);
    EXPECT_EQ(g.player.PillsLeft, before - 1);
    EXPECT_EQ(g.player.Score, 10);
    ASSERT_EQ(g.sounds, std::vector<Sound>{Sound::EatPill});
    // Between centres nothing is eaten; the flag lasts one tick.
    for (int t = 0; t < 15; ++t)
        g.MazeMovePlayer({});
    EXPECT_FALSE(g.player.AtePill);
    EXPECT_EQ(g.player.X, 40);
    EXPECT_EQ(g.player.SubTile, 0);
    EXPECT_EQ(g.player.Score, 10);
}

TEST_F(Movement, APowerPillFrightensAndTurnsTheGhostsThatAreOut) {
    const struct { int speed, level, ticks; } cases[] = {{1, 1, 900}, {4, 1, 225}, {2, 5, 250}, {1, 10, 0}};
    for (const auto& c : cases) {
        g.speed = c.speed;
        g.player.Level = static_cast<std::int16_t>(c.level);
        g.player.GhostsEaten = 3;
        g.MazeResetPositions(rng);
        g.ghosts[0].Out = true;
        g.ghosts[0].Direction = kLeft;
        g.ghosts[1].Out = true;
        g.ghosts[1].Eaten = true;
        g.map.at(2, 1).Tile = kPowerPill;
        placeAt(1, 1, kRight);
        g.player.Speed = static_cast<std::int16_t>(c.speed);
        g.MazeMovePlayer({});
        EXPECT_EQ(g.player.GhostsEaten, 0);
        EXPECT_EQ(g.ghosts[0].FrightTicks, c.ticks) << c.speed << " " << c.level;
        EXPECT_EQ(g.ghosts[0].Direction, kRight);
        EXPECT_EQ(g.ghosts[1].FrightTicks, 0); // eyes are not frightened
        EXPECT_EQ(g.ghosts[2].FrightTicks, 0); // nor ghosts in the house
    }
}

TEST_F(Movement, TheTunnelWrapsAcrossTheMaze) {
    for (int speed : {1, 2, 4}) {
        placeAt(14, 1, kLeft);
        g.player.Speed = static_cast<std::int16_t>(speed);
        int steps = 0;
        while (!(g.player.X == 424 && g.player.SubTile == 0) && steps < 100) {
            g.MazeMovePlayer({});
            ASSERT_GE(g.player.X, 16);
            ASSERT_LT(g.player.X, 432);
            ++steps;
        }
        EXPECT_EQ(steps, 16 / speed) << speed;
        EXPECT_EQ(g.player.Y, 14 * 16 + 8);
    }
}
