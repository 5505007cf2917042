// SPDX-License-Identifier: GPL-3.0-or-later
// Level files: finding a block, reading it, settling it, the exit's loads, the failures, and the shipped level
// sets with their solutions.

#include "games/box_puzzle/box_puzzle_position.h"
#include "games/box_puzzle/box_puzzle_replay.h"
#include "platform/atomic_file.h"
#include "tests/games/box_puzzle/box_puzzle_test_boards.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace box_puzzle {
namespace {

using test::block;
using test::gameFrom;
using test::TempLevelFile;
using test::tilesOf;

// Only a line that is exactly "level7" opens the block. The near misses "Level7", "level07" and
// "level7 " are skipped, and their B, O and = lines never land. Of the two exact blocks, the first
// ("#J") is used.
TEST(BoxLevelFile, HeaderMustBeTheWholeLineExactly) {
    const std::string text =
        "Level7\r\nB\r\n" + std::string("level07\r\nO\r\n") + "level7 \r\n=\r\n" + block(7, {"#J"}) + block(7, {".j"});
    Game game;
    game.setLevel(7);
    const Outcome out = game.loadLevelFromText(text);
    EXPECT_EQ(out.load, LoadStatus::Loaded);
    // The near misses are skipped and the first exact header wins over the later copy.
    EXPECT_EQ(game.board().tile(1, 1), kWall2);
    EXPECT_EQ(game.board().tile(2, 1), kManRight);
    EXPECT_EQ(game.board().man, (Cell{2, 1}));
}

TEST(BoxLevelFile, ReadsLinesEndedByLineFeedAlone) {
    Game game;
    // Lines ended by a bare LF are read too. "J X" puts the man at column 1 and the exit at column
    // 3 of row 1.
    game.loadLevelFromText("level1\nJ X\n===\n");
    EXPECT_EQ(game.board().man, (Cell{1, 1}));
    EXPECT_EQ(game.board().exit, (Cell{3, 1}));
}

TEST(BoxLevelFile, ShortLinesKeepTheCellsTheyDoNotReach) {
    Game game = gameFrom({"====================", "J                  X", "===================="});
    game.setLevel(2);
    game.loadLevelFromText(block(2, {"############", "J           "}));
    // Columns 1 to 12 come from the new block, 13 to 20 keep the previous level's tiles.
    EXPECT_EQ(tilesOf(game, 3, 20)[0], "############========");
    EXPECT_EQ(tilesOf(game, 3, 20)[2], "====================");
    // The exit belonged to the previous read: it is gone, though its cell is still free.
    EXPECT_FALSE(game.board().exit.exists());
}

TEST(BoxLevelFile, UnsetCellsHoldNothingAndAreOccupied) {
    Game game = gameFrom({"J"});
    // A cell no row reached holds kNothing and the letter '\0'. It is not free, and neither are
    // (0, 0), column 21 or row 16.
    EXPECT_EQ(game.board().tile(2, 1), kNothing);
    EXPECT_EQ(game.board().letter(2, 1), '\0');
    EXPECT_FALSE(game.board().isFree(2, 1));
    EXPECT_FALSE(game.board().isFree(0, 0));
    EXPECT_FALSE(game.board().isFree(21, 1));
    EXPECT_FALSE(game.board().isFree(1, 16));
}

TEST(BoxLevelFile, UnknownCharactersLeaveTheCell) {
    // '?' and the lowercase 'x' are not tile letters, so columns 2 and 3 keep the '=' and 'B' from
    // before.
    Game game = gameFrom({"J=B"});
    game.loadLevelFromText(block(1, {"J?x"}));
    EXPECT_EQ(tilesOf(game, 1, 3)[0], "J=B");
}

TEST(BoxLevelFile, LaterManLetterIsTheManThatMoves) {
    // With two J letters, board().man is the later one at (4, 1). Only that one moves right; the
    // first J stays a tile.
    Game game = gameFrom({"J  J ", "====="});
    EXPECT_EQ(game.board().man, (Cell{4, 1}));
    game.moveRight();
    EXPECT_EQ(tilesOf(game, 1, 5)[0], "J   J");
}

// On load, the crates in column 1 drop onto the '=' in row 6 and stack. The ball in column 7 falls
// to row 5. The man stays in row 1 with nothing under him.
TEST(BoxLevelFile, LoadSettlesCratesAndBallsButNotTheMan) {
    Game game = gameFrom({
        "B  J  O",
        "B      ",
        "B      ",
        "       ",
        "       ",
        "=  =  =",
    });
    EXPECT_EQ(tilesOf(game, 6, 7), (std::vector<std::string>{
                                       "   J   ",
                                       "       ",
                                       "B      ",
                                       "B      ",
                                       "B     O",
                                       "=  =  =",
                                   }));
}

// A crate already in the last row has nothing below to fall into.
TEST(BoxLevelFile, CrateInBottomRowStays) {
    std::vector<std::string> rows(kRows, "   ");
    rows[0] = "J  ";
    rows[kRows - 1] = " B ";
    Game game = gameFrom(rows);
    EXPECT_EQ(game.board().tile(2, kRows), kCrate);
}

// After load, the crate above the man rests on his head, but the carrying flag from pickUp is
// cleared.
TEST(BoxLevelFile, CrateAboveTheManRestsOnHisHeadUncarried) {
    Game game = gameFrom({"B  ", "J  ", "==="});
    game.pickUp();
    game.setLevel(1);
    const Outcome out = game.loadLevelFromText(block(1, {"B  ", "J  ", "==="}));
    EXPECT_EQ(out.load, LoadStatus::Loaded);
    EXPECT_EQ(game.board().tile(1, 1), kCrate);
    EXPECT_FALSE(game.carrying());
}

// Asking for level 26 finds no block. The tiles stay as they were, but the carried crate, both
// teleports and the exit are dropped. The level number stays 26.
TEST(BoxLevelFile, MissingBlockShowsTheCongratulationAndKeepsTheBoard) {
    Game game = gameFrom({"       ", "JBT t X", "======="});
    game.pickUp();
    const std::vector<std::string> before = tilesOf(game, 3, 7);
    game.setLevel(26);
    const Outcome out = game.loadLevelFromText(block(1, {"J"}));
    EXPECT_EQ(out.load, LoadStatus::NoBlock);
    EXPECT_EQ(out.message, "Congratulations,You have passed all levels!");
    EXPECT_EQ(tilesOf(game, 3, 7), before);
    EXPECT_FALSE(game.carrying());
    EXPECT_FALSE(game.board().teleport1.exists());
    EXPECT_FALSE(game.board().teleport2.exists());
    EXPECT_FALSE(game.board().exit.exists());
    EXPECT_EQ(game.level(), 26);
}

// A file without any level block is damaged, not the end of a level set: it is refused like an unreadable one.
TEST(BoxLevelFile, FileWithoutAnyLevelIsRefusedAndChangesNothing) {
    // The binary text is given its length of 16 so the embedded '\0' and the bytes after it are
    // kept. Its " level1 " is not a whole line.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"binary", std::string("\x01\x9c\0\xff level1 \x7f\r\n\x02", 16)},
        {"text without a block", "moves1\r\nLLRR\r\nlevel\r\nlevelx\r\n"},
    };
    for (const auto& [what, text] : cases) {
        Game game = gameFrom({"J T t X", "======="});
        // A different level file is set first, so the test can see that a refused load does not
        // adopt the new path.
        game.setLevelFile("/nonexistent/folder/Level.box");
        game.setLevel(3);
        const Board before = game.board();
        TempLevelFile file(text);
        const Outcome out = game.load(file.path(), 4);
        EXPECT_EQ(out.load, LoadStatus::FileError) << what;
        EXPECT_EQ(out.message, "Error: Unable to load " + file.path().filename().string()) << what;
        EXPECT_FALSE(out.changed) << what;
        EXPECT_EQ(game.board(), before) << what;
        EXPECT_EQ(game.level(), 3) << what;
        EXPECT_EQ(game.levelFile(), std::filesystem::path("/nonexistent/folder/Level.box")) << what;
    }
    // A level needs a line that is exactly "level" followed by an integer. A sign is accepted
    // ("level-3"), and so is a last line with no line end ("x\nlevel25"). A bare "level", an inner
    // space, a leading space or trailing letters do not count.
    const std::pair<const char*, bool> headers[] = {
        {"level1\r\n", true},   {"x\nlevel25", true},   {"level-3\r\n", true},  {"level\r\n", false},
        {"level 1\r\n", false}, {" level1\r\n", false}, {"level1x\r\n", false},
    };
    for (const auto& [text, holds] : headers) {
        EXPECT_EQ(holdsALevel(text), holds) << text;
    }
}

