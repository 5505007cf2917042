// SPDX-License-Identifier: GPL-3.0-or-later
// Stored solutions and their replay on an injected clock, the level editor's rules, and position files.

#include "games/box_puzzle/box_puzzle_editor.h"
#include "games/box_puzzle/box_puzzle_position.h"
#include "games/box_puzzle/box_puzzle_replay.h"
#include "tests/games/box_puzzle/box_puzzle_test_boards.h"
#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

namespace box_puzzle {
namespace {

using namespace std::chrono_literals;
using test::block;
using test::gameFrom;
using test::TempLevelFile;
using test::tilesOf;

// readItems splits at CR LF line ends and at commas alike. It drops blanks at the start of an item
// and drops quote marks, but keeps a trailing blank, so "\"12 \"" gives "12 ". The empty line
// before the end yields one empty item, and the final line end adds none.
TEST(BoxSolutionFormat, ItemsSplitAtCommasSkipLeadingBlanksAndDropQuotes) {
    EXPECT_EQ(readItems("moves1\r\n  3333,55\r\n\"12 \",x\r\n\r\n"),
              (std::vector<std::string>{"moves1", "3333", "55", "12 ", "x", ""}));
}

// The solution is read from the first "moves3" marker on. "33" plus the numbers 0 to 48 make the
// fifty items, so the remaining numbers, the second marker and its "11" are never reached.
TEST(BoxSolutionFormat, FindsTheFirstMarkerAndAtMostFiftyLines) {
    std::string text = block(3, {"J"}) + "moves3\r\n33\r\n";
    for (int i = 0; i < 60; ++i) {
        text += std::to_string(i) + "\r\n";
    }
    text += "moves3\r\n11\r\n";
    const auto steps = findSolution(text, 3);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 50u);
    EXPECT_EQ(steps->front(), "33");
    // "48" is the 49th number line after "33", the last one that fits in fifty items.
    EXPECT_EQ(steps->back(), "48");
    // The text has no "moves4" marker, so level 4 has no solution.
    EXPECT_FALSE(findSolution(text, 4));
    // The marker must name the level exactly: "moves30" is not read as level 3's marker followed
    // by a 0.
    EXPECT_FALSE(findSolution("moves30\r\n3\r\n", 3));
}

TEST(BoxSolutionFormat, StepCharacters) {
    EXPECT_EQ(stepKey('1'), Key::Left);
    EXPECT_EQ(stepKey('2'), Key::Down);
    EXPECT_EQ(stepKey('3'), Key::Right);
    EXPECT_EQ(stepKey('5'), Key::Up);
    // Every other character, the blank included, gives no key.
    for (char pause : std::string("0467 x")) {
        EXPECT_FALSE(stepKey(pause)) << pause;
    }
}

class BoxReplay : public ::testing::Test {
protected:
    // Level 1 is a corridor; the man walks right one cell per "3".
    static std::string file(const std::string& moves) {
        // The man starts at (1,1) with the exit in column 20, so each "3" moves him one column and
        // ten steps leave him at column 11.
        return block(1, {"J                  X", "===================="}) + moves;
    }
    // Both members start default-built; start() loads the level into game from the file itself, as
    // the reload test shows.
    Game game;
    SolutionReplay replay;
};

// The first poll at the start time plays "3" at once. The "0" after it is the end mark, and it
// takes effect only once a full 100ms has passed: at 1099ms nothing happens, and at 1100ms poll
// returns an outcome and the replay stops.
TEST_F(BoxReplay, OneStepThenTheEndMarkAfterItsPause) {
    TempLevelFile f(file("moves1\r\n30\r\n"));
    replay.start(game, f.path(), 1000ms);
    ASSERT_TRUE(replay.running());
    const auto first = replay.poll(game, 1000ms);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->changed);
    EXPECT_EQ(game.board().man, (Cell{2, 1}));
    EXPECT_FALSE(replay.poll(game, 1099ms)); // still pausing
    EXPECT_TRUE(replay.running());
    EXPECT_TRUE(replay.poll(game, 1100ms));
    EXPECT_FALSE(replay.running());
}

// Worked numbers: the line of ten "3"s is padded to 200 steps, one per 100ms poll. That gives ten
// moves, then 190 pauses that return an outcome but change nothing, then the "0" line ends the
// replay on poll 201 at 20000ms. The loop adds 100ms after that last poll, so now reads 20100ms.
TEST_F(BoxReplay, ShortLineIsPaddedWithPausesToTwoHundredSteps) {
    TempLevelFile f(file("moves1\r\n3333333333\r\n0\r\n"));
    replay.start(game, f.path(), 0ms);
    std::chrono::milliseconds now{0};
    int ticks = 0;
    int moves = 0;
    while (replay.running()) {
        if (auto out = replay.poll(game, now)) {
            ++ticks;
            moves += out->changed ? 1 : 0;
        }
        now += 100ms;
    }
    // Ten moves, 190 pauses, then the end mark on the next line.
    EXPECT_EQ(moves, 10);
    EXPECT_EQ(game.board().man, (Cell{11, 1}));
    EXPECT_EQ(ticks, 201);
    EXPECT_EQ(now, 20100ms);
}

