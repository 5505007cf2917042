// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmPicPuzzle`: the sliding picture puzzle window. It shows the rules' board as tiles cut from the current
// picture, turns presses on the tiles and the two buttons into the rules' calls, and draws the bevelled frame
// around the picture's square when it paints.

#include "picture_puzzle_rules.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;

namespace shell {
class PictureButton;
}

namespace picture_puzzle {

// One tile place of the board: shows its square of the picture and reports presses of any mouse button.
class PuzzleTile : public QWidget {
    Q_OBJECT
public:
    PuzzleTile(int position, QWidget* parent);
    int position() const { return position_; }
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    std::function<void(int position)> onPress;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    int position_;
    QPixmap picture_;
};

class frmPicPuzzle : public QWidget {
    Q_OBJECT
public:
    // `random` gives numbers in [0, 1) for the shuffles; by default the program's clock-seeded generator.
    explicit frmPicPuzzle(std::function<double()> random = {}, QWidget* parent = nullptr);

    const PicturePuzzle& puzzle() const { return puzzle_; }

    // The window's handlers, as the events call them.
    void picSlize_MouseDown(int position);
    void lblShuffle_Click();
    void lblNextPic_Click();
    void cmbSize_Click();

    // The tile place `position` (0 to 48).
    PuzzleTile* picSlize(int position) const { return tiles_[static_cast<std::size_t>(position)]; }
    // The square around which the frame is drawn.
    static QRect pic3DLabel() { return QRect(kBoardLeft, kBoardTop, kPictureSize, kPictureSize); }

    // The picture of the tile showing square `number` (1 to N x N) of `picture`, cut at `tileSize` for an N x N
    // board: the square lands one pixel right of and below the tile's corner, over the tiles' light blue, so the
    // board shows a grid of light lines; what lies beyond the picture stays light blue.
    static QImage cutTile(const QImage& picture, int number, int puzzleSize, int tileSize);
    static const QColor& tileBackColour();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Mirrors the rules' board into the tiles and the Shuffle button after every call.
    void sync();
    // Tells a reader what the last call changed that a sighted player sees at once (called by sync).
    void tellReader();
    void cutPicture();

    std::function<double()> random_;
    PicturePuzzle puzzle_;
    std::array<PuzzleTile*, kTileCount> tiles_{};
    std::vector<QPixmap> cut_; // the current picture's tiles by number - 1
    int cutPicture_ = -1;
    int cutSize_ = 0;
    // What a reader was told last: the board as it was then.
    struct Told {
        int picture = -1;
        int size = 0;
        bool playing = false;
        int gap = 0;
        int tilesSlid = 0;
        int gamesWon = 0;
    };
    Told told_;
    QGroupBox* fraOption_;
    shell::PictureButton* shuffle_;
    shell::PictureButton* nextPic_;
    QComboBox* cmbSize_;
};

} // namespace picture_puzzle