TEST(BoxLevelFile, UnreadableFileChangesNothing) {
    Game game = gameFrom({"J T t X", "======="});
    game.setLevelFile("/nonexistent/folder/Level.box");
    const Board before = game.board();
    game.setLevel(3);
    // The message names only the file, not its folder.
    const Outcome out = game.load("/nonexistent/other/Level.box", 4);
    EXPECT_EQ(out.load, LoadStatus::FileError);
    EXPECT_EQ(out.message, "Error: Unable to load Level.box");
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(game.board(), before);
    EXPECT_EQ(game.level(), 3);
    EXPECT_EQ(game.levelFile(), std::filesystem::path("/nonexistent/folder/Level.box"));
}

// The exit, with a real level file behind it.
class BoxExit : public ::testing::Test {
protected:
    // Levels 1 and 25 get the given rows. Level 2 is fixed, with its man at (3, 1) and no exit, so
    // finishing level 1 can be recognised.
    static std::string twoLevels(const std::vector<std::string>& first) {
        return block(1, first) + block(2, {"  J  ", "#####"}) + block(25, first);
    }
};

TEST_F(BoxExit, WalkingOntoTheExitLoadsTheNextLevel) {
    TempLevelFile file(twoLevels({"J X", "==="}));
    Game game;
    ASSERT_EQ(game.load(file.path(), 1).load, LoadStatus::Loaded);
    // The first step walks to column 2. The second reaches the exit at column 3 and loads level 2
    // in the same move.
    game.moveRight();
    const Outcome out = game.moveRight();
    EXPECT_TRUE(out.reachedExit);
    EXPECT_EQ(out.load, LoadStatus::Loaded);
    EXPECT_EQ(game.level(), 2);
    EXPECT_EQ(game.board().man, (Cell{3, 1}));
    EXPECT_FALSE(game.board().exit.exists());
}

