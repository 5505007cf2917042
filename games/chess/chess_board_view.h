// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `picFrontBuffer`: the chess board on screen. It paints the position it was last given (the attacked tint under a
// piece, the selection tint over it) and reports presses and moves of the mouse in its own pixels.

#include "chess_rules.h"

#include <QWidget>

#include <functional>

namespace chess {

class ChessBoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 388;

    explicit ChessBoardView(QWidget* parent = nullptr);

    // The position to show; repainted on the next paint event.
    void setPosition(const Board& board, bool selected, int selX, int selY);
    const Board& board() const { return board_; }

    std::function<void(Qt::MouseButton, int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseMove;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    void paintBoard(QPainter& p) const;

    Board board_;
    bool selected_ = false;
    int selX_ = 0, selY_ = 0;
};

} // namespace chess
