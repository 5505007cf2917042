// SPDX-License-Identifier: GPL-3.0-or-later
// The level search: its compact board plays every move as the game does, it finds shortest solutions and the
// features they use, and the shipped level set meets its difficulty targets as the committed table says.

#include "games/box_puzzle/box_puzzle_replay.h"
#include "games/box_puzzle/tools/box_generator.h"
#include "games/box_puzzle/tools/box_solver.h"
#include "platform/atomic_file.h"
#include "tests/games/box_puzzle/box_puzzle_test_boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace box_puzzle {
namespace {

using test::gameFrom;

constexpr Key kKeys[] = {Key::Left, Key::Down, Key::Right, Key::Up};

std::string shippedSet() {
    std::string text;
    EXPECT_TRUE(
        platform::readWholeFile(std::filesystem::path(BOX_TEST_RESOURCES) / "data/RemoveBox/Level/Level.box", text));
    return text;
}

// Presses the same key on both boards and checks that they agree; false when the exit was reached.
bool pressBoth(Game& game, QuickBoard& quick, Key key, const std::string& trail) {
    const bool gameExit = game.press(key).reachedExit;
    const bool quickExit = quick.press(key).reachedExit;
    EXPECT_EQ(gameExit, quickExit) << trail;
    EXPECT_TRUE(quick.sameAs(game)) << trail;
    return !gameExit;
}

// From every position on a level's stored solution, every key and then a few random walks are played on both
// boards. The walks wander off the solution into falls, crushed crates, floating crates and dead ends.
TEST(BoxQuickBoard, PlaysEveryMoveAsTheGameDoesOnTheShippedLevels) {
    const std::string text = shippedSet();
    std::mt19937 random(7);
    for (int level = 1; level <= kLastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Game start;
        start.setLevel(level);
        ASSERT_EQ(start.loadLevelFromText(text).load, LoadStatus::Loaded);
        start.setRecordFrames(false);
        start.setLevelFile({});
        const std::string solution = solutionSteps(text, level);
        Game onPath = start;
        QuickBoard quickOnPath(start);
        for (std::size_t step = 0; step < solution.size(); ++step) {
            for (int walk = 0; walk < 6; ++walk) {
                Game game = onPath;
                QuickBoard quick = quickOnPath;
                std::string trail = solution.substr(0, step) + "|";
                for (int k = 0; k < 25; ++k) {
                    const int pick = walk < 4 && k == 0 ? walk : static_cast<int>(random() % 4);
                    trail += "1253"[pick];
                    if (!pressBoth(game, quick, kKeys[pick], trail) || HasFailure()) {
                        break;
                    }
                }
                if (HasFailure()) {
                    return;
                }
            }
            pressBoth(onPath, quickOnPath, *stepKey(solution[step]), solution.substr(0, step + 1));
        }
    }
}

// Small boards for the rules a level set may not reach: the hop onto a crate, a crate floating on the man's
// head, the grating under a climb, the carrying climb onto the exit, and a lone teleport.
TEST(BoxQuickBoard, AgreesWithTheGameOnRareRules) {
    const std::vector<std::vector<std::string>> boards = {
        {"  B   ", " T  tB", "J=====", "======"},
        {"B    ", "J  O=", "====="},
        {"      ", " B    ", "J. .= ", "======"},
        {"   X  ", "  B   ", "  JB  ", "======"},
        {"J T  X", "======"},
        {"  t  B", "J T   ", "=.====", "      ", "======"},
    };
    for (const auto& rows : boards) {
        for (int seed = 0; seed < 40; ++seed) {
            Game game = gameFrom(rows);
            game.setRecordFrames(false);
            game.setLevelFile({});
            QuickBoard quick(game);
            std::mt19937 random(static_cast<unsigned>(seed));
            std::string trail = rows.front() + ":";
            for (int k = 0; k < 30; ++k) {
                const int pick = static_cast<int>(random() % 4);
                trail += "1253"[pick];
                if (!pressBoth(game, quick, kKeys[pick], trail)) {
                    break;
                }
            }
            ASSERT_FALSE(HasFailure());
        }
    }
}

struct SolveCase {
    const char* name;
    std::vector<std::string> rows;
    std::size_t moves; // 0: no way to the exit
    unsigned features;
};

class BoxSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(BoxSolve, ShortestSolutionAndItsFeatures) {
    const SolveCase& c = GetParam();
    const Game game = gameFrom(c.rows);
    const SolveResult found = solve(game);
    if (c.moves == 0) {
        EXPECT_FALSE(found.steps);
        EXPECT_TRUE(found.exhausted);
        return;
    }
    ASSERT_TRUE(found.steps);
    EXPECT_EQ(found.steps->size(), c.moves) << *found.steps;
    EXPECT_EQ(featureNames(found.features), featureNames(c.features));
    const Replayed again = replay(game, *found.steps);
    EXPECT_TRUE(again.reachesExitAtEnd);
    EXPECT_EQ(again.features, found.features);
}

const SolveCase kSolveCases[] = {
    {"WalkRight", {"J  X", "===="}, 3, 0},
    {"TurnFirst", {"j  X", "===="}, 4, 0},
    {"DropDown", {"J  ", "=  ", "= X", "==="}, 2, kFeatureDrop},
    {"ClimbAStep", {"  X", "J==", "==="}, 2, kFeatureClimb},
    {"CrateAsAStep",
     {"     X", "    ==", "JB  ==", "======"},
     // lift, walk two, set down, climb the crate, climb the wall, walk onto the exit
     7,
     kFeatureClimb | kFeatureCarry | kFeatureSetDown},
    {"BallRollsIntoTheGap", {"JO  X", "== ==", "====="}, 5, kFeatureRoll},
    {"TeleportAcross", {"J T=t X", "===#==="}, 4, kFeatureTeleport},
    {"GratingOpensUnderTheMan", {"J   ", "=.==", "=X==", "===="}, 4, kFeatureDrop | kFeatureGrating},
    {"ExitBehindAWallUnderTheTopEdge", {"J =X", "===="}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Box, BoxSolve, ::testing::ValuesIn(kSolveCases),
                         [](const ::testing::TestParamInfo<SolveCase>& row) { return row.param.name; });

TEST(BoxSolve, StopsAtTheLimitWithoutClaimingThereIsNoWay) {
    const Game game = gameFrom({"                    ", "J B B B      =      X", "===================="});
    const SolveResult found = solve(game, 50);
    EXPECT_FALSE(found.steps);
    EXPECT_FALSE(found.exhausted);
    EXPECT_GE(found.positions, 50u);
}

TEST(BoxSolve, StoredStepsSkipPausesAndStopAtTheEndMark) {
    const std::string text = "moves3\r\n1x2\r\n\"35\",\r\n3053\r\n";
    EXPECT_EQ(solutionSteps(text, 3), "12353");
    EXPECT_EQ(solutionSteps(text, 4), "");
}

// A proposed level is a whole block with one man and one exit, is solvable in the moves it was rated with, and
// its solution carries its crate; the same seed proposes the same level.
TEST(BoxGenerator, ProposesASolvableLevelThatUsesItsCrate) {
    Recipe recipe;
    recipe.crates = 1;
    recipe.floors = 2;
    recipe.restarts = 1;
    recipe.steps = 30;
    recipe.limit = 20'000;
    recipe.seed = 4;
    const Proposal level = generateLevel(recipe);
    ASSERT_EQ(level.rows.size(), static_cast<std::size_t>(kRows));
    std::string all;
    for (const std::string& row : level.rows) {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(kColumns));
        all += row;
    }
    EXPECT_EQ(std::count(all.begin(), all.end(), 'j') + std::count(all.begin(), all.end(), 'J'), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 'X'), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 'B'), 1);
    EXPECT_GT(level.moves, 0u);
    EXPECT_TRUE(level.features & kFeatureCarry);
    EXPECT_EQ(rate(level.rows, recipe.limit).moves, level.moves);
    EXPECT_EQ(generateLevel(recipe).rows, level.rows);
}

