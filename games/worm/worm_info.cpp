// SPDX-License-Identifier: GPL-3.0-or-later
#include "worm_info.h"
#include "worm_score_table.h"

#include "frm_vermes.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace worm {
namespace {

using namespace shell::kit;

// Only the backing plate follows s; the worm and the apple use fixed coordinates.
void drawIcon(QPainter& p, QSizeF s) {
    // A green worm curling across the tile towards an apple.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 210, 120, 110));
    p.drawRoundedRect(QRectF(3, 3, s.width() - 6, s.height() - 6), 3, 3);
    const std::array<QPointF, 7> seg = {QPointF(7, 27),    QPointF(11, 29.5), QPointF(15.5, 28),  QPointF(18, 24),
                                        QPointF(17, 19.5), QPointF(19, 15),   QPointF(23.5, 13.5)};
    for (std::size_t i = 0; i < seg.size(); ++i) {
        // Segments grow from radius 2.6 at the tail to 4.1 at the head (i = 6). Each gradient
        // centre is set a pixel up and left, so the light falls from the top left.
        const double rad = 2.6 + 0.25 * i;
        QRadialGradient g(seg[i].x() - 1, seg[i].y() - 1, rad * 1.5);
        g.setColorAt(0, QColor(150, 230, 110));
        g.setColorAt(1, QColor(40, 140, 40));
        p.setPen(QPen(QColor(20, 80, 20), 0.8));
        p.setBrush(g);
        p.drawEllipse(seg[i], rad, rad);
    }
    // Head: eye.
    const QPointF head = seg.back();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A white disc with a smaller dark disc half a unit to its right makes the eye, which looks
    // towards the apple.
    p.drawEllipse(QPointF(head.x() + 1.2, head.y() - 1.2), 1.6, 1.6);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(head.x() + 1.7, head.y() - 1.2), 0.8, 0.8);
    // Apple.
    const QPointF apple(29, 25);
    // The apple's highlight also sits up and left. A short brown stem and a flat green leaf are
    // then drawn above it.
    QRadialGradient ag(apple.x() - 1, apple.y() - 1.5, 4.5);
    ag.setColorAt(0, QColor(255, 120, 110));
    ag.setColorAt(1, kRed.darker(115));
    p.setPen(QPen(QColor(110, 10, 10), 0.8));
    p.setBrush(ag);
    p.drawEllipse(apple, 3.6, 3.4);
    p.setPen(QPen(QColor(100, 60, 20), 1));
    p.drawLine(QPointF(apple.x(), apple.y() - 3.2), QPointF(apple.x() + 0.8, apple.y() - 5.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(apple.x() + 2.2, apple.y() - 4.8), 1.6, 0.9);
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 1,
                      .button = 3,
                      .caption = "Worm",
                      .tooltip = "Worm Game",
                      .menuName = "mnuWorm",
                      .menuCaption = "Worm",
                      .helpContext = 1015,
                      .windowName = "frmVermes",
                      .windowCaption = "Worm"};
    // These are the object names of the score table and the settings dialog; the second matches
    // the name given in setUpClassicDialog.
    g.extraWindows = {kScoreTable.objectName, "frmVermesGameConfig"};
    g.drawIcon = drawIcon;
    // Each call makes a new frmVermes; the host argument is not used.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmVermes; };
    return g;
}

} // namespace worm
