// SPDX-License-Identifier: GPL-3.0-or-later
// The moves, as a table of small boards: the board before, the keys pressed ("1" left, "2" down, "3" right,
// "5" up), and the board after.

#include "games/box_puzzle/box_puzzle_replay.h"
#include "tests/games/box_puzzle/box_puzzle_test_boards.h"

#include <gtest/gtest.h>

#include <ostream>

namespace box_puzzle {
namespace {

using test::gameFrom;
using test::tilesOf;

Outcome pressAll(Game& game, const std::string& keys) {
    Outcome last;
    for (char k : keys) {
        last = game.press(*stepKey(k));
    }
    return last;
}

struct MoveCase {
    const char* name;
    std::vector<std::string> before;
    std::string keys;
    std::vector<std::string> after;
    bool carrying = false;
};

// A failure names the case and its keys, not the bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name << " (keys " << c.keys << ")";
}

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, BoardAfterKeys) {
    const MoveCase& c = GetParam();
    Game game = gameFrom(c.before);
    pressAll(game, c.keys);
    EXPECT_EQ(tilesOf(game, c.after.size(), c.after.front().size()), c.after);
    EXPECT_EQ(game.carrying(), c.carrying);
    // The man's position always names the cell that shows him.
    const int t = game.board().tile(game.board().man.col, game.board().man.row);
    EXPECT_TRUE(t == kManLeft || t == kManRight);
}

const MoveCase kMoveCases[] = {
    // Turning and walking.
    {"FacingLeftRightOnlyTurns", {"j  ", "==="}, "3", {"J  ", "==="}},
    {"SecondRightWalks", {"j  ", "==="}, "33", {" J ", "==="}},
    {"WalkAgainstCrate", {"JB ", "==="}, "3", {"JB ", "==="}},
    {"WalkAgainstWall", {"J= ", "==="}, "3", {"J= ", "==="}},
    {"WalkAgainstGrating", {"J. ", "==="}, "3", {"J. ", "==="}},
    {"WalkAgainstBoardEdge",
     {"                   J", "===================="},
     "3",
     {"                   J", "===================="}},
    {"LeftAtFirstColumnOnlyTurns", {"J  ", "==="}, "1", {"j  ", "==="}},
    {"WalkOffLedgeFalls", {"J  ", "=  ", "=  ", "==="}, "3", {"   ", "=  ", "=J ", "==="}},
    // Balls.
    {"BallRollsToObstacle", {"JO   =", "======"}, "3", {"J   O=", "======"}},
    {"BallDropsIntoGapAndRollsOnBelow",
     {"JO     ", "=== ===", "=      ", "======="},
     "3",
     {"J      ", "=== ===", "=     O", "======="}},
    {"CrateOnBallFallsIntoItsPlace", {" B   ", "JO  =", "====="}, "3", {"     ", "JB O=", "====="}},
    {"BlockedBallStillSettlesTheBoard", {"B    ", "J  O=", "====="}, "333", {"     ", "B JO=", "====="}},
    {"CrateOnHeadStaysInAirWhenManWalksAway", {"B    ", "J  O=", "====="}, "3", {"B    ", " J O=", "====="}},
    {"BallPushedLeft", {"=  OJ", "====="}, "11", {"=O  j", "====="}},
    // Climbing.
    {"ClimbOntoCrate", {"     ", "JB   ", "====="}, "5", {" J   ", " B   ", "====="}},
    {"ClimbOntoWallFacingLeft", {"     ", " =j  ", "====="}, "5", {" j   ", " =   ", "====="}},
    {"ClimbRefusedUnderCeiling", {"=    ", "JB   ", "====="}, "5", {"=    ", "JB   ", "====="}},
    {"ClimbRefusedWhenFrontIsFree", {"     ", "J    ", "====="}, "5", {"     ", "J    ", "====="}},
    {"ClimbRefusedInTopRow", {"J=", "=="}, "5", {"J=", "=="}},
    // Lifting and carrying.
    {"LiftCrate", {"    ", "JB  ", "===="}, "2", {"B   ", "J   ", "===="}, true},
    {"LiftRefusedForStackedCrate", {" B  ", "JB  ", "===="}, "2", {" B  ", "JB  ", "===="}},
    {"LiftRefusedUnderWall", {"=   ", "JB  ", "===="}, "2", {"=   ", "JB  ", "===="}},
    {"BallCannotBeLifted", {"    ", "JO  ", "===="}, "2", {"    ", "JO  ", "===="}},
    {"CarryingTurnKeepsCrate", {"     ", "JB   ", "====="}, "21", {"B    ", "j    ", "====="}, true},
    {"CarryingWalk", {"     ", "JB   ", "====="}, "23", {" B   ", " J   ", "====="}, true},
    {"LowCeilingDropsCrateBehind", {"  =  ", "JB   ", "====="}, "233", {"  =  ", " BJ  ", "====="}},
    {"CarryingWalkOffLedgeFallsWithCrate",
     {"     ", "JB   ", "==   ", "====="},
     "233",
     {"     ", "  B  ", "==J  ", "====="},
     true},
    {"CarryingBlockedByBall", {"     ", "JB O ", "====="}, "2333", {"  B  ", "  JO ", "====="}, true},
    // Setting down.
    {"PutDownIntoGapFallsToBottom",
     {"     ", "JB   ", "== ==", "== ==", "====="},
     "232",
     {"     ", " J   ", "== ==", "==B==", "====="}},
    {"PutDownOnTopOfWall", {"    ", "JB= ", "===="}, "232", {"  B ", " J= ", "===="}},
    {"PutDownRefusedUnderCeiling", {"  = ", "JB= ", "===="}, "232", {" B= ", " J= ", "===="}, true},
    // Climbing with the crate.
    {"ClimbCarrying", {"    ", "    ", "JB= ", "===="}, "235", {"  B ", "  J ", "  = ", "===="}, true},
    {"ClimbCarryingRefusedAboveCrate", {" =  ", "    ", "JB= ", "===="}, "235", {" =  ", " B  ", " J= ", "===="}, true},
    // Gratings.
    {"GratingVanishesBehindWalker", {"J    ", ".=   ", "=====", "====="}, "3", {" J   ", " =   ", "=====", "====="}},
    {"CrateSetDownFallsThroughOpenedGrating",
     {"    ", "J B ", ".===", " ===", "===="},
     "3212",
     {"    ", " j  ", " ===", "B===", "===="}},
    {"CrateDroppedBehindRestsOnGrating",
     {"    ", "  = ", "JB  ", "=.==", "===="},
     "233",
     {"    ", "  = ", " BJ ", "=.==", "===="}},
    {"ClimbOpensGratingBelowStart",
     {"     ", "J=   ", ".=   ", "=====", "====="},
     "5",
     {" J   ", " =   ", " =   ", "=====", "====="}},
};

