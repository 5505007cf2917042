// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_board_view.h"

#include "chess_art.h"

#include <QMouseEvent>
#include <QPainter>

namespace chess {

ChessBoardView::ChessBoardView(QWidget* parent) : QWidget(parent) {
    setObjectName("picFrontBuffer");
    setAccessibleName("Chess board");
    setFixedSize(kSize, kSize);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChessBoardView::setPosition(const Board& board, bool selected, int selX, int selY) {
    if (board == board_ && selected == selected_ && selX == selX_ && selY == selY_)
        return;
    board_ = board;
    selected_ = selected;
    selX_ = selX;
    selY_ = selY;
    update();
}

void ChessBoardView::paintBoard(QPainter& p) const {
    p.fillRect(QRect(0, 0, kSize, kSize), Qt::black);
    p.drawPixmap(0, 0, boardPicture());
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const int code = board_(x, y);
            if (code == kEmpty)
                continue;
            const QRect square(x * kSquareSize, y * kSquareSize, kSquareSize, kSquareSize);
            // The attacked tint lies under the piece, the selection tint over it.
            if (CheckPosition(board_, x, y, 0))
                p.fillRect(square, attackTint());
            const QPixmap& piece = piecePicture(code);
            p.drawPixmap(square.topLeft(), piece.isNull() ? unknownPiecePicture() : piece);
            if (selected_ && x == selX_ && y == selY_)
                p.fillRect(square, selectionTint());
        }
}

void ChessBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintBoard(p);
}

void ChessBoardView::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

void ChessBoardView::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove)
        onMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

} // namespace chess
