// SPDX-License-Identifier: GPL-3.0-or-later
#include "maze_chase_info.h"
#include "maze_chase_score_table.h"

#include "frm_gobble.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace maze_chase {
namespace {

using namespace shell::kit;

// Paints the launcher icon into an area of size s. Every shape sits at a fixed pixel offset from
// the top-left corner, and the figure's centre is 13.5 px from the left and halfway down.
void drawIcon(QPainter& p, QSizeF s) {
    // A maze corridor: dark floor between two blue walls, a chomping figure and the dots it eats.
    const QRectF floor(3, 3, s.width() - 6, s.height() - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 10, 30));
    p.drawRoundedRect(floor, 3, 3);
    p.setPen(QPen(QColor(60, 110, 255), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, s.width() - 12, 4), 2, 2);
    p.drawRoundedRect(QRectF(6, s.height() - 10, s.width() - 12, 4), 2, 2);
    const QPointF c(13.5, s.height() / 2);
    const double rad = 7.5;
    QRadialGradient g(c.x() - 2, c.y() - 3, rad * 1.4);
    g.setColorAt(0, QColor(255, 245, 130));
    g.setColorAt(1, kYellow);
    p.setPen(QPen(QColor(120, 80, 0), 0.8));
    p.setBrush(g);
    // Qt measures pie angles in sixteenths of a degree. Starting at 35° and sweeping 290° leaves a
    // 70° gap centred on the right, so the mouth faces the two dots.
    p.drawPie(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), 35 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(c.x() + 0.5, c.y() - 4), 1.2, 1.2);
    p.setBrush(QColor(255, 225, 190));
    for (double x : {24.0, 30.0})
        p.drawEllipse(QPointF(x, c.y()), 1.6, 1.6);
}

} // namespace

// Builds the launcher row from kGameCode and fixed captions. The icon painter and the window
// factory are attached after the designated initialisers.
shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 1,
                      .button = 1,
                      .caption = "Gobble",
                      .tooltip = "Gobble Game",
                      .menuName = "mnuGobble",
                      .menuCaption = "Gobble",
                      .helpContext = 1009,
                      .windowName = "frmGobble",
                      .windowCaption = "Gobble"};
    g.drawIcon = drawIcon;
    // The host argument is unused. Each call creates a new frmGobble with new and returns the raw
    // pointer.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmGobble; };
    return g;
}

} // namespace maze_chase
