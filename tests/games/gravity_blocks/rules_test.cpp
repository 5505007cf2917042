// SPDX-License-Identifier: GPL-3.0-or-later
// The gravity blocks engine: the fill, group searches, removal, falling, column closing, the game-over test and the
// timed steps a move is played back from. Boards are written as rows from the top, one letter a block type ('A' is
// type 0) and '.' an empty cell.

#include "games/gravity_blocks/gravity_blocks_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gb = gravity_blocks;

namespace {

using Picture = std::vector<std::string>;

void load(gb::GravityEngine& e, const Picture& rows, int min = 2, int types = 6) {
    std::vector<int> list;
    for (const std::string& r : rows)
        for (char c : r)
            list.push_back(c - 'A');
    e.loadBoard(types, min, static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), list);
}

Picture picture(const gb::GravityEngine& e) {
    Picture rows(static_cast<std::size_t>(e.puzzleHeight()),
                 std::string(static_cast<std::size_t>(e.puzzleWidth()), '?'));
    for (int r = 0; r < e.puzzleHeight(); ++r)
        for (int c = 0; c < e.puzzleWidth(); ++c) {
            const gb::BlockInfo& b = e.block(e.GravityBlockAtCell(c, r));
            rows[r][c] = b.Alive ? static_cast<char>('A' + b.BlockType) : '.';
        }
    return rows;
}

gb::Move clickCell(gb::GravityEngine& e, int col, int row) {
    return e.planMove(col, row);
}

bool anyMarkedLive(const gb::GravityEngine& e) {
    return std::any_of(e.blocks().begin(), e.blocks().end(),
                       [](const gb::BlockInfo& b) { return b.Alive && b.Marked; });
}

// The size of the largest four-neighbour group of live blocks, found by a flood fill of its own.
int largestGroup(const gb::GravityEngine& e) {
    const Picture p = picture(e);
    const int w = e.puzzleWidth(), h = e.puzzleHeight();
    std::vector<bool> seen(static_cast<std::size_t>(w * h));
    int best = 0;
    for (int r0 = 0; r0 < h; ++r0)
        for (int c0 = 0; c0 < w; ++c0) {
            if (p[r0][c0] == '.' || seen[r0 * w + c0])
                continue;
            int size = 0;
            std::vector<std::pair<int, int>> todo{{c0, r0}};
            seen[r0 * w + c0] = true;
            while (!todo.empty()) {
                auto [c, r] = todo.back();
                todo.pop_back();
                ++size;
                const int dc[] = {-1, 1, 0, 0}, dr[] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    const int nc = c + dc[k], nr = r + dr[k];
                    if (nc < 0 || nc >= w || nr < 0 || nr >= h || seen[nr * w + nc] || p[nr][nc] != p[r0][c0])
                        continue;
                    seen[nr * w + nc] = true;
                    todo.push_back({nc, nr});
                }
            }
            best = std::max(best, size);
        }
    return best;
}

// What a board should look like after removing some cells: each column's remaining blocks settle to the bottom in
// their order, and the columns left with blocks pack to the left in theirs.
Picture settled(Picture before, const std::set<std::pair<int, int>>& removed) {
    const int h = static_cast<int>(before.size()), w = static_cast<int>(before.front().size());
    std::vector<std::string> columns;
    for (int c = 0; c < w; ++c) {
        std::string col;
        for (int r = 0; r < h; ++r)
            if (before[r][c] != '.' && !removed.count({c, r}))
                col += before[r][c];
        if (!col.empty())
            columns.push_back(std::string(static_cast<std::size_t>(h) - col.size(), '.') + col);
    }
    Picture after(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (int r = 0; r < h; ++r)
            after[r][c] = columns[c][r];
    return after;
}

} // namespace

// --------------------------------------------------------------------------------------------------------------
// The fill

TEST(GravityFill, IsAPureFunctionOfTheSeed) {
    struct Deal {
        std::uint64_t seed;
        Picture expected;
    };
    const Deal deals[] = {
        {1, {"AABAB", "DBACC", "ACDAB", "ABDBB", "BCBBB"}},
        {2, {"DDDDB", "AAAAC", "CDDAA", "ADCBB", "AABBD"}},
    };
    for (const Deal& d : deals) {
        platform::Random rng(d.seed);
        gb::GravityEngine e;
        e.GravityInitializeBlocks(4, 2, 5, 5, rng);
        EXPECT_EQ(picture(e), d.expected) << "seed " << d.seed;
    }
}

