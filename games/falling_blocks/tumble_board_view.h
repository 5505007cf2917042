// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `TumbleBoard`: paints one falling-block board (its cell pictures and the falling piece) and receives the keys.
// A cell is 192 x 192 twips; the board box is 2760 x 4845 twips.

#include <QWidget>

#include <functional>
#include <vector>

namespace falling_blocks {

class Board;

class TumbleBoardView : public QWidget {
    Q_OBJECT
public:
    explicit TumbleBoardView(QWidget* parent = nullptr);
    void setBoard(const Board* board);
    // Repaints the cells whose picture changed since the last sync: the cells of the board that changed, and the
    // falling piece's old and new cells when it moved, turned, came or went.
    void sync();

    // Key events go to these handlers (autorepeated presses arrive as presses, their releases are dropped, as
    // the classic keyboard delivers them).
    std::function<void(QKeyEvent*)> onKeyDown;
    std::function<void(QKeyEvent*)> onKeyUp;

    // The pixel rectangle of cell (x, y), rows above the board included.
    static QRect cellRect(int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // What the board shows: each cell's tile, row after row, and the falling piece's cells and tile (none when
    // it is hidden).
    struct Shown {
        std::vector<int> tiles;
        std::vector<QPoint> piece;
        int pieceTile = 0;
    };
    Shown shownNow() const;

    const Board* board_ = nullptr;
    Shown shown_;
};

} // namespace falling_blocks
