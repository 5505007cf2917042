// SPDX-License-Identifier: GPL-3.0-or-later
// The board, the pieces, the draws and the moves of the falling-blocks game.

#include "games/falling_blocks/falling_blocks_rules.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fb = falling_blocks;

namespace {

using Cells = std::array<fb::Block, 4>;

// Cells of blocks 1..4 in every rotation state, for a piece turned at its spawn place on an empty board.
const std::map<std::pair<int, int>, Cells>& stateCells() {
    // Key is (type, rotation state) and the value holds blocks 1..4 in order. Type 7 has only
    // state 0, types 2, 3 and 6 have four states, and the others have two. The block order
    // matters: EXPECT_EQ compares the arrays element by element, and the wall cases below name
    // blocks by index. Every entry keeps its lowest block on row 0 or higher up, so it sits just
    // above row 1.
    static const std::map<std::pair<int, int>, Cells> cells{
        {{1, 1}, {{{6, -3}, {6, -2}, {6, -1}, {6, 0}}}}, {{1, 2}, {{{4, -2}, {5, -2}, {6, -2}, {7, -2}}}},
        {{2, 1}, {{{5, -1}, {5, 0}, {6, 0}, {7, 0}}}},   {{2, 2}, {{{5, -1}, {6, -1}, {5, 0}, {5, 1}}}},
        {{2, 3}, {{{5, -1}, {6, -1}, {7, -1}, {7, 0}}}}, {{2, 4}, {{{5, 1}, {6, -1}, {6, 0}, {6, 1}}}},
        {{3, 1}, {{{5, 0}, {6, 0}, {7, 0}, {7, -1}}}},   {{3, 2}, {{{6, 1}, {6, 0}, {6, -1}, {7, 1}}}},
        {{3, 3}, {{{5, 0}, {5, -1}, {6, -1}, {7, -1}}}}, {{3, 4}, {{{7, 1}, {7, 0}, {6, -1}, {7, -1}}}},
        {{4, 1}, {{{6, 0}, {6, -1}, {7, -2}, {7, -1}}}}, {{4, 2}, {{{5, -2}, {6, -1}, {6, -2}, {7, -1}}}},
        {{5, 1}, {{{5, -2}, {5, -1}, {6, 0}, {6, -1}}}}, {{5, 2}, {{{6, -2}, {5, -1}, {7, -2}, {6, -1}}}},
        {{6, 1}, {{{5, 0}, {7, 0}, {6, -1}, {6, 0}}}},   {{6, 2}, {{{6, 1}, {7, 0}, {6, -1}, {6, 0}}}},
        {{6, 3}, {{{5, 0}, {7, 0}, {6, 1}, {6, 0}}}},    {{6, 4}, {{{5, 0}, {6, 1}, {6, -1}, {6, 0}}}},
        {{7, 0}, {{{6, -1}, {7, -1}, {6, 0}, {7, 0}}}},
    };
    // The function-local static is built once, on the first call, and every test shares it
    // read-only.
    return cells;
}

// Gives the number of states a type cycles through, which is the count of its keys in the table: 1
// for type 7, 4 for types 2, 3 and 6, and 2 for types 1, 4 and 5.
int stateCount(int type) {
    if (type == 7) {
        return 1;
    }
    return (type == 2 || type == 3 || type == 6) ? 4 : 2;
}

// Takes the cells by value, so the table entry passed in stays untouched. For example, {6, -3}
// moved by (0, 10) becomes {6, 7}.
Cells moved(Cells c, int dx, int dy) {
    for (fb::Block& b : c) {
        b.x += dx;
        b.y += dy;
    }
    return c;
}

// Builds a piece straight from the table instead of through spawnPiece, so a test can start from
// any state at any offset. at() throws std::out_of_range for a pair the table lacks, such as (7,
// 1).
fb::Falling_Piece makePiece(int type, int state, int dx = 0, int dy = 0) {
    fb::Falling_Piece p;
    p.Type = type;
    p.Rotation = state;
    p.blocks = moved(stateCells().at({type, state}), dx, dy);
    return p;
}

// Starts from a default board, sets its falling piece and marks each listed cell filled with tile
// 1. Listing a cell twice just sets it again.
fb::Board boardWith(const fb::Falling_Piece& p, const std::vector<fb::Block>& filled = {}) {
    fb::Board b;
    b.piece() = p;
    for (const fb::Block& c : filled) {
        b.grid().set(c.x, c.y, fb::kFilled);
        b.grid().setTile(c.x, c.y, 1);
    }
    return b;
}

// These take the extremes over the four blocks and are used to check that a piece stays inside
// columns 1..kColumns and above the floor row kRows.
int minX(const fb::Falling_Piece& p) {
    return std::min({p.blocks[0].x, p.blocks[1].x, p.blocks[2].x, p.blocks[3].x});
}
int maxX(const fb::Falling_Piece& p) {
    return std::max({p.blocks[0].x, p.blocks[1].x, p.blocks[2].x, p.blocks[3].x});
}
int maxY(const fb::Falling_Piece& p) {
    return std::max({p.blocks[0].y, p.blocks[1].y, p.blocks[2].y, p.blocks[3].y});
}

// Counts only rows 1..kRows, so blocks still at row 0 or above are never counted. The lock checks
// rely on this to see exactly four cells added per lock.
int filledCount(const fb::Board_Grid& g) {
    int n = 0;
    for (int y = 1; y <= fb::kRows; ++y) {
        for (int x = 1; x <= fb::kColumns; ++x) {
            n += g.filled(x, y) ? 1 : 0;
        }
    }
    return n;
}

// Builds a fresh generator from the seed on every call, so the result depends only on the seed,
// the count and the draw function passed in.
std::vector<int> draws(std::uint64_t seed, int count, int (*draw)(platform::Random&)) {
    platform::Random rng(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(draw(rng));
    }
    return out;
}

} // namespace