TEST(GravityFill, MakesOneRecordPerCellInRowOrder) {
    platform::Random rng(11);
    gb::GravityEngine e;
    e.GravityInitializeBlocks(gb::kDefaultSettings, rng);
    ASSERT_EQ(e.totalBlocks(), 150);
    EXPECT_EQ(e.settings(), gb::kDefaultSettings);
    EXPECT_FALSE(e.gameIsOver());
    std::vector<int> expectedOrder;
    std::set<int> typesSeen;
    for (int n = 0; n < 150; ++n) {
        const gb::BlockInfo& b = e.block(n);
        EXPECT_EQ(b.Index, n);
        EXPECT_EQ(b.Col, n % 15);
        EXPECT_EQ(b.Row, n / 15);
        EXPECT_EQ(b.Left, b.Col * 50);
        EXPECT_EQ(b.Top, b.Row * 50);
        EXPECT_EQ(e.GravityBlockAtCell(b.Col, b.Row), n);
        EXPECT_TRUE(b.Alive);
        EXPECT_FALSE(b.Marked);
        EXPECT_EQ(b.Key, gb::blockKey(b.BlockType, n));
        typesSeen.insert(b.BlockType);
        expectedOrder.push_back(n);
    }
    EXPECT_EQ(typesSeen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(e.remainingBlocks().items(), expectedOrder);
    EXPECT_TRUE(e.removedBlocks().empty());
    EXPECT_EQ(gb::blockKey(2, 17), "C17");
    // The fill draws every block where it stands.
    EXPECT_EQ(e.takePaints(), e.paintAll());
}

TEST(GravityFill, RefusesSettingsOutOfRange) {
    platform::Random rng(1);
    gb::GravityEngine e;
    const gb::Settings bad[] = {{3, 2, 15, 10}, {7, 2, 15, 10}, {4, 1, 15, 10}, {4, 5, 15, 10},
                                {4, 2, 4, 10},  {4, 2, 16, 10}, {4, 2, 15, 4},  {4, 2, 15, 11}};
    for (const gb::Settings& s : bad)
        EXPECT_THROW(e.GravityInitializeBlocks(s, rng), std::invalid_argument)
            << s.numBlockTypes << " " << s.minBlocksToClick << " " << s.width << " " << s.height;
    EXPECT_NO_THROW(e.GravityInitializeBlocks({6, 4, 5, 5}, rng));
    EXPECT_THROW(e.loadBoard(2, 2, 2, 2, {0, 1, 2, 0}), std::invalid_argument);
    EXPECT_THROW(e.loadBoard(2, 2, 2, 2, {0, 1, 0}), std::invalid_argument);
}

// --------------------------------------------------------------------------------------------------------------
// Lookups

TEST(GravityLookup, PointsOnTheDrawingAreasBoundsLieInTheLastColumnAndRow) {
    gb::GravityEngine e;
    platform::Random rng(3);
    e.GravityInitializeBlocks(gb::kDefaultSettings, rng);
    ASSERT_EQ(e.drawingWidth(), 748);
    ASSERT_EQ(e.drawingHeight(), 498);
    struct Case {
        double x, y;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0},      {49.9, 49.9, 0}, {50, 0, 1},       {0, 50, 15},     {748, 498, 149},
        {748, 0, 14},   {0, 498, 135},   {748.01, 0, -1},  {0, 498.01, -1}, {-0.01, 10, -1},
        {10, -0.5, -1}, {749, 499, -1},  {2000, 2000, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e.GravityBlockAtPoint(c.x, c.y), c.expected) << c.x << "," << c.y;
        // The cell under the point holds that record (the records of a fresh board lie row by row).
        const std::optional<std::pair<int, int>> cell = e.cellAtPoint(c.x, c.y);
        EXPECT_EQ(cell ? cell->second * 15 + cell->first : -1, c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(e.GravityBlockAtCell(-1, 0), -1);
    EXPECT_EQ(e.GravityBlockAtCell(15, 0), -1);
    EXPECT_EQ(e.GravityBlockAtCell(0, 10), -1);
    EXPECT_EQ(e.GravityBlockAtCell(14, 9), 149);
}

// --------------------------------------------------------------------------------------------------------------
// Moves as a table: a board, a click, the board after it

TEST(GravityMove, RemovesGroupsOfTheMinimumThenFallsAndClosesColumns) {
    struct Case {
        const char* what;
        Picture before;
        int col, row, min;
        bool removed;
        Picture after;
    };
    const Case cases[] = {
        {"a lone block is no group", {"AB", "BA"}, 0, 0, 2, false, {"AB", "BA"}},
        {"a group of exactly the minimum", {"AAB", "BCB"}, 1, 0, 2, true, {"..B", "BCB"}},
        {"one block short of the minimum", {"AAB", "BCB"}, 0, 0, 3, false, {"AAB", "BCB"}},
        {"exactly four with minimum four", {"AAB", "AAC"}, 0, 1, 4, true, {"B..", "C.."}},
        {"blocks fall several rows", {"BC", "AC", "AC", "BC"}, 0, 1, 2, true, {".C", ".C", "BC", "BC"}},
        {"a row falls onto the floor row", {"BCB", "AAA", "CBC"}, 1, 1, 2, true, {"...", "BCB", "CBC"}},
        {"a whole column moves the rest left", {"ABC", "ABC", "ABC"}, 0, 2, 2, true, {"BC.", "BC.", "BC."}},
        {"two adjacent empty columns close", {"AADC", "AABC"}, 1, 1, 2, true, {"DC..", "BC.."}},
        {"two empty columns apart close in one sweep", {"ABAC", "AAAC"}, 2, 0, 2, true, {".C..", "BC.."}},
        {"an emptied last column leaves the rest", {"BCA", "BCA"}, 2, 0, 2, true, {"BC.", "BC."}},
        {"columns of different heights keep their rows",
         {"BADC", "BAAC", "CAAD"},
         1,
         2,
         2,
         true,
         {"B.C.", "B.C.", "CDD."}},
    };
    for (const Case& c : cases) {
        gb::GravityEngine e;
        load(e, c.before, c.min);
        const gb::Move m = clickCell(e, c.col, c.row);
        EXPECT_EQ(m.removed, c.removed) << c.what;
        EXPECT_EQ(m.steps.empty(), !c.removed) << c.what;
        EXPECT_EQ(picture(e), c.after) << c.what;
        EXPECT_FALSE(anyMarkedLive(e)) << c.what;
    }
}

TEST(GravityMove, ClicksThatRemoveNothingLeaveTheBoardUnmarked) {
    gb::GravityEngine e;
    load(e, {"AAB", "ACB"}, 3);
    // Off the board, a lone block, a group of two under a minimum of three.
    for (auto [col, row] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, 2}, {1, 1}, {2, 0}}) {
        const gb::Move m = e.planMove(col, row);
        EXPECT_FALSE(m.removed);
        EXPECT_TRUE(m.steps.empty());
    }
    EXPECT_FALSE(anyMarkedLive(e));
    EXPECT_EQ(picture(e), (Picture{"AAB", "ACB"}));
    // The group of three is then removed; a click on the empty cell it leaves does nothing.
    ASSERT_TRUE(clickCell(e, 0, 0).removed);
    EXPECT_EQ(picture(e), (Picture{".B.", "CB."}));
    const std::vector<gb::BlockInfo> before = e.blocks();
    EXPECT_FALSE(clickCell(e, 0, 0).removed);
    EXPECT_EQ(e.removedBlocks().count(), 3);
    EXPECT_EQ(e.blocks().size(), before.size());
}