TEST_F(BoxExit, FallingOntoTheExitFinishes) {
    // One step right leaves the man over an empty cell. He falls through row 2 onto the exit at
    // (2, 3), which finishes the level.
    TempLevelFile file(twoLevels({"J  ", "=  ", "=X ", "==="}));
    Game game;
    game.load(file.path(), 1);
    EXPECT_TRUE(game.moveRight().reachedExit);
    EXPECT_EQ(game.level(), 2);
}

TEST_F(BoxExit, DroppingCarryingWalkThenFallOntoTheExitFinishesBothWays) {
    // The two layouts mirror each other, and their key strings differ only in the repeated
    // direction digit.
    for (const auto& [rows, keys] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"     ", "  =  ", "JB   ", "== ==", "==X==", "====="}, "233"},
             {{"     ", "  =  ", "   Bj", "== ==", "==X==", "====="}, "211"},
         }) {
        TempLevelFile file(twoLevels(rows));
        Game game;
        game.load(file.path(), 1);
        Outcome last;
        for (char k : keys) {
            last = game.press(*stepKey(k));
        }
        EXPECT_TRUE(last.reachedExit) << keys;
        EXPECT_EQ(game.level(), 2) << keys;
    }
}

TEST_F(BoxExit, CarryingClimbOntoTheExitFinishes) {
    // The crate is lifted and carried one cell right. The climb onto the '=' at (3, 3) lands on
    // the exit directly above it.
    TempLevelFile file(twoLevels({"     ", "  X  ", "JB=  ", "====="}));
    Game game;
    game.load(file.path(), 1);
    game.pickUp();
    game.moveRightCarrying();
    EXPECT_TRUE(game.climbCarrying().reachedExit);
    EXPECT_EQ(game.level(), 2);
}

TEST_F(BoxExit, LastLevelRightStepStaysLeftStepGoesOn) {
    TempLevelFile file(twoLevels({"  X j", "====="}));
    Game game;
    game.load(file.path(), 25);
    // On the last level, reaching the exit by a left step asks for level 26, which has no block.
    // The result is NoBlock with the congratulation.
    game.moveLeft();
    Outcome out = game.moveLeft();
    EXPECT_TRUE(out.reachedExit);
    EXPECT_EQ(out.load, LoadStatus::NoBlock);
    EXPECT_EQ(out.message, "Congratulations,You have passed all levels!");
    EXPECT_EQ(game.level(), 26);

    TempLevelFile right(twoLevels({"J X", "==="}));
    game.load(right.path(), 25);
    // Reaching it by a right step shows the same message, but loads nothing. It leaves level 25
    // with the man standing on the exit.
    game.moveRight();
    out = game.moveRight();
    EXPECT_TRUE(out.reachedExit);
    EXPECT_EQ(out.load, LoadStatus::None);
    EXPECT_EQ(out.message, "Congratulations,You have passed all levels!");
    EXPECT_EQ(game.level(), 25);
    EXPECT_EQ(game.board().man, game.board().exit);
}

