// SPDX-License-Identifier: GPL-3.0-or-later
#include "gravity_blocks_rules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace gravity_blocks {

// Every bound is inclusive. GravityInitializeBlocks throws when this fails; loadBoard uses its
// own, looser checks.
bool validSettings(const Settings& s) {
    return s.numBlockTypes >= kMinTypes && s.numBlockTypes <= kMaxTypes && s.minBlocksToClick >= kMinGroupLow &&
           s.minBlocksToClick <= kMinGroupHigh && s.width >= kMinWidth && s.width <= kMaxWidth &&
           s.height >= kMinHeight && s.height <= kMaxHeight;
}

std::string blockKey(int type, int index) {
    // A letter from the type, then the record index: type 2 at index 13 gives "C13". Since indexes
    // are unique within a board, so are the keys.
    return static_cast<char>('A' + type) + std::to_string(index);
}

// --------------------------------------------------------------------------------------------------------------
// BlockCollection

void BlockCollection::add(int index, const std::string& key) {
    // items_ and keys_ are parallel: an index and its key always share a position.
    items_.push_back(index);
    keys_.push_back(key);
}

bool BlockCollection::remove(const std::string& key) {
    // A linear search on the key; only the first match is removed. The order of the rest is kept,
    // and false is returned when the key is absent.
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    if (it == keys_.end())
        return false;
    const auto at = it - keys_.begin();
    keys_.erase(it);
    items_.erase(items_.begin() + at);
    return true;
}

void BlockCollection::clear() {
    items_.clear();
    keys_.clear();
}

// --------------------------------------------------------------------------------------------------------------
// New game

GravityEngine::GravityEngine(int blockWidth, int blockHeight) : BlockWidth(blockWidth), BlockHeight(blockHeight) {}

void GravityEngine::resetBoard(int types, int min, int width, int height) {
    NumBlockTypes = types;
    MinBlocksToClick = min;
    PuzzleWidth = width;
    PuzzleHeight = height;
    // Every cell starts at record 0 until placeRecord fills it. TotalBlocks is the cell count,
    // e.g. 12 × 8 = 96.
    BlockGrid.assign(static_cast<std::size_t>(width * height), 0);
    TotalBlocks = width * height;
    Blocks.assign(static_cast<std::size_t>(TotalBlocks), BlockInfo{});
    GravityReleaseCollections();
    TestBlocks.clear();
    paints_.clear();
    dropSound_ = false;
}

void GravityEngine::placeRecord(int n, int col, int row, int type) {
    // Record n owns cell (col, row). Its pixel corner comes from the cell size, a Block paint is
    // queued, and its key joins RemainingBlocks.
    grid(col, row) = n;
    BlockInfo& b = block(n);
    b.Index = n;
    b.BlockType = type;
    b.Key = blockKey(type, n);
    b.Row = row;
    b.Col = col;
    b.Alive = true;
    b.Marked = false;
    b.Left = col * BlockWidth;
    b.Top = row * BlockHeight;
    GravityDrawBlock(n);
    RemainingBlocks.add(n, b.Key);
}

void GravityEngine::GravityInitializeBlocks(int types, int min, int width, int height, platform::Random& rng) {
    if (!validSettings({types, min, width, height}))
        throw std::invalid_argument("gravity blocks: settings out of range");
    resetBoard(types, min, width, height);
    int n = 0;
    // Records are numbered row by row, so n = row × width + col.
    for (int row = 0; row < PuzzleHeight; ++row)
        for (int col = 0; col < PuzzleWidth; ++col, ++n)
            placeRecord(n, col, row, std::min(NumBlockTypes - 1, static_cast<int>(rng.next() * NumBlockTypes)));
    // A fill can leave no group to remove (likely on a small board with many types and a high minimum): such a
    // game is over before its first click.
    GameIsOver = GravityIsGameOver();
}

void GravityEngine::loadBoard(int types, int min, int width, int height, const std::vector<int>& blockTypes) {
    // Types are checked against kBlockPictures, and width and height only from 1, so boards
    // smaller than validSettings allows can be loaded. blockTypes is read row by row.
    if (types < 1 || types > kBlockPictures || min < kMinGroupLow || min > kMinGroupHigh || width < 1 ||
        width > kMaxWidth || height < 1 || height > kMaxHeight)
        throw std::invalid_argument("gravity blocks: board settings out of range");
    if (blockTypes.size() != static_cast<std::size_t>(width * height))
        throw std::invalid_argument("gravity blocks: board list has the wrong size");
    for (int t : blockTypes)
        if (t < 0 || t >= types)
            throw std::invalid_argument("gravity blocks: block type out of range");
    resetBoard(types, min, width, height);
    int n = 0;
    for (int row = 0; row < PuzzleHeight; ++row)
        for (int col = 0; col < PuzzleWidth; ++col, ++n)
            placeRecord(n, col, row, blockTypes[static_cast<std::size_t>(n)]);
    GameIsOver = GravityIsGameOver();
}