TEST(GravityMove, GroupSearchGoesLeftRightUpDownAndTakesTheClickedBlockWhenReachedBack) {
    gb::GravityEngine e;
    load(e, {"AAA", "BAB"});
    e.clickedBlocks().clear();
    e.GravityFindBlocks(1); // the top middle block
    // From 1: left 0; from 0: right 1 (the clicked block); from 1: right 2; then down 4.
    EXPECT_EQ(e.clickedBlocks().items(), (std::vector<int>{0, 1, 2, 4}));
    for (int i : {0, 1, 2, 4})
        EXPECT_TRUE(e.block(i).Marked);
    EXPECT_FALSE(e.block(3).Marked);
    // A lone block finds nothing, not even itself.
    e.clickedBlocks().clear();
    e.GravityFindBlocks(3);
    EXPECT_TRUE(e.clickedBlocks().empty());
    EXPECT_FALSE(e.block(3).Marked);
}

// The group's order decides whether a block crosses a gap of two rows in one pass or in two, and the drop sound
// comes only from a block that lands on the floor or on a live block.
TEST(GravityMove, PlaysFadeFramesThenFallingPassesThenColumnClosing) {
    struct Case {
        int clickRow;
        std::vector<bool> passSounds; // one entry per falling pass, the last one moving nothing
    };
    const Case cases[] = {{1, {false, true, false}}, {2, {true, false}}};
    for (const Case& c : cases) {
        gb::GravityEngine e;
        load(e, {"BC", "AC", "AC", "BC"});
        const gb::Move m = clickCell(e, 0, c.clickRow);
        const std::size_t passes = c.passSounds.size();
        ASSERT_EQ(m.steps.size(), 5 + passes + 1) << c.clickRow; // one column to test on a board two wide
        for (int f = 0; f < 5; ++f) {
            const gb::Step& s = m.steps[static_cast<std::size_t>(f)];
            EXPECT_EQ(s.pauseMs, 50);
            EXPECT_FALSE(s.dropSound);
            ASSERT_EQ(s.paints.size(), 2u);
            for (const gb::Paint& p : s.paints) {
                EXPECT_EQ(p.kind, gb::Paint::Kind::Fade);
                EXPECT_EQ(p.type, 0);
                EXPECT_EQ(p.frame, f);
                EXPECT_EQ(p.left, 0);
            }
        }
        for (std::size_t k = 0; k < passes; ++k) {
            const gb::Step& s = m.steps[5 + k];
            EXPECT_EQ(s.pauseMs, 100);
            EXPECT_EQ(s.dropSound, c.passSounds[k]) << c.clickRow << " pass " << k;
        }
        EXPECT_TRUE(m.steps[5 + passes - 1].paints.empty()); // the last pass moved nothing
        EXPECT_EQ(m.steps.back().pauseMs, 0);
        EXPECT_EQ(picture(e), (Picture{".C", ".C", "BC", "BC"}));
    }
    // The first case's passes, paint by paint: the falling block is blanked and drawn one row lower each time.
    gb::GravityEngine e;
    load(e, {"BC", "AC", "AC", "BC"});
    const gb::Move m = clickCell(e, 0, 1);
    using K = gb::Paint::Kind;
    EXPECT_EQ(m.steps[5].paints, (std::vector<gb::Paint>{{K::Blank, 0, 0, 0, 0}, {K::Block, 0, 50, 1, 0}}));
    EXPECT_EQ(m.steps[6].paints, (std::vector<gb::Paint>{{K::Blank, 0, 50, 0, 0}, {K::Block, 0, 100, 1, 0}}));
}

