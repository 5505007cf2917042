// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shell::kit {

// Every point is a fraction of r, so the heart scales with its box: it starts at the bottom tip
// (0.5, 1.0), climbs the left lobe, dips into the notch at (0.5, 0.24) and comes down the right
// side. Two control points sit at y = -0.02, just above r.
QPainterPath heartPath(const QRectF& r) {
    // Maps unit coordinates into r: for r = (10, 20, 40, 40), pt(0.5, 1.0) gives (30, 60).
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    QPainterPath path;
    path.moveTo(pt(0.5, 1.0));
    path.cubicTo(pt(0.08, 0.68), pt(0.0, 0.42), pt(0.06, 0.24));
    path.cubicTo(pt(0.14, 0.0), pt(0.44, -0.02), pt(0.5, 0.24));
    path.cubicTo(pt(0.56, -0.02), pt(0.86, 0.0), pt(0.94, 0.24));
    path.cubicTo(pt(1.0, 0.42), pt(0.92, 0.68), pt(0.5, 1.0));
    path.closeSubpath();
    return path;
}

// Each suit is an outline in r's unit coordinates, and hearts reuse heartPath. A value outside the
// four enumerators falls through to the empty path after the switch.
QPainterPath suitPath(Suit suit, const QRectF& r) {
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    QPainterPath path;
    switch (suit) {
    case Suit::Heart:
        return heartPath(r);
    case Suit::Diamond:
        // Four quadratic curves run through the top, right, bottom and left points. Their control
        // points at 0.3 and 0.7 lie inside the straight edges, so the sides curve inward.
        path.moveTo(pt(0.5, 0.0));
        path.quadTo(pt(0.7, 0.3), pt(0.92, 0.5));
        path.quadTo(pt(0.7, 0.7), pt(0.5, 1.0));
        path.quadTo(pt(0.3, 0.7), pt(0.08, 0.5));
        path.quadTo(pt(0.3, 0.3), pt(0.5, 0.0));
        path.closeSubpath();
        return path;
    case Suit::Spade: {
        // The spade is symmetric about x = 0.5: the right lobe ends at (0.54, 0.66), the stem
        // flares out to a flat foot from 0.72 to 0.28 at y = 1.0, and the mirrored left lobe
        // closes back at the tip.
        path.moveTo(pt(0.5, 0.0));
        path.cubicTo(pt(0.62, 0.2), pt(1.0, 0.36), pt(0.97, 0.6));
        path.cubicTo(pt(0.94, 0.8), pt(0.66, 0.84), pt(0.54, 0.66));
        path.quadTo(pt(0.58, 0.88), pt(0.72, 1.0));
        path.lineTo(pt(0.28, 1.0));
        path.quadTo(pt(0.42, 0.88), pt(0.46, 0.66));
        path.cubicTo(pt(0.34, 0.84), pt(0.06, 0.8), pt(0.03, 0.6));
        path.cubicTo(pt(0.0, 0.36), pt(0.38, 0.2), pt(0.5, 0.0));
        path.closeSubpath();
        return path;
    }
    case Suit::Club: {
        // Three circles with radius 0.23 of the box (ellipses when r is not square) plus a stem
        // rising to y = 0.5 between them. The fill rule is set to winding before the stem is
        // added, so the overlaps fill instead of cancelling, and simplified() merges everything
        // into one outline.
        const double w = r.width();
        const double h = r.height();
        path.addEllipse(QPointF(pt(0.5, 0.26)), 0.23 * w, 0.23 * h);
        path.addEllipse(QPointF(pt(0.25, 0.56)), 0.23 * w, 0.23 * h);
        path.addEllipse(QPointF(pt(0.75, 0.56)), 0.23 * w, 0.23 * h);
        QPainterPath stem;
        stem.moveTo(pt(0.46, 0.5));
        stem.quadTo(pt(0.44, 0.86), pt(0.28, 1.0));
        stem.lineTo(pt(0.72, 1.0));
        stem.quadTo(pt(0.56, 0.86), pt(0.54, 0.5));
        stem.closeSubpath();
        path.setFillRule(Qt::WindingFill);
        path.addPath(stem);
        return path.simplified();
    }
    }
    return path;
}

