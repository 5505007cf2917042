// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_puzzle_rules.h"

#include <algorithm>
#include <cmath>

namespace picture_puzzle {

int tileSizeFor(int pictureWidth, int puzzleSize) {
    // A zero or negative size or width gives 0 instead of dividing by zero.
    if (puzzleSize <= 0 || pictureWidth <= 0)
        return 0;
    // Rounds the quotient through the remainder: 320 / 3 gives whole 106 and twiceRest 4 > 3, so
    // 107. 14 / 4 is a tie at 3.5 and 3 is odd, so it rounds to 4.
    const int whole = pictureWidth / puzzleSize;
    const int twiceRest = 2 * (pictureWidth % puzzleSize);
    if (twiceRest > puzzleSize || (twiceRest == puzzleSize && whole % 2 == 1))
        return whole + 1;
    return whole;
}

PicturePuzzle::PicturePuzzle(int puzzleSize, int pictureWidth)
    : pictureWidth_(pictureWidth), size_(std::clamp(puzzleSize, kMinSize, kMaxSize)) {
    layOutPuzzle();
}

int PicturePuzzle::tileNumber(int position) const {
    // The bound is kTileCount, not the board, so places beyond a smaller board answer position +
    // 1.
    if (position < 0 || position >= kTileCount)
        return 0;
    return tiles_[static_cast<std::size_t>(position)];
}

bool PicturePuzzle::inSolvedOrder() const {
    // The gap's last place is not read. The other places hold 1 to N x N - 1 once each, so if
    // those are in order the last place holds N x N.
    for (int k = 0; k < size_ * size_ - 1; ++k)
        if (tiles_[static_cast<std::size_t>(k)] != k + 1)
            return false;
    return true;
}

void PicturePuzzle::layOutPuzzle() {
    solved_ = true;
    tileSize_ = tileSizeFor(pictureWidth_, size_);
    // All 49 places are reset, not just the board's, so tileNumber stays position + 1 beyond the
    // board after a size change.
    for (int k = 0; k < kTileCount; ++k)
        tiles_[static_cast<std::size_t>(k)] = k + 1;
    blank_ = size_ * size_ - 1;
}

void PicturePuzzle::moveGapTo(int position) {
    // The gap's place takes the tile that stood at `position`; the gap carries the number N x N with it, so the
    // other places always hold 1 to N x N - 1 once each.
    std::swap(tiles_[static_cast<std::size_t>(blank_)], tiles_[static_cast<std::size_t>(position)]);
    blank_ = position;
}

int PicturePuzzle::shufflePuzzle(const std::function<double()>& rnd) {
    // N^4 accepted moves: 81 for N = 3, 256 for N = 4 and 2401 for N = 7.
    const int moves = size_ * size_ * size_ * size_;
    int column = blank_ % size_;
    int row = blank_ / size_;
    int draws = 0;
    // `made` grows only on a move that is kept, while `draws` counts every number drawn.
    for (int made = 0; made < moves;) {
        const double r = rnd();
        ++draws;
        // floor(4r) maps [0, 0.25) to Left, [0.25, 0.5) to Right and so on; for example, r = 0.6
        // gives 2, which is Up. The clamp keeps r = 1 or a stray value within 0 to 3.
        const int d = std::clamp(static_cast<int>(std::floor(4.0 * r)), 0, 3);
        int c = column, w = row;
        switch (static_cast<Direction>(d)) {
        case Direction::Left:
            --c;
            break;
        case Direction::Right:
            ++c;
            break;
        case Direction::Up:
            --w;
            break;
        case Direction::Down:
            ++w;
            break;
        }
        if (c < 0 || c >= size_ || w < 0 || w >= size_)
            continue;
        column = c;
        row = w;
        moveGapTo(row * size_ + column);
        ++made;
    }
    solved_ = false;
    return draws;
}

int PicturePuzzle::shufflePuzzle(platform::Random& rng) {
    return shufflePuzzle([&rng] { return rng.next(); });
}

PressResult PicturePuzzle::pressTile(int position) {
    PressResult result;
    // Presses while idle or outside the board leave the board as it is and report nothing.
    if (solved_ || position < 0 || position >= size_ * size_)
        return result;
    const int gapColumn = blank_ % size_, gapRow = blank_ / size_;
    const int column = position % size_, row = position / size_;
    // Exactly one column apart in the gap's row. With N = 4 and the gap at 15, place 14 qualifies,
    // 11 qualifies by column, and 10 is diagonal, so it does not.
    const bool besideInRow = row == gapRow && std::abs(column - gapColumn) == 1;
    const bool besideInColumn = column == gapColumn && std::abs(row - gapRow) == 1;
    if (besideInRow || besideInColumn) {
        moveGapTo(position);
        ++tilesSlid_;
        result.moved = true;
    }
    // The board is tested even when no tile moved.
    if (inSolvedOrder()) {
        solved_ = true;
        ++gamesWon_;
        result.won = true;
    }
    return result;
}

ShuffleAction PicturePuzzle::shuffleClick(const std::function<double()>& rnd) {
    if (solved_) {
        shufflePuzzle(rnd);
        return ShuffleAction::Shuffled;
    }
    // Giving up lays out the picture without counting a win.
    layOutPuzzle();
    return ShuffleAction::GaveUp;
}

ShuffleAction PicturePuzzle::shuffleClick(platform::Random& rng) {
    return shuffleClick([&rng] { return rng.next(); });
}

bool PicturePuzzle::setPuzzleSize(int puzzleSize) {
    // Returns before the lay-out, so choosing the size already in use keeps a game going.
    if (puzzleSize == size_ || puzzleSize < kMinSize || puzzleSize > kMaxSize)
        return false;
    size_ = puzzleSize;
    layOutPuzzle();
    return true;
}

void PicturePuzzle::nextPicture() {
    // Wraps from 11 back to 0; laying out the new picture ends any game under way.
    pictureIndex_ = (pictureIndex_ + 1) % kPictureCount;
    layOutPuzzle();
}

} // namespace picture_puzzle
