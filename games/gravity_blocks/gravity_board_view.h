// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `picBoard`: the gravity blocks board. It keeps a persistent drawing the engine's paints go into (block pictures,
// empty cells, fade frames) and shows it inside a flat one-pixel border; its mouse releases and key presses drive
// the game.
//
// A screen reader meets the board's cells as buttons, row by row from the top and each row from the left, named by
// the block on the cell, its place and the size of its group ("Yellow circle, row 3 column 5, group of 4"). A
// cell's press action presses the cell as a click does.
//
// The keyboard reaches the board by Tab: the arrow keys move a cursor among the cells, and Space or Enter press the
// cell it stands on as a reader's press does (shell/access/board_cursor.h). A cell is pressed in one way, however the
// player comes: `onPress`, which the window's handler of the mouse calls for the cell a click ends on too.

#include "gravity_blocks_rules.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace gravity_blocks {

class GravityBoardView : public QWidget {
    Q_OBJECT
public:
    explicit GravityBoardView(QWidget* parent = nullptr);

    // Sizes the board for blocks covering `outerWidth` x `outerHeight` pixels, border included, and clears the
    // drawing to the empty grey. The drawing area is 2 pixels narrower and lower than the blocks.
    void resetCanvas(int outerWidth, int outerHeight);
    // Draws into the persistent drawing and repaints the cells drawn.
    void apply(const std::vector<Paint>& paints);
    const QImage& canvas() const { return canvas_; }

    // The game whose cells a screen reader meets; the window sets it.
    const GravityEngine* engine = nullptr;
    // What a reader hears of the cell in column `col` and row `row` (from 0, row 0 at the top), and its press by a
    // reader or the board's cursor.
    QString cellText(int col, int row) const;
    void pressCell(int col, int row);

    // A press on cell (col, row), however it comes.
    std::function<void(int col, int row)> onPress;
    // A mouse button released over the board or after a press on it: the button and the point in the drawing
    // area's pixels (negative or beyond the area when released outside it).
    std::function<void(Qt::MouseButton, QPointF)> onMouseUp;
    // A key pressed while the board has the focus (autorepeated presses arrive as presses).
    std::function<void(QKeyEvent*)> onKeyDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void announceCells();

    QImage canvas_;
};

} // namespace gravity_blocks
