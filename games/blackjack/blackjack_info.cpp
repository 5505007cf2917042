// SPDX-License-Identifier: GPL-3.0-or-later
#include "blackjack_info.h"
#include "blackjack_score_table.h"

#include "frm_bj_main.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace blackjack {
namespace {

using namespace shell::kit;

// The two cards overlap, tilted 10 degrees one way and 9 the other. The chip sits 8.5 units above
// the icon's bottom, with radius 6.5.
void drawIcon(QPainter& p, QSizeF s) {
    // An ace and a king of hearts, with a casino chip in front.
    drawCard(p, QRectF(3, 3, 17, 24), -10, {Suit::Spade, QStringLiteral("A")}, 0.8);
    drawCard(p, QRectF(13, 4, 17, 24), 9, {Suit::Heart, QStringLiteral("K")}, 0.8);
    const QPointF c(10.5, s.height() - 8.5);
    const double rad = 6.5;
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(30, 130, 60));
    p.drawEllipse(c, rad, rad);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 6; ++i) {
        // Qt arc angles are in sixteenths of a degree. Six white arcs of 22 degrees, one every 60
        // degrees and drawn 1.2 inside the rim, make the chip's edge marks.
        const int start = i * 60 * 16;
        p.drawArc(QRectF(c.x() - rad + 1.2, c.y() - rad + 1.2, 2 * rad - 2.4, 2 * rad - 2.4), start, 22 * 16);
    }
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.7));
    p.setBrush(QColor(40, 160, 80));
    p.drawEllipse(c, rad * 0.5, rad * 0.5);
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 2,
                      .button = 4,
                      .caption = "Black Jack",
                      .tooltip = "Black Jack",
                      .menuName = "mnuBlackJack",
                      .menuCaption = "BlackJack",
                      .helpContext = 1004,
                      .windowName = "frmBJMain",
                      .windowCaption = "Black Jack"};
    g.drawIcon = drawIcon;
    // Each call builds a new main window; the host argument is not used.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmBJMain; };
    return g;
}

} // namespace blackjack
