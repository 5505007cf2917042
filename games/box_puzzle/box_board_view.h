// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `BoxGamePicture`: the box puzzle's board, 601 x 449 pixels. Paints a board's tiles, the overlays of the
// teleports and the exit, and the level editor's brush preview; hands its keys and mouse to the window. A screen
// reader finds its cells as children named by what is there and where, hears the man's cell as he moves, and reads
// the level in the board's name.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace box_puzzle {

class BoxBoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 601;
    static constexpr int kHeight = 449;

    explicit BoxBoardView(QWidget* parent = nullptr);

    // The board to paint (the window passes the frame it shows); repaints, and tells a reader which cells now read
    // otherwise and where the man went.
    void setBoard(const Board& board);
    const Board& board() const { return board_; }

    // The level the board shows, named to a reader with the board; 0 for none.
    void setLevel(int level);
    int level() const { return level_; }

    // What a reader hears: a cell (columns and rows count from 1), the board's name with the level, and what the
    // level holds.
    QString cellText(int col, int row) const;
    QString boardName() const;
    QString contents() const;
    // Where a cell lies, in the words a reader hears: "row 3 column 7" (both from 1).
    static QString placeName(int col, int row);

    // The editor's preview: the brush's picture painted over `cell`; nothing to hide it.
    struct Preview {
        Cell cell;
        int brush = kEmpty;
        friend bool operator==(const Preview&, const Preview&) = default;
    };
    void setPreview(std::optional<Preview> preview);
    const std::optional<Preview>& preview() const { return preview_; }

    // Key presses (autorepeated ones too; releases are not passed on) and the mouse in board pixels.
    std::function<void(QKeyEvent*)> onKeyDown;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void(Qt::MouseButton button)> onMouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent*) override {}
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // The reader's events for a change from `before` to the board shown now; none while the board is hidden.
    void announce(const Board& before);

    Board board_;
    std::optional<Preview> preview_;
    int level_ = 0;
};

} // namespace box_puzzle