// Hearts and diamonds are red; spades and clubs get a near-black.
QColor suitColor(Suit suit) {
    return (suit == Suit::Heart || suit == Suit::Diamond) ? kRed : QColor(20, 20, 30);
}

// A knight's head facing left, in the box r (its base included).
QPainterPath knightPath(const QRectF& r) {
    // The outline starts bottom-left at (0.20, 0.84), passes the top point at (0.38, 0.02) and
    // comes down the back to (0.80, 0.84). The base starts at y = 0.82 and overlaps the head, so
    // the simplified union has no seam.
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    QPainterPath path;
    path.moveTo(pt(0.20, 0.84));
    path.quadTo(pt(0.24, 0.66), pt(0.46, 0.50));
    path.quadTo(pt(0.40, 0.47), pt(0.26, 0.52));
    path.quadTo(pt(0.12, 0.58), pt(0.08, 0.48));
    path.quadTo(pt(0.06, 0.40), pt(0.16, 0.34));
    path.quadTo(pt(0.30, 0.22), pt(0.36, 0.14));
    path.lineTo(pt(0.38, 0.02));
    path.lineTo(pt(0.48, 0.11));
    path.quadTo(pt(0.72, 0.12), pt(0.82, 0.40));
    path.quadTo(pt(0.90, 0.64), pt(0.80, 0.84));
    path.closeSubpath();
    // Base.
    QPainterPath base;
    // Both corner radii come from the width.
    base.addRoundedRect(QRectF(pt(0.10, 0.82), pt(0.90, 1.0)), 0.04 * r.width(), 0.04 * r.width());
    path.setFillRule(Qt::WindingFill);
    path.addPath(base);
    return path.simplified();
}

// A king: crown with a cross, body and base, in the box r.
QPainterPath kingPath(const QRectF& r) {
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    const double w = r.width();
    QPainterPath path;
    // The winding fill rule is set before any shape is added, so the overlapping cross, head,
    // body, band and base join instead of cancelling; simplified() then leaves a single outline.
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(pt(0.45, 0.0), pt(0.55, 0.18)));  // cross, upright
    path.addRect(QRectF(pt(0.38, 0.05), pt(0.62, 0.12))); // cross, bar
    // The head ellipse spans y 0.14 to 0.36, overlapping the cross (down to 0.18) and the body
    // (from 0.30).
    path.addEllipse(QRectF(pt(0.28, 0.14), pt(0.72, 0.36)));
    QPainterPath body;
    body.moveTo(pt(0.30, 0.30));
    body.lineTo(pt(0.70, 0.30));
    body.quadTo(pt(0.62, 0.55), pt(0.72, 0.80));
    body.lineTo(pt(0.28, 0.80));
    body.quadTo(pt(0.38, 0.55), pt(0.30, 0.30));
    body.closeSubpath();
    path.addPath(body);
    // The band crosses the body between y 0.36 and 0.42; the base from 0.78 covers the body's
    // bottom edge at 0.80.
    path.addRoundedRect(QRectF(pt(0.22, 0.36), pt(0.78, 0.42)), 0.02 * w, 0.02 * w);
    path.addRoundedRect(QRectF(pt(0.14, 0.78), pt(0.86, 1.0)), 0.05 * w, 0.05 * w);
    return path.simplified();
}

QImage blankImage(QSize size, const QColor& fill) {
    // The premultiplied ARGB format keeps an alpha channel, so the default transparent fill leaves
    // the corners outside a rounded tile clear.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void setupPainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The style hint lets Qt pick a sans-serif font when the family is not installed.
QFont boldFont(double pixelSize, const QString& family) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    // The size is rounded to the nearest pixel and held at one or more: 12.5 becomes 13, and 0.4
    // becomes 1 instead of 0.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setBold(true);
    return f;
}

// The rounded tile every strip icon sits on: pale, so the icons stand out against the dark strip.
void drawTile(QPainter& p, QSizeF size) {
    // Insetting by half a pixel puts the 1-pixel outline on pixel centres inside the image: a 48 x
    // 48 tile gets r = (0.5, 0.5, 47, 47), whose stroke covers 0 to 48.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, kTileTop);
    g.setColorAt(1, kTileBottom);
    p.setPen(QPen(QColor(8, 10, 40), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 5, 5);
}

// A square block with a bevel: light top-left edge, dark bottom-right edge.
void drawBlock(QPainter& p, const QRectF& r, const QColor& c) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c.darker(125));
    // The outline is a twelfth of the block's width, but never under 0.8: a 6-pixel block gets
    // 0.8, a 24-pixel block gets 2.
    p.setPen(QPen(c.darker(190), std::max(0.8, r.width() / 12)));
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() / 8, r.width() / 8);
    // The highlight is inset 28% on each side, so a 25-pixel block gets a highlight 11 pixels
    // wide.
    const double inset = r.width() * 0.28;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), r.width() / 14, r.width() / 14);
}