// Two moves put the man at (3,1); start() reloads the level and puts him back at (1,1) before any
// step is played.
TEST_F(BoxReplay, ReloadsTheLevelFirstAndStopsOnRequest) {
    TempLevelFile f(file("moves1\r\n3333\r\n"));
    game.load(f.path(), 1);
    game.moveRight();
    game.moveRight();
    replay.start(game, f.path(), 0ms);
    EXPECT_EQ(game.board().man, (Cell{1, 1}));
    // The first step plays at once, so the man is at (2,1) when stop() is called.
    replay.poll(game, 0ms);
    replay.stop();
    EXPECT_FALSE(replay.running());
    // After stop(), poll returns nothing even once the 100ms pause has run out, and the board
    // keeps the one step that was played.
    EXPECT_FALSE(replay.poll(game, 100ms));
    EXPECT_EQ(game.board().man, (Cell{2, 1}));
    // The next start plays again from the reloaded level.
    replay.start(game, f.path(), 200ms);
    EXPECT_TRUE(replay.running());
    EXPECT_EQ(game.board().man, (Cell{1, 1}));
}

// restartPause(500ms) makes the next step wait a full 100ms from 500ms rather than from the step
// at 0ms. At 599ms it is still pausing; at 600ms the second "3" moves the man to (3,1).
TEST_F(BoxReplay, RestartedPauseDelaysTheNextStep) {
    TempLevelFile f(file("moves1\r\n33\r\n"));
    replay.start(game, f.path(), 0ms);
    replay.poll(game, 0ms);
    replay.restartPause(500ms);
    EXPECT_FALSE(replay.poll(game, 599ms));
    EXPECT_TRUE(replay.poll(game, 600ms));
    EXPECT_EQ(game.board().man, (Cell{3, 1}));
}

// The file holds a solution only for level 2. start() still reloads level 1 and reports Loaded,
// but there is nothing to play.
TEST_F(BoxReplay, LevelWithoutSolutionReloadsAndDoesNotRun) {
    TempLevelFile f(file("moves2\r\n3\r\n"));
    const Outcome out = replay.start(game, f.path(), 0ms);
    EXPECT_EQ(out.load, LoadStatus::Loaded);
    EXPECT_FALSE(replay.running());
}

// A file that cannot be opened gives FileError in the outcome, and the replay never starts.
TEST_F(BoxReplay, MissingFileDoesNotRun) {
    const Outcome out = replay.start(game, "/nonexistent/Level.box", 0ms);
    EXPECT_EQ(out.load, LoadStatus::FileError);
    EXPECT_FALSE(replay.running());
}

// The expected columns fit x/30 + 0.5 rounded half to even and then kept within 1..20. For
// example, x = 60 gives 2.5, which rounds to 2, while x = 90 gives 3.5, which rounds to 4. x = 0
// gives 0.5, which rounds to 0 and is raised to 1, and x = 5000 is held at 20.
TEST(BoxEditorCursor, PixelToCellRoundsHalvesToEven) {
    const std::pair<int, int> cases[] = {{0, 1},  {29, 1},  {30, 2},   {59, 2},   {60, 2},   {61, 3},    {89, 3},
                                         {90, 4}, {120, 4}, {540, 18}, {570, 20}, {599, 20}, {5000, 20}, {-40, 1}};
    for (const auto& [x, col] : cases) {
        EXPECT_EQ(Editor::cellAtPixel(x, 0).col, col) << "x = " << x;
    }
    EXPECT_EQ(Editor::cellAtPixel(0, 420).row, 14);
    EXPECT_EQ(Editor::cellAtPixel(0, 448).row, 15);
    // A y far below the board gives the bottom row 15, as x = 5000 gives column 20.
    EXPECT_EQ(Editor::cellAtPixel(0, 9000).row, 15);
}

// Before toggle the editor is not active: track ignores the pointer and the cursor stays at (0,0),
// a cell no pixel maps to.
TEST(BoxEditorCursor, TracksOnlyWhileEditingAndReportsNewCells) {
    Game game = gameFrom({"J"});
    Editor editor;
    EXPECT_FALSE(editor.track(100, 100));
    EXPECT_EQ(editor.cursor(), (Cell{0, 0}));
    editor.toggle(game);
    // track returns true only when the cursor lands in a different cell. (29,0) moves it to column
    // 1, (10,5) stays in that cell, and (30,0) enters column 2.
    EXPECT_TRUE(editor.track(29, 0));
    EXPECT_FALSE(editor.track(10, 5));
    EXPECT_TRUE(editor.track(30, 0));
    EXPECT_EQ(editor.cursor(), (Cell{2, 1}));
}

