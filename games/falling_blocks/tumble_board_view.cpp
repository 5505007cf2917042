// SPDX-License-Identifier: GPL-3.0-or-later
#include "tumble_board_view.h"

#include "falling_blocks_rules.h"
#include "tumble_art.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace falling_blocks {

namespace {
// 192 twips at 15 twips a pixel.
int edge(int n) {
    // Rounding makes cell edges uneven: edge(1) = 13, edge(2) = 26, edge(3) = 38.
    return static_cast<int>(std::lround(n * 12.8));
}
} // namespace

TumbleBoardView::TumbleBoardView(QWidget* parent) : QWidget(parent) {
    setFixedSize(184, 323); // 2760 x 4845 twips
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName("Board");
}

QRect TumbleBoardView::cellRect(int x, int y) {
    // Cell x runs from edge(x - 1) to edge(x) - 1, so neighbours touch without overlapping; column
    // 3 is 12 px wide where columns 1 and 2 are 13.
    return QRect(QPoint(edge(x - 1), edge(y - 1)), QPoint(edge(x) - 1, edge(y) - 1));
}

void TumbleBoardView::setBoard(const Board* board) {
    board_ = board;
    // The snapshot is reset here so the next sync compares against this board, not the previous
    // one.
    shown_ = shownNow();
    update();
}

TumbleBoardView::Shown TumbleBoardView::shownNow() const {
    Shown shown;
    if (!board_)
        return shown;
    const Board_Grid& grid = board_->grid();
    // Row after row, so cell (x, y) sits at index (y - 1) * kColumns + (x - 1), which sync turns
    // back into x and y.
    for (int y = 1; y <= kRows; ++y)
        for (int x = 1; x <= kColumns; ++x)
            shown.tiles.push_back(grid.tile(x, y));
    if (board_->hasPiece() && board_->pieceVisible()) {
        const Falling_Piece& piece = board_->piece();
        for (const Block& b : piece.blocks)
            if (b.y >= 1)
                shown.piece.emplace_back(b.x, b.y);
        shown.pieceTile = piece.Type;
    }
    return shown;
}

void TumbleBoardView::sync() {
    Shown now = shownNow();
    QRegion changed;
    // A size mismatch, for example the first sync after a null board left tiles empty, repaints
    // the whole widget.
    if (now.tiles.size() != shown_.tiles.size()) {
        changed = rect();
    } else {
        for (std::size_t i = 0; i < now.tiles.size(); ++i)
            if (now.tiles[i] != shown_.tiles[i])
                changed += cellRect(static_cast<int>(i) % kColumns + 1, static_cast<int>(i) / kColumns + 1);
    }
    // Both the old and the new cells are added, so the cells a moving piece leaves are cleared as
    // well as the ones it enters.
    if (now.piece != shown_.piece || now.pieceTile != shown_.pieceTile) {
        for (const QPoint& cell : shown_.piece)
            changed += cellRect(cell.x(), cell.y());
        for (const QPoint& cell : now.piece)
            changed += cellRect(cell.x(), cell.y());
    }
    shown_ = std::move(now);
    update(changed);
}

// Paints everything; update(changed) limits the actual repaint to the dirty region. The
// opaque-paint attribute relies on this fill covering the whole rectangle.
void TumbleBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(10, 10, 24));
    if (!board_)
        return;
    const Board_Grid& grid = board_->grid();
    for (int y = 1; y <= kRows; ++y)
        for (int x = 1; x <= kColumns; ++x)
            if (int t = grid.tile(x, y))
                p.drawPixmap(cellRect(x, y), tumbleTile(t));
    if (board_->hasPiece() && board_->pieceVisible()) {
        const Falling_Piece& piece = board_->piece();
        for (const Block& b : piece.blocks)
            if (b.y >= 1)
                p.drawPixmap(cellRect(b.x, b.y), tumbleTile(piece.Type));
    }
}

void TumbleBoardView::keyPressEvent(QKeyEvent* e) {
    if (onKeyDown)
        onKeyDown(e);
}

void TumbleBoardView::keyReleaseEvent(QKeyEvent* e) {
    // Auto-repeated releases are dropped, so onKeyUp fires only once, when the key is really
    // released.
    if (e->isAutoRepeat())
        return;
    if (onKeyUp)
        onKeyUp(e);
}

} // namespace falling_blocks
