// SPDX-License-Identifier: GPL-3.0-or-later
// The ghosts: leaving the house, steering, fright, being eaten and coming home as eyes; collisions and points.

#include "games/maze_chase/maze_chase_rules.h"

#include <gtest/gtest.h>

using namespace maze_chase;

namespace {

// The maze is loaded at level 1 and everyone is put in their starting places, with the generator
// seeded with 5.
class Ghosts : public testing::Test {
protected:
    Ghosts() : rng(5) {
        g.MazeLoadLevel(1);
        g.MazeResetPositions(rng);
    }
    // Ghosts are numbered 1 to 4 here, mapped to indexes 0 to 3.
    MazeGhost& ghost(int n) { return g.ghosts[static_cast<std::size_t>(n - 1)]; }
    void placeGhost(int n, int row, int col, int dir) {
        MazeGhost& gh = ghost(n);
        gh.X = static_cast<std::int16_t>(16 * col + 8);
        gh.Y = static_cast<std::int16_t>(16 * row + 8);
        gh.SubTile = 0;
        gh.Direction = static_cast<std::int16_t>(dir);
        gh.Out = true;
    }
    // Puts ghost n on top of the player.
    void touch(int n) {
        ghost(n).Out = true;
        // Five pixels beside the player on the same row is close enough to collide.
        ghost(n).X = static_cast<std::int16_t>(g.player.X + 5);
        ghost(n).Y = g.player.Y;
    }
    platform::Random rng;
    MazeGame g;
};

} // namespace

TEST_F(Ghosts, TheyLeaveTheHouseInTheOrder1324) {
    const struct {
        int speed;
        std::array<int, 4> ticks; // ghosts 1 to 4
    } cases[] = {{1, {1, 201, 89, 313}}, {2, {1, 101, 45, 157}}, {4, {1, 51, 23, 79}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        g.speed = c.speed;
        g.MazeResetPositions(rng);
        std::array<int, 4> out{};
        for (int t = 1; t <= 400; ++t) {
            g.MazeMoveGhosts(rng);
            for (int i = 0; i < 4; ++i)
                if (g.ghosts[i].Out && out[i] == 0)
                    out[i] = t;
        }
        EXPECT_EQ(out, c.ticks);
        for (const MazeGhost& gh : g.ghosts) {
            // On row 11 (Y 184), the row above the house, a ghost heads only left or right.
            EXPECT_TRUE(gh.Direction == kLeft || gh.Direction == kRight || gh.Y != 184);
            EXPECT_EQ(gh.Speed, c.speed);
        }
    }
}

TEST_F(Ghosts, TheyLeaveLeftOrRightWithEqualChance) {
    int left = 0;
    for (int i = 0; i < 400; ++i) {
        g.MazeResetPositions(rng);
        g.MazeMoveGhosts(rng);
        // Over 400 resets, the first direction is expected to be left roughly half the time,
        // between 150 and 250.
        left += ghost(1).Direction == kLeft;
    }
    EXPECT_GT(left, 150);
    EXPECT_LT(left, 250);
}

TEST_F(Ghosts, Ghost2AimsAheadOfThePlayerOnlyWhenFarther) {
    // Ghost 2 enters the crossing at (5, 6) moving right; the player stands on row 5 facing left.
    const struct {
        int playerCol;
        int expected;
    } cases[] = {
        {8, kRight}, // 2 cells away: straight for the player
        {9, kDown},  // 3 cells away: 4 cells ahead of the player lies behind the ghost, so it turns aside
    };
    for (const auto& c : cases) {
        placeGhost(2, 5, 6, kRight);
        g.player.X = static_cast<std::int16_t>(16 * c.playerCol + 8);
        g.player.Y = 5 * 16 + 8;
        g.player.Direction = kLeft;
        g.MazeMoveGhosts(rng);
        EXPECT_EQ(ghost(2).Direction, c.expected) << c.playerCol;
    }
}

TEST_F(Ghosts, SteeringAtJunctionsChasesFleesAndNeverTurnsBack) {
    const struct {
        int ghostRow, ghostCol, dir, playerRow, playerCol, fright;
        int expected;
    } cases[] = {
        {5, 6, kRight, 1, 6, 0, kUp},    // the player straight above
        {5, 6, kUp, 1, 1, 0, kLeft},     // above and left: the horizontal choice wins
        {5, 6, kUp, 1, 1, 50, kRight},   // frightened: away from the player
        {5, 6, kLeft, 5, 20, 0, kDown},  // behind: not back, so up then down; down wins
        {8, 5, kRight, 8, 1, 0, kRight}, // no junction: goes on
    };
    for (const auto& c : cases) {
        placeGhost(1, c.ghostRow, c.ghostCol, c.dir);
        ghost(1).FrightTicks = static_cast<std::int16_t>(c.fright);
        // SkipToggle is zeroed so that every case, frightened or not, moves on this call.
        ghost(1).SkipToggle = 0;
        g.player.X = static_cast<std::int16_t>(16 * c.playerCol + 8);
        g.player.Y = static_cast<std::int16_t>(16 * c.playerRow + 8);
        g.MazeMoveGhosts(rng);
        EXPECT_EQ(ghost(1).Direction, c.expected) << c.ghostRow << "," << c.ghostCol << " " << c.playerRow;
    }
}

TEST_F(Ghosts, AFrightenedGhostMovesEverySecondTickAndTheFrightRunsOut) {
    g.speed = 4;
    g.MazeResetPositions(rng);
    // From X 56 at speed 4 the frightened ghost moves to 60, skips one call, and after three calls
    // the fright is over, so it then moves every call: 64, 68.
    placeGhost(1, 29, 3, kRight);
    ghost(1).Speed = 4;
    ghost(1).FrightTicks = 3;
    g.player.X = 16 * 20 + 8;
    g.player.Y = 5 * 16 + 8;
    std::vector<int> xs;
    for (int t = 0; t < 4; ++t) {
        g.MazeMoveGhosts(rng);
        xs.push_back(ghost(1).X);
    }
    EXPECT_EQ(xs, (std::vector<int>{60, 60, 64, 68}));
    EXPECT_EQ(ghost(1).FrightTicks, 0);
}

TEST_F(Ghosts, EatingFourGhostsGives3000AndASecondPowerPillStartsAgain) {
    g.player.X = 16 * 6 + 8;
    g.player.Y = 5 * 16 + 8;
    for (int n = 1; n <= 4; ++n) {
        touch(n);
        ghost(n).FrightTicks = 100;
    }
    g.MazeCheckCollisions();
    // Four ghosts in one check give 200 + 400 + 800 + 1600 = 3000.
    EXPECT_EQ(g.player.Score, 3000);
    EXPECT_EQ(g.sounds, std::vector<Sound>(4, Sound::GhostEat));
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(ghost(n).Eaten);
        EXPECT_EQ(ghost(n).FrightTicks, 0);
        EXPECT_EQ(ghost(n).Speed, 2);
        EXPECT_EQ(ghost(n).X % 2, 0);
        // Eaten ghosts become eyes: speed 2, even X and picture 160.
        EXPECT_EQ(g.spriteSlots[n].SheetX, 160);
    }
    // Touching eyes does nothing.
    g.MazeCheckCollisions();
    EXPECT_EQ(g.player.Score, 3000);
    EXPECT_FALSE(g.player.Dying);

    g.player.GhostsEaten = 0; // as a power pill does
    ghost(1).Eaten = false;
    ghost(1).FrightTicks = 10;
    g.MazeCheckCollisions();
    // With the count reset, the next ghost again gives 200.
    EXPECT_EQ(g.player.Score, 3200);
}