// ---- Pieces and draws

TEST(FallingBlocksPieces, SpawnCellsAndStatesMatchTheTable) {
    for (int type = 1; type <= 7; ++type) {
        const fb::Falling_Piece p = fb::spawnPiece(type);
        SCOPED_TRACE(type);
        EXPECT_EQ(p.Type, type);
        // Type 7 spawns in state 0 and every other type in state 1; these are the only states the
        // table has for a spawn.
        EXPECT_EQ(p.Rotation, type == 7 ? 0 : 1);
        EXPECT_EQ(p.blocks, stateCells().at({type, p.Rotation}));
        // For example, type 1 in state 1 spans rows -3..0.
        EXPECT_EQ(maxY(p), 0) << "every piece starts with its lowest blocks on row 0";
    }
}

TEST(FallingBlocksPieces, CellIndexRunsRowByRow) {
    // The asserted values fit index = (y - 1) * 14 + x: (1, 2) gives 15, and (14, 25) gives 24 *
    // 14 + 14 = 350.
    EXPECT_EQ(fb::Convert_2D_to_1D(1, 1), 1);
    EXPECT_EQ(fb::Convert_2D_to_1D(14, 1), 14);
    EXPECT_EQ(fb::Convert_2D_to_1D(1, 2), 15);
    EXPECT_EQ(fb::Convert_2D_to_1D(14, 25), 350);
}

TEST(FallingBlocksDraws, SequencesAreFixedBySeed) {
    // These sequences are pinned, so any change to the generator or to drawType breaks them.
    EXPECT_EQ(draws(1, 12, fb::drawType), (std::vector<int>{1, 1, 4, 1, 3, 7, 4, 1, 4, 5, 1, 4}));
    EXPECT_EQ(draws(20261214, 12, fb::drawType), (std::vector<int>{7, 7, 6, 2, 5, 6, 7, 6, 5, 4, 4, 3}));

    // A whole run of pieces: the first type, then each next type as the pieces are made.
    auto pieces = [](std::uint64_t seed) {
        platform::Random rng(seed);
        fb::Board b;
        // Trace for seed 1: the raw draws are 1, 1, 4, 1, 3, 7, and so on. The first 1 stands. The
        // next draw, 1, equals the current type, so it is drawn again and 4 stands. After that
        // each draw differs from its predecessor and stands, which gives 1, 4, 1, 3, 7, and so on.
        b.startFirstPiece(rng);
        std::vector<int> types{b.piece().Type};
        for (int i = 0; i < 11; ++i) {
            b.Create_Piece(rng);
            types.push_back(b.piece().Type);
        }
        // The last entry is the type waiting after the eleventh Create_Piece, so each run yields
        // 13 types. For the second seed, the raw 7, 7 and 4, 4 pairs become 7, 6 and 4, 3.
        types.push_back(b.Next_Type());
        return types;
    };
    EXPECT_EQ(pieces(1), (std::vector<int>{1, 4, 1, 3, 7, 4, 1, 4, 5, 1, 4, 6, 2}));
    EXPECT_EQ(pieces(20261214), (std::vector<int>{7, 6, 2, 5, 6, 7, 6, 5, 4, 3, 7, 6, 2}));
}