TEST(BoxLevelMeasure, WalkingIsRunsOfFourOrMoreOfOneWalkingKey) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},
        {"333", 0},             // three steps are placed, not walked
        {"3333", 4},            //
        {"33331111", 8},        // a turn and the walk back
        {"3335333", 0},         // a climb breaks the run
        {"2111153333", 8},      // runs between a lift and the end
        {"1313131313", 0},      // turning on the spot
        {"55552222", 0},        // climbs and lifts are no walking
        {"111111111111111", 15} // one long walk
    };
    for (const auto& [steps, walking] : cases)
        EXPECT_EQ(walkingKeys(steps), walking) << steps;
}

// Each band's easiest level must explore more positions than the median level of the five before it.
TEST(BoxLevelMeasure, BandsRiseAboveTheMedianOfTheBandBefore) {
    std::vector<LevelReport> rows(kLastLevel);
    const std::size_t positions[kLastLevel] = {30,    200,   70,    30,    20,    // median 30
                                               1000,  1200,  1100,  2000,  31,    // 31 is above 30; median 1100
                                               3000,  1100,  5000,  9000,  8000,  // 1100 is not; median 5000
                                               9000,  10000, 20000, 11000, 10500, // median 10500
                                               30000, 40000, 10500, 50000, 60000};
    for (int i = 0; i < kLastLevel; ++i) {
        rows[static_cast<std::size_t>(i)].level = i + 1;
        rows[static_cast<std::size_t>(i)].positions = positions[i];
    }
    checkBands(rows);
    for (const LevelReport& row : rows) {
        const bool low = row.level == 12 || row.level == 23;
        EXPECT_EQ(row.missed.size(), low ? 1u : 0u) << "level " << row.level;
    }
    ASSERT_EQ(rows[11].missed.size(), 1u);
    EXPECT_EQ(rows[11].missed[0], "positions not above the median of levels 6 to 10 (1100)");
    ASSERT_EQ(rows[22].missed.size(), 1u);
    EXPECT_EQ(rows[22].missed[0], "positions not above the median of levels 16 to 20 (10500)");
}

