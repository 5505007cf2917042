// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `picFrontBuffer`: the chess board on screen. It paints the position it was last given (the attacked tint under a
// piece, the selection tint over it) and reports presses and moves of the mouse in its own pixels.
//
// A screen reader meets the board as 64 buttons, one a square, row by row from the top (the row labelled 1) and
// each row from column A. A square is named by what stands on it and its state ("White knight on G8, selected",
// "Black pawn on E2, can be taken", "Empty square E4"); its press action brings the mouse over the square and
// presses the left button there, so it reaches the same handlers in the same order as a click.
//
// The keyboard reaches the board by Tab: the arrow keys move a cursor among the squares, and Space or Enter press
// the square it stands on as a reader's press does (shell/access/board_cursor.h).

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

    // What a screen reader hears of square (x, y), and the reader's press of it (from the event loop, as a click).
    QString squareText(int x, int y) const;
    bool squareSelected(int x, int y) const { return selected_ && x == selX_ && y == selY_; }
    void pressSquare(int x, int y);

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