void GravityEngine::GravityReleaseCollections() {
    // TestBlocks is not cleared here; resetBoard clears it separately.
    ClickedBlocks.clear();
    RemainingBlocks.clear();
    RemovedBlocks.clear();
}

// --------------------------------------------------------------------------------------------------------------
// Drawing and lookups

void GravityEngine::GravityDrawBlock(int i) {
    const BlockInfo& b = block(i);
    // Paints are only queued; nothing reaches the view until takePaints hands them over.
    paints_.push_back({Paint::Kind::Block, b.Left, b.Top, b.BlockType, 0});
}

void GravityEngine::GravityDrawBlank(int i) {
    const BlockInfo& b = block(i);
    paints_.push_back({Paint::Kind::Blank, b.Left, b.Top, 0, 0});
}

std::vector<Paint> GravityEngine::takePaints() {
    // The queue is returned and left empty, so each paint is handed out once.
    return std::exchange(paints_, {});
}

bool GravityEngine::takeDropSound() {
    return std::exchange(dropSound_, false);
}

std::vector<Paint> GravityEngine::paintAll() const {
    // Rebuilt from the records, one paint per cell; the queue is untouched.
    std::vector<Paint> all;
    all.reserve(Blocks.size());
    for (const BlockInfo& b : Blocks)
        all.push_back(b.Alive ? Paint{Paint::Kind::Block, b.Left, b.Top, b.BlockType, 0}
                              : Paint{Paint::Kind::Blank, b.Left, b.Top, 0, 0});
    return all;
}

int GravityEngine::GravityBlockAtCell(int col, int row) const {
    // Off the board gives −1. On the board the record is returned whether it is alive or dead.
    if (col < 0 || col > PuzzleWidth - 1 || row < 0 || row > PuzzleHeight - 1)
        return -1;
    return grid(col, row);
}

std::optional<std::pair<int, int>> GravityEngine::cellAtPoint(double x, double y) const {
    // The bounds belong to the drawing area; since it is 2 pixels short of the blocks, they lie in the last
    // column and row.
    if (!(x >= 0 && x <= drawingWidth() && y >= 0 && y <= drawingHeight()))
        return std::nullopt;
    // Division truncates: with 50-pixel cells, x = 149.9 gives column 2.
    return std::pair{static_cast<int>(x / BlockWidth), static_cast<int>(y / BlockHeight)};
}

int GravityEngine::GravityBlockAtPoint(double x, double y) const {
    const std::optional<std::pair<int, int>> cell = cellAtPoint(x, y);
    return cell ? GravityBlockAtCell(cell->first, cell->second) : -1;
}

GameSummary GravityEngine::summary() const {
    return {TotalBlocks, RemovedBlocks.count(), RemainingBlocks.count(), MinBlocksToClick, NumBlockTypes};
}

// --------------------------------------------------------------------------------------------------------------
// Group searches

void GravityEngine::GravityFindBlocks(int index) {
    // A depth-first flood. Each unmarked neighbour of the same type is marked, added to
    // ClickedBlocks and searched in turn. The start block joins only when a neighbour finds it, so
    // a lone block leaves the collection empty and a pair gives two.
    const BlockInfo& b = block(index);
    // All four neighbours are looked up before any is taken: the recursion moves nothing, but keeps the order.
    const int neighbours[4] = {GravityBlockAtCell(b.Col - 1, b.Row), GravityBlockAtCell(b.Col + 1, b.Row),
                               GravityBlockAtCell(b.Col, b.Row - 1), GravityBlockAtCell(b.Col, b.Row + 1)};
    const int type = b.BlockType;
    for (int n : neighbours) {
        if (n < 0)
            continue;
        BlockInfo& nb = block(n);
        // A removed record never qualifies: it stays marked.
        if (nb.Marked || nb.BlockType != type)
            continue;
        nb.Marked = true;
        ClickedBlocks.add(n, nb.Key);
        GravityFindBlocks(n);
    }
}

