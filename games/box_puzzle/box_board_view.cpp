// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_board_view.h"

#include "games/box_puzzle/box_puzzle_art.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace box_puzzle {

BoxBoardView::BoxBoardView(QWidget* parent) : QWidget(parent) {
    setObjectName("BoxGamePicture");
    setAccessibleName("Board");
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoxBoardView::setBoard(const Board& board) {
    if (board == board_)
        return;
    board_ = board;
    update();
}

void BoxBoardView::setPreview(std::optional<Preview> preview) {
    if (preview == preview_)
        return;
    preview_ = preview;
    update();
}

void BoxBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Cells no level has set have no picture: the board's own black shows there.
    p.fillRect(rect(), Qt::black);
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (const QPixmap& pic = tilePicture(board_.tile(col, row)); !pic.isNull())
                p.drawPixmap(cellLeft(col), cellTop(row), pic);
    if (preview_)
        p.drawPixmap(cellLeft(preview_->cell.col), cellTop(preview_->cell.row), tilePicture(preview_->brush));
    // The overlays lie on top of the board: a man or crate in their cells shows through them.
    const std::pair<const Cell&, Overlay> overlays[] = {
        {board_.teleport1, Overlay::Teleport1}, {board_.teleport2, Overlay::Teleport2}, {board_.exit, Overlay::Exit}};
    for (const auto& [cell, which] : overlays)
        if (cell.exists())
            p.drawPixmap(cellLeft(cell.col), cellTop(cell.row), overlayPicture(which));
}

void BoxBoardView::keyPressEvent(QKeyEvent* e) {
    if (onKeyDown)
        onKeyDown(e);
}

void BoxBoardView::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) {
        const QPoint at = e->position().toPoint();
        onMouseMove(at.x(), at.y());
    }
}

void BoxBoardView::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(e->button());
}

} // namespace box_puzzle