// Brushes run from 1 to 11 and wrap. Three presses from 1 give 4, eleven more come back to 4,
// seven more reach 11, and one more wraps to 1.
TEST(BoxEditorBrush, ElevenRightClicksComeBackAndLeavingResets) {
    Game game = gameFrom({"J"});
    Editor editor;
    editor.toggle(game);
    for (int i = 0; i < 3; ++i) {
        editor.nextBrush();
    }
    EXPECT_EQ(editor.brush(), 4);
    for (int i = 0; i < 11; ++i) {
        editor.nextBrush();
    }
    EXPECT_EQ(editor.brush(), 4);
    for (int i = 0; i < 7; ++i) {
        editor.nextBrush();
    }
    EXPECT_EQ(editor.brush(), 11);
    editor.nextBrush();
    EXPECT_EQ(editor.brush(), 1);
    // This press sets brush 2; leaving the editor sets it back to 1.
    editor.nextBrush();
    editor.toggle(game);
    EXPECT_EQ(editor.brush(), 1);
}

// Each test starts with the editor open on a board with the man at (1,1), a crate at (3,1), a
// teleport at (6,1) and the exit at (9,1), over a row of wall.
class BoxEditorPaint : public ::testing::Test {
protected:
    void SetUp() override {
        game = gameFrom({"J B  T  X ", "=========="});
        editor.toggle(game);
    }
    // brush() presses nextBrush until the brush matches b, so b must be one of the eleven brush
    // numbers; the tests pass tile constants for it.
    void brush(int b) {
        while (editor.brush() != b) {
            editor.nextBrush();
        }
    }
    // The pointer is placed 5 pixels inside the cell's left and top edges, so the pixel maps to
    // that cell whichever way an edge pixel rounds.
    bool paintAt(int col, int row) {
        editor.track(cellLeft(col) + 5, cellTop(row) + 5);
        return editor.paint(game);
    }
    Game game = Game();
    Editor editor;
};

// A plain brush writes both the tile and its letter; kWall2's letter is '#'.
TEST_F(BoxEditorPaint, PlainBrushSetsTileAndLetter) {
    brush(kWall2);
    EXPECT_TRUE(paintAt(2, 1));
    EXPECT_EQ(game.board().tile(2, 1), kWall2);
    EXPECT_EQ(game.board().letter(2, 1), '#');
}

// The man brush takes the crate's cell at (3,1), facing left with letter 'j'. His old cell (1,1)
// is left empty with a blank letter.
TEST_F(BoxEditorPaint, ManReplacesACrateAndLeavesHisCellEmpty) {
    brush(kManLeft);
    EXPECT_TRUE(paintAt(3, 1));
    EXPECT_EQ(game.board().man, (Cell{3, 1}));
    EXPECT_EQ(game.board().tile(3, 1), kManLeft);
    EXPECT_EQ(game.board().letter(3, 1), 'j');
    EXPECT_EQ(game.board().tile(1, 1), kEmpty);
    EXPECT_EQ(game.board().letter(1, 1), ' ');
}

// Painting the man's cell, the teleport, the exit or a cell past the ten columns the level sets
// each returns false, and the row reads as before.
TEST_F(BoxEditorPaint, ProtectedCellsAreNotPainted) {
    brush(kCrate);
    EXPECT_FALSE(paintAt(1, 1));  // the man
    EXPECT_FALSE(paintAt(6, 1));  // a teleport
    EXPECT_FALSE(paintAt(9, 1));  // the exit
    EXPECT_FALSE(paintAt(15, 1)); // a cell no level has set
    EXPECT_EQ(tilesOf(game, 1, 10)[0], "J B       ");
}

// Each marker brush moves its marker: the old cell's letter is blanked and the new cell gets the
// marker's letter. The exit's new cell keeps an empty tile, so only the exit field and its letter
// mark it.
TEST_F(BoxEditorPaint, TeleportAndExitMoveTheirMarkers) {
    brush(kTeleport2);
    EXPECT_TRUE(paintAt(4, 1)); // the level has no second teleport: only the new cell changes
    EXPECT_EQ(game.board().teleport2, (Cell{4, 1}));
    EXPECT_EQ(game.board().letter(4, 1), 't');
    brush(kTeleport1);
    EXPECT_TRUE(paintAt(5, 1));
    EXPECT_EQ(game.board().teleport1, (Cell{5, 1}));
    EXPECT_EQ(game.board().letter(6, 1), ' ');
    brush(kExit);
    EXPECT_TRUE(paintAt(10, 1));
    EXPECT_EQ(game.board().exit, (Cell{10, 1}));
    EXPECT_EQ(game.board().letter(9, 1), ' ');
    EXPECT_EQ(game.board().tile(10, 1), kEmpty);
}

// The editor is closed around the swap to a new board. Five steps right then put the man on the
// lone teleport at (6,1).
TEST_F(BoxEditorPaint, MovingAMarkerFromUnderTheManKeepsTheMan) {
    editor.toggle(game);
    game = gameFrom({"J    T  X ", "=========="});
    for (int i = 0; i < 5; ++i) {
        game.moveRight();
    }
    ASSERT_EQ(game.board().man, game.board().teleport1); // a lone teleport: he stands on it
    editor.toggle(game);
    // Moving the teleport marker out from under him keeps his tile and writes his own letter 'J'
    // where 'T' was.
    brush(kTeleport1);
    EXPECT_TRUE(paintAt(8, 1));
    EXPECT_EQ(game.board().tile(6, 1), kManRight);
    EXPECT_EQ(game.board().letter(6, 1), 'J');
    // And painting the man away from a teleport cell gives the cell its letter back.
    brush(kTeleport1);
    EXPECT_TRUE(paintAt(5, 1));
    // This puts the man back on a teleport by hand, with letter 'T' under his tile and teleport1
    // at (6,1), so the next paint moves the man off a teleport cell.
    game.editBoard().set(6, 1, kManRight, 'T');
    game.editBoard().teleport1 = Cell{6, 1};
    brush(kManRight);
    EXPECT_TRUE(paintAt(4, 1));
    EXPECT_EQ(game.board().letter(6, 1), 'T');
}

