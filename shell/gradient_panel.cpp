// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>

void shell::fillGradient(QPainter& painter, const QRect& area, const QColor& from, const QColor& to,
                         Qt::Orientation direction) {
    const QPointF start(area.left(), area.top());
    // The gradient line runs along one edge only, so the colour changes along one axis: for area
    // (10, 20, 100, 50) drawn vertically it runs from (10, 20) to (10, 70).
    const QPointF end = direction == Qt::Vertical ? QPointF(area.left(), area.top() + area.height())
                                                  : QPointF(area.left() + area.width(), area.top());
    QLinearGradient g(start, end);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    painter.fillRect(area, g);
}