// A playing card in the box r, turned by angle degrees around its centre.
void drawCard(QPainter& p, const QRectF& r, double angle, const CardFace& face, double lineWidth) {
    // save() and restore() bracket the translation and rotation, so the caller's transform, pen,
    // brush and clip come back. The card box c is centred on the origin, so the card turns about
    // its own centre.
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    const double radius = r.width() * 0.12;
    // An empty rank draws the back: a white card, a blue gradient panel inset 12% of the width,
    // and a lattice of crossing diagonals clipped to that panel.
    if (face.rank.isEmpty()) {
        p.setPen(QPen(kInk, lineWidth));
        p.setBrush(Qt::white);
        p.drawRoundedRect(c, radius, radius);
        const QRectF inner = c.adjusted(r.width() * 0.12, r.width() * 0.12, -r.width() * 0.12, -r.width() * 0.12);
        QLinearGradient g(inner.topLeft(), inner.bottomRight());
        g.setColorAt(0, QColor(60, 100, 210));
        g.setColorAt(1, QColor(20, 40, 130));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(inner, radius * 0.5, radius * 0.5);
        p.setPen(QPen(QColor(255, 255, 255, 90), std::max(0.6, r.width() / 30)));
        const double step = r.width() / 5;
        p.setClipRect(inner);
        // Each line spans one panel height across and down, so it slants at 45 degrees. Starting
        // one panel height left of the panel lets the first lines enter through its left edge and
        // cover the lower-left corner; they are a fifth of the card's width apart.
        for (double x = inner.left() - inner.height(); x < inner.right(); x += step) {
            p.drawLine(QPointF(x, inner.top()), QPointF(x + inner.height(), inner.bottom()));
            p.drawLine(QPointF(x + inner.height(), inner.top()), QPointF(x, inner.bottom()));
        }
        p.setClipping(false);
    } else {
        QLinearGradient g(c.topLeft(), c.bottomRight());
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(232, 236, 244));
        p.setPen(QPen(kInk, lineWidth));
        p.setBrush(g);
        p.drawRoundedRect(c, radius, radius);
        const QColor colour = suitColor(face.suit);
        // Rank in the top-left corner, a small suit under it, a large suit in the middle.
        p.setPen(colour);
        // The rank's pixel size is 26% of the card's height, the same as its box's height.
        p.setFont(boldFont(r.height() * 0.26));
        const QRectF rankBox(c.left() + r.width() * 0.06, c.top() + r.height() * 0.03, r.width() * 0.36,
                             r.height() * 0.26);
        p.drawText(rankBox, Qt::AlignCenter, face.rank);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const double small = r.width() * 0.22;
        // The small suit is 22% of the width, centred under the rank box and starting at its
        // bottom edge.
        p.drawPath(suitPath(face.suit, QRectF(rankBox.center().x() - small / 2, rankBox.bottom(), small, small)));
        const double big = r.width() * 0.5;
        // The large suit is half the width and 5% taller than wide. It is moved right by 6% of the
        // width and down by 10% of the height from the centre, which keeps it clear of the corner
        // index.
        p.drawPath(
            suitPath(face.suit, QRectF(-big / 2 + r.width() * 0.06, -big / 2 + r.height() * 0.1, big, big * 1.05)));
    }
    p.restore();
}

