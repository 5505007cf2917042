// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gravity blocks engine: a board of PuzzleWidth x PuzzleHeight cells, each holding one block record. The player
// removes a four-neighbour connected group of one block type when it has at least MinBlocksToClick blocks; the
// blocks above fall into the gaps, empty columns close towards the left, and the game ends when no group of the
// minimum size is left.
//
// A removed block keeps its record: from then on the record stands for an empty cell and is carried about by the
// falling and the column closing, so every cell always holds exactly one record.
//
// The engine draws nothing itself. Every drawing it makes (a block, an empty cell, a fade frame) is recorded as a
// `Paint` at the block's pixel place; `planMove` strings a whole click into timed `Step`s that the window plays
// back, so the engine's state jumps to the end of the move at once while the player still sees it unfold.

#include "platform/random.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gravity_blocks {

// The board's settings and their ranges.
constexpr int kMinWidth = 5, kMaxWidth = 15;
constexpr int kMinHeight = 5, kMaxHeight = 10;
constexpr int kMinTypes = 4, kMaxTypes = 6;
constexpr int kMinGroupLow = 2, kMinGroupHigh = 4;
// The number of block pictures (and rows of fade frames) the artwork holds.
constexpr int kBlockPictures = 6;
// Fade frames per block type; the last one is the plain grey of an empty cell.
constexpr int kFadeFrames = 5;

// The pauses of a move, in milliseconds: after each fade frame, and after each falling pass.
constexpr int kFadePauseMs = 50;
constexpr int kFallPauseMs = 100;

// The drop sound, and the largest file that is played.
inline constexpr const char* kDropSoundPath = "\\music\\gravity\\drop.wav";
constexpr std::uintmax_t kDropSoundMaxBytes = 4000;

struct Settings {
    int numBlockTypes = 4;
    int minBlocksToClick = 2;
    int width = 15;
    int height = 10;
    bool operator==(const Settings&) const = default;
};

// The settings a new window starts with.
inline constexpr Settings kDefaultSettings{};

// True when every setting lies in its range.
bool validSettings(const Settings& s);

struct BlockInfo {
    int Index = 0;     // its own place in Blocks; never changes
    int BlockType = 0; // 0 to NumBlockTypes - 1
    int Col = 0, Row = 0;
    int Left = 0, Top = 0; // the cell's pixel place on the board
    std::string Key;       // 'A' + BlockType, then Index in decimal
    bool Alive = true;     // false once removed: the record then stands for an empty cell
    bool Marked = false;   // taken by a group search; a removed block keeps it
};

// The key a block is kept under in the collections: the letter 'A' + type followed by the index ("C17").
std::string blockKey(int type, int index);

// An ordered collection of block indexes, each added under its block's key and removed by that key.
class BlockCollection {
public:
    void add(int index, const std::string& key);
    // Removes the entry with this key; false when there is none.
    bool remove(const std::string& key);
    void clear();
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const std::vector<int>& items() const { return items_; }

private:
    std::vector<int> items_;
    std::vector<std::string> keys_;
};

// One drawing on the board: a block picture, the empty-cell picture or a fade frame at a block's place.
struct Paint {
    enum class Kind { Block, Blank, Fade };
    Kind kind = Kind::Block;
    int left = 0, top = 0;
    int type = 0;  // the block type of a block or fade frame
    int frame = 0; // the fade frame, 0 to kFadeFrames - 1
    bool operator==(const Paint&) const = default;
};

// One step of a move as the window plays it: the drop sound (when asked) sounds as the step starts; after
// `pauseMs` the paints are made and the board is shown.
struct Step {
    int pauseMs = 0;
    bool dropSound = false;
    std::vector<Paint> paints;
};

struct Move {
    bool removed = false;  // a group was removed (false: the click did nothing)
    bool gameOver = false; // the move ended the game
    std::vector<Step> steps;
};

// What the summary box reports of a finished game.
struct GameSummary {
    int totalBlocks = 0;
    int blocksRemoved = 0;
    int blocksLeft = 0;
    int minBlocksToClick = 0;
    int numBlockTypes = 0;
};

// The board's outer size and its place in the window, in pixels.
struct BoardPlacement {
    int left = 0, top = 0, width = 0, height = 0;
};

class GravityEngine {
public:
    // The block size comes from the empty-cell picture (50 x 50).
    explicit GravityEngine(int blockWidth = 50, int blockHeight = 50);

    // Starts a new game: stores the settings, makes the board afresh and fills it with random blocks, row by row
    // from the top. A board without a group of the minimum is over at once (gameIsOver). Throws
    // std::invalid_argument for settings out of range.
    void GravityInitializeBlocks(int types, int min, int width, int height, platform::Random& rng);
    void GravityInitializeBlocks(const Settings& s, platform::Random& rng) {
        GravityInitializeBlocks(s.numBlockTypes, s.minBlocksToClick, s.width, s.height, rng);
    }
    // Makes every block type of the board from a list, row by row from the top (tests and fixed positions). Any
    // size up to the largest board is taken; the list has width x height entries, each below `types` (at most 6).
    // As after a fill, a board without a group of the minimum is over at once. Throws std::invalid_argument
    // otherwise.
    void loadBoard(int types, int min, int width, int height, const std::vector<int>& blockTypes);

