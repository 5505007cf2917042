// SPDX-License-Identifier: GPL-3.0-or-later
#include "blackjack_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace blackjack {

// Any family other than "Terminal" gets the sans face, so "Arial" here becomes Liberation Sans.
// The size is set in pixels, not points, so text keeps its pixel size whatever the display's
// resolution.
QFont tableFont(const char* family, double points, bool bold, bool italic) {
    // The layout's classic faces, by the metric-compatible families the system carries.
    const QString name = QString(family) == "Terminal" ? "Liberation Mono" : "Liberation Sans";
    QFont f(name);
    // Points become pixels at 4/3, rounded to the nearest whole pixel: 36 points give 48 pixels,
    // and 10 points give 13.33, so 13.
    f.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Only 10 and 5 have their own rectangles. 50, and any other value, falls to the default one,
// which is where drawTable asks for the black stack.
QRect chipArea(int value) {
    switch (value) {
    case 10:
        return {8, 400, 73, 108};
    case 5:
        return {92, 416, 73, 93};
    default:
        return {176, 416, 65, 85};
    }
}

namespace {

// The ground colour the table picture is filled with before the weave and the table are drawn over
// it.
const QColor kOchre(196, 146, 52);

// A stack of chips seen from the front and a little above, the top one marked with its value.
void drawChipStack(QPainter& p, const QRect& area, int count, const QColor& colour, const QString& mark) {
    // Each chip is an ellipse 3 pixels inside the area's sides and 0.42 as high as it is wide,
    // sitting 7 pixels above the one below. For chipArea(10), 73 wide with bottom row 507, w is 67
    // and h is 28.14, so the bottom chip's top lies at 507 - 3 - 28.14 = 475.86.
    const double w = area.width() - 6;
    const double h = w * 0.42;
    const double step = 7;
    const double x = area.left() + 3;
    const double bottom = area.bottom() - 3 - h;
    // Chips are drawn from the bottom up, so each chip's edge covers the face of the one beneath
    // and only the top face shows whole.
    for (int i = 0; i < count; ++i) {
        const double y = bottom - i * step;
        const QRectF top(x, y, w, h);
        // The chip's edge: the lower half of the ellipse pulled down by its thickness.
        QPainterPath edge;
        edge.moveTo(top.left(), top.center().y());
        edge.lineTo(top.left(), top.center().y() + step);
        // Qt counts angles counter-clockwise from 3 o'clock. From the left end, +180 degrees
        // sweeps through the bottom of the shifted ellipse to its right end. The later -180 sweep
        // on the top ellipse comes back along its own lower half, closing a band one step thick.
        edge.arcTo(top.translated(0, step), 180, 180);
        edge.lineTo(top.right(), top.center().y());
        edge.arcTo(top, 0, -180);
        p.setPen(QPen(colour.darker(200), 1));
        p.setBrush(colour.darker(140));
        p.drawPath(edge);
        // White stripes on the edge, as real chips have.
        p.setPen(QPen(QColor(245, 245, 235), 2));
        // s takes 1, 3 and 5, giving three stripes at 30, 90 and 150 degrees: one at the chip's
        // front and one to each side. The cosine and sine place each stripe on the lower rim of
        // the top ellipse, and the line runs down the band with a pixel left free at each end.
        for (int s = 1; s < 6; s += 2) {
            const double a = M_PI * s / 6;
            const double sx = top.center().x() - std::cos(a) * w / 2;
            const double sy = top.center().y() + std::sin(a) * h / 2;
            p.drawLine(QPointF(sx, sy + 1), QPointF(sx, sy + step - 1));
        }
        p.setPen(QPen(colour.darker(200), 1));
        p.setBrush(colour);
        p.drawEllipse(top);
    }
    // This is the rectangle of the highest chip, count - 1 steps above the bottom one, which the
    // loop drew last.
    const QRectF top(x, bottom - (count - 1) * step, w, h);
    // The face: a white ring with dashes and the value in the middle.
    p.setPen(QPen(QColor(250, 250, 240), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(top.adjusted(4, 2, -4, -2));
    p.setBrush(QColor(250, 250, 240));
    p.setPen(Qt::NoPen);
    // The white centre disc keeps the middle half of the face's width and 56 percent of its
    // height.
    p.drawEllipse(top.adjusted(w * 0.25, h * 0.22, -w * 0.25, -h * 0.22));
    QFont f("Liberation Sans");
    f.setBold(true);
    // The text is half the face's height, truncated: 14 pixels for the 28.14 of the ten-dollar
    // chip.
    f.setPixelSize(static_cast<int>(h * 0.5));
    p.setFont(f);
    p.setPen(colour.darker(170));
    p.drawText(top, Qt::AlignCenter, mark);
}

// Paints a 700 x 535 picture in layers, each covering the earlier ones: ground, weave, rim, felt,
// guide line, title and chips.
QPixmap drawTable() {
    QPixmap pm(700, 535);
    pm.fill(kOchre);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // A faint weave on the ochre ground.
    p.setPen(QPen(QColor(180, 132, 44), 1));
    // Diagonals run every 9 pixels, rising to the right. Starting 535 pixels left of the picture
    // lets lines begin off its left edge and still fill the bottom-left corner.
    for (int x = -535; x < 700; x += 9)
        p.drawLine(x, 535, x + 535, 0);

    const QRectF rim(40, 4, 640, 436);
    // The gradient is a circle of radius 320 that holds its first colour out to 0.85 of that
    // radius (272 pixels). So only the oval's left and right ends, up to 320 pixels from the
    // centre, darken. Its top and bottom, 218 pixels away, stay in the flat part.
    QRadialGradient rimShade(rim.center(), rim.width() / 2);
    rimShade.setColorAt(0.85, QColor(120, 20, 24));
    rimShade.setColorAt(1.0, QColor(70, 8, 12));
    p.setPen(QPen(QColor(50, 6, 8), 2));
    p.setBrush(rimShade);
    p.drawEllipse(rim);

    // The felt sits 18 pixels inside the rim at the sides and 16 at the top and bottom, leaving a
    // 604 x 404 oval. Its light spot is 40 pixels above its centre and fades over 0.6 of its
    // width, 362.4 pixels.
    const QRectF felt = rim.adjusted(18, 16, -18, -16);
    QRadialGradient feltShade(felt.center() - QPointF(0, 40), felt.width() * 0.6);
    feltShade.setColorAt(0.0, QColor(30, 140, 60));
    feltShade.setColorAt(1.0, QColor(10, 90, 36));
    p.setPen(QPen(QColor(220, 190, 90), 2));
    p.setBrush(feltShade);
    p.drawEllipse(felt);

    // A thin line around the middle of the felt, where the cards are laid out.
    p.setPen(QPen(QColor(230, 220, 150, 110), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(felt.adjusted(40, 36, -40, -36));

    // The title, white and slanted, between the dealer's row and the player's.
    QFont title("Liberation Serif");
    title.setItalic(true);
    title.setBold(true);
    title.setPixelSize(52);
    p.setFont(title);
    // The shadow, in translucent dark green and offset 2 right and 3 down, is drawn before the
    // white text so the text lies on top of it.
    const QRectF titleBox(180, 130, 340, 90);
    p.setPen(QColor(0, 50, 20, 160));
    p.drawText(titleBox.translated(2, 3), Qt::AlignCenter, "Black Jack");
    p.setPen(Qt::white);
    p.drawText(titleBox, Qt::AlignCenter, "Black Jack");

    drawChipStack(p, chipArea(10), 6, QColor(30, 70, 170), "$10");
    drawChipStack(p, chipArea(5), 5, QColor(190, 30, 30), "$5");
    drawChipStack(p, chipArea(50), 4, QColor(25, 25, 25), "$50");
    return pm;
}

QPixmap drawBack(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is inset by half a pixel and made one pixel narrower and shorter, so the 1-pixel
    // antialiased outline falls on whole pixels and stays inside the picture.
    const QRectF card(0.5, 0.5, size.width() - 1, size.height() - 1);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 4, 4);
    const QRectF ground = card.adjusted(4, 4, -4, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 64, 168));
    p.drawRoundedRect(ground, 2, 2);
    // A fine lattice on the blue.
    p.save();
    p.setClipRect(ground);
    p.setPen(QPen(QColor(70, 110, 210), 1));
    // Two families of 45-degree lines, each spanning the full height over the same width, run
    // every 6 pixels. Starting one height to the left lets lines that begin off the left edge
    // still cross the card's lower-left part.
    for (int d = -size.height(); d < size.width(); d += 6) {
        p.drawLine(QPointF(d, 0), QPointF(d + size.height(), size.height()));
        p.drawLine(QPointF(d + size.height(), 0), QPointF(d, size.height()));
    }
    p.restore();
    QFont f("Liberation Serif");
    f.setBold(true);
    // The mark scales with the card: a card 96 pixels high gets a 69-pixel font.
    f.setPixelSize(static_cast<int>(size.height() * 0.72));
    p.setFont(f);
    p.setPen(QColor(10, 30, 90));
    // The dark copy, 2 pixels down and right, is the shadow; the white one is drawn over it.
    p.drawText(ground.translated(2, 2), Qt::AlignCenter, "?");
    p.setPen(Qt::white);
    p.drawText(ground, Qt::AlignCenter, "?");
    return pm;
}

QPixmap drawInsurance() {
    QPixmap pm(250, 107);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The words glow where the box's own caption lies over them.
    QPainterPath text;
    const QFont f = tableFont("Arial", 36);
    // The path starts 8 pixels in, with its baseline one ascent down so the glyphs' tops touch y =
    // 0. This matches the insurance dialog's label, placed at (8, 0), aligned to the top and set
    // in the same font.
    text.addText(QPointF(8, QFontMetricsF(f).ascent()), f, "Insurance?");
    // Five passes, with widths 14, 11, 8, 5 and 2 and alpha 26, 50, 74, 98 and 122, lay wide faint
    // strokes under narrower brighter ones, so the halo brightens toward the letters.
    for (int width = 14; width >= 2; width -= 3) {
        p.setPen(QPen(QColor(255, 255, 255, 26 + (14 - width) * 8), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(text);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The solid white fill goes on last, covering the inner strokes.
    p.drawPath(text);
    // A few sparks below the words.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    const QPointF sparks[] = {{30, 80}, {70, 95}, {120, 84}, {170, 97}, {215, 82}, {240, 60}};
    for (const QPointF& s : sparks) {
        p.drawLine(s - QPointF(3, 0), s + QPointF(3, 0));
        p.drawLine(s - QPointF(0, 3), s + QPointF(0, 3));
    }
    return pm;
}

} // namespace

const QPixmap& tableBackground() {
    // A function-local static: the picture is drawn once, on the first call, and every later call
    // returns the same one.
    static const QPixmap pm = drawTable();
    return pm;
}

const QPixmap& cardBack(QSize size) {
    static QSize drawnSize;
    static QPixmap pm;
    // One cached picture serves whatever size was asked for last. A new size redraws it in place,
    // so a reference kept from an earlier call then shows the new size's picture. Callers
    // alternating between two sizes redraw it on every call.
    if (pm.isNull() || drawnSize != size) {
        pm = drawBack(size);
        drawnSize = size;
    }
    return pm;
}

const QPixmap& insurancePicture() {
    static const QPixmap pm = drawInsurance();
    return pm;
}

} // namespace blackjack