// The redraw rules, checked against the raw draws of the same seeds: a first draw of 5 or 6 is drawn again once and
// the second draw stands; a next type equal to the current type is drawn again once and the second draw stands.
TEST(FallingBlocksDraws, RedrawRules) {
    // These counters only prove that the 400 seeds reach each branch. The checks after the loop
    // fail if a branch is never hit.
    int firstRedraws = 0;
    int firstSecondStands56 = 0;
    int nextRedraws = 0;
    int nextRepeats = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        // A separate generator reads the seed's first three raw draws, so each block below can
        // restart from the same state and compare against them.
        platform::Random peek(seed);
        const int a = fb::drawType(peek);
        const int b = fb::drawType(peek);
        const int c = fb::drawType(peek);
        {
            platform::Random rng(seed);
            const int first = fb::drawFirstType(rng);
            // A first draw of 5 or 6 is drawn again. The second draw is kept even when it is also
            // 5 or 6, and firstSecondStands56 counts those cases.
            const bool redraw = a == 5 || a == 6;
            EXPECT_EQ(first, redraw ? b : a) << "seed " << seed;
            // The draw that follows shows how many values drawFirstType used: after a redraw it
            // must be c, otherwise b.
            EXPECT_EQ(fb::drawType(rng), redraw ? c : b) << "seed " << seed << ": one draw too many or too few";
            firstRedraws += redraw ? 1 : 0;
            firstSecondStands56 += (redraw && (b == 5 || b == 6)) ? 1 : 0;
        }
        {
            platform::Random rng(seed);
            // Because the first raw draw equals current, drawNextType must draw once more and
            // return b, even when b equals a again; nextRepeats counts that case.
            const int current = a; // asking for the type after a piece of the first draw's type forces a redraw
            const int next = fb::drawNextType(rng, current);
            EXPECT_EQ(next, b) << "seed " << seed;
            nextRedraws += 1;
            nextRepeats += next == current ? 1 : 0;
        }
        {
            platform::Random rng(seed);
            // This picks a type that differs from a, wrapping 7 to 1, so the first draw must
            // stand. For example, a = 3 gives current 4 and expects 3.
            const int current = a == 7 ? 1 : a + 1;
            EXPECT_EQ(fb::drawNextType(rng, current), a) << "a different type stands at once";
        }
    }
    EXPECT_GT(firstRedraws, 0);
    EXPECT_GT(firstSecondStands56, 0) << "the seeds cover a second 5 or 6 that stands";
    EXPECT_GT(nextRepeats, 0) << "the seeds cover a piece followed by its own type";
}

// ---- Turns