// A die with rounded corners showing value pips, in the box r turned by angle degrees.
void drawDie(QPainter& p, const QRectF& r, double angle, int value, const QColor& body, const QColor& pip,
             double lineWidth) {
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    QLinearGradient g(c.topLeft(), c.bottomRight());
    g.setColorAt(0, body.lighter(112));
    g.setColorAt(1, body.darker(118));
    p.setPen(QPen(kInk, lineWidth));
    p.setBrush(g);
    p.drawRoundedRect(c, r.width() * 0.2, r.width() * 0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(pip);
    // Pips sit on a 3 x 3 grid at -d, 0 and d from the centre, with d = 0.27 of the width. Odd
    // values add the centre pip, 2 and up add one diagonal, 4 and up the other, and 6 the middle
    // pair: 5 gives 1 + 2 + 2 pips. A value of 0 draws no pip.
    const double d = r.width() * 0.27;
    const double pr = r.width() * 0.09;
    auto dot = [&](double x, double y) { p.drawEllipse(QPointF(x * d, y * d), pr, pr); };
    if (value % 2 == 1)
        dot(0, 0);
    if (value >= 2) {
        dot(-1, -1);
        dot(1, 1);
    }
    if (value >= 4) {
        dot(1, -1);
        dot(-1, 1);
    }
    if (value == 6) {
        dot(-1, 0);
        dot(1, 0);
    }
    p.restore();
}

// A draughts piece seen slightly from above, centre c, radius rad.
void drawDraught(QPainter& p, QPointF c, double rad, const QColor& colour, double lineWidth) {
    // The piece is drawn bottom-up: the dark lower ellipse, shifted down by the thickness; a
    // rectangle filling the gap between the two ellipses' middles; the two side lines; then the
    // lit top and its inner ring.
    const double thick = rad * 0.35;
    p.setPen(QPen(kInk, lineWidth));
    p.setBrush(colour.darker(150));
    p.drawEllipse(QRectF(c.x() - rad, c.y() - rad * 0.7 + thick, 2 * rad, 1.4 * rad));
    p.setPen(Qt::NoPen);
    // The pen is off here, so the rectangle's top and bottom edges do not draw lines across the
    // piece's side.
    p.drawRect(QRectF(c.x() - rad, c.y(), 2 * rad, thick));
    p.setPen(QPen(kInk, lineWidth));
    p.drawLine(QPointF(c.x() - rad, c.y()), QPointF(c.x() - rad, c.y() + thick));
    p.drawLine(QPointF(c.x() + rad, c.y()), QPointF(c.x() + rad, c.y() + thick));
    // The gradient's centre sits up and to the left of c, so the top looks lit from the upper
    // left.
    QRadialGradient g(c.x() - rad * 0.3, c.y() - rad * 0.3, rad * 1.3);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour);
    p.setBrush(g);
    const QRectF top(c.x() - rad, c.y() - rad * 0.7, 2 * rad, 1.4 * rad);
    p.drawEllipse(top);
    p.setPen(QPen(colour.darker(140), lineWidth));
    p.setBrush(Qt::NoBrush);
    // The ring is inset 0.3 of rad across and 0.21 down, which is 0.3 x 0.7 and keeps the top
    // ellipse's 1 : 0.7 proportions.
    p.drawEllipse(top.adjusted(rad * 0.3, rad * 0.21, -rad * 0.3, -rad * 0.21));
}

// A five-pointed star centred on c.
QPainterPath starPath(QPointF c, double outer, double inner) {
    QPainterPath path;
    // Ten vertices alternate between the outer and inner radius, pi/5 (36 degrees) apart. The
    // first is at -pi/2, which is straight up because y grows downward: i = 0 lands at (c.x, c.y -
    // outer).
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double rad = (i % 2 == 0) ? outer : inner;
        const QPointF q(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    path.closeSubpath();
    return path;
}

void drawCheckerboard(QPainter& p, const QRectF& r, int n, const QColor& light, const QColor& dark) {
    // The square side comes from r's width only: r's height is never read, so a non-square r still
    // gets square cells, n of them down.
    const double c = r.width() / n;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // Cells where row + col is even are light, so the top-left cell is always light.
            p.setBrush((row + col) % 2 == 0 ? light : dark);
            p.drawRect(QRectF(r.left() + col * c, r.top() + row * c, c, c));
        }
}

// The tile is drawn first and `draw` paints on the same painter after it, so the picture lies over
// the tile, with the hints from setupPainter already set.
QImage stripIcon(QSize size, void (*draw)(QPainter& p, QSizeF size)) {
    QImage img = blankImage(size);
    QPainter p(&img);
    setupPainter(p);
    const QSizeF s(size);
    drawTile(p, s);
    draw(p, s);
    return img;
}

} // namespace shell::kit