INSTANTIATE_TEST_SUITE_P(Box, Moves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BoxTeleports, WalkingOntoOneSendsToTheOtherAndBack) {
    Game game = gameFrom({"J T    t ", "========="});
    pressAll(game, "33");
    EXPECT_EQ(game.board().man, game.board().teleport2);
    EXPECT_EQ(game.board().tile(3, 1), kEmpty);
    pressAll(game, "311");
    EXPECT_EQ(game.board().man, game.board().teleport1);
    // The hop writes no letter: both teleports keep theirs.
    EXPECT_EQ(game.board().letter(3, 1), 'T');
    EXPECT_EQ(game.board().letter(8, 1), 't');
}

TEST(BoxTeleports, LoneTeleportIsAnOrdinaryCell) {
    Game game = gameFrom({"J T  ", "====="});
    pressAll(game, "333");
    EXPECT_EQ(game.board().man, (Cell{4, 1}));
}

TEST(BoxTeleports, CrateOnDestinationIsReplacedByTheMan) {
    Game game = gameFrom({"     B ", "J T  t ", "======="});
    ASSERT_EQ(game.board().tile(6, 2), kCrate);
    pressAll(game, "33");
    EXPECT_EQ(game.board().man, (Cell{6, 2}));
    EXPECT_EQ(game.board().tile(6, 2), kManRight);
}

TEST(BoxTeleports, CarryingWalkNeverHops) {
    Game game = gameFrom({"      ", "JBT  t", "======"});
    pressAll(game, "233");
    EXPECT_EQ(game.board().man, (Cell{3, 2}));
    EXPECT_TRUE(game.carrying());
}

TEST(BoxTeleports, WalkingHopHangsUntilTheNextMove) {
    Game game = gameFrom({"    t ", "      ", "J T   ", "======"});
    pressAll(game, "33");
    EXPECT_EQ(game.board().man, (Cell{5, 1}));
    pressAll(game, "3");
    EXPECT_EQ(game.board().man, (Cell{6, 3}));
}