TEST(GravityMove, DropSoundOnlyWhenTheBlockLands) {
    gb::GravityEngine e;
    load(e, {"B", "A", "A", "C"});
    e.clickedBlocks().clear();
    e.GravityFindBlocks(1);
    e.removeClicked();
    e.takePaints();
    e.GravityMoveBlockDown(0); // onto the second empty cell: moves on later, no sound
    EXPECT_FALSE(e.takeDropSound());
    e.GravityMoveBlockDown(0); // onto the live C
    EXPECT_TRUE(e.takeDropSound());
    EXPECT_EQ(picture(e), (Picture{".", ".", "B", "C"}));
    // Moving onto the floor sounds too.
    gb::GravityEngine f;
    load(f, {"B", "A"});
    f.clickedBlocks().add(1, f.block(1).Key);
    f.removeClicked();
    f.GravityMoveBlockDown(0);
    EXPECT_TRUE(f.takeDropSound());
    EXPECT_EQ(picture(f), (Picture{".", "B"}));
    // A block on the bottom row has nowhere to go: nothing moves, nothing is drawn.
    f.takePaints();
    f.GravityMoveBlockDown(0);
    EXPECT_TRUE(f.takePaints().empty());
    EXPECT_FALSE(f.takeDropSound());
}

TEST(GravityMove, ShiftingCarriesTheEmptyCellToTheRunsRightEnd) {
    gb::GravityEngine e;
    load(e, {"ABCDA"});
    e.clickedBlocks().add(0, e.block(0).Key);
    e.removeClicked();
    e.takePaints();
    e.GravityShiftBlocksLeft(0, 1);
    EXPECT_EQ(picture(e), (Picture{"BCDA."}));
    EXPECT_EQ(e.block(0).Col, 4);
    EXPECT_EQ(e.block(0).Left, 200);
    EXPECT_EQ(e.block(1).Col, 0);
    EXPECT_EQ(e.takePaints().size(), 8u); // a blank and a block for each of the four
}

// --------------------------------------------------------------------------------------------------------------
// Game over

