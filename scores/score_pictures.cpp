// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace scores {

QPixmap trophyPicture() {
    // The static is drawn on the first call only, and later calls return that same picture.
    static const QPixmap pm = [] {
        QPixmap p(32, 32);
        // Outside the cup the 32 x 32 picture stays transparent.
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gold(0, 0, 32, 0);
        gold.setColorAt(0, QColor(255, 236, 140));
        gold.setColorAt(0.5, QColor(240, 190, 40));
        gold.setColorAt(1, QColor(170, 120, 10));
        g.setPen(QPen(QColor(120, 80, 0), 1));
        g.setBrush(gold);
        QPainterPath cup;
        cup.moveTo(8, 4);
        cup.lineTo(24, 4);
        // The two curves close the bowl from the rim at y 4 down to its lowest point (16, 19).
        cup.cubicTo(24, 16, 20, 19, 16, 19);
        cup.cubicTo(12, 19, 8, 16, 8, 4);
        g.drawPath(cup);
        g.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. A span of +180 from the top draws the left half
        // circle, and -180 the right, for the two handles.
        g.drawArc(2, 6, 8, 8, 90 * 16, 180 * 16);
        g.drawArc(22, 6, 8, 8, 90 * 16, -180 * 16);
        g.setBrush(gold);
        // The stem runs from y 19 to 24, where the base begins.
        g.drawRect(14, 19, 4, 5);
        g.drawRoundedRect(9, 24, 14, 5, 1.5, 1.5);
        return p;
    }();
    return pm;
}

QPixmap titleBanner(int width, int height) {
    QPixmap p(width, height);
    QPainter g(&p);
    QLinearGradient grad(0, 0, 0, height);
    grad.setColorAt(0, QColor(255, 248, 220));
    grad.setColorAt(0.55, QColor(250, 214, 120));
    grad.setColorAt(1, QColor(200, 150, 40));
    g.fillRect(p.rect(), grad);
    g.setPen(QColor(150, 100, 20));
    // The border is drawn at width - 1 and height - 1 so it lies within the picture.
    g.drawRect(0, 0, width - 1, height - 1);
    return p;
}

QPixmap rowStrip(int width, int height) {
    QPixmap p(width, height);
    QPainter g(&p);
    QLinearGradient grad(0, 0, width, 0);
    grad.setColorAt(0, QColor(120, 80, 10));
    grad.setColorAt(0.5, QColor(250, 210, 90));
    grad.setColorAt(1, QColor(120, 80, 10));
    g.fillRect(p.rect(), grad);
    g.setPen(QColor(60, 40, 0));
    // Lines fall every 20 pixels from y 10, inset 2 pixels from each side: a height of 200 gives
    // ten lines, at 10, 30, ... 190.
    for (int y = 10; y < height; y += 20)
        g.drawLine(2, y, width - 3, y);
    return p;
}

} // namespace scores
