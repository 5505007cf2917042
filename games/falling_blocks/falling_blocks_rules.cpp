// SPDX-License-Identifier: GPL-3.0-or-later
#include "falling_blocks_rules.h"

#include "platform/random.h"

#include <cmath>
#include <limits>

namespace falling_blocks {

namespace {

// Indexed by level - 1: level 1 falls every 600 ms and level 9 every 50 ms.
constexpr std::array<int, kMaxSpeedLevel> kSpeedTable{600, 500, 400, 300, 200, 150, 100, 80, 50};
// The points a one-player game must exceed to leave each level. Level 9's -1 is never compared,
// because `Update_Score` stops at the top level first.
constexpr std::array<int, kMaxSpeedLevel> kLevelThresholds{15000, 12000, 10000, 9000, 8000, 7000, 6000, 5000, -1};

// A type's spawn cells and its starting rotation. Rotation 1 is the first state of the turn table,
// and the square's 0 matches no turn.
struct Spawn {
    int rotation;
    std::array<Block, 4> blocks;
};

// Spawn cells of blocks 1..4 for types 1..7: every piece starts above the board with its lowest blocks on row 0.
constexpr std::array<Spawn, kTypeCount> kSpawns{{
    {1, {{{6, -3}, {6, -2}, {6, -1}, {6, 0}}}}, // 1: four in a column
    {1, {{{5, -1}, {5, 0}, {6, 0}, {7, 0}}}},   // 2: three in a row, one above the left end
    {1, {{{5, 0}, {6, 0}, {7, 0}, {7, -1}}}},   // 3: three in a row, one above the right end
    {1, {{{6, 0}, {6, -1}, {7, -2}, {7, -1}}}}, // 4
    {1, {{{5, -2}, {5, -1}, {6, 0}, {6, -1}}}}, // 5
    {1, {{{5, 0}, {7, 0}, {6, -1}, {6, 0}}}},   // 6: three in a row, one above the middle
    {0, {{{6, -1}, {7, -1}, {6, 0}, {7, 0}}}},  // 7: the square, which never turns
}};

enum class Wall {
    None,
    Left,        // the type's leftmost block must be in column 2 or more
    Right,       // the type's rightmost block must be in column 13 or less
    Type1Column, // X(1) from 3 to 13 (the standing bar)
    Type1Row,    // Y(3) at most 23 (the lying bar)
};

// A cell named by a block's position: (X(block) + dx, Y(block) + dy).
struct CellRef {
    int block = 0; // 0 ends the list
    int dx = 0;
    int dy = 0;
};

// How far one block moves in a turn, in columns and rows.
struct Offset {
    int dx;
    int dy;
};

// One step of a type's rotation, from state `from` to state `to`. `wall` is tested first, then
// `cells`, then each block's own destination in `moves`.
struct Turn {
    int type;
    int from;
    int to;
    Wall wall;
    std::array<CellRef, 3> cells;
    std::array<Offset, 4> moves;
};

// The turn table: for each type and rotation state, the wall test, the cells that must be empty and the move of
// each block. Types 2, 3 and 6 turn clockwise through four states; 1, 4 and 5 alternate between two.
constexpr std::array<Turn, 18> kTurns{{
    {1, 1, 2, Wall::Type1Column, {}, {{{-2, 1}, {-1, 0}, {0, -1}, {1, -2}}}},
    {1, 2, 1, Wall::Type1Row, {{{3, 0, -1}, {3, 0, 1}, {3, 0, 2}}}, {{{2, -1}, {1, 0}, {0, 1}, {-1, 2}}}},
    {2, 1, 2, Wall::None, {{{2, 0, 1}}}, {{{0, 0}, {1, -1}, {-1, 0}, {-2, 1}}}},
    {2, 2, 3, Wall::Right, {{{2, 1, 0}, {2, 1, 1}}}, {{{0, 0}, {0, 0}, {2, -1}, {2, -1}}}},
    {2, 3, 4, Wall::None, {{{1, 0, 2}, {2, 0, 2}}}, {{{0, 2}, {0, 0}, {-1, 1}, {-1, 1}}}},
    {2, 4, 1, Wall::Right, {{{3, 1, 0}, {3, -1, 0}}}, {{{0, -2}, {-1, 1}, {0, 0}, {1, -1}}}},
    {3, 1, 2, Wall::None, {{{3, 0, 1}, {2, 0, 1}}}, {{{1, 1}, {0, 0}, {-1, -1}, {0, 2}}}},
    {3, 2, 3, Wall::Left, {{{3, -1, 0}, {2, -1, 0}}}, {{{-1, -1}, {-1, -1}, {0, 0}, {0, -2}}}},
    {3, 3, 4, Wall::None, {{{4, 0, 1}, {4, 0, 2}}}, {{{2, 1}, {2, 1}, {0, 0}, {0, 0}}}},
    {3, 4, 1, Wall::Left, {{{2, -1, 0}, {2, -2, 0}}}, {{{-2, -1}, {-1, 0}, {1, 1}, {0, 0}}}},
    {4, 1, 2, Wall::Left, {{{3, -2, 0}}}, {{{-1, -2}, {0, 0}, {-1, 0}, {0, 0}}}},
    {4, 2, 1, Wall::None, {{{2, 0, 1}}}, {{{1, 2}, {0, 0}, {1, 0}, {0, 0}}}},
    {5, 1, 2, Wall::Right, {{{1, 2, 0}}}, {{{1, 0}, {0, 0}, {1, -2}, {0, 0}}}},
    {5, 2, 1, Wall::None, {{{4, 0, 1}}}, {{{-1, 0}, {0, 0}, {-1, 2}, {0, 0}}}},
    {6, 1, 2, Wall::None, {{{4, 0, 1}}}, {{{1, 1}, {0, 0}, {0, 0}, {0, 0}}}},
    {6, 2, 3, Wall::Left, {{{4, -1, 0}}}, {{{-1, -1}, {0, 0}, {0, 2}, {0, 0}}}},
    {6, 3, 4, Wall::None, {{{4, 0, -1}}}, {{{0, 0}, {-1, 1}, {0, -2}, {0, 0}}}},
    {6, 4, 1, Wall::Right, {{{4, 1, 0}}}, {{{0, 0}, {1, -1}, {0, 0}, {0, 0}}}},
}};

// Returns the first row with this type and state. Null for the square (type 7), for type 0 and for
// any state with no row, so those pieces never turn.
const Turn* findTurn(int type, int rotation) {
    for (const Turn& t : kTurns) {
        if (t.type == type && t.from == rotation) {
            return &t;
        }
    }
    return nullptr;
}

bool validType(int type) {
    return type >= 1 && type <= kTypeCount;
}

} // namespace

// Summed in 64 bits and clamped, so a score near the 32-bit maximum stays at the maximum instead
// of turning negative.
std::int32_t addSaturated(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}

int speedCharStep(char ch) {
    // '>' and '.' go up one level, '<' and ',' go down one; every other character is 0, which
    // `takesChar` reads as "not a speed key".
    if (ch == '>' || ch == '.')
        return 1;
    if (ch == '<' || ch == ',')
        return -1;
    return 0;
}

int speedTick(int level) {
    if (level < kMinSpeedLevel) {
        level = kMinSpeedLevel;
    }
    if (level > kMaxSpeedLevel) {
        level = kMaxSpeedLevel;
    }
    // Out-of-range levels are clamped first, so the index stays inside the table: level 0 gives
    // 600 ms and level 12 gives 50 ms.
    return kSpeedTable[static_cast<std::size_t>(level - 1)];
}

int levelThreshold(int level) {
    // Outside the levels the result is -1, the same as level 9's row.
    if (level < kMinSpeedLevel || level > kMaxSpeedLevel) {
        return -1;
    }
    return kLevelThresholds[static_cast<std::size_t>(level - 1)];
}

int nextRowValue(int value) {
    // Each row in a streak is worth the next value: 100, 150, 250, 500, then 1000 for every later
    // row. Any value not listed also gives 1000.
    switch (value) {
    case 100:
        return 150;
    case 150:
        return 250;
    case 250:
        return 500;
    default:
        return 1000;
    }
}

// Columns and rows count from 1. Cell (1, 1) is 1 and cell (1, 2) is kColumns + 1.
int Convert_2D_to_1D(int x, int y) {
    return (y - 1) * kColumns + x;
}

int drawType(platform::Random& rng) {
    // With a next() of 0.999 this gives floor(6.993) + 1 = 7. The check clamps a product that
    // reaches exactly kTypeCount.
    const int n = static_cast<int>(std::floor(rng.next() * kTypeCount)) + 1;
    return n > kTypeCount ? kTypeCount : n;
}

int drawFirstType(platform::Random& rng) {
    const int n = drawType(rng);
    // Only one redraw, so a first piece can still be type 5 or 6 when the second draw gives one.
    return (n == 5 || n == 6) ? drawType(rng) : n;
}

int drawNextType(platform::Random& rng, int current) {
    const int n = drawType(rng);
    // One redraw on a repeat; the same type twice in a row stays possible.
    return n == current ? drawType(rng) : n;
}

Falling_Piece spawnPiece(int type) {
    Falling_Piece p;
    // An invalid type gives the default piece, which no table entry matches. It neither turns nor,
    // through `Can_Shift_Blocks_*`, shifts.
    if (!validType(type)) {
        return p;
    }
    const Spawn& s = kSpawns[static_cast<std::size_t>(type - 1)];
    p.Type = type;
    p.Rotation = s.rotation;
    p.blocks = s.blocks;
    return p;
}

int leftmostBlock(int type, int rotation) {
    switch (type) {
    case 3:
        // The 1-based number of the block with the smallest column in this type's state. Only type
        // 3's state 4 moves it off block 1.
        return rotation == 4 ? 3 : 1;
    case 5:
        return 2;
    default:
        return 1;
    }
}

int rightmostBlock(int type, int rotation) {
    switch (type) {
    case 2:
        // The block with the largest column: block 2 for type 2 in state 2 and for types 6 and 7,
        // block 3 for type 5, block 4 otherwise.
        return rotation == 2 ? 2 : 4;
    case 5:
        return 3;
    case 6:
    case 7:
        return 2;
    default:
        return 4;
    }
}

// ---- Board_Grid

void Board_Grid::set(int x, int y, std::int16_t value) {
    // Cells outside the board, such as a block still above row 1, are ignored.
    if (inside(x, y)) {
        cells_[index(x, y)] = value;
    }
}

void Board_Grid::setTile(int x, int y, int tile) {
    if (inside(x, y)) {
        tiles_[index(x, y)] = static_cast<std::int8_t>(tile);
    }
}

void Board_Grid::clear() {
    // Empties both the filled flags and the tile images.
    cells_.fill(kEmpty);
    tiles_.fill(0);
}

bool Board_Grid::rowFull(int y) const {
    for (int x = 1; x <= kColumns; ++x) {
        if (!filled(x, y)) {
            return false;
        }
    }
    return true;
}

// Row r is overwritten by the row above it, every row above moves down one, and rows below r are
// untouched. An r outside 1..kRows does nothing.
void Board_Grid::Copy_Rows_Down(int r) {
    if (r < 1 || r > kRows) {
        return;
    }
    for (int x = 1; x <= kColumns; ++x) {
        // Goes from r upward, so each row is copied before the row above overwrites it.
        for (int y = r; y >= 2; --y) {
            cells_[index(x, y)] = cells_[index(x, y - 1)];
            tiles_[index(x, y)] = tiles_[index(x, y - 1)];
        }
        // Nothing lies above row 1, so it comes out empty; otherwise the old top row would stay behind as a copy.
        cells_[index(x, 1)] = kEmpty;
        tiles_[index(x, 1)] = 0;
    }
}

// ---- Board

void Board::startFirstPiece(platform::Random& rng) {
    nextType_ = drawFirstType(rng);
    Create_Piece(rng);
}

void Board::Create_Piece(platform::Random& rng) {
    const int t = nextType_;
    piece_ = spawnPiece(t);
    pieceVisible_ = true;
    // The new next type is drawn after the piece takes the old one, and redrawn once if it equals
    // the piece's type.
    nextType_ = drawNextType(rng, t);
}

bool Board::Can_Shift_Blocks_Left() const {
    if (!validType(piece_.Type)) {
        return false;
    }
    const int b = leftmostBlock(piece_.Type, piece_.Rotation);
    // Tests only the extreme block against the wall. Filled cells beside the piece are tested by
    // `Shift_Blocks_Left`.
    return piece_.blocks[static_cast<std::size_t>(b - 1)].x > 1;
}

bool Board::Can_Shift_Blocks_Right() const {
    if (!validType(piece_.Type)) {
        return false;
    }
    const int b = rightmostBlock(piece_.Type, piece_.Rotation);
    return piece_.blocks[static_cast<std::size_t>(b - 1)].x < kColumns;
}

bool Board::turnCellFree(int x, int y) const {
    // A cell past either side or below the floor is never free.
    if (x < 1 || x > kColumns || y > kRows) {
        return false;
    }
    if (y < 1) {
        return true; // cells above the board never block
    }
    return !grid_.filled(x, y);
}

bool Board::Rotate_Blocks() {
    const Turn* turn = findTurn(piece_.Type, piece_.Rotation);
    if (turn == nullptr) {
        return false;
    }
    const auto& b = piece_.blocks;
    switch (turn->wall) {
    case Wall::None:
        break;
    case Wall::Left:
        if (!Can_Shift_Blocks_Left()) {
            return false;
        }
        break;
    case Wall::Right:
        if (!Can_Shift_Blocks_Right()) {
            return false;
        }
        break;
    case Wall::Type1Column:
        // Block 1's column must be 3 to 13 before the standing bar may turn.
        if (b[0].x < 3 || b[0].x > 13) {
            return false;
        }
        break;
    case Wall::Type1Row:
        if (b[2].y > 23) {
            return false;
        }
        break;
    }
    for (const CellRef& c : turn->cells) {
        // A zero block ends the listed cells early; a turn lists up to three.
        if (c.block == 0) {
            break;
        }
        const Block& from = b[static_cast<std::size_t>(c.block - 1)];
        if (!turnCellFree(from.x + c.dx, from.y + c.dy)) {
            return false;
        }
    }
    // The listed cells do not cover every cell a turn moves a block into; test every cell of the turned piece, so
    // that a turn never puts a block on a filled cell, past a wall or below the floor.
    for (std::size_t i = 0; i < 4; ++i) {
        if (!turnCellFree(b[i].x + turn->moves[i].dx, b[i].y + turn->moves[i].dy)) {
            return false;
        }
    }
    // Every test passed, so the state and all four blocks change together.
    piece_.Rotation = turn->to;
    for (std::size_t i = 0; i < 4; ++i) {
        piece_.blocks[i].x += turn->moves[i].dx;
        piece_.blocks[i].y += turn->moves[i].dy;
    }
    return true;
}

void Board::Shift_Blocks_Left() {
    for (const Block& b : piece_.blocks) {
        // Only blocks on or below row 1 and not in column 1 are tested. A block on a filled cell's
        // right, or below the floor, stops the shift; blocks above the board never do.
        if (b.y >= 1 && b.x >= 2 && (b.y > kRows || grid_.filled(b.x - 1, b.y))) {
            return;
        }
    }
    // The wall test comes second, so a shift stopped by a filled cell never reaches it.
    if (!Can_Shift_Blocks_Left()) {
        return;
    }
    for (Block& b : piece_.blocks) {
        --b.x;
    }
}

void Board::Shift_Blocks_Right() {
    for (const Block& b : piece_.blocks) {
        if (b.y >= 1 && b.x <= kColumns - 1 && (b.y > kRows || grid_.filled(b.x + 1, b.y))) {
            return;
        }
    }
    if (!Can_Shift_Blocks_Right()) {
        return;
    }
    for (Block& b : piece_.blocks) {
        ++b.x;
    }
}

bool Board::Check_For_Collision() const {
    for (const Block& b : piece_.blocks) {
        // Blocks above row 0 are skipped. A block on row 0 still tests row 1 below it.
        if (b.y < 0) {
            continue;
        }
        // A block on the bottom row rests on the floor.
        if (b.y >= kRows) {
            return true;
        }
        if (grid_.filled(b.x, b.y + 1)) {
            return true;
        }
    }
    return false;
}

bool Board::pieceAboveBoard() const {
    for (const Block& b : piece_.blocks) {
        // Row 0 counts as above the board, so a piece resting with any block there has topped out.
        if (b.y < 1) {
            return true;
        }
    }
    return false;
}

void Board::lockPiece() {
    for (const Block& b : piece_.blocks) {
        grid_.set(b.x, b.y, kFilled);
    }
    for (const Block& b : piece_.blocks) {
        grid_.setTile(b.x, b.y, piece_.Type);
    }
}

void Board::moveDown() {
    for (Block& b : piece_.blocks) {
        ++b.y;
    }
}

int Board::Check_For_Row(const RowScorer& onRow) {
    int removed = 0;
    // Scans from the top. Every row above y was already found not full, so a row moved down into y
    // is never full. One pass removes every full row.
    for (int y = 1; y <= kRows; ++y) {
        if (grid_.rowFull(y)) {
            // Scores each row before it is removed, once per row.
            if (onRow) {
                onRow();
            }
            grid_.Copy_Rows_Down(y);
            ++removed;
        }
    }
    return removed;
}

DropResult Board::Shoot_Blocks_Down(platform::Random& rng, const RowScorer& onRow) {
    while (!Check_For_Collision()) {
        moveDown();
        // The falling piece is not in the grid, so this only sees rows that were already full.
        Check_For_Row(onRow);
    }
    if (pieceAboveBoard()) {
        // Nothing is locked and no new piece is made; the piece stays where it stopped.
        return DropResult::StoppedAboveBoard;
    }
    lockPiece();
    // Rows this lock completes are scored and removed by the next `fallStep`'s `Check_For_Row`.
    Create_Piece(rng);
    return DropResult::Locked;
}

FallResult Board::fallStep(platform::Random& rng, const RowScorer& onRow) {
    FallResult result = FallResult::Moved;
    if (Check_For_Collision()) {
        // Colliding while any block is still on row 0 or above ends the game instead of locking.
        if (pieceAboveBoard()) {
            result = FallResult::ToppedOut;
        } else {
            lockPiece();
            Create_Piece(rng);
            result = FallResult::Locked;
        }
    }
    // Every step moves the current piece one row down: a new piece leaves its spawn cells in the step that made it.
    moveDown();
    Check_For_Row(onRow);
    return result;
}

// ---- Streak and one-player scoring

void Streak::expire(Millis now) {
    // The window counts from the streak's first row, since `scoreRow` sets `start_` only when a
    // streak begins. Rows at 0 ms and later within the window keep raising the value.
    if (running_ && now - start_ >= kStreakWindowMs) {
        running_ = false;
        rowValue_ = kFirstRowValue;
    }
}

std::int32_t Streak::scoreRow(Millis now) {
    expire(now);
    // The row is worth the value before the step: rows in one streak give 100, 150, 250, 500,
    // 1000, 1000 and so on.
    const std::int32_t value = rowValue_;
    rowValue_ = nextRowValue(rowValue_);
    if (!running_) {
        running_ = true;
        start_ = now;
    }
    return value;
}

bool Update_Score(OnePlayerScore& s, Millis now) {
    const std::int32_t value = s.streak.scoreRow(now);
    s.Speed_Points = addSaturated(s.Speed_Points, value);
    s.gGameScore = addSaturated(s.gGameScore, value);
    // At the top level the caller is told not to recompute the interval. The points still count
    // toward the score.
    if (s.gSpeedLevel >= kMaxSpeedLevel) {
        return false;
    }
    // Strictly more: at level 1, reaching exactly 15000 points does not step, but 15050 moves to
    // level 2 and restarts the points from 0.
    if (s.Speed_Points > levelThreshold(s.gSpeedLevel)) {
        ++s.gSpeedLevel;
        s.Speed_Points = 0;
    }
    return true;
}

// ---- OnePlayerGame

OnePlayerGame::OnePlayerGame(platform::Random& rng) {
    board_.startFirstPiece(rng);
    fallInterval_ = speedTick(score_.gSpeedLevel);
}

void OnePlayerGame::Begin_New_Game(platform::Random& rng) {
    // `Speed_Points` is cleared only here, not in `New_Game`, and the speed level carries over
    // into the next game.
    score_.gGameScore = 0;
    score_.Speed_Points = 0;
    New_Game(rng);
    ++gamesBegun_;
}

void OnePlayerGame::New_Game(platform::Random& rng) {
    board_.startFirstPiece(rng);
    fallEnabled_ = true;
    fallInterval_ = speedTick(score_.gSpeedLevel);
    score_.gGameScore = 0;
    score_.streak.resetValue();
    pauseCaption_ = "Pause";
    wipeEnabled_ = false;
    wipeRow_ = 0;
    gameOver_ = false;
    keyLeft_ = false;
    keyRight_ = false;
    board_.clear();
}

void OnePlayerGame::Toggle_Pause() {
    if (gameOver_) {
        return; // a finished game is not set running again; New or F2 starts the next one
    }
    if (fallEnabled_) {
        fallEnabled_ = false;
        pauseCaption_ = "Continue";
    } else {
        fallEnabled_ = true;
        pauseCaption_ = "Pause";
    }
    // Held keys are cleared both ways, so a key held across a pause does not keep repeating.
    keyLeft_ = false;
    keyRight_ = false;
}

void OnePlayerGame::speedUp() {
    if (score_.gSpeedLevel < kMaxSpeedLevel) {
        ++score_.gSpeedLevel;
        fallInterval_ = speedTick(score_.gSpeedLevel);
    }
}

void OnePlayerGame::speedDown() {
    if (score_.gSpeedLevel > kMinSpeedLevel) {
        --score_.gSpeedLevel;
        fallInterval_ = speedTick(score_.gSpeedLevel);
    }
}

void OnePlayerGame::scoreRow(Millis now) {
    if (Update_Score(score_, now)) {
        // A true result recomputes the interval even without a level change. A held Down key's
        // fast interval is replaced by the level's tick here.
        fallInterval_ = speedTick(score_.gSpeedLevel);
    }
}

FallResult OnePlayerGame::fallTick(platform::Random& rng, Millis now) {
    if (!fallEnabled_) {
        return FallResult::Moved;
    }
    score_.streak.expire(now);
    const FallResult result = board_.fallStep(rng, [this, now] { scoreRow(now); });
    // A topped-out game stops falling, starts the wipe from row 0, and marks the game over so
    // `Toggle_Pause` cannot restart it.
    if (result == FallResult::ToppedOut) {
        fallEnabled_ = false;
        wipeEnabled_ = true;
        wipeRow_ = 0;
        gameOver_ = true;
    }
    if (fallInterval_ != kFastFallInterval) {
        // The fast interval survives the tick; any other interval returns to the level's tick.
        fallInterval_ = speedTick(score_.gSpeedLevel);
    }
    return result;
}

WipeStep OnePlayerGame::wipeTick() {
    if (!wipeEnabled_) {
        return WipeStep::Idle;
    }
    // Keeps the board stopped in case a key set it running during the wipe.
    fallEnabled_ = false;
    ++wipeRow_;
    // Ticks 1..kRows blank one row each from the top; tick kRows + 1 ends the wipe and asks for
    // the score table.
    if (wipeRow_ <= kRows) {
        for (int x = 1; x <= kColumns; ++x) {
            board_.grid().setTile(x, wipeRow_, 0);
        }
        board_.hidePiece();
        return WipeStep::RowBlanked;
    }
    wipeEnabled_ = false;
    wipeRow_ = 0;
    return WipeStep::ShowScoreTable;
}

void OnePlayerGame::repeatLeftTick() {
    if (keyLeft_) {
        board_.Shift_Blocks_Left();
    }
}

void OnePlayerGame::repeatRightTick() {
    if (keyRight_) {
        board_.Shift_Blocks_Right();
    }
}

bool OnePlayerGame::rotate() {
    // Turns only while the board falls; a paused or finished game refuses.
    return fallEnabled_ && board_.Rotate_Blocks();
}

void OnePlayerGame::shiftLeft() {
    if (fallEnabled_) {
        board_.Shift_Blocks_Left();
    }
}

void OnePlayerGame::shiftRight() {
    if (fallEnabled_) {
        board_.Shift_Blocks_Right();
    }
}

void OnePlayerGame::hardDrop(platform::Random& rng, Millis now) {
    if (fallEnabled_) {
        score_.streak.expire(now);
        board_.Shoot_Blocks_Down(rng, [this, now] { scoreRow(now); });
    }
}

WindowRequest OnePlayerGame::keyDown(int key, bool shiftOnly, platform::Random& rng, Millis now) {
    // Read once, so a Space that pauses the game is not also treated as a drop.
    const bool run = fallEnabled_;
    switch (key) {
    case vk::Up:
    case vk::Enter:
        rotate();
        break;
    case vk::Left:
        if (run) {
            keyLeft_ = true;
            board_.Shift_Blocks_Left();
        }
        break;
    case vk::Right:
        if (run) {
            keyRight_ = true;
            board_.Shift_Blocks_Right();
        }
        break;
    case vk::Space:
        // While running Space drops the piece; otherwise it acts as continue, which a finished
        // game ignores.
        if (run) {
            hardDrop(rng, now);
        } else {
            Toggle_Pause();
        }
        break;
    case vk::Down:
        if (run) {
            fallInterval_ = kFastFallInterval;
        }
        break;
    case vk::Z:
        // Z speeds the fall only when shift is the only modifier held.
        if (run && shiftOnly) {
            fallInterval_ = kFastFallInterval;
        }
        break;
    case vk::P:
    case vk::F3:
        Toggle_Pause();
        break;
    case vk::F2:
        // F2 begins a new game in any state, including mid-game.
        Begin_New_Game(rng);
        break;
    case vk::F5:
        speedUp();
        break;
    case vk::F6:
        speedDown();
        break;
    case vk::F9:
    case vk::Digit2:
        return WindowRequest::SwitchToTwoPlayers;
    default:
        break;
    }
    return WindowRequest::None;
}

void OnePlayerGame::keyPress(char ch) {
    // The speed characters work even while paused or after the game ends.
    if (const int step = speedCharStep(ch); step > 0) {
        speedUp();
    } else if (step < 0) {
        speedDown();
    }
}

bool OnePlayerGame::takesKey(int key) {
    // Lists every key `keyDown` handles in some state, whatever the current state.
    switch (key) {
    case vk::Left:
    case vk::Right:
    case vk::Up:
    case vk::Down:
    case vk::Enter:
    case vk::Space:
    case vk::Z:
    case vk::P:
    case vk::F2:
    case vk::F3:
    case vk::F5:
    case vk::F6:
    case vk::F9:
    case vk::Digit2:
        return true;
    default:
        return false;
    }
}

void OnePlayerGame::keyUp(int key) {
    // Releases during a pause are ignored. `Toggle_Pause` has already cleared the held flags.
    if (!fallEnabled_) {
        return;
    }
    switch (key) {
    case vk::Left:
        keyLeft_ = false;
        break;
    case vk::Right:
        keyRight_ = false;
        break;
    case vk::Down:
        fallInterval_ = speedTick(score_.gSpeedLevel);
        break;
    default:
        break;
    }
}

} // namespace falling_blocks