struct TurnRow {
    // One row of the turn table: a piece's type and its state before and after a single
    // Rotate_Blocks.
    int type;
    int from;
    int to;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to name the row in failure
// messages.
void PrintTo(const TurnRow& row, std::ostream* os) {
    *os << "type " << row.type << ", state " << row.from << " to " << row.to;
}

class FallingBlocksTurnTable : public ::testing::TestWithParam<TurnRow> {};

// Every row of the turn table, with the piece in the middle of the board: the turn lands on the next state's cells;
// any cell the turn moves a block into, filled, refuses it; cells the turn does not use never matter.
TEST_P(FallingBlocksTurnTable, TurnsToTheNextStateAndIsBlockedOnlyByItsNewCells) {
    const TurnRow row = GetParam();
    // Shifting ten rows down puts every cell on the board, so type 1 state 1 moves from rows -3..0
    // to rows 7..10. Columns stay 4..7, far from both walls.
    const fb::Falling_Piece start = makePiece(row.type, row.from, 0, 10);
    const Cells expected = moved(stateCells().at({row.type, row.to}), 0, 10);

    fb::Board empty = boardWith(start);
    // The checks that follow assume the turn succeeds on an empty board, so a failure here stops
    // this row.
    ASSERT_TRUE(empty.Rotate_Blocks());
    EXPECT_EQ(empty.piece().Rotation, row.to);
    EXPECT_EQ(empty.piece().blocks, expected);

    // These are the cells the piece already holds. A block may move into one of them, and
    // boardWith must never fill them, since that would put a filled cell under the piece.
    std::set<std::pair<int, int>> own;
    for (const fb::Block& b : start.blocks) {
        own.insert({b.x, b.y});
    }
    for (const fb::Block& b : expected) {
        // A new cell that is also an old one cannot be filled here without overlapping the piece,
        // so it is skipped.
        if (own.count({b.x, b.y}) != 0) {
            continue;
        }
        // Each new cell is filled alone on its own board, which shows that every single one of
        // them is enough to refuse the turn.
        fb::Board blocked = boardWith(start, {b});
        EXPECT_FALSE(blocked.Rotate_Blocks()) << "new cell (" << b.x << ", " << b.y << ") is filled";
        EXPECT_EQ(blocked.piece(), start) << "a refused turn changes nothing";
    }

    // Every board cell outside the old and new cells is filled, including the cells beside and
    // between them. The turn must still succeed on this board.
    std::vector<fb::Block> everythingElse;
    for (int y = 1; y <= fb::kRows; ++y) {
        for (int x = 1; x <= fb::kColumns; ++x) {
            const bool used = own.count({x, y}) != 0 ||
                              std::find(expected.begin(), expected.end(), fb::Block{x, y}) != expected.end();
            if (!used) {
                everythingElse.push_back({x, y});
            }
        }
    }
    fb::Board crowded = boardWith(start, everythingElse);
    EXPECT_TRUE(crowded.Rotate_Blocks()) << "only the cells the piece moves into are tested";
}

// There are 18 rows and type 7 has none, since the square never turns. Two-state types go 1 to 2
// and back; four-state types run 1, 2, 3, 4 and back to 1.
INSTANTIATE_TEST_SUITE_P(AllRows, FallingBlocksTurnTable,
                         ::testing::Values(TurnRow{1, 1, 2}, TurnRow{1, 2, 1}, TurnRow{2, 1, 2}, TurnRow{2, 2, 3},
                                           TurnRow{2, 3, 4}, TurnRow{2, 4, 1}, TurnRow{3, 1, 2}, TurnRow{3, 2, 3},
                                           TurnRow{3, 3, 4}, TurnRow{3, 4, 1}, TurnRow{4, 1, 2}, TurnRow{4, 2, 1},
                                           TurnRow{5, 1, 2}, TurnRow{5, 2, 1}, TurnRow{6, 1, 2}, TurnRow{6, 2, 3},
                                           TurnRow{6, 3, 4}, TurnRow{6, 4, 1}),
                         [](const ::testing::TestParamInfo<TurnRow>& row) {
                             // Builds unique names made only of letters and digits, such as
                             // Type2State4To1, as parameterized test names require.
                             return "Type" + std::to_string(row.param.type) + "State" + std::to_string(row.param.from) +
                                    "To" + std::to_string(row.param.to);
                         });

TEST(FallingBlocksTurns, FullCyclesAtTheSpawnPlaceComeBack) {
    for (int type = 1; type <= 6; ++type) {
        fb::Board b = boardWith(fb::spawnPiece(type));
        // Turning a type through stateCount turns at its spawn place must end on the spawn cells,
        // and every turn along the way must be granted.
        for (int i = 0; i < stateCount(type); ++i) {
            ASSERT_TRUE(b.Rotate_Blocks()) << "type " << type << " turn " << i;
        }
        EXPECT_EQ(b.piece(), fb::spawnPiece(type)) << "type " << type;
    }
    // The square's turn is refused and its piece stays as spawned.
    fb::Board square = boardWith(fb::spawnPiece(7));
    EXPECT_FALSE(square.Rotate_Blocks());
    EXPECT_EQ(square.piece(), fb::spawnPiece(7));
}

// Walls, the floor and the two bar rows' own bounds. `dx`, `dy` move the piece from its state cells.
struct TurnEdge {
    // This is printed with each failure to identify the case.
    const char* name;
    int type;
    int state;
    int dx;
    int dy;
    // These cells are marked filled before the turn.
    std::vector<fb::Block> filled;
    // This is the expected result of Rotate_Blocks.
    bool turns;
};

TEST(FallingBlocksTurns, WallsFloorAndBlockedCells) {
    // Worked bounds: type 1 state 1 sits in column 6, so dx -4 puts it in column 2. Its state 2
    // cells, columns 4..7, would then land in 0..3, which is off the board. With dx -3 they land
    // in 1..4. For the lying bar, dy 25 puts it on row 23 and the standing cells on rows 22..25;
    // dy 26 would need row 26.
    const std::vector<TurnEdge> cases{
        // Standing bar: X(1) must be 3..13.
        {"bar X(1)=2", 1, 1, -4, 10, {}, false},
        {"bar X(1)=14", 1, 1, 8, 10, {}, false},
        {"bar X(1)=3 turns into columns 1..4", 1, 1, -3, 10, {}, true},
        {"bar X(1)=13 turns into columns 11..14", 1, 1, 7, 10, {}, true},
        {"bar X(1)=3 over a filled cell of the new row", 1, 1, -3, 10, {{1, 8}}, false},
        // Lying bar: Y(3) at most 23.
        {"lying bar on row 25", 1, 2, 0, 27, {}, false},
        {"lying bar on row 24", 1, 2, 0, 26, {}, false},
        {"lying bar on row 23", 1, 2, 0, 25, {}, true},
        {"lying bar on row 23, cell below block 3 filled", 1, 2, 0, 25, {{6, 24}}, false},
        {"lying bar on row 1 turns: the cell above it is off the board", 1, 2, 0, 3, {}, true},
        {"lying bar on row 1 with the cells below block 3 filled", 1, 2, 0, 3, {{6, 2}, {6, 3}}, false},
        // Right wall by block 2 in state 2 of type 2.
        {"type 2 state 2, block 2 in column 14", 2, 2, 8, 10, {}, false},
        {"type 2 state 2, block 2 in column 13", 2, 2, 7, 10, {}, true},
        {"type 2 state 2, block 2 in column 13, right cell filled", 2, 2, 7, 10, {{14, 9}}, false},
        {"type 2 state 4, block 4 in column 14", 2, 4, 8, 10, {}, false},
        {"type 3 state 2, block 1 in column 1", 3, 2, -5, 10, {}, false},
        {"type 3 state 4, block 3 in column 1", 3, 4, -5, 10, {}, false},
        {"type 4 state 1, block 1 in column 1", 4, 1, -5, 10, {}, false},
        {"type 5 state 1, block 3 in column 14", 5, 1, 8, 10, {}, false},
        {"type 6 state 2, block 1 in column 1", 6, 2, -5, 10, {}, false},
        {"type 6 state 4, block 2 in column 14", 6, 4, 8, 10, {}, false},
        // Type 3 in state 3 with block 4 on row 10: above it does not matter, right below it does.
        {"type 3 state 3, cell above block 4 filled", 3, 3, 0, 11, {{7, 9}}, true},
        {"type 3 state 3, cell below block 4 filled", 3, 3, 0, 11, {{7, 11}}, false},
        // Turns that would put a block below the floor are refused.
        {"type 2 state 1 on the floor", 2, 1, 0, 25, {}, false},
        {"type 3 state 1 on the floor", 3, 1, 0, 25, {}, false},
        {"type 6 state 1 on the floor", 6, 1, 0, 25, {}, false},
        {"type 4 state 2 on the floor", 4, 2, 0, 26, {}, false},
        {"type 2 state 1 one row above the floor", 2, 1, 0, 24, {}, true},
    };
    for (const TurnEdge& c : cases) {
        const fb::Falling_Piece start = makePiece(c.type, c.state, c.dx, c.dy);
        fb::Board b = boardWith(start, c.filled);
        EXPECT_EQ(b.Rotate_Blocks(), c.turns) << c.name;
        // A refused turn must leave the piece exactly as it was. A granted turn must stay within
        // the columns and not below row kRows; rows at 0 or above are not bounded here, which is
        // what the row 1 bar case relies on.
        if (!c.turns) {
            EXPECT_EQ(b.piece(), start) << c.name;
        } else {
            EXPECT_GE(minX(b.piece()), 1) << c.name;
            EXPECT_LE(maxX(b.piece()), fb::kColumns) << c.name;
            EXPECT_LE(maxY(b.piece()), fb::kRows) << c.name;
        }
    }
    // The standing bar with block 1 in column 3 must land exactly in columns 1..4.
    fb::Board b = boardWith(makePiece(1, 1, -3, 10));
    ASSERT_TRUE(b.Rotate_Blocks());
    EXPECT_EQ(minX(b.piece()), 1);
    EXPECT_EQ(maxX(b.piece()), 4);
}

// ---- Shifts

TEST(FallingBlocksShifts, EveryStateReachesBothWallsExactly) {
    for (const auto& [key, cells] : stateCells()) {
        const auto [type, state] = key;
        SCOPED_TRACE("type " + std::to_string(type) + " state " + std::to_string(state));
        fb::Board b = boardWith(makePiece(type, state, 0, 10));
        // Twenty shifts exceed the 14 columns, so the piece surely reaches the wall, and the extra
        // shifts must be ignored rather than push it past.
        for (int i = 0; i < 20; ++i) {
            b.Shift_Blocks_Left();
        }
        EXPECT_EQ(minX(b.piece()), 1);
        for (int i = 0; i < 20; ++i) {
            b.Shift_Blocks_Right();
        }
        EXPECT_EQ(maxX(b.piece()), fb::kColumns);
        // Shifting never changes the rotation state.
        EXPECT_EQ(b.piece().Rotation, state);
    }
}

TEST(FallingBlocksShifts, FilledNeighboursOnTheBoardBlockAndCellsAboveDoNot) {
    // Type 2 in state 2 has block 4 on row 1 at the spawn place (columns 5..6).
    const fb::Falling_Piece p = makePiece(2, 2);
    // The state 2 cells are (5, -1), (6, -1), (5, 0) and (5, 1). Only block 4 is on the board, and
    // (4, 1) is its left neighbour.
    fb::Board left = boardWith(p, {{4, 1}});
    left.Shift_Blocks_Left();
    EXPECT_EQ(left.piece(), p) << "block on row 1 with a filled cell to its left";
    left.Shift_Blocks_Right();
    // Shifting right from columns 5..6 gives the lowest column 6.
    EXPECT_EQ(minX(left.piece()), 6) << "the other side is free";

    // (6, 1) is the right neighbour of block 4.
    fb::Board right = boardWith(p, {{6, 1}});
    right.Shift_Blocks_Right();
    EXPECT_EQ(right.piece(), p);

    // A piece wholly above the board shifts whatever row 1 holds.
    std::vector<fb::Block> row1;
    for (int x = 1; x <= fb::kColumns; ++x) {
        row1.push_back({x, 1});
    }
    // Type 6 spawns on rows -1..0, so a full row 1 holds no cell beside any block. The shifts move
    // it from column 5 to 4, then to 6.
    fb::Board above = boardWith(fb::spawnPiece(6), row1);
    above.Shift_Blocks_Left();
    EXPECT_EQ(minX(above.piece()), 4);
    above.Shift_Blocks_Right();
    above.Shift_Blocks_Right();
    EXPECT_EQ(minX(above.piece()), 6);
}

TEST(FallingBlocksShifts, TypeTwoStopsAtTheRightWallByItsStateRightmostBlock) {
    fb::Board s2 = boardWith(makePiece(2, 2, 0, 10));
    for (int i = 0; i < 20; ++i) {
        s2.Shift_Blocks_Right();
    }
    // In state 2, block 2 (index 1) is the rightmost block. In state 1, block 4 (index 3) is. Each
    // must stop exactly in column 14.
    EXPECT_EQ(s2.piece().blocks[1].x, 14);
    fb::Board s1 = boardWith(makePiece(2, 1, 0, 10));
    for (int i = 0; i < 20; ++i) {
        s1.Shift_Blocks_Right();
    }
    EXPECT_EQ(s1.piece().blocks[3].x, 14);
}

// ---- Collision and the hard drop

TEST(FallingBlocksCollision, FloorAndCellsBelow) {
    // The bar's lowest block is at (6, 0), so a filled (6, 1) lies directly under it, while (7, 1)
    // lies under no block.
    EXPECT_TRUE(boardWith(fb::spawnPiece(1), {{6, 1}}).Check_For_Collision()) << "row 0 over a filled row 1";
    EXPECT_FALSE(boardWith(fb::spawnPiece(1), {{7, 1}}).Check_For_Collision());
    EXPECT_FALSE(boardWith(fb::spawnPiece(1)).Check_For_Collision());
    // The square spans rows 24..25 with dy 25, which reaches the floor; with dy 24 it spans rows
    // 23..24 and is still free. (7, 11) lies under its block at (7, 10).
    EXPECT_TRUE(boardWith(makePiece(7, 0, 0, 25)).Check_For_Collision()) << "lowest blocks on row 25";
    EXPECT_FALSE(boardWith(makePiece(7, 0, 0, 24)).Check_For_Collision());
    EXPECT_TRUE(boardWith(makePiece(7, 0, 0, 10), {{7, 11}}).Check_For_Collision());
}

TEST(FallingBlocksDrop, LandsOnTheFloorLocksAndMakesTheNextPiece) {
    platform::Random rng(5);
    fb::Board b;
    b.startFirstPiece(rng);
    // The first piece and the next type are overwritten so the test knows both. The generator
    // still supplies the type after next when the piece locks.
    b.piece() = fb::spawnPiece(1);
    b.setNextType(4);
    int rows = 0;
    // The bar falls from rows -3..0 to rows 22..25 and completes no row, so the counter stays 0.
    EXPECT_EQ(b.Shoot_Blocks_Down(rng, [&] { ++rows; }), fb::DropResult::Locked);
    EXPECT_EQ(rows, 0);
    for (int y = 22; y <= 25; ++y) {
        EXPECT_EQ(b.grid().at(6, y), fb::kFilled) << y;
        EXPECT_EQ(b.grid().tile(6, y), 1) << "the locked cells show the piece's tile";
    }
    EXPECT_EQ(filledCount(b.grid()), 4);
    EXPECT_EQ(b.piece(), fb::spawnPiece(4)) << "the next piece waits at its spawn cells";
}

TEST(FallingBlocksDrop, StoppingAboveTheBoardLocksNothing) {
    platform::Random rng(5);
    // The bar's lowest block stops on row 1 with the rest still above the board. No cell is
    // locked, no new piece is made, and the next type remains 3.
    fb::Board b = boardWith(fb::spawnPiece(1), {{6, 2}});
    b.setNextType(3);
    const fb::Board_Grid before = b.grid();
    EXPECT_EQ(b.Shoot_Blocks_Down(rng, {}), fb::DropResult::StoppedAboveBoard);
    EXPECT_EQ(b.grid(), before);
    EXPECT_EQ(b.piece().Type, 1);
    EXPECT_EQ(b.piece().blocks[3], (fb::Block{6, 1}));
    EXPECT_EQ(b.Next_Type(), 3);
}

TEST(FallingBlocksDrop, RemovesRowsCompletedEarlierOnItsWayDown) {
    platform::Random rng(5);
    std::vector<fb::Block> bottom;
    for (int x = 1; x <= fb::kColumns; ++x) {
        bottom.push_back({x, 25});
    }
    // Row 25 is full before the drop. It is removed while the square falls, so the square ends on
    // rows 24..25 and exactly its four cells remain.
    fb::Board b = boardWith(fb::spawnPiece(7), bottom);
    int rows = 0;
    b.Shoot_Blocks_Down(rng, [&] { ++rows; });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(filledCount(b.grid()), 4) << "the full row went on the first step, the square lies on the floor";
    EXPECT_TRUE(b.grid().filled(6, 25));
}

// ---- Row removal

struct RowCase {
    const char* name;
    std::vector<int> fullRows;
};

// Full rows vanish and the other rows close up in order; no row is left behind as a copy and row 1 comes out empty.
TEST(FallingBlocksRows, FullRowsVanishAndTheRestClosesUp) {
    const std::vector<RowCase> cases{
        {"one row", {25}},
        {"two rows", {24, 25}},
        {"two rows apart", {20, 25}},
        {"four rows", {22, 23, 24, 25}},
        {"the top row", {1}},
        {"the top two rows", {1, 2}},
        {"top and bottom", {1, 25}},
        {"second row under a marked top row", {2}},
    };
    for (const RowCase& c : cases) {
        fb::Board b;
        // Every row not full carries one marker cell with its own column and tile.
        std::vector<std::pair<int, int>> markers; // (column, tile) of the non-full rows, top to bottom
        // The marker's column is (y % 14) + 1 and its tile is (y % 6) + 1; row 25, for example,
        // gets column 12 and tile 2. The varying columns and tiles make any row that moves wrong
        // or is copied show up.
        for (int y = 1; y <= fb::kRows; ++y) {
            const bool full = std::find(c.fullRows.begin(), c.fullRows.end(), y) != c.fullRows.end();
            if (full) {
                for (int x = 1; x <= fb::kColumns; ++x) {
                    b.grid().set(x, y, fb::kFilled);
                    b.grid().setTile(x, y, 7);
                }
            } else {
                const int x = (y % fb::kColumns) + 1;
                const int tile = (y % 6) + 1;
                b.grid().set(x, y, fb::kFilled);
                b.grid().setTile(x, y, tile);
                markers.push_back({x, tile});
            }
        }
        int scored = 0;
        // Check_For_Row returns the number of rows removed and calls the callback once for each.
        EXPECT_EQ(b.Check_For_Row([&] { ++scored; }), static_cast<int>(c.fullRows.size())) << c.name;
        EXPECT_EQ(scored, static_cast<int>(c.fullRows.size())) << c.name;

        // After removal the top gap rows must be empty with tile 0. For example, {20, 25} leaves
        // rows 1..2 empty and the 23 marked rows on rows 3..25, still in top-to-bottom order.
        const int gap = static_cast<int>(c.fullRows.size());
        for (int y = 1; y <= gap; ++y) {
            for (int x = 1; x <= fb::kColumns; ++x) {
                EXPECT_FALSE(b.grid().filled(x, y)) << c.name << ": row " << y << " should be empty";
                EXPECT_EQ(b.grid().tile(x, y), 0) << c.name;
            }
        }
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const int y = gap + 1 + static_cast<int>(i);
            for (int x = 1; x <= fb::kColumns; ++x) {
                const bool marker = x == markers[i].first;
                EXPECT_EQ(b.grid().filled(x, y), marker) << c.name << ": cell " << x << ", " << y;
                EXPECT_EQ(b.grid().tile(x, y), marker ? markers[i].second : 0) << c.name;
            }
        }
        // A second call finds no full row, so it returns 0 and scores nothing.
        EXPECT_EQ(b.Check_For_Row([&] { ++scored; }), 0) << c.name << ": nothing is scored twice";
    }
}