// This toggle closes the editor opened in SetUp. paint then fails, and nextBrush leaves the brush
// as it is.
TEST_F(BoxEditorPaint, NothingHappensOutsideTheEditor) {
    editor.toggle(game);
    EXPECT_FALSE(editor.paint(game));
    const int before = editor.brush();
    editor.nextBrush();
    EXPECT_EQ(editor.brush(), before);
}

// Pieces painted in the air settle when the editor closes. The crate painted at (3,1) falls two
// rows onto the wall at (3,3), while the man painted at (5,1) stays where he was put and his first
// cell is cleared. The last frame of the closing outcome is the board as it stands.
TEST(BoxEditorToggle, PaintedCratesFallManStays) {
    Game game = gameFrom({"     ", "J    ", "     ", "====="});
    Editor editor;
    editor.toggle(game);
    editor.nextBrush(); // crate
    editor.track(cellLeft(3) + 5, cellTop(1) + 5);
    ASSERT_TRUE(editor.paint(game));
    for (int i = 0; i < 7; ++i) {
        editor.nextBrush(); // the man facing right
    }
    editor.track(cellLeft(5) + 5, cellTop(1) + 5);
    ASSERT_TRUE(editor.paint(game));
    const Outcome out = editor.toggle(game);
    EXPECT_FALSE(editor.active());
    EXPECT_EQ(tilesOf(game, 4, 5), (std::vector<std::string>{"    J", "     ", "  B  ", "====="}));
    EXPECT_EQ(out.frames.back(), game.board());
}

// Closing the editor keeps carrying only while a crate is still right above the man. The lifted
// crate at (1,1) over the man at (1,2) keeps it across a close and reopen.
TEST(BoxEditorToggle, CarryingSurvivesOnlyWithACrateAboveTheMan) {
    Game game = gameFrom({"    ", "JB  ", "===="});
    game.pickUp();
    Editor editor;
    editor.toggle(game);
    editor.toggle(game);
    EXPECT_TRUE(game.carrying());

    editor.toggle(game);
    // Leaving reset the brush to 1, so eight presses reach brush 9.
    for (int i = 0; i < 8; ++i) {
        editor.nextBrush(); // the man facing right
    }
    editor.track(cellLeft(3) + 5, cellTop(2) + 5);
    ASSERT_TRUE(editor.paint(game));
    editor.toggle(game);
    // Painting the man at (3,2) leaves the crate with nobody under it, so carrying ends.
    EXPECT_FALSE(game.carrying());
    // The crate the man left behind fell when the editor closed.
    EXPECT_EQ(game.board().tile(1, 2), kCrate);
}

// gameFrom sets one row at level 12. The file is "level12" and then the fifteen rows of twenty
// columns, each ended by CR LF, sixteen lines in all.
TEST(BoxPositionFile, WritesTheHeaderAndFifteenFullRows) {
    Game game = gameFrom({"J T t X  B O = # .  "}, 12);
    const std::string text = positionFileText(game);
    const auto lines = splitLines(text);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "level12");
    EXPECT_EQ(lines[1], "J T t X  B O = # .  ");
    // Cells no level has set keep their columns.
    EXPECT_EQ(lines[2], std::string(20, '?'));
    // The header ends in CR LF: "level12" is seven characters, and the line end makes nine.
    EXPECT_EQ(text.substr(0, 9), "level12\r\n");
}