TEST_F(Ghosts, EatenPositionsRoundDownToTheEyesSpeed) {
    const struct {
        int speed, x, sub, roundedX, roundedSub;
    } cases[] = {{1, 107, 11, 106, 10}, {2, 110, 14, 108, 12}, {4, 116, 4, 112, 0}};
    for (const auto& c : cases) {
        g.player.X = 104;
        g.player.Y = 88;
        ghost(1).Out = true;
        ghost(1).Eaten = false;
        ghost(1).Speed = static_cast<std::int16_t>(c.speed);
        ghost(1).X = static_cast<std::int16_t>(c.x);
        ghost(1).Y = 88;
        ghost(1).SubTile = static_cast<std::int16_t>(c.sub);
        ghost(1).FrightTicks = 5;
        g.MazeCheckCollisions();
        EXPECT_EQ(ghost(1).X, c.roundedX);
        EXPECT_EQ(ghost(1).SubTile, c.roundedSub);
    }
}

TEST_F(Ghosts, AChasingGhostKillsOnceAndEyesGoHomeAndComeOutAgain) {
    g.player.X = 16 * 6 + 8;
    g.player.Y = 5 * 16 + 8;
    touch(1);
    touch(2);
    // Two chasing ghosts touch at once, yet only one Killed sound is made.
    g.MazeCheckCollisions();
    EXPECT_TRUE(g.player.Dying);
    EXPECT_EQ(g.sounds, std::vector<Sound>{Sound::Killed});

    // Eyes somewhere in the maze find the house and leave it again as a ghost.
    g.MazeResetPositions(rng);
    g.player.X = 16 * 1 + 8;
    g.player.Y = 29 * 16 + 8;
    // The eyes start far from home on row 29, with the player on the same row.
    placeGhost(1, 29, 26, kLeft);
    ghost(1).Eaten = true;
    ghost(1).Speed = 2;
    bool wentHome = false;
    int t = 0;
    for (; t < 2000; ++t) {
        g.MazeMoveGhosts(rng);
        if (!ghost(1).Out)
            wentHome = true;
        if (wentHome && ghost(1).Out)
            break;
    }
    ASSERT_TRUE(wentHome);
    ASSERT_LT(t, 2000);
    EXPECT_FALSE(ghost(1).Eaten);
    // Back out, the ghost has returned to speed 1 and is on row 11 (Y 184).
    EXPECT_EQ(ghost(1).Speed, 1);
    EXPECT_EQ(ghost(1).Y, 184);
}

TEST_F(Ghosts, ExtraLivesAtFourThresholds) {
    g.player.Lives = 3;
    // 9990 + 100 passes 10000 and gives one life with one ExtraLife sound.
    g.player.Score = 9990;
    g.MazeAddScore(100);
    EXPECT_EQ(g.player.Lives, 4);
    EXPECT_EQ(g.sounds, std::vector<Sound>{Sound::ExtraLife});
    g.MazeAddScore(14900); // 24990
    EXPECT_EQ(g.player.Lives, 4);
    // 24990 + 30000 = 54990 passes two thresholds in one call, so two lives are added.
    g.MazeAddScore(30000); // past 25000 and 50000 at once
    EXPECT_EQ(g.player.Lives, 6);
    g.MazeAddScore(1000000);
    EXPECT_EQ(g.player.Lives, 7);
    // Another million passes no threshold, so lives stay 7.
    g.MazeAddScore(1000000);
    EXPECT_EQ(g.player.Lives, 7);
}

TEST_F(Ghosts, TheBestScoreFollowsAScoreThatPassesIt) {
    g.bestScore = 4500;
    g.player.Score = 4400;
    g.MazeAddScore(100);
    // A score equal to the best (4500) does not change it; only passing it does.
    EXPECT_EQ(g.bestScore, 4500);
    g.MazeAddScore(10);
    EXPECT_EQ(g.bestScore, 4510);
}
