// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `picBoard`: the gravity blocks board. It keeps a persistent drawing the engine's paints go into (block pictures,
// empty cells, fade frames) and shows it inside a flat one-pixel border; its mouse releases and key presses drive
// the game.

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

    // A mouse button released over the board or after a press on it: the button and the point in the drawing
    // area's pixels (negative or beyond the area when released outside it).
    std::function<void(Qt::MouseButton, QPointF)> onMouseUp;
    // A key pressed while the board has the focus (autorepeated presses arrive as presses).
    std::function<void(QKeyEvent*)> onKeyDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    QImage canvas_;
};

} // namespace gravity_blocks