// Rows 11 and 12 are open and all others are wall. pickUp lifts the crate at (3,12) onto the head
// of the man at (2,12).
TEST(BoxPositionFile, SavedPositionOpensAsTheSameBoardStillCarrying) {
    std::vector<std::string> rows(kRows, "====================");
    rows[10] = "                    ";
    rows[11] = " JB   T    t      X ";
    Game game = gameFrom(rows, 7);
    game.pickUp();
    ASSERT_TRUE(game.carrying());
    const std::string saved = positionFileText(game);
    TempLevelFile f(saved, "Save.sav");
    const PositionHeader header = readPositionHeader(f.path());
    ASSERT_EQ(header.status, PositionHeader::Status::Ok);
    EXPECT_EQ(header.level, 7);
    Game opened;
    ASSERT_EQ(opened.load(f.path(), header.level).load, LoadStatus::Loaded);
    EXPECT_EQ(tilesOf(opened, kRows, kColumns), tilesOf(game, kRows, kColumns));
    EXPECT_EQ(opened.board().man, game.board().man);
    EXPECT_EQ(opened.board().teleport2, game.board().teleport2);
    EXPECT_TRUE(opened.carrying());
    // Restart Level reads the position again, carrying and all.
    opened.moveLeftCarrying();
    ASSERT_EQ(opened.loadLevel().load, LoadStatus::Loaded);
    EXPECT_EQ(tilesOf(opened, kRows, kColumns), tilesOf(game, kRows, kColumns));
    EXPECT_TRUE(opened.carrying());

    // A file saved before the carrying was kept, without the line, opens with the crate resting on his head.
    const std::string old = saved.substr(0, saved.find(std::string(kCarryingLine)));
    ASSERT_NE(old, saved);
    TempLevelFile f2(old, "Old.sav");
    ASSERT_EQ(readPositionHeader(f2.path()).status, PositionHeader::Status::Ok);
    Game reopened;
    ASSERT_EQ(reopened.load(f2.path(), 7).load, LoadStatus::Loaded);
    // The tiles match, with the crate still over his head, yet carrying is false.
    EXPECT_EQ(tilesOf(reopened, kRows, kColumns), tilesOf(game, kRows, kColumns));
    EXPECT_FALSE(reopened.carrying());
}

// A crate or ball that rested on the man stays in mid-air when he walks or hops away, until something lets the
// board settle. Saved so, the position reopens with it still hanging; a file without the line that says so (an
// older one) settles as it loads.
TEST(BoxPositionFile, PiecesLeftHangingReopenHanging) {
    using enum Key;
    const struct {
        const char* what;
        std::vector<std::string> rows;
        const char* after; // lines after the block
        std::vector<Key> keys;
        Cell hangs;
    } cases[] = {
        {"a crate the man walked out from under", {"B   ", "J   ", "===="}, "", {Right}, {1, 1}},
        {"a ball the man walked out from under", {"O   ", "J   ", "===="}, "", {Right}, {1, 1}},
        {"a crate left by a hop to a man hanging", {" B     ", " JT  t ", "===== ="}, "", {Right}, {2, 1}},
        {"a crate on a carried crate", {" B   ", " B   ", " J   ", "====="}, "carrying\r\n", {Right}, {2, 1}},
    };
    // Each case loads its board at level 6 from text, including any lines after the block, then
    // presses the keys. It checks that the piece at hangs is there with a free cell under it
    // before saving.
    for (const auto& c : cases) {
        Game game;
        game.setLevel(6);
        ASSERT_EQ(game.loadLevelFromText(block(6, c.rows) + c.after).load, LoadStatus::Loaded) << c.what;
        for (const Key k : c.keys)
            game.press(k);
        ASSERT_NE(game.board().tile(c.hangs.col, c.hangs.row), kEmpty) << c.what;
        ASSERT_TRUE(game.board().isFree(c.hangs.col, c.hangs.row + 1)) << c.what;
        const std::string text = positionFileText(game);
        EXPECT_NE(text.find("\r\nhanging\r\n"), std::string::npos) << c.what;

        TempLevelFile f(text, "Save.sav");
        ASSERT_EQ(readPositionHeader(f.path()).status, PositionHeader::Status::Ok) << c.what;
        Game opened;
        ASSERT_EQ(opened.load(f.path(), 6).load, LoadStatus::Loaded) << c.what;
        EXPECT_EQ(tilesOf(opened, kRows, kColumns), tilesOf(game, kRows, kColumns)) << c.what;
        EXPECT_EQ(opened.board().man, game.board().man) << c.what;
        EXPECT_EQ(opened.carrying(), game.carrying()) << c.what;

        std::string old = text;
        if (const std::size_t line = old.find("hanging\r\n"); line != std::string::npos)
            old.erase(line, 9);
        TempLevelFile without(old, "Old.sav");
        Game settled;
        ASSERT_EQ(settled.load(without.path(), 6).load, LoadStatus::Loaded) << c.what;
        // Loaded without the line, the board settles and the piece leaves its cell.
        EXPECT_TRUE(settled.board().isFree(c.hangs.col, c.hangs.row)) << c.what;
    }
    // A board at rest says nothing of hanging.
    EXPECT_EQ(positionFileText(gameFrom({"B   ", "J   ", "===="})).find("hanging"), std::string::npos);
}

// Two steps right hop the man from the teleport at column 3 to the one at column 7. The saved row
// keeps both 'T' and 't' and holds no 'j' or 'J'.
TEST(BoxPositionFile, AfterAHopBothTeleportLettersAndNoManLetter) {
    Game game = gameFrom({"J T   t", "======="});
    game.moveRight();
    game.moveRight();
    const std::string row = std::string(splitLines(positionFileText(game))[1]);
    EXPECT_EQ(row.substr(0, 7), "  T   t");
    EXPECT_EQ(row.find_first_of("jJ"), std::string::npos);
}

