// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace checkers {
namespace {

// light is the highlight at the gradient's centre, body its middle, dark the outer shade, the
// rim's fill and the groove, and rim the outline pen.
struct PieceColours {
    QColor light, body, dark, rim;
};

const PieceColours kRed{QColor(0xF2, 0x8A, 0x7A), QColor(0xC8, 0x2A, 0x22), QColor(0x7A, 0x12, 0x0E),
                        QColor(0x3A, 0x08, 0x06)};
const PieceColours kBlue{QColor(0x8E, 0xB4, 0xF4), QColor(0x2A, 0x5C, 0xC8), QColor(0x12, 0x2C, 0x72),
                         QColor(0x06, 0x12, 0x36)};
const PieceColours kGold{QColor(0xFF, 0xF4, 0xB0), QColor(0xF0, 0xC0, 0x30), QColor(0x9A, 0x70, 0x10),
                         QColor(0x4A, 0x34, 0x06)};

// One disc of a piece, seen slightly from above: a shaded top with a grooved ring and a darker rim below it.
void drawDisc(QPainter& p, const QRectF& top, const PieceColours& c) {
    // The rim copy sits 3 pixels lower and is drawn first, so the top disc covers all of it but a
    // crescent at the bottom that gives the piece its thickness.
    const QRectF rim = top.translated(0, 3);
    p.setPen(QPen(c.rim, 1.2));
    p.setBrush(c.dark);
    p.drawEllipse(rim);
    // The highlight moves up and left by a fifth of the width and a quarter of the height: a man's
    // 35 by 28 top at (5, 8) has its centre (22.5, 22) moved to (15.5, 15), with radius 26.25.
    QRadialGradient shade(top.center() - QPointF(top.width() * 0.2, top.height() * 0.25), top.width() * 0.75);
    shade.setColorAt(0.0, c.light);
    shade.setColorAt(0.45, c.body);
    shade.setColorAt(1.0, c.dark);
    p.setBrush(shade);
    p.drawEllipse(top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.dark, 1.4));
    // A dark groove inset 20% on every side, then a faint white ring (alpha 90) at 24%, just
    // inside it, as the groove's lit edge.
    p.drawEllipse(top.adjusted(top.width() * 0.2, top.height() * 0.2, -top.width() * 0.2, -top.height() * 0.2));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
    p.drawEllipse(top.adjusted(top.width() * 0.24, top.height() * 0.24, -top.width() * 0.24, -top.height() * 0.24));
}

// A small crown in the middle of a king's top disc.
void drawCrown(QPainter& p, const QPointF& centre) {
    QPainterPath crown;
    // w is the half-width and h the height of the middle spike; the outline climbs the left side,
    // dips to the centre line, peaks, dips and falls, giving a crown 17 wide and 1.6h (10.4) tall.
    const double w = 8.5, h = 6.5;
    crown.moveTo(centre.x() - w, centre.y() + h * 0.6);
    crown.lineTo(centre.x() - w, centre.y() - h * 0.6);
    crown.lineTo(centre.x() - w * 0.5, centre.y());
    crown.lineTo(centre.x(), centre.y() - h);
    crown.lineTo(centre.x() + w * 0.5, centre.y());
    crown.lineTo(centre.x() + w, centre.y() - h * 0.6);
    crown.lineTo(centre.x() + w, centre.y() + h * 0.6);
    crown.closeSubpath();
    p.setPen(QPen(kGold.rim, 1.0));
    QLinearGradient gold(centre.x(), centre.y() - h, centre.x(), centre.y() + h);
    gold.setColorAt(0.0, kGold.light);
    gold.setColorAt(1.0, kGold.body);
    p.setBrush(gold);
    p.drawPath(crown);
}

QPixmap makePiece(int image) {
    QPixmap pm(kSquarePixels, kSquarePixels);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour follows the image number: up to kPlayer1King red, up to kPlayer2King blue,
    // anything above, the selection mark among them, gold.
    const PieceColours& c = image <= kPlayer1King ? kRed : image <= kPlayer2King ? kBlue : kGold;
    const bool king = image == kPlayer1King || image == kPlayer2King;
    if (king) {
        // A king is a double piece: two discs stacked, the crown on top.
        drawDisc(p, QRectF(5, 12, 35, 27), c);
        const QRectF top(5, 4, 35, 27);
        drawDisc(p, top, c);
        drawCrown(p, top.center() + QPointF(0, 0.5));
    } else {
        drawDisc(p, QRectF(5, 8, 35, 28), c);
    }
    if (image == kSelectionMark) {
        // The selection mark: a gold piece inside a bright ring that reaches the square's edges.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xFF, 0xF0, 0x60), 2.0));
        // The 2-pixel pen is centred on the ellipse's edge, so the ring covers 0.5 to 44.5 on each
        // axis.
        p.drawEllipse(QRectF(1.5, 1.5, 42, 42));
    }
    return pm;
}