    // The whole move of a click on cell (col, row), its engine state already at the move's end. A click that
    // removes nothing (off the board, on an empty cell, on a group below the minimum, after the game is over)
    // gives a move without steps and leaves every block as it was, unmarked.
    Move planMove(int col, int row);

    // The single operations a move is made of.
    // Collects the group of block `index` into ClickedBlocks (which the caller empties first), marking each member.
    void GravityFindBlocks(int index);
    // Removal: every block of ClickedBlocks dies and goes from RemainingBlocks to RemovedBlocks.
    void removeClicked();
    // One falling pass over ClickedBlocks; true when it moved a block.
    bool fallPass();
    // Closing one column: when column c is empty, every live block right of it moves one column left.
    void closeColumn(int c);
    // Column closing: closeColumn for every column from the second last down to the first.
    void closeColumns();
    // Moves live block i one row down, swapping places with the record below it.
    void GravityMoveBlockDown(int i);
    // Moves the run of live blocks that starts with r, right of empty cell d, one column left; d ends at its right.
    void GravityShiftBlocksLeft(int d, int r);
    // True when no group of MinBlocksToClick or more is left; clears every mark it makes.
    bool GravityIsGameOver();
    void GravityCheckFindBlocks(int index);
    void GravityReleaseCollections();

    // The record on a cell, live or dead; -1 outside the board.
    int GravityBlockAtCell(int col, int row) const;
    // The cell (column, row) under a point of the board's drawing area (fractional pixels); none outside it.
    std::optional<std::pair<int, int>> cellAtPoint(double x, double y) const;
    // The record under a point of the board's drawing area; -1 outside it.
    int GravityBlockAtPoint(double x, double y) const;

    // The drawings made since the last call, in order.
    std::vector<Paint> takePaints();
    // Whether a block landed since the last call (the drop sound is due).
    bool takeDropSound();

    // The board picture: outer size (blocks) and drawing area (2 pixels less for its one-pixel border).
    int boardWidth() const { return PuzzleWidth * BlockWidth; }
    int boardHeight() const { return PuzzleHeight * BlockHeight; }
    int drawingWidth() const { return boardWidth() - 2; }
    int drawingHeight() const { return boardHeight() - 2; }

    Settings settings() const { return {NumBlockTypes, MinBlocksToClick, PuzzleWidth, PuzzleHeight}; }
    GameSummary summary() const;

    // The engine's state, read-only.
    int puzzleWidth() const { return PuzzleWidth; }
    int puzzleHeight() const { return PuzzleHeight; }
    int minBlocksToClick() const { return MinBlocksToClick; }
    int numBlockTypes() const { return NumBlockTypes; }
    int totalBlocks() const { return TotalBlocks; }
    int blockWidth() const { return BlockWidth; }
    int blockHeight() const { return BlockHeight; }
    bool gameIsOver() const { return GameIsOver; }
    void setGameIsOver(bool over) { GameIsOver = over; }
    const std::vector<BlockInfo>& blocks() const { return Blocks; }
    const BlockInfo& block(int i) const { return Blocks.at(static_cast<std::size_t>(i)); }
    BlockInfo& block(int i) { return Blocks.at(static_cast<std::size_t>(i)); }
    const BlockCollection& remainingBlocks() const { return RemainingBlocks; }
    const BlockCollection& removedBlocks() const { return RemovedBlocks; }
    BlockCollection& clickedBlocks() { return ClickedBlocks; }
    const BlockCollection& clickedBlocks() const { return ClickedBlocks; }
    const BlockCollection& testBlocks() const { return TestBlocks; }

    // Every block as it stands, for drawing the whole board at once.
    std::vector<Paint> paintAll() const;

private:
    void resetBoard(int types, int min, int width, int height);
    void placeRecord(int n, int col, int row, int type);
    int& grid(int col, int row) { return BlockGrid[static_cast<std::size_t>(col * PuzzleHeight + row)]; }
    int grid(int col, int row) const { return BlockGrid[static_cast<std::size_t>(col * PuzzleHeight + row)]; }
    bool isLive(int index) const { return index >= 0 && block(index).Alive; }
    void GravityDrawBlock(int i);
    void GravityDrawBlank(int i);
    void GravityPlayDropSound() { dropSound_ = true; }
    void clearMarks(const BlockCollection& c);

    int PuzzleWidth = 0;
    int PuzzleHeight = 0;
    int MinBlocksToClick = 2;
    int NumBlockTypes = 4;
    int TotalBlocks = 0;
    int BlockWidth;
    int BlockHeight;
    bool GameIsOver = false;
    std::vector<int> BlockGrid; // (column, row), row 0 at the top
    std::vector<BlockInfo> Blocks;
    BlockCollection RemainingBlocks;
    BlockCollection RemovedBlocks;
    BlockCollection ClickedBlocks;
    BlockCollection TestBlocks;

    std::vector<Paint> paints_;
    bool dropSound_ = false;
};

// Where the board stands in its window: centred on the screen, 100 twips to the left and 600 twips up of centre,
// never beyond the window's top-left corner. Sizes in pixels; 15 twips make a pixel.
BoardPlacement placeBoard(int boardWidth, int boardHeight, int screenWidth, int screenHeight);

// Whether the drop sound file is played: it exists and is at most kDropSoundMaxBytes long.
bool dropSoundPlayable(const std::filesystem::path& file);

} // namespace gravity_blocks