// The block cannot show a man standing on a teleport (his cell keeps its letter), so the line after it does; the
// position opens as it was saved, over a board that had its man elsewhere.
TEST(BoxPositionFile, ManOnATeleportReopensWhereHeStood) {
    using enum Key;
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Key> keys;
    } cases[] = {
        {"hopped to the second teleport", {"J T   t", "======="}, {Right, Right}},
        {"hopped back to the first", {"t   T j", "======="}, {Left, Left}},
        {"on a lone teleport", {"J T    ", "======="}, {Right, Right}},
        {"turned round on a lone teleport", {"J T    ", "======="}, {Right, Right, Left}},
    };
    // Each board is saved at level 3 and opened into a game at level 9 whose man stands in column
    // 7. The opened board must equal the saved one in full, and the level must come back as 3.
    for (const auto& c : cases) {
        Game game = gameFrom(c.rows, 3);
        for (const Key k : c.keys)
            game.press(k);
        const Board& saved = game.board();
        // The letter under the man must be a teleport's, so each case covers a man the block
        // cannot show.
        const char stands = saved.letter(saved.man.col, saved.man.row);
        ASSERT_TRUE(stands == 'T' || stands == 't') << c.what;

        TempLevelFile f(positionFileText(game), "Save.sav");
        const PositionHeader header = readPositionHeader(f.path());
        ASSERT_EQ(header.status, PositionHeader::Status::Ok) << c.what;
        Game opened = gameFrom({"      J", "======="}, 9);
        ASSERT_EQ(opened.load(f.path(), header.level).load, LoadStatus::Loaded) << c.what;
        EXPECT_EQ(opened.board(), saved) << c.what;
        EXPECT_EQ(opened.level(), 3) << c.what;
    }
}

// The moves do not always keep a teleport's or the exit's letter in its cell: a man carrying a crate writes his own
// over it and a blank when he leaves, a crate or ball resting on it shows its own. The saved position still reopens
// with every teleport and the exit where they were.
TEST(BoxPositionFile, TeleportsAndExitSurviveWhatCoversThem) {
    using enum Key;
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Key> keys;
        const char* after; // the first line after the block, or "" for none
    } cases[] = {
        {"walked onto a teleport with a crate",
         {"        ", " JB T  t", "========"},
         {Down, Right, Right, Right},
         "man 5 2 J"},
        {"walked off it with the crate",
         {"        ", " JB T  t", "========"},
         {Down, Right, Right, Right, Right},
         "carrying"},
        {"a crate put down on a teleport", {"        ", "JBt   T ", "========"}, {Down, Right, Down}, "mark 3 2 t"},
        {"a ball rolled onto the exit", {"        ", "JO X=   ", "========"}, {Right}, "mark 4 2 X"},
    };
    // lines[16] is the first line after the header and fifteen rows, and an empty string means
    // there is no such line. Worked case: lifting the crate from (3,2) and walking right three
    // times puts the man at (5,2) on 'T' without a hop, so that line is "man 5 2 J".
    for (const auto& c : cases) {
        Game game = gameFrom(c.rows, 4);
        for (const Key k : c.keys)
            game.press(k);
        const std::string text = positionFileText(game);
        const auto lines = splitLines(text);
        ASSERT_GE(lines.size(), 16u) << c.what;
        EXPECT_EQ(lines.size() > 16 ? lines[16] : std::string_view(), c.after) << c.what;

        TempLevelFile f(text, "Save.sav");
        const PositionHeader header = readPositionHeader(f.path());
        ASSERT_EQ(header.status, PositionHeader::Status::Ok) << c.what;
        Game opened = gameFrom({"      J", "======="}, 9);
        ASSERT_EQ(opened.load(f.path(), header.level).load, LoadStatus::Loaded) << c.what;
        const Board& was = game.board();
        const Board& is = opened.board();
        EXPECT_EQ(tilesOf(opened, kRows, kColumns), tilesOf(game, kRows, kColumns)) << c.what;
        EXPECT_EQ(is.man, was.man) << c.what;
        EXPECT_EQ(is.teleport1, was.teleport1) << c.what;
        EXPECT_EQ(is.teleport2, was.teleport2) << c.what;
        EXPECT_EQ(is.exit, was.exit) << c.what;
    }
}

