// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_info.h"

#include "frm_checkers_main.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace checkers {
namespace {

using namespace shell::kit;

// Only the board rectangle scales with `s`; the three draughts and the star sit at fixed points,
// so the pieces keep their place and size whatever icon size is asked for.
void drawIcon(QPainter& p, QSizeF s) {
    // Draughts on a dark board: a red king (two pieces stacked) and a black piece.
    const QRectF board(3, 3, s.width() - 6, s.height() - 6);
    // The save and restore keep the rounded clip to the board alone, so the draughts drawn
    // afterwards are not cut at the rounded corners.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(board, 3, 3);
    p.setClipPath(clip);
    drawCheckerboard(p, board, 5, QColor(235, 225, 200), QColor(60, 110, 70));
    p.restore();
    drawDraught(p, QPointF(24, 25), 7.5, QColor(40, 40, 48), 0.8);
    // The lower red draught is drawn before the upper one so that the upper covers it and the two
    // read as a stacked king; the star goes last, on the upper one.
    drawDraught(p, QPointF(13, 22), 7.5, kRed, 0.8);
    drawDraught(p, QPointF(13, 15.5), 7.5, kRed, 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPath(starPath(QPointF(13, 15.3), 3.2, 1.4));
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 4,
                      .button = 2,
                      .caption = "Checkers",
                      .tooltip = "Checkers Game",
                      .menuName = "mnuCheckers",
                      .menuCaption = "Checkers",
                      .helpContext = 1006,
                      .windowName = "frmCheckersMain",
                      .windowCaption = "Checkers"};
    g.drawIcon = drawIcon;
    // Each call makes a new window; the host argument is not used.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmCheckersMain; };
    return g;
}

} // namespace checkers