// A saved position holds its own level only. Finished, it goes on in its level set as the level itself does; read
// again before that, it is the position once more.
TEST_F(BoxExit, FinishingAnOpenedPositionGoesOnInItsLevelSet) {
    TempLevelFile set(block(4, {"J   X", "====="}) + block(5, {"  J  X", "======"}) + block(25, {"J X", "==="}));
    TempLevelFile position(block(4, {"   Xj", "====="}), "Save.sav");
    Game game;
    // Opening a position makes the position file the level file, so loadLevel restarts from the
    // saved man at (5, 1) rather than the set's level 4. The set is kept as levelSet.
    ASSERT_EQ(game.openPosition(position.path(), 4, set.path()).load, LoadStatus::Loaded);
    EXPECT_EQ(game.levelFile(), position.path());
    game.moveRight();
    game.loadLevel();
    EXPECT_EQ(game.board().man, (Cell{5, 1}));
    EXPECT_EQ(game.levelSet(), set.path());

    // Finishing the position loads level 5 from the set with no message. The set becomes the level
    // file again, so the next restart uses the set's level 5.
    const Outcome out = game.moveLeft();
    EXPECT_TRUE(out.reachedExit);
    EXPECT_EQ(out.load, LoadStatus::Loaded);
    EXPECT_EQ(out.message, "");
    EXPECT_EQ(game.level(), 5);
    EXPECT_EQ(game.levelFile(), set.path());
    EXPECT_EQ(game.board().exit, (Cell{6, 1}));
    game.moveRight();
    game.loadLevel();
    EXPECT_EQ(game.board().man, (Cell{3, 1}));

    // A position of the last level passes every level, as the level does.
    TempLevelFile last(block(25, {"Xj", "=="}), "Save.sav");
    ASSERT_EQ(game.openPosition(last.path(), 25, set.path()).load, LoadStatus::Loaded);
    EXPECT_EQ(game.moveLeft().load, LoadStatus::NoBlock);
    EXPECT_EQ(game.level(), 26);
    EXPECT_EQ(game.levelFile(), set.path());
}

TEST_F(BoxExit, UnreadableNextLevelKeepsTheManOnTheExit) {
    Game game;
    game.setLevelFile("/nonexistent/Level.box");
    game.loadLevelFromText(block(1, {"J X", "==="}));
    game.moveRight();
    // The next level cannot be read, so the game reports FileError but keeps level 1, with the man
    // on the exit.
    const Outcome out = game.moveRight();
    EXPECT_TRUE(out.reachedExit);
    EXPECT_EQ(out.load, LoadStatus::FileError);
    EXPECT_EQ(out.message, "Error: Unable to load Level.box");
    EXPECT_EQ(game.level(), 1);
    EXPECT_EQ(game.board().man, game.board().exit);
}

// The shipped level sets.
std::filesystem::path resource(const char* relative) {
    // BOX_TEST_RESOURCES must be defined by the build as the folder that holds data/.
    return std::filesystem::path(BOX_TEST_RESOURCES) / relative;
}

struct LevelBlock {
    std::vector<std::string> rows;
};

// Each line is compared with every level header, so the cost is lines × kLastLevel. A level's
// first block wins over later copies. Up to kRows lines after the header are taken as rows,
// whatever they contain, and fewer at the end of the text.
std::map<int, LevelBlock> levelBlocks(const std::string& text) {
    std::map<int, LevelBlock> blocks;
    const auto lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (int level = 1; level <= kLastLevel; ++level) {
            if (lines[i] == levelHeader(level) && !blocks.count(level)) {
                LevelBlock b;
                for (std::size_t r = 1; r <= kRows && i + r < lines.size(); ++r) {
                    b.rows.emplace_back(lines[i + r]);
                }
                blocks[level] = b;
            }
        }
    }
    return blocks;
}

class BoxLevelSets : public ::testing::TestWithParam<const char*> {};