// The difficulty curve: every level is solved by its stored solution, which is a shortest one and uses every
// element of the level, and is not finished by an earlier level's solution; from level 6 on each band of five
// needs more moves and more thought, and walks for at most half of each solution.
const std::vector<LevelReport>& shippedReport() {
    static const std::vector<LevelReport> rows = reportLevels(shippedSet());
    return rows;
}

TEST(BoxLevelReport, ShippedLevelsMeetTheDifficultyTargets) {
    const std::vector<LevelReport>& rows = shippedReport();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLastLevel));
    for (const LevelReport& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        EXPECT_TRUE(row.missed.empty()) << reportTable({row});
        EXPECT_GE(row.shortest, minimumMoves(row.level));
        EXPECT_EQ(row.stored, row.shortest);
        EXPECT_GE(row.positions, minimumPositions(row.level));
        if (row.level > 5) {
            EXPECT_LE(row.walking * 2, row.stored);
        }
        EXPECT_EQ(row.solvedByEarlier, 0);
    }
    for (int level = 6; level <= kLastLevel; ++level) {
        EXPECT_GE(minimumMoves(level), level > 20 ? 100u : level > 15 ? 60u : 30u);
        EXPECT_GE(minimumPositions(level), level > 20 ? 30'000u : level > 15 ? 10'000u : level > 10 ? 3'000u : 1'000u);
        EXPECT_FALSE(mayWalkMostly(level));
    }
    // Each band's easiest level explores more positions than the median of the band before.
    for (int first = 6; first <= kLastLevel; first += 5) {
        std::vector<std::size_t> before;
        for (int level = first - 5; level < first; ++level)
            before.push_back(rows[static_cast<std::size_t>(level - 1)].positions);
        std::sort(before.begin(), before.end());
        for (int level = first; level < first + 5; ++level)
            EXPECT_GT(rows[static_cast<std::size_t>(level - 1)].positions, before[2]) << "level " << level;
    }
}

// The committed table is what the search reports for the shipped set today, so it cannot drift from the levels.
TEST(BoxLevelReport, CommittedTableIsWhatTheSearchReports) {
    const std::vector<LevelReport>& rows = shippedReport();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLastLevel));
    std::string committed;
    ASSERT_TRUE(platform::readWholeFile(BOX_TEST_LEVEL_REPORT, committed));
    EXPECT_EQ(reportTable(rows), committed);
}

} // namespace
} // namespace box_puzzle