TEST(GravityGameOver, ClearingTheBoardEndsTheGameWithNothingLeft) {
    gb::GravityEngine e;
    load(e, {"AA", "AA"});
    const gb::Move m = clickCell(e, 1, 1);
    EXPECT_TRUE(m.gameOver);
    EXPECT_TRUE(e.gameIsOver());
    EXPECT_TRUE(e.remainingBlocks().empty());
    EXPECT_TRUE(e.GravityIsGameOver());
    const gb::GameSummary s = e.summary();
    EXPECT_EQ(s.totalBlocks, 4);
    EXPECT_EQ(s.blocksRemoved, 4);
    EXPECT_EQ(s.blocksLeft, 0);
    // A finished game takes no more clicks.
    EXPECT_FALSE(clickCell(e, 0, 0).removed);
}

TEST(GravityGameOver, EndsWhenNoGroupReachesTheMinimum) {
    struct Case {
        Picture board;
        int min;
        bool over;
    };
    const Case cases[] = {
        {{"AB", "BA"}, 2, true},    {{"AB", "AB"}, 2, false},    {{"AAB", "BCC"}, 3, true},
        {{"AAB", "ACC"}, 3, false}, {{"AAAB", "BCBC"}, 4, true}, {{"AAAB", "BCAC"}, 4, false},
    };
    for (const Case& c : cases) {
        gb::GravityEngine e;
        load(e, c.board, c.min);
        // A board loaded without a group is over before any click, and a click then does nothing.
        EXPECT_EQ(e.gameIsOver(), c.over) << c.board[0] << "/" << c.board[1] << " min " << c.min;
        EXPECT_EQ(e.GravityIsGameOver(), c.over) << c.board[0] << "/" << c.board[1] << " min " << c.min;
        EXPECT_FALSE(anyMarkedLive(e));
        if (c.over) {
            const gb::Move m = clickCell(e, 0, 0);
            EXPECT_FALSE(m.removed);
            EXPECT_EQ(picture(e), c.board);
        }
    }
    // The move that leaves only lone blocks ends the game and keeps the count of what is left.
    gb::GravityEngine e;
    load(e, {"ABC", "BBB"}, 2);
    const gb::Move m = clickCell(e, 1, 1);
    EXPECT_TRUE(m.gameOver);
    EXPECT_EQ(picture(e), (Picture{"...", "AC."}));
    EXPECT_EQ(e.summary().blocksLeft, 2);
    EXPECT_EQ(e.summary().blocksRemoved, 4);
}

// A small board with many types and a high minimum is often filled without any group: that game is over at once,
// with nothing removed and every block left, and a fill that has a group is not.
TEST(GravityGameOver, AFillWithoutAGroupIsOverBeforeTheFirstClick) {
    int over = 0, playable = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        platform::Random rng(seed);
        gb::GravityEngine e;
        e.GravityInitializeBlocks({6, 4, 5, 5}, rng);
        const bool noGroup = largestGroup(e) < 4;
        EXPECT_EQ(e.gameIsOver(), noGroup) << "seed " << seed;
        EXPECT_FALSE(anyMarkedLive(e)) << "seed " << seed;
        if (!noGroup) {
            ++playable;
            continue;
        }
        ++over;
        const gb::GameSummary s = e.summary();
        EXPECT_EQ(s.totalBlocks, 25);
        EXPECT_EQ(s.blocksRemoved, 0);
        EXPECT_EQ(s.blocksLeft, 25);
    }
    // Both kinds of board came up, so both answers were checked.
    EXPECT_GT(over, 0);
    EXPECT_GT(playable, 0);
}

// --------------------------------------------------------------------------------------------------------------
// Whole games: after every move the board is what settling the removed group gives, the records keep their
// invariants, the steps draw exactly the final board, and the game ends exactly when no group is left.