TEST_P(BoxLevelSets, TwentyFiveWholeLevelsWithOneManOneExitAndTeleportPairs) {
    std::string text;
    ASSERT_TRUE(platform::readWholeFile(resource(GetParam()), text));
    // Every line ends with CR LF.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "line end at byte " << at;
    }
    const auto blocks = levelBlocks(text);
    ASSERT_EQ(blocks.size(), 25u);
    for (const auto& [level, b] : blocks) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Every level must have exactly kRows rows of kColumns characters each.
        ASSERT_EQ(b.rows.size(), static_cast<std::size_t>(kRows));
        std::map<char, int> counts;
        for (const std::string& row : b.rows) {
            ASSERT_EQ(row.size(), static_cast<std::size_t>(kColumns));
            for (char ch : row) {
                // Only the listed characters may appear in a row.
                ASSERT_NE(std::string(" BO=#.jJTtX").find(ch), std::string::npos) << "character " << ch;
                ++counts[ch];
            }
        }
        // Exactly one man in either letter case and one exit. At most one 'T', with a matching
        // count of 't', so a level has no teleport pair or one.
        EXPECT_EQ(counts['j'] + counts['J'], 1);
        EXPECT_EQ(counts['X'], 1);
        EXPECT_LE(counts['T'], 1);
        EXPECT_EQ(counts['T'], counts['t']);
    }
}

// Named by the game's folder: "Box" and "RemoveBox".
INSTANTIATE_TEST_SUITE_P(Box, BoxLevelSets,
                         ::testing::Values("data/Box/Level/Level.box", "data/RemoveBox/Level/Level.box"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             // Takes the path segment after the first '/'. For
                             // "data/Box/Level/Level.box", from is 5, the next '/' is at 8, and
                             // the name is "Box".
                             const std::string path = row.param;
                             const std::size_t from = path.find('/') + 1;
                             return path.substr(from, path.find('/', from) - from);
                         });

TEST(BoxLevelSets, BothSetsHoldTheSameLevelsAndTheyUseEveryElement) {
    std::string box;
    std::string removeBox;
    ASSERT_TRUE(platform::readWholeFile(resource("data/Box/Level/Level.box"), box));
    ASSERT_TRUE(platform::readWholeFile(resource("data/RemoveBox/Level/Level.box"), removeBox));
    const auto a = levelBlocks(box);
    const auto b = levelBlocks(removeBox);
    std::set<char> used;
    for (int level = 1; level <= kLastLevel; ++level) {
        // at() throws if either set lacks a level, which fails the test.
        ASSERT_EQ(a.at(level).rows, b.at(level).rows) << "level " << level;
        for (const std::string& row : a.at(level).rows) {
            used.insert(row.begin(), row.end());
        }
    }
    // Together the levels must use the crate, the ball, '.' and both teleport letters.
    for (char element : std::string("BO.Tt")) {
        EXPECT_TRUE(used.count(element)) << element;
    }
}

TEST(BoxLevelSets, ShippedLevelsAreTheLevelSource) {
    std::string source;
    std::string box;
    // BOX_TEST_LEVEL_SOURCE must name the authored level file. Its blocks must match the shipped
    // set level by level.
    ASSERT_TRUE(platform::readWholeFile(BOX_TEST_LEVEL_SOURCE, source));
    ASSERT_TRUE(platform::readWholeFile(resource("data/Box/Level/Level.box"), box));
    const auto shipped = levelBlocks(box);
    const auto authored = levelBlocks(source);
    for (int level = 1; level <= kLastLevel; ++level) {
        EXPECT_EQ(shipped.at(level).rows, authored.at(level).rows) << "level " << level;
    }
}

// Every solution, replayed through the replay stepper on the shipped file, takes its level's man onto the exit
// and ends there: the level after it is loaded, or for the last level the congratulation shows.
class BoxSolutions : public ::testing::TestWithParam<int> {};

