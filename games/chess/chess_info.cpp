// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_info.h"

#include "frm_chess3_offline.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace chess {
namespace {

using namespace shell::kit;

void drawIcon(QPainter& p, QSizeF s) {
    // A white knight standing on a chequered board.
    const QRectF board(3, 3, s.width() - 6, s.height() - 6);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(board, 3, 3);
    p.setClipPath(clip);
    drawCheckerboard(p, board, 4, QColor(240, 220, 180), QColor(180, 120, 70));
    p.restore();
    const QPainterPath knight = knightPath(QRectF(7, 4, 22, 28));
    QLinearGradient g(7, 4, 29, 32);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(200, 205, 220));
    p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(knight);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The eye and mane are placed as fractions of the knight's 22-by-28 rectangle at (7, 4): the
    // eye sits 36% across and 28% down.
    p.drawEllipse(QPointF(7 + 22 * 0.36, 4 + 28 * 0.28), 1.2, 1.2);
    p.setPen(QPen(kInk, 0.9));
    p.drawLine(QPointF(7 + 22 * 0.52, 4 + 28 * 0.18), QPointF(7 + 22 * 0.70, 4 + 28 * 0.52)); // mane
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 4,
                      .button = 1,
                      .caption = "Chess",
                      .tooltip = "Chess Game",
                      .menuName = "mnuChess",
                      .menuCaption = "Chess",
                      .helpContext = 1007,
                      .windowName = "frmChess3Offline",
                      .windowCaption = "Chess"};
    g.drawIcon = drawIcon;
    // Each call makes a new window; the host passed in is not used.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmChess3Offline; };
    return g;
}

} // namespace chess