// A file without a man would leave the man wherever the board shown had him; Open refuses it. A man line that does
// not name a free cell of the block is a damaged file.
TEST(BoxPositionFile, PositionWithoutAManIsRefused) {
    // file() writes "level5", row1, row2 (walls unless given), rows 3 to 15 as walls, then the
    // text in after.
    const std::string walls(kColumns, '=');
    const auto file = [&walls](const std::string& row1, const std::string& after, const std::string& row2 = "") {
        std::string text = "level5\r\n" + row1 + "\r\n" + (row2.empty() ? walls : row2) + "\r\n";
        for (int r = 3; r <= kRows; ++r)
            text += walls + "\r\n";
        return text + after;
    };
    // Column 3 is the cell these rows differ in: 't' in teleports, a crate in crate and the man in
    // manBelow. Column 4 of teleports is a wall.
    const std::string teleports = "T t" + std::string(kColumns - 3, '=');
    const std::string crate = "  B" + std::string(kColumns - 3, '=');
    const std::string manBelow = "  J" + std::string(kColumns - 3, '=');
    const struct {
        const char* what;
        std::string text;
        PositionHeader::Status status;
    } cases[] = {
        {"a man in the block", file("J" + walls.substr(1), ""), PositionHeader::Status::Ok},
        {"a man on a teleport", file(teleports, "man 3 1 j\r\n"), PositionHeader::Status::Ok},
        {"no man", file(teleports, ""), PositionHeader::Status::NoMan},
        {"a man only past column 20", file(walls + "J", ""), PositionHeader::Status::NoMan},
        {"another line after the block", file(teleports, "moves5\r\n"), PositionHeader::Status::NoMan},
        {"a man line on a wall", file(teleports, "man 4 1 J\r\n"), PositionHeader::Status::Damaged},
        {"a man line off the board", file(teleports, "man 21 1 J\r\n"), PositionHeader::Status::Damaged},
        {"a man line without a facing", file(teleports, "man 1 1\r\n"), PositionHeader::Status::Damaged},
        {"a covered exit", file(teleports, "man 3 1 j\r\nmark 4 1 X\r\n"), PositionHeader::Status::Ok},
        {"a mark line without a marker", file(teleports, "man 3 1 j\r\nmark 4 1 J\r\n"),
         PositionHeader::Status::Damaged},
        {"a second man line", file(teleports, "man 3 1 j\r\nman 1 1 J\r\n"), PositionHeader::Status::Damaged},
        // The carried crate is the one right above the man, wherever the block or the man line has him.
        {"carrying", file(crate, "carrying\r\n", manBelow), PositionHeader::Status::Ok},
        {"carrying on a teleport", file(crate, "man 3 2 j\r\nmark 1 1 X\r\ncarrying\r\n", teleports),
         PositionHeader::Status::Ok},
        {"carrying with no crate above", file(walls, "carrying\r\n", manBelow), PositionHeader::Status::Damaged},
        {"carrying in the top row", file("J" + walls.substr(1), "carrying\r\n"), PositionHeader::Status::Damaged},
        {"carrying, the man line elsewhere", file(crate, "man 1 2 J\r\ncarrying\r\n", teleports),
         PositionHeader::Status::Damaged},
        {"carrying twice", file(crate, "carrying\r\ncarrying\r\n", manBelow), PositionHeader::Status::Damaged},
        {"carrying and hanging", file(crate, "carrying\r\nhanging\r\n", manBelow), PositionHeader::Status::Ok},
        {"hanging twice", file(crate, "hanging\r\nhanging\r\n", manBelow), PositionHeader::Status::Damaged},
    };
    // Worked cases: "man 4 1 J" names the wall at column 4 of the teleports row, so it is Damaged,
    // while "man 3 1 j" names the 't' there and is accepted. "carrying, the man line elsewhere"
    // puts him on the 'T' at (1,2), which has no crate above, as the crate is at column 3.
    for (const auto& c : cases) {
        TempLevelFile f(c.text, "Save.sav");
        EXPECT_EQ(readPositionHeader(f.path()).status, c.status) << c.what;
    }

    // A man line is "man", a column 1..20, a row 1..15 and 'j' or 'J', parted by single spaces
    // with nothing after. 'j' reads as kManLeft and 'J' as kManRight. Column 0, row 16, column
    // 100, another facing letter, a double space or a trailing blank each give no line.
    const std::pair<const char*, std::optional<ManLine>> lines[] = {
        {"man 3 1 j", ManLine{{3, 1}, kManLeft}},
        {"man 20 15 J", ManLine{{20, 15}, kManRight}},
        {"man 0 1 J", std::nullopt},
        {"man 3 16 J", std::nullopt},
        {"man 3 1 x", std::nullopt},
        {"man 3  1 J", std::nullopt},
        {"man 3 1 J ", std::nullopt},
        {"man 100 1 J", std::nullopt},
        {"level5", std::nullopt},
    };
    for (const auto& [line, man] : lines)
        EXPECT_EQ(parseManLine(line), man) << line;
}

// A board without a man, or past the last level, cannot be saved so that it reopens as it is; Save says so
// instead of writing.
TEST(BoxPositionFile, BoardThatCouldNotBeOpenedIsNotSaved) {
    // A board with a man at a level Open accepts can be saved, and so can one with the man on a
    // teleport after a hop.
    EXPECT_EQ(positionSaveRefusal(gameFrom({"J   ", "===="})), std::nullopt);
    Game teleported = gameFrom({"J T   t", "======="});
    teleported.moveRight();
    teleported.moveRight();
    EXPECT_EQ(positionSaveRefusal(teleported), std::nullopt);
    // Without a man, whether the board has rows or the Game is default-built, kNoManToSave is
    // returned.
    EXPECT_EQ(positionSaveRefusal(gameFrom({"    ", "===="})), std::string(kNoManToSave));
    EXPECT_EQ(positionSaveRefusal(Game()), std::string(kNoManToSave));

    // Falling onto the last level's exit passes every level: the game's level is then one Open does not take.
    TempLevelFile last(block(kLastLevel, {"J ", "=X", "=="}));
    Game passed;
    ASSERT_EQ(passed.load(last.path(), kLastLevel).load, LoadStatus::Loaded);
    EXPECT_EQ(positionSaveRefusal(passed), std::nullopt);
    ASSERT_EQ(passed.moveRight().load, LoadStatus::NoBlock);
    EXPECT_EQ(passed.level(), kLastLevel + 1);
    EXPECT_EQ(positionSaveRefusal(passed), std::string(kNoLevelToSave));
}