QPixmap makeFrame() {
    QPixmap pm(513, 498);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Offset by half a pixel so that the 1-pixel outline falls on pixel centres and stays sharp.
    const QRectF outer(0.5, 0.5, 512, 497);
    QLinearGradient wood(0, 0, 513, 498);
    wood.setColorAt(0.0, QColor(0xB0, 0x7A, 0x48));
    wood.setColorAt(0.5, QColor(0x8A, 0x58, 0x30));
    wood.setColorAt(1.0, QColor(0x6A, 0x40, 0x20));
    p.setPen(QPen(QColor(0x3A, 0x22, 0x10), 1.0));
    p.setBrush(wood);
    p.drawRoundedRect(outer, 10, 10);
    // Fine grain lines along the frame.
    p.setPen(QPen(QColor(0x5A, 0x36, 0x18, 60), 1.0));
    // The end point moves by ((y / 7) % 3) - 1, which cycles through -1, 0 and +1: y = 6 gives -1,
    // y = 13 gives 0 and y = 20 gives +1, so neighbouring lines slant differently.
    for (int y = 6; y < 498; y += 7)
        p.drawLine(QPointF(8, y), QPointF(505, y + ((y / 7) % 3) - 1));
    // A raised inner bevel around the opening that holds the squares.
    const QRectF opening(21, 16, 467, 467);
    // The opening leaves margins of 21 on the left, 25 on the right, 16 at the top and 15 at the
    // bottom of the 513 by 498 frame.
    p.setBrush(Qt::NoBrush);
    // A light outline goes all round first; the top and left edges are then redrawn dark over it,
    // so only the bottom and right stay light.
    p.setPen(QPen(QColor(0xE0, 0xB0, 0x78), 2.0));
    p.drawRect(opening.adjusted(-2, -2, 2, 2));
    p.setPen(QPen(QColor(0x40, 0x24, 0x10), 2.0));
    p.drawLine(opening.topLeft() + QPointF(-2, -2), opening.topRight() + QPointF(2, -2));
    p.drawLine(opening.topLeft() + QPointF(-2, -2), opening.bottomLeft() + QPointF(-2, 2));
    // The opening itself: the dark lines between the squares show through.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1A, 0x12, 0x0A));
    p.drawRect(opening);
    return pm;
}

QPixmap makePanelPicture(PanelPicture which) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case PanelPicture::Points:
        // A red and a blue man side by side.
        drawDisc(p, QRectF(1, 6, 13, 11), kRed);
        drawDisc(p, QRectF(10, 8, 13, 11), kBlue);
        break;
    case PanelPicture::Players: {
        // Two heads and shoulders.
        const QColor tones[2] = {QColor(0xC8, 0x2A, 0x22), QColor(0x2A, 0x5C, 0xC8)};
        for (int i = 0; i < 2; ++i) {
            const double x = 3 + 9 * i;
            p.setPen(Qt::NoPen);
            p.setBrush(tones[i]);
            p.drawEllipse(QRectF(x + 1.5, 3 + 2 * i, 6, 6));
            // Angles are in sixteenths of a degree, so 0 to 180 * 16 keeps the upper half as the
            // shoulders; the second figure sits 9 pixels right and 2 lower.
            p.drawChord(QRectF(x - 1, 10 + 2 * i, 11, 12), 0, 180 * 16);
        }
        break;
    }
    case PanelPicture::Speed: {
        // A stopwatch.
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1.6));
        p.setBrush(QColor(0x30, 0x30, 0x40));
        p.drawEllipse(QRectF(3, 5, 18, 18));
        p.drawLine(QPointF(12, 5), QPointF(12, 2));
        p.drawLine(QPointF(9.5, 1.5), QPointF(14.5, 1.5));
        p.setPen(QPen(QColor(0xF0, 0xC0, 0x30), 1.8));
        p.drawLine(QPointF(12, 14), QPointF(16, 9));
        break;
    }
    }
    return pm;
}

} // namespace

const QPixmap& pieceImage(int image) {
    // Each image is drawn on its first request and kept in its slot for the rest of the run, so
    // the returned reference stays valid.
    static std::array<QPixmap, 6> cache;
    if (image < kPlayer1Man || image > kSelectionMark) {
        static const QPixmap none;
        return none;
    }
    QPixmap& pm = cache[static_cast<std::size_t>(image)];
    if (pm.isNull())
        pm = makePiece(image);
    return pm;
}

int imageFor(int owner, bool king) {
    if (owner == 1)
        return king ? kPlayer1King : kPlayer1Man;
    // Any owner other than 1 gets player 2's images.
    return king ? kPlayer2King : kPlayer2Man;
}

const QPixmap& boardFrame() {
    static QPixmap pm;
    if (pm.isNull())
        pm = makeFrame();
    return pm;
}

QColor lightSquareColour() {
    return QColor(0xEC, 0xDF, 0xC4);
}

QColor darkSquareColour() {
    return QColor(0x3E, 0x6E, 0x4A);
}

const QPixmap& panelPicture(PanelPicture which) {
    static std::array<QPixmap, 3> cache;
    QPixmap& pm = cache[static_cast<std::size_t>(which)];
    if (pm.isNull())
        pm = makePanelPicture(which);
    return pm;
}

} // namespace checkers