void GravityEngine::GravityCheckFindBlocks(int index) {
    // The search stops as soon as the group is large enough, since only the threshold matters.
    if (TestBlocks.count() >= MinBlocksToClick)
        return;
    const BlockInfo& self = block(index);
    // A copy: the recursion below does not change RemainingBlocks, but the loop must not depend on that.
    const std::vector<int> remaining = RemainingBlocks.items();
    // Unlike GravityFindBlocks, this scans RemainingBlocks for adjacent records instead of looking
    // up the grid, so dead records are never reached.
    for (int i : remaining) {
        BlockInfo& b = block(i);
        if (b.BlockType != self.BlockType || b.Marked)
            continue;
        const bool neighbour = (b.Col == self.Col && std::abs(b.Row - self.Row) == 1) ||
                               (b.Row == self.Row && std::abs(b.Col - self.Col) == 1);
        if (!neighbour)
            continue;
        b.Marked = true;
        TestBlocks.add(i, b.Key);
        GravityCheckFindBlocks(i);
    }
}

void GravityEngine::clearMarks(const BlockCollection& c) {
    for (int i : c.items())
        block(i).Marked = false;
}

bool GravityEngine::GravityIsGameOver() {
    // Each remaining block is tried as a start. Marks are cleared after each try so the next is
    // not blocked, and the first large-enough group ends the search. An empty board is over.
    const std::vector<int> remaining = RemainingBlocks.items();
    for (int i : remaining) {
        TestBlocks.clear();
        GravityCheckFindBlocks(i);
        clearMarks(TestBlocks);
        if (TestBlocks.count() >= MinBlocksToClick)
            return false;
    }
    return true;
}

// --------------------------------------------------------------------------------------------------------------
// Moves

void GravityEngine::removeClicked() {
    // Records are only marked dead and moved from Remaining to Removed. They stay in the grid as
    // empty cells, which the falling and closing steps then swap around.
    for (int i : ClickedBlocks.items()) {
        BlockInfo& b = block(i);
        b.Alive = false;
        RemainingBlocks.remove(b.Key);
        RemovedBlocks.add(i, b.Key);
    }
}

void GravityEngine::GravityMoveBlockDown(int i) {
    BlockInfo& b = block(i);
    // The record below is swapped with i in the grid and in their rows, so the dead record rises
    // as the live one falls. A blank paint is queued for the old cell before the block paint for
    // the new one.
    const int r = GravityBlockAtCell(b.Col, b.Row + 1);
    if (r < 0)
        return;
    GravityDrawBlank(i);
    BlockInfo& below = block(r);
    grid(b.Col, b.Row) = r;
    grid(b.Col, b.Row + 1) = i;
    b.Row += 1;
    below.Row -= 1;
    b.Top = b.Row * BlockHeight;
    below.Top = below.Row * BlockHeight;
    GravityDrawBlock(i);
    // Landed on the floor or on a live block; a block resting on an empty cell moves on and makes no sound yet.
    const int next = GravityBlockAtCell(b.Col, b.Row + 1);
    if (next < 0 || block(next).Alive)
        GravityPlayDropSound();
}

bool GravityEngine::fallPass() {
    bool moved = false;
    // Each removed record is a gap; the live block directly above it drops one row. Since the gap
    // then moves up, the next pass finds the block above that. A column with a gap at row 5 and a
    // live block at row 4 needs one pass, and the next finds nothing.
    for (int d : ClickedBlocks.items()) {
        const BlockInfo& gap = block(d);
        const int above = GravityBlockAtCell(gap.Col, gap.Row - 1);
        if (isLive(above)) {
            GravityMoveBlockDown(above);
            moved = true;
        }
    }
    return moved;
}

void GravityEngine::GravityShiftBlocksLeft(int d, int r) {
    // The live record r swaps with dead d on its left, then the loop continues with the cell to
    // the right of d's new place. A run of live blocks moves one column left while d travels right
    // to the run's end.
    while (isLive(r)) {
        GravityDrawBlank(r);
        BlockInfo& live = block(r);
        BlockInfo& empty = block(d);
        grid(live.Col, live.Row) = d;
        grid(live.Col - 1, live.Row) = r;
        live.Col -= 1;
        empty.Col += 1;
        live.Left = live.Col * BlockWidth;
        empty.Left = empty.Col * BlockWidth;
        GravityDrawBlock(r);
        r = GravityBlockAtCell(empty.Col + 1, empty.Row);
    }
}

