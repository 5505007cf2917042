// SPDX-License-Identifier: GPL-3.0-or-later
#include "gravity_board_view.h"

#include "gravity_blocks_art.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace gravity_blocks {

GravityBoardView::GravityBoardView(QWidget* parent) : QWidget(parent) {
    setObjectName("picBoard");
    setAccessibleName("Gravity blocks board");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GravityBoardView::resetCanvas(int outerWidth, int outerHeight) {
    resize(outerWidth, outerHeight);
    canvas_ = QImage(std::max(1, outerWidth - 2), std::max(1, outerHeight - 2), QImage::Format_RGB32);
    canvas_.fill(kEmptyGrey);
    update();
}

void GravityBoardView::apply(const std::vector<Paint>& paints) {
    if (paints.empty())
        return;
    QPainter p(&canvas_);
    const QImage& strip = blockStrip();
    const QImage& fades = fadeFrames();
    const QImage& blank = blankCell();
    const int w = blank.width(), h = blank.height();
    QRegion painted;
    for (const Paint& paint : paints) {
        const QPoint at(paint.left, paint.top);
        painted += QRect(at + QPoint(1, 1), QSize(w, h)); // the drawing lies inside the one-pixel border
        switch (paint.kind) {
        case Paint::Kind::Block:
            p.drawImage(at, strip, QRect(paint.type * w, 0, w, h));
            break;
        case Paint::Kind::Blank:
            p.drawImage(at, blank);
            break;
        case Paint::Kind::Fade:
            p.drawImage(at, fades, QRect(paint.frame * w, paint.type * h, w, h));
            break;
        }
    }
    update(painted & rect());
}

void GravityBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawImage(1, 1, canvas_);
}

void GravityBoardView::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp)
        onMouseUp(e->button(), e->position() - QPointF(1, 1));
}

void GravityBoardView::keyPressEvent(QKeyEvent* e) {
    if (onKeyDown)
        onKeyDown(e);
}

} // namespace gravity_blocks