TEST(GravityGames, EveryMoveSettlesAsExpectedAndTheStepsDrawTheResult) {
    const gb::Settings settings[] = {{4, 2, 15, 10}, {6, 4, 15, 10}, {5, 3, 7, 5}, {4, 2, 5, 10}};
    for (const gb::Settings& s : settings) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            platform::Random rng(seed);
            gb::GravityEngine e;
            e.GravityInitializeBlocks(s, rng);
            // The board as the window shows it: what the paints last drew at each place.
            std::map<std::pair<int, int>, gb::Paint> shown;
            const auto show = [&](const std::vector<gb::Paint>& ps) {
                for (const gb::Paint& p : ps)
                    shown[{p.left, p.top}] = p;
            };
            show(e.takePaints());
            platform::Random clicks(seed * 100);
            for (int guard = 0; guard < 2000 && !e.gameIsOver(); ++guard) {
                const Picture before = picture(e);
                const int col = clicks.between(0, s.width - 1), row = clicks.between(0, s.height - 1);
                const gb::Move m = clickCell(e, col, row);
                if (!m.removed) {
                    EXPECT_EQ(picture(e), before);
                    continue;
                }
                std::set<std::pair<int, int>> removed;
                // The removed group: the clicked collection holds it, at the cells it had before the move.
                const std::vector<int> group = e.clickedBlocks().items();
                for (const gb::Step& st : m.steps)
                    for (const gb::Paint& p : st.paints)
                        if (p.kind == gb::Paint::Kind::Fade && p.frame == 0)
                            removed.insert({p.left / 50, p.top / 50});
                ASSERT_EQ(removed.size(), group.size());
                ASSERT_GE(static_cast<int>(group.size()), s.minBlocksToClick);
                EXPECT_EQ(picture(e), settled(before, removed));

                for (const gb::Step& st : m.steps)
                    show(st.paints);
                for (const gb::Paint& want : e.paintAll()) {
                    gb::Paint got = shown.at({want.left, want.top});
                    if (got.kind == gb::Paint::Kind::Fade && got.frame == gb::kFadeFrames - 1)
                        got = {gb::Paint::Kind::Blank, got.left, got.top, 0, 0};
                    ASSERT_EQ(got, want) << "seed " << seed;
                }

                int live = 0;
                for (const gb::BlockInfo& b : e.blocks()) {
                    ASSERT_EQ(e.GravityBlockAtCell(b.Col, b.Row), b.Index);
                    EXPECT_EQ(b.Left, b.Col * 50);
                    EXPECT_EQ(b.Top, b.Row * 50);
                    EXPECT_EQ(b.Marked, !b.Alive); // every dead record marked, no live one
                    live += b.Alive;
                }
                EXPECT_EQ(live, e.remainingBlocks().count());
                EXPECT_EQ(e.remainingBlocks().count() + e.removedBlocks().count(), e.totalBlocks());
                EXPECT_TRUE(std::is_sorted(e.remainingBlocks().items().begin(), e.remainingBlocks().items().end()));
                EXPECT_EQ(m.gameOver, largestGroup(e) < s.minBlocksToClick);
            }
            EXPECT_TRUE(e.gameIsOver()) << "seed " << seed;
        }
    }
}

// --------------------------------------------------------------------------------------------------------------
// Placement and the drop sound file

TEST(GravityBoard, StandsCentredOnTheScreenShiftedUpAndLeft) {
    struct Case {
        int bw, bh, sw, sh;
        gb::BoardPlacement expected;
    };
    const Case cases[] = {
        {750, 500, 800, 600, {18, 10, 750, 500}},
        {250, 250, 800, 600, {268, 135, 250, 250}},
        {750, 500, 1024, 768, {130, 94, 750, 500}},
        {750, 500, 640, 480, {0, 0, 750, 500}}, // a screen smaller than the board keeps it at the corner
    };
    for (const Case& c : cases) {
        const gb::BoardPlacement p = gb::placeBoard(c.bw, c.bh, c.sw, c.sh);
        EXPECT_EQ(p.left, c.expected.left) << c.sw << "x" << c.sh;
        EXPECT_EQ(p.top, c.expected.top) << c.sw << "x" << c.sh;
        EXPECT_EQ(p.width, c.bw);
        EXPECT_EQ(p.height, c.bh);
    }
}

TEST(GravityBoard, DropSoundIsPlayedOnlyFromAnExistingSmallFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gravity_drop_sound_test";
    std::filesystem::create_directories(dir);
    const auto make = [&](const char* name, std::size_t size) {
        std::ofstream(dir / name, std::ios::binary) << std::string(size, 'x');
        return dir / name;
    };
    EXPECT_TRUE(gb::dropSoundPlayable(make("small.wav", 4000)));
    EXPECT_FALSE(gb::dropSoundPlayable(make("large.wav", 4001)));
    EXPECT_FALSE(gb::dropSoundPlayable(dir / "missing.wav"));
    EXPECT_FALSE(gb::dropSoundPlayable(dir)); // a folder of that name is no sound
    std::filesystem::remove_all(dir);
}