// ---- Invariants over random play

// Random moves and drops never put a block on a filled cell, past a wall or below the floor, and every lock adds
// exactly four cells (less fourteen for every removed row).
TEST(FallingBlocksPlay, NoBlockIsEverLostOrOverlapped) {
    for (std::uint64_t seed : {3u, 77u, 2026u}) {
        platform::Random rng(seed);
        // Move choices come from their own generator, so the piece draws on rng follow only the
        // seed.
        platform::Random moves(seed + 1000);
        fb::Board b;
        b.startFirstPiece(rng);
        int locks = 0;
        // A run ends after 4000 steps or 300 locks, whichever comes first.
        for (int step = 0; step < 4000 && locks < 300; ++step) {
            const int before = filledCount(b.grid());
            int rows = 0;
            const auto count = [&] { ++rows; };
            bool locked = false;
            // Values 0 to 3 pick a turn, a shift or a hard drop; any other value takes a single
            // fall step.
            switch (moves.between(0, 5)) {
            case 0:
                b.Rotate_Blocks();
                break;
            case 1:
                b.Shift_Blocks_Left();
                break;
            case 2:
                b.Shift_Blocks_Right();
                break;
            case 3:
                locked = b.Shoot_Blocks_Down(rng, count) == fb::DropResult::Locked;
                break;
            default: {
                const fb::FallResult r = b.fallStep(rng, count);
                locked = r == fb::FallResult::Locked;
                // Clearing the board empties the grid, so the count checks would not hold for this
                // step, and they are skipped.
                if (r == fb::FallResult::ToppedOut) {
                    b.clear();
                    b.startFirstPiece(rng);
                    continue;
                }
            }
            }
            const int after = filledCount(b.grid());
            if (locked) {
                ++locks;
                // A drop removes the rows it completes on the next step, a fall step in the same call.
                EXPECT_EQ(after, before + 4 - 14 * rows) << "seed " << seed << " step " << step;
            } else {
                // A step that locks nothing may still change the grid, but only by the rows it
                // reports as removed.
                EXPECT_EQ(after, before - 14 * rows) << "seed " << seed << " step " << step;
            }
            if (b.pieceAboveBoard()) {
                continue; // a new piece's first step may meet row 1's cells; it tops out or falls free from there
            }
            // Once the piece is on the board, each block must lie within the columns, not below
            // row kRows, and never on a filled cell.
            for (const fb::Block& blk : b.piece().blocks) {
                ASSERT_GE(blk.x, 1);
                ASSERT_LE(blk.x, fb::kColumns);
                ASSERT_LE(blk.y, fb::kRows);
                ASSERT_FALSE(b.grid().filled(blk.x, blk.y))
                    << "seed " << seed << " step " << step << ": block on a filled cell";
            }
        }
        // Each seed must lock more than 50 pieces, so the checks above ran on a real game.
        EXPECT_GT(locks, 50) << "the run locked enough pieces to mean something";
    }
}
