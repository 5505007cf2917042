// SPDX-License-Identifier: GPL-3.0-or-later
#include "stick_game_info.h"

#include "frm_stick_game.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace stick {
namespace {

using namespace shell::kit;

void drawIcon(QPainter& p, QSizeF s) {
    // A row of matchsticks, the last one being taken away.
    auto stick = [&](QPointF bottom, double angle) {
        // Saving and restoring keeps each stick's translate and rotate local, so every call starts
        // from the painter's untransformed origin.
        p.save();
        p.translate(bottom);
        p.rotate(angle);
        p.setPen(QPen(QColor(120, 80, 30), 0.7));
        p.setBrush(QColor(240, 200, 130));
        p.drawRoundedRect(QRectF(-1.3, -21, 2.6, 21), 0.8, 0.8);
        p.setPen(QPen(QColor(100, 10, 10), 0.7));
        p.setBrush(kRed);
        p.drawEllipse(QRectF(-2.2, -24.5, 4.4, 6));
        p.restore();
    };
    // The stick bottoms sit 4.5 above the icon's lower edge, for example at 27.5 when the height
    // is 32.
    const double base = s.height() - 4.5;
    for (int i = 0; i < 4; ++i)
        stick(QPointF(6 + i * 5.4, base), 0);
    // The last stick stands 2 higher and is rotated clockwise, which shows it being lifted away
    // from the row.
    stick(QPointF(27.5, base - 2), 16);
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 4,
                      .button = 3,
                      .caption = "Stick",
                      .tooltip = "Stick Game",
                      .menuName = "mnuStick",
                      .menuCaption = "Stick",
                      .helpContext = 1013,
                      .windowName = "frmStickGame",
                      .windowCaption = "Splinto"};
    g.drawIcon = drawIcon;
    // The host argument goes unused, and every call builds a fresh window.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmStickGame; };
    return g;
}

} // namespace stick
