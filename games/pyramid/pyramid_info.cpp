// SPDX-License-Identifier: GPL-3.0-or-later
#include "pyramid_info.h"

#include "frm_pyramid.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace pyramid {
namespace {

using namespace shell::kit;

void drawIcon(QPainter& p, QSizeF s) {
    // Small cards laid out as a pyramid of three rows.
    const double w = 7.6;
    const double h = 10.4;
    const std::array<Suit, 6> suits = {Suit::Heart, Suit::Spade, Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade};
    int k = 0;
    for (int row = 0; row < 3; ++row) {
        const double y = 3 + row * 8.2;
        const double x0 = s.width() / 2 - (row + 1) * (w + 1) / 2 + 0.5;
        for (int i = 0; i <= row; ++i) {
            const QRectF r(x0 + i * (w + 1), y, w, h);
            p.setPen(QPen(kInk, 0.7));
            p.setBrush(Qt::white);
            p.drawRoundedRect(r, 1.3, 1.3);
            const Suit suit = suits[static_cast<std::size_t>(k++)];
            p.setPen(Qt::NoPen);
            p.setBrush(suitColor(suit));
            p.drawPath(suitPath(suit, QRectF(r.center().x() - 2.3, r.center().y() - 2.4, 4.6, 4.8)));
        }
    }
}

} // namespace

shell::GameInfo gameInfo() {
    // The pyramid has a help topic of its own here (1011), so F1 in it opens its own page.
    shell::GameInfo g{.code = kGameCode,
                      .page = 2,
                      .button = 3,
                      .caption = "Pyramid",
                      .tooltip = "Pyramid Game",
                      .menuName = "mnuPyramid",
                      .menuCaption = "Pyramid",
                      .helpContext = 1011,
                      .windowName = "frmPyramid",
                      .windowCaption = "Pyramid"};
    g.iconSize = QSize(32, 32);
    g.drawIcon = drawIcon;
    g.open = [](shell::GameHost&) -> QWidget* { return new frmPyramid; };
    return g;
}

} // namespace pyramid
