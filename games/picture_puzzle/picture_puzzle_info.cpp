// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_puzzle_info.h"

#include "frm_pic_puzzle.h"

#include "shell/picture_kit.h"

#include <cmath>

namespace picture_puzzle {
namespace {

using namespace shell::kit;

// Paints the game's icon: a 3 x 3 grid of 9.4-unit tiles with 0.8-unit gaps, centred in the area
// `s`.
void drawIcon(QPainter& p, QSizeF s) {
    // A landscape cut into 3 x 3 sliding tiles, one tile missing and one half moved.
    const double t = 9.4;
    const double gap = 0.8;
    // The grid spans 3 x 9.4 + 2 x 0.8 = 29.8 units, so a 40-unit-wide icon gives x0 = (40 - 29.8)
    // / 2 = 5.1.
    const double x0 = (s.width() - 3 * t - 2 * gap) / 2;
    const double y0 = (s.height() - 3 * t - 2 * gap) / 2;
    const QRectF whole(x0, y0, 3 * t + 2 * gap, 3 * t + 2 * gap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 36, 70));
    // One unit larger on each side than the grid, so the dark colour frames it and shows through
    // the gaps between tiles.
    p.drawRect(whole.adjusted(-1, -1, 1, 1));

    // The landscape always covers the whole grid, not one tile; clipping it to each tile in turn
    // cuts out that tile's part, so the tiles together show one picture.
    auto scene = [&](QPainter& q) {
        QLinearGradient sky(0, whole.top(), 0, whole.bottom());
        sky.setColorAt(0, QColor(90, 170, 250));
        sky.setColorAt(1, QColor(200, 235, 255));
        q.setPen(Qt::NoPen);
        q.setBrush(sky);
        q.drawRect(whole);
        q.setBrush(kYellow);
        q.drawEllipse(QPointF(whole.left() + 21, whole.top() + 7), 4.5, 4.5);
        q.setBrush(QColor(60, 160, 70));
        QPainterPath hill;
        hill.moveTo(whole.left(), whole.bottom());
        hill.lineTo(whole.left(), whole.top() + 20);
        hill.quadTo(whole.left() + 10, whole.top() + 11, whole.left() + 20, whole.top() + 20);
        hill.quadTo(whole.left() + 26, whole.top() + 16, whole.right(), whole.top() + 19);
        hill.lineTo(whole.right(), whole.bottom());
        hill.closeSubpath();
        q.drawPath(hill);
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 2 && col == 2)
                continue; // the empty place
            const QRectF tileRect(x0 + col * (t + gap), y0 + row * (t + gap), t, t);
            // Save and restore keep each tile's clip from limiting the outline and the following
            // tiles.
            p.save();
            p.setClipRect(tileRect);
            scene(p);
            p.restore();
            p.setPen(QPen(QColor(255, 255, 255, 120), 0.8));
            p.setBrush(Qt::NoBrush);
            // Inset by half the 0.8 pen width, so the outline stays inside its tile.
            p.drawRect(tileRect.adjusted(0.4, 0.4, -0.4, -0.4));
        }
    }
    // An arrow showing the next slide into the gap.
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The arrow runs along the middle of the bottom row and starts 1.5 units inside the third
    // column, which is the empty place.
    const double cy = y0 + 2 * (t + gap) + t / 2;
    const double ax = x0 + 2 * (t + gap) + 1.5;
    p.drawLine(QPointF(ax, cy), QPointF(ax + t - 3, cy));
    p.drawLine(QPointF(ax + t - 3, cy), QPointF(ax + t - 5.5, cy - 2.5));
    p.drawLine(QPointF(ax + t - 3, cy), QPointF(ax + t - 5.5, cy + 2.5));
}

} // namespace

shell::GameInfo gameInfo() {
    shell::GameInfo g{.code = kGameCode,
                      .page = 3,
                      .button = 2,
                      .caption = "PicPuzzle",
                      .tooltip = "PicPuzzle Game",
                      .menuName = "mnuPicPuzzle",
                      .menuCaption = "PicPuzzle",
                      .helpContext = 1010,
                      .windowName = "frmPicPuzzle",
                      .windowCaption = "Picture Puzzle"};
    g.drawIcon = drawIcon;
    // The host argument is ignored, and each call makes a new window.
    g.open = [](shell::GameHost&) -> QWidget* { return new frmPicPuzzle; };
    return g;
}

} // namespace picture_puzzle
