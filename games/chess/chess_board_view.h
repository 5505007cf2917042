// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `picFrontBuffer`: the chess board on screen. It paints the position it was last given (the attacked tint under a
// piece, the selection tint over it) and reports presses and moves of the mouse in its own pixels.
//
// A screen reader meets the board as 64 buttons, one a square, row by row from the top (the row labelled 1) and
// each row from column A. A square is named by what stands on it and its state ("White knight on G8, selected",
// "Black pawn on E2, can be taken", "Empty square E4"); its press action presses the square as the mouse's left
// button does.
//
// The keyboard reaches the board by Tab: the arrow keys move a cursor among the squares, and Space or Enter press
// the square it stands on as a reader's press does (shell/access/board_cursor.h). A square is pressed in one way,
// however the player comes: `onPress`, which the window's handler of the mouse calls for the square under the pointer
// too.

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

    // What a screen reader hears of square (x, y), and the press of it by a reader or the board's cursor.
    QString squareText(int x, int y) const;
    bool squareSelected(int x, int y) const { return selected_ && x == selX_ && y == selY_; }
    void pressSquare(int x, int y);

    // A press on square (x, y), however it comes.
    std::function<void(int x, int y)> onPress;
    // The mouse's button pressed and the mouse moved, in the board's pixels.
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
