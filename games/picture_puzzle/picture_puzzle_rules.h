// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sliding picture puzzle: an N x N board (N from 3 to 7) cut from a square picture, with the bottom-right square
// left out as the gap. A shuffle walks the gap at random, so every shuffled board can be solved; a press slides a
// tile next to the gap into it; the board is solved when every tile is back in reading order.

#include "platform/random.h"

#include <array>
#include <functional>
#include <string>

namespace picture_puzzle {

inline constexpr int kPictureSize = 320; // the pictures' edge in pixels
inline constexpr int kPictureCount = 12;
inline constexpr int kMinSize = 3;
inline constexpr int kMaxSize = 7;
inline constexpr int kStartSize = 4;
inline constexpr int kTileCount = kMaxSize * kMaxSize; // tile places, enough for the largest board
inline constexpr int kBoardLeft = 180;                 // where the picture's square lies in the window
inline constexpr int kBoardTop = 40;

// The edge of a tile: the picture's width divided by the board size, to the nearest whole pixel (halves to even).
int tileSizeFor(int pictureWidth, int puzzleSize);

// A step of the gap during a shuffle, numbered as the shuffle draws them.
enum class Direction { Left = 0, Right = 1, Up = 2, Down = 3 };

struct PressResult {
    bool moved = false; // a tile slid into the gap
    bool won = false;   // the board was found solved: the game is over
    bool operator==(const PressResult&) const = default;
};

// What the Shuffle button did.
enum class ShuffleAction { Shuffled, GaveUp };

class PicturePuzzle {
public:
    explicit PicturePuzzle(int puzzleSize = kStartSize, int pictureWidth = kPictureSize);

    int puzzleSize() const { return size_; }
    int tileSize() const { return tileSize_; }
    int blankTile() const { return blank_; }
    // True while no game is under way (after a lay-out or a win).
    bool puzzleSolved() const { return solved_; }
    bool playing() const { return !solved_; }
    int pictureIndex() const { return pictureIndex_; }
    // The number (1 to N x N) of the picture square that the tile at `position` shows, counted in reading order of
    // the solved picture; places beyond the board keep their own number (position + 1). Out-of-range positions
    // give 0.
    int tileNumber(int position) const;
    // Every place but the gap's last one shows its own square.
    bool inSolvedOrder() const;
    // How many tiles have slid and how many games were won since the puzzle was made: a window tells what changed.
    int tilesSlid() const { return tilesSlid_; }
    int gamesWon() const { return gamesWon_; }
    // The Shuffle button's caption: "Shuffle" while idle, "New Game" during a game.
    std::string shuffleCaption() const { return solved_ ? "Shuffle" : "New Game"; }
    // Where the tile at `position` stands in the window (left, top); its edge is tileSize().
    int tileLeft(int position) const { return kBoardLeft + tileSize_ * (position % size_); }
    int tileTop(int position) const { return kBoardTop + tileSize_ * (position / size_); }

    // Cuts the picture into tiles in solved order, the gap at the bottom right; no game under way.
    void layOutPuzzle();
    // Scrambles the board with N^4 real moves of the gap and starts a game. `rnd` gives numbers in [0, 1); a draw
    // that would take the gap off the board is dropped. Returns how many numbers it drew.
    int shufflePuzzle(const std::function<double()>& rnd);
    int shufflePuzzle(platform::Random& rng);
    // A mouse button pressed on the tile at `position`: during a game a tile beside the gap (not diagonally)
    // slides into it; then, moved or not, the board is tested and a solved board ends the game.
    PressResult pressTile(int position);
    // The Shuffle button: a new game while idle, else the game is given up and the picture laid out whole.
    ShuffleAction shuffleClick(const std::function<double()>& rnd);
    ShuffleAction shuffleClick(platform::Random& rng);
    // A size chosen from the list: a new size (3 to 7) lays the picture out at once, also during a game. The size
    // in use, or one out of range, changes nothing. Returns whether the board changed.
    bool setPuzzleSize(int puzzleSize);
    // The next of the twelve pictures (after the twelfth the first), laid out whole.
    void nextPicture();

private:
    void moveGapTo(int position);

    int pictureWidth_;
    int size_;
    int tileSize_ = 0;
    int blank_ = 0;
    bool solved_ = true;
    int pictureIndex_ = 0;
    int tilesSlid_ = 0;
    int gamesWon_ = 0;
    std::array<int, kTileCount> tiles_{};
};

} // namespace picture_puzzle