void GravityEngine::closeColumn(int c) {
    // Dead records lie on top of every column, so a dead bottom record means an empty column.
    if (block(grid(c, PuzzleHeight - 1)).Alive)
        return;
    // Rows are scanned bottom up and columns from c rightwards. Each dead cell with a live right
    // neighbour pulls the run on its right one column left.
    for (int g = PuzzleHeight - 1; g >= 0; --g) {
        for (int i = c; i < PuzzleWidth; ++i) {
            const int n = grid(i, g);
            if (block(n).Alive)
                continue;
            const int r = GravityBlockAtCell(i + 1, g);
            if (isLive(r))
                GravityShiftBlocksLeft(n, r);
        }
    }
}

void GravityEngine::closeColumns() {
    // Right to left from the second-last column.
    for (int c = PuzzleWidth - 2; c >= 0; --c)
        closeColumn(c);
}

// --------------------------------------------------------------------------------------------------------------
// A whole move

Move GravityEngine::planMove(int col, int row) {
    // An empty Move (removed false, no steps) means nothing happened: the game is over, the cell
    // is empty or off the board, or the group is too small.
    Move move;
    if (GameIsOver)
        return move;
    const int i = GravityBlockAtCell(col, row);
    if (i < 0 || !block(i).Alive)
        return move;
    ClickedBlocks.clear();
    GravityFindBlocks(i);
    if (ClickedBlocks.count() < MinBlocksToClick) {
        // A group below the minimum is unmarked, so later searches can still take its blocks.
        clearMarks(ClickedBlocks);
        return move;
    }
    move.removed = true;
    removeClicked();
    // Paints still queued are dropped, so the first fall step carries only its own.
    paints_.clear();
    dropSound_ = false;

    // Fade: each frame over the whole group, then a pause before it shows. The last frame is the empty cell.
    for (int f = 0; f < kFadeFrames; ++f) {
        Step step;
        step.pauseMs = kFadePauseMs;
        for (int b : ClickedBlocks.items()) {
            const BlockInfo& r = block(b);
            step.paints.push_back({Paint::Kind::Fade, r.Left, r.Top, r.BlockType, f});
        }
        move.steps.push_back(std::move(step));
    }
    // Falling, pass by pass; the last pass, which moves nothing, still takes its pause. The drop sound sounds as
    // the pass is made, the pass shows after its pause.
    for (;;) {
        const bool moved = fallPass();
        Step step;
        step.pauseMs = kFallPauseMs;
        step.dropSound = takeDropSound();
        step.paints = takePaints();
        move.steps.push_back(std::move(step));
        if (!moved)
            break;
    }
    // Column closing, shown after each column; it takes no pause.
    for (int c = PuzzleWidth - 2; c >= 0; --c) {
        // One step per column, even when closeColumn moves nothing and its paints are empty.
        closeColumn(c);
        Step step;
        step.paints = takePaints();
        move.steps.push_back(std::move(step));
    }
    // Re-checked on the board as the move leaves it, so the next planMove refuses clicks once no
    // group remains.
    move.gameOver = GravityIsGameOver();
    GameIsOver = move.gameOver;
    return move;
}

// --------------------------------------------------------------------------------------------------------------

BoardPlacement placeBoard(int boardWidth, int boardHeight, int screenWidth, int screenHeight) {
    constexpr double kTwips = 15.0;
    // For an 800 × 600 screen and a 400 × 300 board: (12000 − 6000) / 2 − 100 = 2900 twips, which
    // is 193 pixels, and (9000 − 4500) / 2 − 600 = 1650 twips, which is 110 pixels.
    const double leftTwips = (screenWidth * kTwips - boardWidth * kTwips) / 2 - 100;
    const double topTwips = (screenHeight * kTwips - boardHeight * kTwips) / 2 - 600;
    // Rounds to the nearest pixel and clamps at 0, so a board wider than the screen starts at the
    // left edge.
    const auto pixels = [&](double twips) { return std::max(0, static_cast<int>(std::nearbyint(twips / kTwips))); };
    return {pixels(leftTwips), pixels(topTwips), boardWidth, boardHeight};
}

bool dropSoundPlayable(const std::filesystem::path& file) {
    // The error_code overloads report failure through ec instead of throwing. A missing file, a
    // file that is not regular, a size error or a size above kDropSoundMaxBytes all give false.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return !ec && size <= kDropSoundMaxBytes;
}

} // namespace gravity_blocks
