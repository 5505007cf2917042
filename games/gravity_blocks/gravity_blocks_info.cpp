// SPDX-License-Identifier: GPL-3.0-or-later
#include "gravity_blocks_info.h"

#include "frm_gravity_puzzle.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace gravity_blocks {
namespace {

using namespace shell::kit;

// In the board, −1 is an empty cell and 0 to 3 pick a colour. With blocks 5.8 wide the board is 29
// units square, centred in s: a 32-wide s gives x0 = 1.5.
void drawIcon(QPainter& p, QSizeF s) {
    // A board of coloured blocks with a gap where a group was removed.
    const std::array<std::array<int, 5>, 5> board = {{
        {-1, -1, -1, -1, 2},
        {-1, 1, -1, -1, 2},
        {0, 1, -1, 3, 1},
        {0, 2, -1, 3, 0},
        {3, 2, 1, 0, 0},
    }};
    const std::array<QColor, 4> colours = {kRed, kBlue, kGreen, kYellow};
    const double b = 5.8;
    const double x0 = (s.width() - 5 * b) / 2;
    const double y0 = (s.height() - 5 * b) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 30, 84));
    // The dark backing reaches 1.5 beyond the blocks on every side, hence the 5 b + 3 size.
    p.drawRoundedRect(QRectF(x0 - 1.5, y0 - 1.5, 5 * b + 3, 5 * b + 3), 2.5, 2.5);
    for (std::size_t row = 0; row < board.size(); ++row)
        for (std::size_t col = 0; col < board[row].size(); ++col) {
            const int v = board[row][col];
            if (v >= 0)
                drawBlock(p, QRectF(x0 + col * b, y0 + row * b, b, b), colours[static_cast<std::size_t>(v)]);
        }
    // Sparkles where a group has just vanished.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Sparkle positions are in block units from the board's corner, so they stay over the gap if b
    // changes.
    p.drawPath(starPath(QPointF(x0 + 2.5 * b, y0 + 2.6 * b), 3.4, 1.1));
    p.setBrush(QColor(255, 240, 150));
    p.drawPath(starPath(QPointF(x0 + 1.6 * b, y0 + 0.8 * b), 2.4, 0.8));
    p.drawPath(starPath(QPointF(x0 + 3.4 * b, y0 + 1.4 * b), 2.0, 0.7));
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 3,
                      .button = 3,
                      .caption = "Gravity Blocks",
                      .tooltip = "Gravity Blocks Game",
                      .menuName = "mnuGravity",
                      .menuCaption = "Gravity Blocks",
                      .helpContext = 1008,
                      .windowName = "frmGravityPuzzle",
                      .windowCaption = "Gravity Puzzle"};
    // Window object names listed next to windowName, matching the dialogs' names.
    g.extraWindows = {"frmGravityGameOver", "frmGravityNewGame"};
    g.hidesStrip = true;
    g.drawIcon = drawIcon;
    // Each open builds a new window with no parent and the program's shared random source.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmGravityPuzzle; };
    return g;
}

} // namespace gravity_blocks
