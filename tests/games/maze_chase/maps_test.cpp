// SPDX-License-Identifier: GPL-3.0-or-later
// The maze: the ten levels' pills and power pills, and the open sides and junctions derived from the walls.

#include "games/maze_chase/maze_chase_rules.h"

#include <gtest/gtest.h>

using namespace maze_chase;

namespace {

// Tallies of ordinary pills and power pills on one map.
struct Counts {
    int pills = 0;
    int power = 0;
};

// The map is read column first, through at(col, row).
Counts countTiles(const MazeMap& m) {
    Counts c;
    for (int col = 0; col < kCols; ++col)
        for (int row = 0; row < kRows; ++row) {
            c.pills += m.at(col, row).Tile == kPill;
            c.power += m.at(col, row).Tile == kPowerPill;
        }
    return c;
}

} // namespace

TEST(MazeMaps, EveryLevelHas286PillsWithFewerPowerPills) {
    // Power pills fall from 19 at level 1 to none at level 10, while pills plus power pills stay
    // kPillsPerLevel.
    const int power[kLevels] = {19, 17, 14, 12, 10, 8, 6, 4, 2, 0};
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        MazeGame g;
        g.MazeLoadLevel(level);
        const Counts c = countTiles(g.map);
        EXPECT_EQ(c.power, power[level - 1]);
        EXPECT_EQ(c.pills + c.power, kPillsPerLevel);
        EXPECT_EQ(g.player.PillsLeft, kPillsPerLevel);
    }
}

TEST(MazeMaps, LevelsShareOneLayoutOfWallsAndEmptyCells) {
    const auto& first = levelText(1);
    for (int level = 2; level <= kLevels; ++level)
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) {
                const char a = first[row][col];
                const char b = levelText(level)[row][col];
                // 'W' (wall) and ' ' (empty) match across all levels; only the other characters
                // may differ.
                ASSERT_EQ(a == 'W' || a == ' ', b == 'W' || b == ' ') << level << " " << row << " " << col;
                if (a == 'W' || a == ' ') {
                    ASSERT_EQ(a, b);
                }
            }
    EXPECT_EQ(first[1], "W.....o......WW......o.....W");
    EXPECT_EQ(first[23], "Wo..WWo......  ......oWW..oW");
    EXPECT_EQ(levelText(9)[5], "W....................o.....W");
}

TEST(MazeMaps, ReloadingRefillsThePillsAndLeavesTheOtherLayer) {
    MazeGame g;
    g.MazeLoadLevel(1);
    // OtherTile is marked to show that loading a level leaves that layer alone.
    g.map.at(5, 5).OtherTile = 2;
    g.map.at(1, 1).Tile = kEmpty;
    g.player.PillsLeft = 3;
    // Level 10 refills every pill and has no power pills.
    g.MazeLoadLevel(10);
    EXPECT_EQ(g.player.PillsLeft, kPillsPerLevel);
    EXPECT_EQ(g.map.at(1, 1).Tile, kPill);
    EXPECT_EQ(g.map.at(5, 5).OtherTile, 2);
    EXPECT_EQ(countTiles(g.map).power, 0);
}

TEST(MazeMaps, OpenSidesAndJunctions) {
    MazeGame g;
    g.MazeLoadLevel(3);
    struct Case {
        int row, col;
        bool up, down, left, right, junction;
    } cases[] = {
        {14, 1, false, false, true, true, false},   // the tunnel next to the left edge
        {14, 0, false, false, false, false, false}, // the edges themselves carry no flags
        {14, 27, false, false, false, false, false},
        {11, 14, false, false, true, true, false}, // above the house: a straight corridor
        {11, 12, true, false, true, true, true},
        {11, 15, true, false, true, true, true},
        {1, 1, false, true, false, true, true},    // a corner
        {5, 6, true, true, true, true, true},      // a crossing
        {0, 0, false, false, false, false, false}, // a wall
        {14, 13, true, true, true, true, true},    // inside the house, walls aside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        const MazeCell& cell = g.map.at(c.col, c.row);
        EXPECT_EQ(cell.OpenUp, c.up);
        EXPECT_EQ(cell.OpenDown, c.down);
        EXPECT_EQ(cell.OpenLeft, c.left);
        EXPECT_EQ(cell.OpenRight, c.right);
        EXPECT_EQ(cell.Junction, c.junction);
    }
    // On level 3 there are 130 junctions, and no cell with a Tile above zero has only one open
    // side.
    int junctions = 0;
    int reachableDeadEnds = 0;
    for (int col = 0; col < kCols; ++col)
        for (int row = 0; row < kRows; ++row) {
            const MazeCell& cell = g.map.at(col, row);
            junctions += cell.Junction;
            const int open = cell.OpenUp + cell.OpenDown + cell.OpenLeft + cell.OpenRight;
            reachableDeadEnds += cell.Tile > 0 && open == 1;
        }
    EXPECT_EQ(junctions, 130);
    EXPECT_EQ(reachableDeadEnds, 0);
}

TEST(MazeMaps, SwappingLayersExchangesThePlayersPills) {
    MazeGame g;
    g.MazeLoadLevel(1);
    g.map.at(1, 1).Tile = kEmpty;
    // swapLayers exchanges Tile and OtherTile in each cell, walls included, so a second swap
    // restores them.
    g.map.swapLayers();
    EXPECT_EQ(g.map.at(1, 1).OtherTile, kEmpty);
    // Right after loading, OtherTile is empty, and the swap moves the pill at (2, 1) into
    // OtherTile.
    EXPECT_EQ(g.map.at(2, 1).OtherTile, kPill);
    EXPECT_EQ(g.map.at(2, 1).Tile, kEmpty);
    EXPECT_EQ(g.map.at(0, 0).OtherTile, kWall);
    g.map.swapLayers();
    EXPECT_EQ(g.map.at(0, 0).Tile, kWall);
}

TEST(MazeMaps, StoredNumbersReadTheirLeadingNumber) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {{"4500", 4500}, {"  12x", 12}, {"abc", 0}, {"", 0}, {"-7", -7}, {"99999999999", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << c.text;
}