// After a walking hop to a teleport with nothing under it, the man hangs there through every key that leaves him
// in his cell; only a step to the side takes him off it, and he falls from the cell he steps into if nothing holds
// him there. A climb takes him up onto what is in front of him.
TEST(BoxTeleports, HoppedManHangsUntilHeStepsAway) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        const char* keys; // after the two steps onto the teleport
        Cell man;
        bool carrying;
    } cases[] = {
        {"turning round", {"      ", "    t ", "      ", "J T   ", "======"}, "1", {5, 2}, false},
        {"pushing a ball", {"      ", "    tO", "     =", "J T   ", "======"}, "3", {5, 2}, false},
        {"lifting a crate", {"      ", "    tB", "     =", "J T   ", "======"}, "2", {5, 2}, true},
        {"setting it down again", {"      ", "    tB", "     =", "J T   ", "======"}, "22", {5, 2}, false},
        {"stepping onto a ledge", {"      ", "    t ", "     =", "J T   ", "======"}, "3", {6, 2}, false},
        {"stepping into the air", {"      ", "    t ", "      ", "J T   ", "======"}, "3", {6, 4}, false},
        {"climbing", {"      ", "    t=", "     =", "J T   ", "======"}, "5", {6, 1}, false},
    };
    for (const auto& c : cases) {
        Game game = gameFrom(c.rows);
        pressAll(game, "33");
        ASSERT_EQ(game.board().man, (Cell{5, 2})) << c.what;
        pressAll(game, c.keys);
        EXPECT_EQ(game.board().man, c.man) << c.what;
        EXPECT_EQ(game.carrying(), c.carrying) << c.what;
    }
}

TEST(BoxTeleports, ClimbingHopFallsAtOnce) {
    Game game = gameFrom({"      t", "  T    ", "J =    ", "======="});
    pressAll(game, "35");
    EXPECT_EQ(game.board().man, (Cell{7, 3}));
}

TEST(BoxTeleports, DroppingCarryingWalkHopsAndFalls) {
    Game game = gameFrom({"       ", "  =  t ", "JBT    ", "=======", "======="});
    pressAll(game, "233");
    EXPECT_FALSE(game.carrying());
    EXPECT_EQ(game.board().tile(2, 3), kCrate);
    EXPECT_EQ(game.board().man, (Cell{6, 3}));
}

TEST(BoxFrames, OneFramePerStepOfAFallAndTheLastIsTheBoard) {
    Game game = gameFrom({"J  ", "=  ", "=  ", "=  ", "==="});
    const Outcome out = game.moveRight();
    EXPECT_TRUE(out.changed);
    // One frame for each of the three cells he falls; the last one is the board as it is now.
    ASSERT_EQ(out.frames.size(), 3u);
    EXPECT_EQ(out.frames[0].man, (Cell{2, 2}));
    EXPECT_EQ(out.frames[1].man, (Cell{2, 3}));
    EXPECT_EQ(out.frames.back(), game.board());
}

TEST(BoxFrames, RefusedMoveChangesNothingAndHasNoFrames) {
    Game game = gameFrom({"J=", "=="});
    const Board before = game.board();
    const Outcome out = game.moveRight();
    EXPECT_FALSE(out.changed);
    EXPECT_TRUE(out.frames.empty());
    EXPECT_EQ(game.board(), before);
}

TEST(BoxFrames, RollingBallShowsEachCell) {
    Game game = gameFrom({"JO   =", "======"});
    const Outcome out = game.moveRight();
    // Three cells of roll, then the settled board.
    ASSERT_EQ(out.frames.size(), 3u);
    EXPECT_EQ(out.frames[0].tile(3, 1), kBall);
    EXPECT_EQ(out.frames[2].tile(5, 1), kBall);
}

TEST(BoxMoves, NoManOnTheBoardMovesNothing) {
    // A block without a man, read first: there is nobody to move, and nothing is made up.
    Game game = gameFrom({"   ", "B  ", "==="});
    for (char k : std::string("1235")) {
        EXPECT_FALSE(game.press(*stepKey(k)).changed);
    }
}

TEST(BoxMoves, LettersFollowTheMan) {
    Game game = gameFrom({"J T  ", "====="});
    pressAll(game, "33");
    // A lone teleport keeps its letter under the man; the cell he left is blank.
    EXPECT_EQ(game.board().letter(3, 1), 'T');
    EXPECT_EQ(game.board().letter(2, 1), ' ');
    pressAll(game, "3");
    EXPECT_EQ(game.board().letter(3, 1), 'T');
    EXPECT_EQ(game.board().letter(4, 1), 'J');
}

} // namespace
} // namespace box_puzzle