TEST_P(BoxSolutions, ReplayFinishesTheLevel) {
    const int level = GetParam();
    Game game;
    game.setLevel(level);
    SolutionReplay replay;
    // Time advances 100 ms before each poll. A poll that returns an outcome counts as one move.
    std::chrono::milliseconds now{0};
    const Outcome start = replay.start(game, resource("data/RemoveBox/Level/Level.box"), now);
    ASSERT_EQ(start.load, LoadStatus::Loaded);
    ASSERT_TRUE(replay.running());
    bool finished = false;
    int moves = 0;
    while (replay.running()) {
        now += std::chrono::milliseconds(100);
        if (auto out = replay.poll(game, now)) {
            ++moves;
            // The exit may be reached only once. Before the last level it must load the next one;
            // the last level must show the congratulation.
            if (out->reachedExit) {
                EXPECT_FALSE(finished) << "the exit is reached twice";
                finished = true;
                if (level < kLastLevel) {
                    EXPECT_EQ(out->load, LoadStatus::Loaded);
                    EXPECT_EQ(game.level(), level + 1);
                } else {
                    EXPECT_EQ(out->message, "Congratulations,You have passed all levels!");
                }
            }
        }
        // The bound stops a replay that never ends once it has made more moves than a stored
        // solution can hold.
        ASSERT_LT(moves, kMaxStepLines * kStepsPerLine + 2);
    }
    EXPECT_TRUE(finished);
}

// The arrow keys of a level's stored solution, up to its end mark; pauses move nothing and are left out.
std::vector<Key> solutionKeys(int level) {
    std::string text;
    EXPECT_TRUE(platform::readWholeFile(resource("data/RemoveBox/Level/Level.box"), text));
    std::vector<Key> keys;
    const auto lines = findSolution(text, level);
    // A level without a solution fails here and yields no keys, which the caller's ASSERT_FALSE
    // stops on.
    EXPECT_TRUE(lines.has_value());
    for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
        for (const char step : line) {
            // '0' is the end mark. Keys after it are never returned.
            if (step == '0')
                return keys;
            if (const std::optional<Key> key = stepKey(step))
                keys.push_back(*key);
        }
    }
    return keys;
}

// A saved position plays on as it was saved: saved at any step of a level's solution, whatever the man holds or
// whatever hangs, and opened in a fresh game, the rest of the solution finishes the level from it.
TEST_P(BoxSolutions, PositionSavedAtAnyStepFinishesWithTheRestOfTheSolution) {
    const int level = GetParam();
    const std::filesystem::path levelSet = resource("data/RemoveBox/Level/Level.box");
    const std::vector<Key> keys = solutionKeys(level);
    ASSERT_FALSE(keys.empty());
    Game game;
    game.setRecordFrames(false);
    ASSERT_EQ(game.load(levelSet, level).load, LoadStatus::Loaded);
    // Before each key, the game's current state is saved and reopened in a fresh game. The rest of
    // the solution is played there from that step. The original game then advances by that one
    // key.
    for (std::size_t step = 0; step < keys.size(); ++step) {
        SCOPED_TRACE("saved after " + std::to_string(step) + " steps");
        TempLevelFile saved(positionFileText(game), "Save.sav");
        // The header must read back as Ok and name the same level before the position is opened.
        const PositionHeader header = readPositionHeader(saved.path());
        ASSERT_EQ(header.status, PositionHeader::Status::Ok);
        ASSERT_EQ(header.level, level);
        Game opened;
        opened.setRecordFrames(false);
        ASSERT_EQ(opened.openPosition(saved.path(), header.level, levelSet).load, LoadStatus::Loaded);
        // Every tile and every marked cell as saved; the letters of cells may differ, as play never reads them.
        EXPECT_EQ(tilesOf(opened, kRows, kColumns), tilesOf(game, kRows, kColumns));
        const Board& was = game.board();
        const Board& is = opened.board();
        EXPECT_TRUE(is.man == was.man && is.teleport1 == was.teleport1 && is.teleport2 == was.teleport2 &&
                    is.exit == was.exit);
        EXPECT_EQ(opened.carrying(), game.carrying());
        bool finished = false;
        // Play stops at the first move that reaches the exit, so a finished level takes no further
        // keys.
        for (std::size_t rest = step; rest < keys.size() && !finished; ++rest)
            finished = opened.press(keys[rest]).reachedExit;
        ASSERT_TRUE(finished);
        game.press(keys[step]);
    }
}

// Range's end is exclusive, so this runs levels 1 to kLastLevel, named "Level1" and so on.
INSTANTIATE_TEST_SUITE_P(Box, BoxSolutions, ::testing::Range(1, kLastLevel + 1),
                         [](const ::testing::TestParamInfo<int>& row) { return "Level" + std::to_string(row.param); });

} // namespace
} // namespace box_puzzle