// The expected values fit reading the text after the first five characters as a number rounded
// half to even. So ".5" gives 0 and ".7" gives 1, "1." gives 1, "-3" is kept, the "f" of "abcdef"
// gives 0, and the blank before 9 is skipped. The first five characters are not checked, as
// "LEVEL12" shows. An empty rest, and "100", give no level.
TEST(BoxPositionFile, FirstLineGivesTheLevelNumber) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"level7", 7},           {"level25", 25}, {"level100", std::nullopt},
        {"level", std::nullopt}, {"abcdef", 0},   {"xxxxx 9", 9},
        {"level-3", -3},         {"level.5", 0},  {"level1.", 1},
        {"level.7", 1},          {"LEVEL12", 12}, {"", std::nullopt},
    };
    for (const auto& [line, level] : cases) {
        EXPECT_EQ(levelFromFirstLine(line), level) << line;
    }
    // The same under every locale: under a German or Turkish one strtod read ".7" as 0.
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        // The assert makes sure the locale really took effect, so each pass runs the cases under
        // it.
        ASSERT_TRUE(locale.active());
        for (const auto& [line, level] : cases)
            EXPECT_EQ(levelFromFirstLine(line), level) << line << " under " << name;
    }
}

// A missing or empty file is Unreadable, while a file that reads but whose first line gives no
// level, such as "level100", is BadHeader.
TEST(BoxPositionFile, HeaderReadingTellsUnreadableFromRefused) {
    EXPECT_EQ(readPositionHeader("/nonexistent/Save.sav").status, PositionHeader::Status::Unreadable);
    TempLevelFile empty("", "Save.sav");
    EXPECT_EQ(readPositionHeader(empty.path()).status, PositionHeader::Status::Unreadable);
    TempLevelFile refused("level100\r\n", "Save.sav");
    EXPECT_EQ(readPositionHeader(refused.path()).status, PositionHeader::Status::BadHeader);
    // A first line read as a number outside the levels names no level a position can be of.
    for (const char* first : {"level0", "level-1", "level26"}) {
        TempLevelFile outside(std::string(first) + "\r\n", "Save.sav");
        EXPECT_EQ(readPositionHeader(outside.path()).status, PositionHeader::Status::BadHeader) << first;
    }
    // kSavedFileError is checked word for word, so any change to its text shows up here.
    EXPECT_EQ(std::string(kSavedFileError), "Saved file error,Please try another file!");
}

// Opening reads only the cells a block holds, so a board cut short is refused rather than mixed into the one shown.
TEST(BoxPositionFile, BoardCutShortIsDamaged) {
    // full is "level4" and fifteen rows of twenty columns, with the man at (1,1) and walls
    // elsewhere, each line ended by CR LF.
    const std::string full = "level4\r\n" + [] {
        std::string rows = "J" + std::string(kColumns - 1, '=') + "\r\n";
        for (int r = 1; r < kRows; ++r)
            rows += std::string(kColumns, '=') + "\r\n";
        return rows;
    }();
    // Each row takes 22 bytes, twenty cells plus CR LF, and the header "level4\r\n" takes 8. So 8
    // + rowBytes keeps the header and first row, and size - 5 leaves the last row with 17 cells.
    const std::size_t rowBytes = kColumns + 2;
    struct Case {
        const char* what;
        std::string text;
        PositionHeader::Status status;
    };
    // "a row cut" keeps fifteen rows but gives row 4 only three cells, so a full count of lines
    // alone does not pass. Dropping only the final CR LF is accepted.
    const Case cases[] = {
        {"whole", full, PositionHeader::Status::Ok},
        {"without the last line end", full.substr(0, full.size() - 2), PositionHeader::Status::Ok},
        {"one row only", full.substr(0, 8 + rowBytes), PositionHeader::Status::Damaged},
        {"last row missing", full.substr(0, full.size() - rowBytes), PositionHeader::Status::Damaged},
        {"last row cut", full.substr(0, full.size() - 5), PositionHeader::Status::Damaged},
        {"a row cut", full.substr(0, 8 + 3 * rowBytes) + "===\r\n" + full.substr(8 + 4 * rowBytes),
         PositionHeader::Status::Damaged},
        {"header only", "level4\r\n", PositionHeader::Status::Damaged},
    };
    for (const Case& c : cases) {
        TempLevelFile f(c.text, "Save.sav");
        const PositionHeader header = readPositionHeader(f.path());
        EXPECT_EQ(header.status, c.status) << c.what;
        if (c.status == PositionHeader::Status::Ok) {
            EXPECT_EQ(header.level, 4) << c.what;
        }
    }
}

} // namespace
} // namespace box_puzzle
