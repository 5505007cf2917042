// SPDX-License-Identifier: GPL-3.0-or-later
#include "falling_blocks_info.h"
#include "falling_blocks_score_table.h"

#include "frm_tumble.h"
#include "frm_tumble_2player.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace falling_blocks {
namespace {

using namespace shell::kit;

void drawIcon(QPainter& p, QSizeF s) {
    // A well with a stack at the bottom and a T piece falling into the gap.
    const QRectF well(4, 3, s.width() - 8, s.height() - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 24, 60));
    p.drawRoundedRect(well, 2.5, 2.5);
    const double b = 5.6;
    const double x0 = 4.4;
    const double y0 = s.height() - 3.4 - b;
    auto cell = [&](int col, int rowFromBottom, const QColor& c) {
        drawBlock(p, QRectF(x0 + col * b, y0 - rowFromBottom * b, b, b), c);
    };
    // Stack.
    for (int col : {0, 1, 2, 4})
        cell(col, 0, col < 2 ? kGreen : kRed);
    cell(0, 1, kCyan);
    cell(4, 1, kRed);
    cell(3, 0, kBlue);
    cell(3, 1, kBlue);
    cell(4, 2, kOrange);
    // Falling T piece.
    cell(1, 3, kPurple);
    cell(2, 3, kPurple);
    cell(3, 3, kPurple);
    cell(2, 2, kPurple);
    // Motion lines above it.
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    for (int col : {1, 2, 3}) {
        const double x = x0 + col * b + b / 2;
        p.drawLine(QPointF(x, y0 - 4 * b - 1.2), QPointF(x, y0 - 4 * b - 3.5));
    }
}

QWidget* twoPlayer(shell::GameHost& host);

// The one-player window, which opens the two-player match in its place (F9 or 2).
QWidget* onePlayer(shell::GameHost& host) {
    auto* w = new frmTumble;
    w->openTwoPlayer = [&host] { host.showGameWindow(twoPlayer(host)); };
    return w;
}

// The two-player match, which opens the one-player window in its place; its Esc closes the program.
QWidget* twoPlayer(shell::GameHost& host) {
    auto* w = new frmTumble_2Player;
    w->openOnePlayer = [&host] { host.showGameWindow(onePlayer(host)); };
    w->endProgram = [&host] { host.closeProgram(); };
    return w;
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 1,
                      .button = 2,
                      .caption = "Tumble",
                      .tooltip = "Tumble Game",
                      .menuName = "mnuTumble",
                      .menuCaption = "Tumble",
                      .helpContext = 1009,
                      .windowName = "frmTumble",
                      .windowCaption = "Tumble"};
    g.extraWindows = {"frmTumble_2Player", "frmTumbleGraphics", "frmTumbleInputTime", kScoreTable.objectName,
                      "frmNewHiscore"};
    g.drawIcon = drawIcon;
    g.open = onePlayer;
    return g;
}

} // namespace falling_blocks
