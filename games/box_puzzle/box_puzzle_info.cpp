// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_puzzle_info.h"

#include "frm_box.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace box_puzzle {
namespace {

using namespace shell::kit;

// Every position is measured from the size s. The floor lies 8 pixels above the bottom, and the
// crate ends 4 pixels from the right edge.
void drawIcon(QPainter& p, QSizeF s) {
    // Side view: a little man pushing a wooden crate along a brick floor.
    const double floorY = s.height() - 8;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 70, 40));
    p.drawRect(QRectF(3, floorY, s.width() - 6, 5));
    p.setPen(QPen(QColor(90, 40, 20), 0.8));
    p.drawLine(QPointF(3, floorY + 2.5), QPointF(s.width() - 3, floorY + 2.5));
    // The vertical joints come every 6 pixels in the upper half of the floor and 3 pixels further
    // on in the lower half, so the courses are staggered.
    for (double x = 6; x < s.width() - 3; x += 6) {
        p.drawLine(QPointF(x, floorY), QPointF(x, floorY + 2.5));
        p.drawLine(QPointF(x + 3, floorY + 2.5), QPointF(x + 3, floorY + 5));
    }
    // Crate.
    const QRectF crate(s.width() - 19, floorY - 15, 15, 15);
    QLinearGradient g(crate.topLeft(), crate.bottomRight());
    g.setColorAt(0, QColor(235, 175, 90));
    g.setColorAt(1, QColor(180, 115, 45));
    p.setPen(QPen(QColor(90, 50, 15), 1));
    p.setBrush(g);
    p.drawRect(crate);
    p.drawRect(crate.adjusted(2, 2, -2, -2));
    // Two diagonals across the inset square make an X brace.
    p.drawLine(crate.topLeft() + QPointF(2, 2), crate.bottomRight() - QPointF(2, 2));
    p.drawLine(crate.topRight() + QPointF(-2, 2), crate.bottomLeft() + QPointF(2, -2));
    // The man, leaning into the crate.
    const QColor shirt(220, 60, 50);
    const QColor trousers(30, 44, 110);
    const QColor skin(250, 208, 168);
    // The arm and hand end at the crate's left edge, so the arm stretches to meet the crate at any
    // icon width.
    const double cl = crate.left();
    // Each limb is stroked twice: first in kInk 1.4 wider, then in its colour, which leaves a 0.7
    // outline on each side.
    auto limb = [&](const QPolygonF& line, const QColor& c, double width) {
        p.setPen(QPen(kInk, width + 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line);
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line);
    };
    limb(QPolygonF({QPointF(9.5, floorY - 9), QPointF(6, floorY - 1.2)}), trousers, 2.6);
    limb(QPolygonF({QPointF(10.5, floorY - 9), QPointF(13.5, floorY - 4.5), QPointF(12.5, floorY - 1.2)}), trousers,
         2.6);
    limb(QPolygonF({QPointF(10, floorY - 9), QPointF(13, floorY - 15.5)}), shirt, 4.6);
    limb(QPolygonF({QPointF(13.2, floorY - 15), QPointF(cl - 1.2, floorY - 11.5)}), shirt, 2.2);
    p.setPen(QPen(kInk, 0.7));
    p.setBrush(skin);
    p.drawEllipse(QPointF(cl - 1, floorY - 11.5), 1.3, 1.3);
    p.drawEllipse(QPointF(14.6, floorY - 19), 3.1, 3.1);
    // Cap with its peak to the front.
    p.setBrush(trousers);
    // drawChord takes angles in sixteenths of a degree. Starting at 10° and sweeping 170° keeps
    // the upper part of the circle as the cap's crown.
    p.drawChord(QRectF(11.5, floorY - 22.3, 6.2, 6.2), 10 * 16, 170 * 16);
    p.drawRoundedRect(QRectF(15.5, floorY - 20.2, 3.6, 1.2), 0.5, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16.1, floorY - 18.6), 0.55, 0.55);
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 3,
                      .button = 1,
                      .caption = "Box",
                      .tooltip = "Box Game",
                      .menuName = "mnuBox",
                      .menuCaption = "Box",
                      .helpContext = 1005,
                      .windowName = "frmBox",
                      .windowCaption = "Box"};
    g.drawIcon = drawIcon;
    // Each call makes a new frmBox with no parent; the host argument is not used.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmBox; };
    return g;
}

} // namespace box_puzzle
