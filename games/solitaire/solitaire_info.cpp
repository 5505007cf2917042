// SPDX-License-Identifier: GPL-3.0-or-later
#include "solitaire_info.h"
#include "solitaire_score_table.h"

#include "frm_solitaire_main.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace solitaire {
namespace {

using namespace shell::kit;

// Draws two cards with the shell's kit: an unlabelled spade card tilted -14 degrees under an ace
// of spades tilted 8 degrees. The coordinates are fixed for the 30×33 icon size set in `gameInfo`,
// so `s` is not read.
void drawIcon(QPainter& p, QSizeF s) {
    // An ace of spades lying over a card's back.
    drawCard(p, QRectF(3, 4, 16, 23), -14, {Suit::Spade, {}}, 0.8);
    drawCard(p, QRectF(10, 6, 17, 24), 8, {Suit::Spade, QStringLiteral("A")}, 0.8);
    (void)s;
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 2,
                      .button = 1,
                      .caption = "Solitaire",
                      .tooltip = "Solitaire Game",
                      .menuName = "mnuSolitaire",
                      .menuCaption = "Solitaire",
                      .helpContext = 1012,
                      .windowName = "frmSolitaireMain",
                      .windowCaption = "Solitaire"};
    // The windows the shell treats as the game's besides its main window: the start-up window and
    // the score table.
    g.extraWindows = {"frmSolitaireSplash", kScoreTable.objectName};
    g.iconSize = QSize(30, 33);
    g.drawIcon = drawIcon;
    // Each open creates a fresh main window with no parent; the host passed in is not used.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmSolitaireMain; };
    return g;
}

} // namespace solitaire
