// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice_game_info.h"
#include "dice_game_score_table.h"

#include "frm_quintet_main.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace dice_game {
namespace {

using namespace shell::kit;

// The dice are placed at fixed coordinates chosen for the 34 x 34 icon size that gameInfo sets.
void drawIcon(QPainter& p, QSizeF s) {
    // Two dice, one tilted, showing five and three.
    drawDie(p, QRectF(3.5, 4, 17, 17), -12, 5, QColor(250, 250, 250), kInk, 0.9);
    drawDie(p, QRectF(14, 14, 16, 16), 10, 3, kRed, Qt::white, 0.9);
    (void)s;
}

} // namespace

// Fills the shell's entry for the game with designated initializers, then sets the icon and the
// opener, which builds a new frmQuintetMain without a parent on each call.
shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 2,
                      .button = 2,
                      .caption = "Quintet",
                      .tooltip = "Quintet Game",
                      .menuName = "mnuQuintet",
                      .menuCaption = "Quintet",
                      .helpContext = 1016,
                      .windowName = "frmQuintetMain",
                      .windowCaption = "Quintet"};
    g.iconSize = QSize(34, 34);
    g.drawIcon = drawIcon;
    g.open = [](shell::GameHost&) -> QWidget* { return new frmQuintetMain; };
    return g;
}

} // namespace dice_game
