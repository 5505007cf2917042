// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"

#include <QCoreApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// Every picture is drawn once, on first use, into an image and kept until the application ends; callers get
// shallow copies, so a picture keeps its cache key for the whole run (the picture buttons compare faces by it).

namespace shell {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// Palette shared by every picture.

const QColor kInk(22, 26, 52);           // outlines
const QColor kTileTop(250, 252, 255);    // icon tile, top
const QColor kTileBottom(188, 202, 232); // icon tile, bottom
const QColor kRed(214, 40, 48);
const QColor kYellow(255, 206, 38);
const QColor kGreen(56, 170, 72);
const QColor kBlue(44, 110, 220);
const QColor kOrange(245, 130, 32);
const QColor kPurple(140, 70, 190);
const QColor kCyan(40, 180, 210);

// Sizes the icon slots of Cache: stripIcon indexes them by the enum's value through at(), so a
// value of 15 or more throws std::out_of_range. An icon added needs this count raised, a case in
// drawStripIcon and, where its size differs from 36 by 36, a case in stripIconSize.
constexpr int kIconCount = 15;

// ---------------------------------------------------------------------------------------------------------------
// Shapes.

enum class Suit { Heart, Diamond, Spade, Club };

// Points are fractions of r, so the heart fills any box it is given: pt(0.5, 1.0) is the bottom
// centre, where the outline starts and ends as the tip, and pt(0.5, 0.24) is the dip between the
// lobes. Some control points lie just above r (y -0.02), which only pulls the lobes' curves
// upwards.
QPainterPath heartPath(const QRectF& r) {
    // Example: for r at (10, 20) sized 40 by 30, pt(0.5, 1.0) gives (30, 50).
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

// Every suit is drawn in r as fractions of its width and height. The heart comes from heartPath,
// which drawProgramIcon also uses, so the cards and the program icon share one heart.
QPainterPath suitPath(Suit suit, const QRectF& r) {
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    QPainterPath path;
    switch (suit) {
    case Suit::Heart:
        return heartPath(r);
    // Four quadratic segments through the top, right, bottom and left points; the sides sit at x
    // 0.08 and 0.92, so the diamond is a little narrower than r.
    case Suit::Diamond:
        path.moveTo(pt(0.5, 0.0));
        path.quadTo(pt(0.7, 0.3), pt(0.92, 0.5));
        path.quadTo(pt(0.7, 0.7), pt(0.5, 1.0));
        path.quadTo(pt(0.3, 0.7), pt(0.08, 0.5));
        path.quadTo(pt(0.3, 0.3), pt(0.5, 0.0));
        path.closeSubpath();
        return path;
    // Two lobes and a flared stem as one closed outline: the stem leaves the lobes at x 0.46 and
    // 0.54 and widens to 0.28 and 0.72 at the bottom.
    case Suit::Spade: {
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
    // Three circles of radius 0.23 of the width and height, which overlap one another (top to
    // lower left is about 0.39 apart, less than two radii), and a stem. WindingFill fills every
    // overlapping part, and simplified() merges them into one outline, so a pen would draw only
    // the outer edge.
    case Suit::Club: {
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
    // Reached only for a Suit value outside the four cases: the path is then empty and nothing is
    // drawn.
    return path;
}

// Both the rank text and the pips of drawCard take this colour: red for hearts and diamonds, near
// black for spades and clubs.
QColor suitColor(Suit suit) {
    return (suit == Suit::Heart || suit == Suit::Diamond) ? kRed : QColor(20, 20, 30);
}

// A knight's head facing left, in the box r (its base included).
QPainterPath knightPath(const QRectF& r) {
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
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(pt(0.45, 0.0), pt(0.55, 0.18)));  // cross, upright
    path.addRect(QRectF(pt(0.38, 0.05), pt(0.62, 0.12))); // cross, bar
    path.addEllipse(QRectF(pt(0.28, 0.14), pt(0.72, 0.36)));
    QPainterPath body;
    body.moveTo(pt(0.30, 0.30));
    body.lineTo(pt(0.70, 0.30));
    body.quadTo(pt(0.62, 0.55), pt(0.72, 0.80));
    body.lineTo(pt(0.28, 0.80));
    body.quadTo(pt(0.38, 0.55), pt(0.30, 0.30));
    body.closeSubpath();
    path.addPath(body);
    path.addRoundedRect(QRectF(pt(0.22, 0.36), pt(0.78, 0.42)), 0.02 * w, 0.02 * w);
    path.addRoundedRect(QRectF(pt(0.14, 0.78), pt(0.86, 1.0)), 0.05 * w, 0.05 * w);
    return path.simplified();
}

// ---------------------------------------------------------------------------------------------------------------
// Drawing helpers.

QImage blankImage(QSize size, const QColor& fill = Qt::transparent) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void setupPainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The size is in pixels, so text scales with the image drawn and not with the screen. It is
// rounded and kept at least 1: a card 24 high asks 6.24 and gets 6; 0.3 would round to 0 and
// becomes 1.
QFont boldFont(double pixelSize, const QString& family = QStringLiteral("DejaVu Sans")) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setBold(true);
    return f;
}

// The rounded tile every strip icon sits on: pale, so the icons stand out against the dark strip.
void drawTile(QPainter& p, QSizeF size) {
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
    p.setPen(QPen(c.darker(190), std::max(0.8, r.width() / 12)));
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() / 8, r.width() / 8);
    const double inset = r.width() * 0.28;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), r.width() / 14, r.width() / 14);
}

// With an empty rank drawCard draws the back and does not look at suit.
struct CardFace {
    Suit suit;
    QString rank; // empty: the card's back
};

// A playing card in the box r, turned by angle degrees around its centre.
void drawCard(QPainter& p, const QRectF& r, double angle, const CardFace& face, double lineWidth = 1.0) {
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    const double radius = r.width() * 0.12;
    if (face.rank.isEmpty()) {
        p.setPen(QPen(kInk, lineWidth));
        p.setBrush(Qt::white);
        p.drawRoundedRect(c, radius, radius);
        // The back's blue panel is inset by 12 percent of the width on every side, with corners of
        // half the card's radius.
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
        // Starting inner.height() to the left of the panel lets the first diagonals still reach
        // its bottom-left corner; each step of a fifth of the width draws two crossing diagonals,
        // which the clip cuts to the panel, making a lattice.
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
        p.setFont(boldFont(r.height() * 0.26));
        // The rank box takes 36 percent of the width and 26 percent of the height; the small suit,
        // 22 percent of the width square, is centred under it, and the large suit is half the
        // width.
        const QRectF rankBox(c.left() + r.width() * 0.06, c.top() + r.height() * 0.03, r.width() * 0.36,
                             r.height() * 0.26);
        p.drawText(rankBox, Qt::AlignCenter, face.rank);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const double small = r.width() * 0.22;
        p.drawPath(suitPath(face.suit, QRectF(rankBox.center().x() - small / 2, rankBox.bottom(), small, small)));
        const double big = r.width() * 0.5;
        // The large suit sits below and right of the card's centre by 0.06 of the width and 0.1 of
        // the height. Example: for a card 16 by 23, big is 8 and the box starts at (-3.04, -1.7),
        // sized 8 by 8.4.
        p.drawPath(
            suitPath(face.suit, QRectF(-big / 2 + r.width() * 0.06, -big / 2 + r.height() * 0.1, big, big * 1.05)));
    }
    p.restore();
}

// A die with rounded corners showing value pips, in the box r turned by angle degrees.
void drawDie(QPainter& p, const QRectF& r, double angle, int value, const QColor& body, const QColor& pip,
             double lineWidth = 1.0) {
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
void drawDraught(QPainter& p, QPointF c, double rad, const QColor& colour, double lineWidth = 1.0) {
    const double thick = rad * 0.35;
    p.setPen(QPen(kInk, lineWidth));
    p.setBrush(colour.darker(150));
    p.drawEllipse(QRectF(c.x() - rad, c.y() - rad * 0.7 + thick, 2 * rad, 1.4 * rad));
    p.setPen(Qt::NoPen);
    // The pen is off here so the joining rectangle has no outline across the piece; its brush is
    // still the darker underside colour.
    p.drawRect(QRectF(c.x() - rad, c.y(), 2 * rad, thick));
    p.setPen(QPen(kInk, lineWidth));
    p.drawLine(QPointF(c.x() - rad, c.y()), QPointF(c.x() - rad, c.y() + thick));
    p.drawLine(QPointF(c.x() + rad, c.y()), QPointF(c.x() + rad, c.y() + thick));
    QRadialGradient g(c.x() - rad * 0.3, c.y() - rad * 0.3, rad * 1.3);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour);
    p.setBrush(g);
    const QRectF top(c.x() - rad, c.y() - rad * 0.7, 2 * rad, 1.4 * rad);
    p.drawEllipse(top);
    p.setPen(QPen(colour.darker(140), lineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(top.adjusted(rad * 0.3, rad * 0.21, -rad * 0.3, -rad * 0.21));
}

// A five-pointed star centred on c.
QPainterPath starPath(QPointF c, double outer, double inner) {
    QPainterPath path;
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

// ---------------------------------------------------------------------------------------------------------------
// Strip icons. Each draws on the pale tile in its own pixel size.

void drawGobble(QPainter& p, QSizeF s) {
    // A maze corridor: dark floor between two blue walls, a chomping figure and the dots it eats.
    const QRectF floor(3, 3, s.width() - 6, s.height() - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 10, 30));
    p.drawRoundedRect(floor, 3, 3);
    p.setPen(QPen(QColor(60, 110, 255), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, s.width() - 12, 4), 2, 2);
    p.drawRoundedRect(QRectF(6, s.height() - 10, s.width() - 12, 4), 2, 2);
    const QPointF c(13.5, s.height() / 2);
    const double rad = 7.5;
    QRadialGradient g(c.x() - 2, c.y() - 3, rad * 1.4);
    g.setColorAt(0, QColor(255, 245, 130));
    g.setColorAt(1, kYellow);
    p.setPen(QPen(QColor(120, 80, 0), 0.8));
    p.setBrush(g);
    p.drawPie(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), 35 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(c.x() + 0.5, c.y() - 4), 1.2, 1.2);
    p.setBrush(QColor(255, 225, 190));
    for (double x : {24.0, 30.0})
        p.drawEllipse(QPointF(x, c.y()), 1.6, 1.6);
}

// Cells lie on a grid of b = 5.6 from x0 = 4.4; y0 is the top of the bottom row, counted upwards
// by rowFromBottom. For a tile 36 high y0 is 36 - 3.4 - 5.6 = 27, so the T's top row (row 3)
// starts at 10.2 and the motion lines run from about 3.4 up to 1.1.
void drawTumble(QPainter& p, QSizeF s) {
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

// Segment radius grows by 0.25 per index, from 2.6 at the tail to 4.1 at the head (i = 6). Drawing
// from tail to head lets each segment overlap the one before, with the head on top.
void drawWorm(QPainter& p, QSizeF s) {
    // A green worm curling across the tile towards an apple.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 210, 120, 110));
    p.drawRoundedRect(QRectF(3, 3, s.width() - 6, s.height() - 6), 3, 3);
    const std::array<QPointF, 7> seg = {QPointF(7, 27),    QPointF(11, 29.5), QPointF(15.5, 28),  QPointF(18, 24),
                                        QPointF(17, 19.5), QPointF(19, 15),   QPointF(23.5, 13.5)};
    for (std::size_t i = 0; i < seg.size(); ++i) {
        const double rad = 2.6 + 0.25 * i;
        QRadialGradient g(seg[i].x() - 1, seg[i].y() - 1, rad * 1.5);
        g.setColorAt(0, QColor(150, 230, 110));
        g.setColorAt(1, QColor(40, 140, 40));
        p.setPen(QPen(QColor(20, 80, 20), 0.8));
        p.setBrush(g);
        p.drawEllipse(seg[i], rad, rad);
    }
    // Head: eye.
    const QPointF head = seg.back();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(head.x() + 1.2, head.y() - 1.2), 1.6, 1.6);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(head.x() + 1.7, head.y() - 1.2), 0.8, 0.8);
    // Apple.
    const QPointF apple(29, 25);
    QRadialGradient ag(apple.x() - 1, apple.y() - 1.5, 4.5);
    ag.setColorAt(0, QColor(255, 120, 110));
    ag.setColorAt(1, kRed.darker(115));
    p.setPen(QPen(QColor(110, 10, 10), 0.8));
    p.setBrush(ag);
    p.drawEllipse(apple, 3.6, 3.4);
    p.setPen(QPen(QColor(100, 60, 20), 1));
    p.drawLine(QPointF(apple.x(), apple.y() - 3.2), QPointF(apple.x() + 0.8, apple.y() - 5.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(apple.x() + 2.2, apple.y() - 4.8), 1.6, 0.9);
}

// Coordinates are fixed for the 30 by 33 size stripIconSize gives this icon, so s is not used. The
// back is drawn first, so the ace lies over it.
void drawSolitaire(QPainter& p, QSizeF s) {
    // An ace of spades lying over a card's back.
    drawCard(p, QRectF(3, 4, 16, 23), -14, {Suit::Spade, {}}, 0.8);
    drawCard(p, QRectF(10, 6, 17, 24), 8, {Suit::Spade, QStringLiteral("A")}, 0.8);
    (void)s;
}

// Fixed coordinates for the 34 by 34 size; the red die is drawn second and overlaps the white one.
void drawQuintet(QPainter& p, QSizeF s) {
    // Two dice, one tilted, showing five and three.
    drawDie(p, QRectF(3.5, 4, 17, 17), -12, 5, QColor(250, 250, 250), kInk, 0.9);
    drawDie(p, QRectF(14, 14, 16, 16), 10, 3, kRed, Qt::white, 0.9);
    (void)s;
}

// Row n holds n + 1 cards, 1 + 2 + 3 = 6 in all, one per entry of suits, taken in order by k. x0
// centres each row: for row 0 in a 32-wide tile, 16 - 4.3 + 0.5 = 12.2, so the card spans 12.2 to
// 19.8 and its centre is 16.
void drawPyramid(QPainter& p, QSizeF s) {
    // Small cards laid out as a pyramid of three rows.
    const double w = 7.6;
    const double h = 10.4;
    const std::array<Suit, 6> suits = {Suit::Heart, Suit::Spade, Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade};
    int k = 0;
    for (int row = 0; row < 3; ++row) {
        const double y = 3 + row * 8.2;
        const double x0 = s.width() / 2 - (row + 1) * (w + 1) / 2 + 0.5;
        for (int i = 0; i <= row; ++i) {
            const QRectF r(x0 + i * (w + 1), y, w, h);
            p.setPen(QPen(kInk, 0.7));
            p.setBrush(Qt::white);
            p.drawRoundedRect(r, 1.3, 1.3);
            const Suit suit = suits[static_cast<std::size_t>(k++)];
            p.setPen(Qt::NoPen);
            p.setBrush(suitColor(suit));
            p.drawPath(suitPath(suit, QRectF(r.center().x() - 2.3, r.center().y() - 2.4, 4.6, 4.8)));
        }
    }
}

// The chip sits at the lower left, at (10.5, 27.5) in a 36 tile, over both cards since it is drawn
// last. Six white arcs of 22 degrees start every 60 degrees; flat caps keep their ends square.
void drawBlackJack(QPainter& p, QSizeF s) {
    // An ace and a king of hearts, with a casino chip in front.
    drawCard(p, QRectF(3, 3, 17, 24), -10, {Suit::Spade, QStringLiteral("A")}, 0.8);
    drawCard(p, QRectF(13, 4, 17, 24), 9, {Suit::Heart, QStringLiteral("K")}, 0.8);
    const QPointF c(10.5, s.height() - 8.5);
    const double rad = 6.5;
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(30, 130, 60));
    p.drawEllipse(c, rad, rad);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 6; ++i) {
        const int start = i * 60 * 16;
        p.drawArc(QRectF(c.x() - rad + 1.2, c.y() - rad + 1.2, 2 * rad - 2.4, 2 * rad - 2.4), start, 22 * 16);
    }
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.7));
    p.setBrush(QColor(40, 160, 80));
    p.drawEllipse(c, rad * 0.5, rad * 0.5);
}

// Coordinates rest on floorY, 8 above the bottom. The bricks have vertical joints every 6 on the
// upper course and the lower course's joints shifted by 3, so the two courses are staggered.
void drawBox(QPainter& p, QSizeF s) {
    // Side view: a little man pushing a wooden crate along a brick floor.
    const double floorY = s.height() - 8;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 70, 40));
    p.drawRect(QRectF(3, floorY, s.width() - 6, 5));
    p.setPen(QPen(QColor(90, 40, 20), 0.8));
    p.drawLine(QPointF(3, floorY + 2.5), QPointF(s.width() - 3, floorY + 2.5));
    for (double x = 6; x < s.width() - 3; x += 6) {
        p.drawLine(QPointF(x, floorY), QPointF(x, floorY + 2.5));
        p.drawLine(QPointF(x + 3, floorY + 2.5), QPointF(x + 3, floorY + 5));
    }
    // Crate.
    const QRectF crate(s.width() - 19, floorY - 15, 15, 15);
    QLinearGradient g(crate.topLeft(), crate.bottomRight());
    g.setColorAt(0, QColor(235, 175, 90));
    g.setColorAt(1, QColor(180, 115, 45));
    p.setPen(QPen(QColor(90, 50, 15), 1));
    p.setBrush(g);
    p.drawRect(crate);
    p.drawRect(crate.adjusted(2, 2, -2, -2));
    p.drawLine(crate.topLeft() + QPointF(2, 2), crate.bottomRight() - QPointF(2, 2));
    p.drawLine(crate.topRight() + QPointF(-2, 2), crate.bottomLeft() + QPointF(2, -2));
    // The man, leaning into the crate.
    const QColor shirt(220, 60, 50);
    const QColor trousers(30, 44, 110);
    const QColor skin(250, 208, 168);
    const double cl = crate.left();
    // Each limb is stroked twice, first in ink 1.4 wider, then in its colour, which leaves a 0.7
    // outline on each side.
    auto limb = [&](const QPolygonF& line, const QColor& c, double width) {
        p.setPen(QPen(kInk, width + 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line);
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line);
    };
    limb(QPolygonF({QPointF(9.5, floorY - 9), QPointF(6, floorY - 1.2)}), trousers, 2.6);
    limb(QPolygonF({QPointF(10.5, floorY - 9), QPointF(13.5, floorY - 4.5), QPointF(12.5, floorY - 1.2)}), trousers,
         2.6);
    limb(QPolygonF({QPointF(10, floorY - 9), QPointF(13, floorY - 15.5)}), shirt, 4.6);
    limb(QPolygonF({QPointF(13.2, floorY - 15), QPointF(cl - 1.2, floorY - 11.5)}), shirt, 2.2);
    p.setPen(QPen(kInk, 0.7));
    p.setBrush(skin);
    p.drawEllipse(QPointF(cl - 1, floorY - 11.5), 1.3, 1.3);
    p.drawEllipse(QPointF(14.6, floorY - 19), 3.1, 3.1);
    // Cap with its peak to the front.
    p.setBrush(trousers);
    // A chord from 10 to 180 degrees (a sweep of 170, in sixteenths of a degree) is the upper part
    // of a circle over the head at (14.6, floorY - 19); the small rounded rectangle to its right
    // is the peak.
    p.drawChord(QRectF(11.5, floorY - 22.3, 6.2, 6.2), 10 * 16, 170 * 16);
    p.drawRoundedRect(QRectF(15.5, floorY - 20.2, 3.6, 1.2), 0.5, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16.1, floorY - 18.6), 0.55, 0.55);
}

// Tiles of 9.4 with 0.8 gaps make a block 29.8 wide, centred: in a 36 tile x0 and y0 are 3.1. The
// dark rectangle behind shows through the gaps.
void drawPicPuzzle(QPainter& p, QSizeF s) {
    // A landscape cut into 3 x 3 sliding tiles, one tile missing and one half moved.
    const double t = 9.4;
    const double gap = 0.8;
    const double x0 = (s.width() - 3 * t - 2 * gap) / 2;
    const double y0 = (s.height() - 3 * t - 2 * gap) / 2;
    const QRectF whole(x0, y0, 3 * t + 2 * gap, 3 * t + 2 * gap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 36, 70));
    p.drawRect(whole.adjusted(-1, -1, 1, 1));

    // The whole landscape is painted for each tile but clipped to that tile, so the tiles together
    // show one picture cut into pieces.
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
            p.save();
            p.setClipRect(tileRect);
            scene(p);
            p.restore();
            p.setPen(QPen(QColor(255, 255, 255, 120), 0.8));
            p.setBrush(Qt::NoBrush);
            p.drawRect(tileRect.adjusted(0.4, 0.4, -0.4, -0.4));
        }
    }
    // An arrow showing the next slide into the gap.
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The arrow is drawn in the empty bottom-right place, pointing right.
    const double cy = y0 + 2 * (t + gap) + t / 2;
    const double ax = x0 + 2 * (t + gap) + 1.5;
    p.drawLine(QPointF(ax, cy), QPointF(ax + t - 3, cy));
    p.drawLine(QPointF(ax + t - 3, cy), QPointF(ax + t - 5.5, cy - 2.5));
    p.drawLine(QPointF(ax + t - 3, cy), QPointF(ax + t - 5.5, cy + 2.5));
}

// In board, -1 is an empty place and 0 to 3 index colours; row 0 is the top. Blocks of 5.8 make a
// 29-wide board, centred: x0 is 3.5 in a 36 tile.
void drawGravity(QPainter& p, QSizeF s) {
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
    p.drawPath(starPath(QPointF(x0 + 2.5 * b, y0 + 2.6 * b), 3.4, 1.1));
    p.setBrush(QColor(255, 240, 150));
    p.drawPath(starPath(QPointF(x0 + 1.6 * b, y0 + 0.8 * b), 2.4, 0.8));
    p.drawPath(starPath(QPointF(x0 + 3.4 * b, y0 + 1.4 * b), 2.0, 0.7));
}

// Cells are r.width()/n square and r's height is not used, so r is meant to be square. The cell at
// the top left, where row + col is even, is light.
void drawCheckerboard(QPainter& p, const QRectF& r, int n, const QColor& light, const QColor& dark) {
    const double c = r.width() / n;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            p.setBrush((row + col) % 2 == 0 ? light : dark);
            p.drawRect(QRectF(r.left() + col * c, r.top() + row * c, c, c));
        }
}

// The board is clipped to a rounded rectangle so the squares' corners do not show past it; restore
// drops that clip before the knight, which is then free to reach over the board's edge. The eye
// and the mane use fractions of the knight's box (7, 4, 22, 28), as knightPath does.
void drawChess(QPainter& p, QSizeF s) {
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
    p.drawEllipse(QPointF(7 + 22 * 0.36, 4 + 28 * 0.28), 1.2, 1.2);
    p.setPen(QPen(kInk, 0.9));
    p.drawLine(QPointF(7 + 22 * 0.52, 4 + 28 * 0.18), QPointF(7 + 22 * 0.70, 4 + 28 * 0.52)); // mane
}

// A 5-square board in a 30 square gives cells of 6. The black piece is drawn first, and of the red
// king's two pieces the upper one last, so it covers the lower one's top; the star is centred on
// that upper top.
void drawCheckers(QPainter& p, QSizeF s) {
    // Draughts on a dark board: a red king (two pieces stacked) and a black piece.
    const QRectF board(3, 3, s.width() - 6, s.height() - 6);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(board, 3, 3);
    p.setClipPath(clip);
    drawCheckerboard(p, board, 5, QColor(235, 225, 200), QColor(60, 110, 70));
    p.restore();
    drawDraught(p, QPointF(24, 25), 7.5, QColor(40, 40, 48), 0.8);
    drawDraught(p, QPointF(13, 22), 7.5, kRed, 0.8);
    drawDraught(p, QPointF(13, 15.5), 7.5, kRed, 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPath(starPath(QPointF(13, 15.3), 3.2, 1.4));
}

// Each stick is drawn in a frame moved to its foot and rotated about it, so angle tilts the stick
// about its bottom: four stand upright 5.4 apart, the fifth is tilted 16 degrees and raised by 2.
// The head ellipse (y -24.5 to -18.5) overlaps the stick's top at -21.
void drawStick(QPainter& p, QSizeF s) {
    // A row of matchsticks, the last one being taken away.
    auto stick = [&](QPointF bottom, double angle) {
        p.save();
        p.translate(bottom);
        p.rotate(angle);
        p.setPen(QPen(QColor(120, 80, 30), 0.7));
        p.setBrush(QColor(240, 200, 130));
        p.drawRoundedRect(QRectF(-1.3, -21, 2.6, 21), 0.8, 0.8);
        p.setPen(QPen(QColor(100, 10, 10), 0.7));
        p.setBrush(kRed);
        p.drawEllipse(QRectF(-2.2, -24.5, 4.4, 6));
        p.restore();
    };
    const double base = s.height() - 4.5;
    for (int i = 0; i < 4; ++i)
        stick(QPointF(6 + i * 5.4, base), 0);
    stick(QPointF(27.5, base - 2), 16);
}

// The pages are the cover's rectangle moved 2 right and down, drawn first so the cover lies over
// them; two lines half a unit apart beyond the cover's right edge mark page edges.
void drawContents(QPainter& p, QSizeF s) {
    // A blue help book with a question mark on its cover.
    const QRectF cover(7, 4, 22, 27);
    // Pages seen from the side.
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(250, 248, 235));
    p.drawRoundedRect(QRectF(cover.left() + 2, cover.top() + 2, cover.width(), cover.height()), 1.5, 1.5);
    p.setPen(QPen(QColor(170, 160, 130), 0.6));
    for (int i = 1; i <= 2; ++i)
        p.drawLine(QPointF(cover.right() + 0.5 + i * 0.5, cover.top() + 3),
                   QPointF(cover.right() + 0.5 + i * 0.5, cover.bottom()));
    QLinearGradient g(cover.topLeft(), cover.bottomRight());
    g.setColorAt(0, QColor(70, 130, 240));
    g.setColorAt(1, QColor(25, 60, 170));
    p.setPen(QPen(kInk, 1));
    p.setBrush(g);
    p.drawRoundedRect(cover, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 35, 110));
    p.drawRect(QRectF(cover.left() + 0.5, cover.top() + 0.5, 3, cover.height() - 1)); // spine
    p.setPen(QColor(255, 230, 90));
    p.setFont(boldFont(19));
    // The text box leaves out the 3-wide spine, so the question mark is centred on the rest of the
    // cover.
    p.drawText(cover.adjusted(3, 0, 0, 0), Qt::AlignCenter, QStringLiteral("?"));
    (void)s;
}

// The envelope starts at y 13; the star's centre is at (s.width()/2, 10) with outer radius 9, so
// its top tip reaches y 1, inside the tile.
void drawSendHiscore(QPainter& p, QSizeF s) {
    // An envelope with a gold star rising out of it.
    const QRectF env(3.5, 13, s.width() - 7, s.height() - 17);
    p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    QLinearGradient g(env.topLeft(), env.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(215, 222, 240));
    p.setBrush(g);
    p.drawRect(env);
    p.setBrush(Qt::NoBrush);
    p.drawLine(env.bottomLeft(), QPointF(env.center().x() - 2, env.center().y() + 1));
    p.drawLine(env.bottomRight(), QPointF(env.center().x() + 2, env.center().y() + 1));
    // The flap path is left open; filling it closes it implicitly, while the pen draws only its
    // two sides.
    QPainterPath flap;
    flap.moveTo(env.topLeft());
    flap.lineTo(env.center().x(), env.top() + env.height() * 0.58);
    flap.lineTo(env.topRight());
    p.setBrush(QColor(235, 240, 252));
    p.drawPath(flap);
    // Star above the flap.
    const QPointF c(s.width() / 2, 10);
    QRadialGradient sg(c.x() - 2, c.y() - 2, 10);
    sg.setColorAt(0, QColor(255, 250, 180));
    sg.setColorAt(1, QColor(245, 170, 20));
    p.setPen(QPen(QColor(130, 70, 0), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(sg);
    p.drawPath(starPath(c, 9, 3.8));
}

QImage drawStripIcon(StripIcon icon) {
    const QSize size = stripIconSize(icon);
    QImage img = blankImage(size);
    QPainter p(&img);
    setupPainter(p);
    const QSizeF s(size);
    // The tile is drawn for every icon first, so each draw function paints over it.
    drawTile(p, s);
    switch (icon) {
    case StripIcon::Gobble:
        drawGobble(p, s);
        break;
    case StripIcon::Tumble:
        drawTumble(p, s);
        break;
    case StripIcon::Worm:
        drawWorm(p, s);
        break;
    case StripIcon::Solitaire:
        drawSolitaire(p, s);
        break;
    case StripIcon::Quintet:
        drawQuintet(p, s);
        break;
    case StripIcon::Pyramid:
        drawPyramid(p, s);
        break;
    case StripIcon::BlackJack:
        drawBlackJack(p, s);
        break;
    case StripIcon::Box:
        drawBox(p, s);
        break;
    case StripIcon::PicPuzzle:
        drawPicPuzzle(p, s);
        break;
    case StripIcon::Gravity:
        drawGravity(p, s);
        break;
    case StripIcon::Chess:
        drawChess(p, s);
        break;
    case StripIcon::Checkers:
        drawCheckers(p, s);
        break;
    case StripIcon::Stick:
        drawStick(p, s);
        break;
    case StripIcon::Contents:
        drawContents(p, s);
        break;
    case StripIcon::SendHiscore:
        drawSendHiscore(p, s);
        break;
    }
    return img;
}

// ---------------------------------------------------------------------------------------------------------------
// The launcher's background picture.

void drawBackground(QPainter& p, QSizeF s) {
    const double w = s.width();
    const double h = s.height();
    // Night-blue backdrop with a glow behind the title.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(14, 24, 78));
    sky.setColorAt(0.6, QColor(28, 40, 120));
    sky.setColorAt(1, QColor(8, 10, 40));
    p.fillRect(QRectF(0, 0, w, h), sky);
    QRadialGradient glow(w / 2, 180, 360);
    glow.setColorAt(0, QColor(110, 150, 255, 150));
    glow.setColorAt(0.5, QColor(70, 90, 200, 60));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);

    // Soft rays from behind the title. They are blurry by nature, so they are drawn at a quarter of the size
    // and scaled up, which costs a sixteenth of the filling.
    {
        // k is 0.25 along each side: for 690 by 530 the ray image is 172 by 132 after truncation,
        // and rp.scale lets the rays be given in full-size coordinates.
        const double k = 0.25;
        QImage rays = blankImage(QSize(static_cast<int>(w * k), static_cast<int>(h * k)));
        QPainter rp(&rays);
        setupPainter(rp);
        rp.scale(k, k);
        rp.setPen(Qt::NoPen);
        const QPointF c(w / 2, 180);
        QRadialGradient rg(c, 420);
        rg.setColorAt(0, QColor(255, 255, 255, 34));
        rg.setColorAt(1, QColor(255, 255, 255, 0));
        rp.setBrush(rg);
        // Eighteen rays, each 5 degrees wide (pi/36), start every 20 degrees and reach 900 from
        // the centre, beyond every corner of the picture.
        for (int i = 0; i < 18; ++i) {
            const double a0 = i * (2 * std::numbers::pi / 18);
            const double a1 = a0 + std::numbers::pi / 36;
            QPainterPath ray;
            ray.moveTo(c);
            ray.lineTo(c.x() + 900 * std::cos(a0), c.y() + 900 * std::sin(a0));
            ray.lineTo(c.x() + 900 * std::cos(a1), c.y() + 900 * std::sin(a1));
            ray.closeSubpath();
            rp.drawPath(ray);
        }
        // The image must stop being painted before it is drawn into the picture.
        rp.end();
        p.drawImage(QRectF(0, 0, w, h), rays);
    }

    // Little stars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    const std::array<QPointF, 14> stars = {QPointF(40, 30),   QPointF(120, 70),  QPointF(210, 24), QPointF(300, 60),
                                           QPointF(470, 32),  QPointF(540, 80),  QPointF(650, 40), QPointF(30, 180),
                                           QPointF(660, 250), QPointF(250, 110), QPointF(420, 96), QPointF(90, 250),
                                           QPointF(600, 150), QPointF(360, 20)};
    // Star sizes repeat through 2.5, 3.5 and 4.5 as i % 3 runs through 0, 1, 2.
    for (std::size_t i = 0; i < stars.size(); ++i)
        p.drawPath(starPath(stars[i], 2.5 + (i % 3), 1.0));

    // A chessboard floor in perspective across the bottom.
    {
        const double horizon = 330;
        const double vanishX = w / 2;
        const double bottom = h;
        const int cols = 16;
        const int rows = 7;
        // y reduces to horizon + (bottom - horizon) times depth. Example for a 530-high picture: v
        // 1 gives depth 1 and y 530; v 0 gives depth 0.25 and y 380. x spans 0.95 of w either side
        // of the centre at the near edge and a quarter of that at the far one.
        auto project = [&](double u, double v) {
            // u across (-1..1 at the bottom edge), v from 0 (far) to 1 (near), with perspective on v.
            const double depth = 1.0 / (1.0 + 3.0 * (1.0 - v)); // 1 near, 0.25 far
            const double y = horizon + (bottom + 60 - horizon) * depth - 60 * depth;
            const double x = vanishX + u * (w * 0.95) * depth;
            return QPointF(x, y);
        };
        p.save();
        p.setClipRect(QRectF(0, horizon, w, h - horizon));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                const double u0 = -1.0 + 2.0 * col / cols;
                const double u1 = -1.0 + 2.0 * (col + 1) / cols;
                const double v0 = static_cast<double>(row) / rows;
                const double v1 = static_cast<double>(row + 1) / rows;
                QPolygonF quad;
                quad << project(u0, v0) << project(u1, v0) << project(u1, v1) << project(u0, v1);
                // Rows grow more opaque towards the viewer: alpha 40 for the far row 0, up to 136
                // for row 6.
                const int alpha = 40 + 16 * row;
                p.setBrush((row + col) % 2 == 0 ? QColor(210, 220, 255, alpha) : QColor(20, 30, 90, alpha));
                p.drawPolygon(quad);
            }
        }
        // The fade covers 80 pixels below the horizon, softening the floor's far edge into the
        // sky.
        QLinearGradient fade(0, horizon, 0, horizon + 80);
        fade.setColorAt(0, QColor(28, 40, 120, 255));
        fade.setColorAt(1, QColor(28, 40, 120, 0));
        p.fillRect(QRectF(0, horizon, w, 80), fade);
        p.restore();
    }

    // Falling blocks in the top right and top left corners.
    const double b = 26;
    auto block = [&](double x, double y, const QColor& c) { drawBlock(p, QRectF(x, y, b, b), c); };
    p.save();
    p.translate(560, 34);
    p.rotate(12);
    for (int i = 0; i < 3; ++i)
        block(i * b, 0, kPurple);
    block(b, b, kPurple);
    p.restore();
    p.save();
    p.translate(636, 120);
    p.rotate(-6);
    for (int i = 0; i < 4; ++i)
        block(0, i * b, kCyan);
    p.restore();
    p.save();
    p.translate(40, 70);
    p.rotate(-14);
    block(0, 0, kYellow);
    block(b, 0, kYellow);
    block(0, b, kYellow);
    block(b, b, kYellow);
    p.restore();
    p.save();
    p.translate(170, 52);
    p.rotate(10);
    block(0, 0, kGreen);
    block(b, 0, kGreen);
    block(b, -b, kGreen);
    block(2 * b, -b, kGreen);
    p.restore();

    // The title.
    {
        // addText places the baseline at y 0; its bounding box is then used to move the text's
        // centre to (w/2, 190). tb, the moved box, places the gradient, the gloss, the rule and
        // the subtitle.
        QFont f = boldFont(118);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QPainterPath text;
        text.addText(0, 0, f, QStringLiteral("Quorrel"));
        const QRectF br = text.boundingRect();
        text.translate(w / 2 - br.center().x(), 190 - br.center().y());
        const QRectF tb = text.boundingRect();
        // Shadow.
        p.save();
        p.translate(6, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 140));
        p.drawPath(text);
        p.restore();
        // Gold fill with a dark outline.
        QLinearGradient gold(0, tb.top(), 0, tb.bottom());
        gold.setColorAt(0, QColor(255, 248, 200));
        gold.setColorAt(0.45, QColor(255, 210, 80));
        gold.setColorAt(0.55, QColor(240, 170, 30));
        gold.setColorAt(1, QColor(190, 100, 10));
        p.setPen(QPen(QColor(70, 30, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(gold);
        // The text is drawn with the 4-wide outline, then again without a pen: the second fill
        // covers the inner half of the stroke, leaving an outline about 2 wide outside the
        // letters.
        p.drawPath(text);
        p.setPen(Qt::NoPen);
        p.drawPath(text);
        // Gloss across the upper half.
        p.save();
        // The gloss is clipped to the upper 45 percent of the title, with 10 pixels to spare on
        // three sides.
        p.setClipRect(QRectF(tb.left() - 10, tb.top() - 10, tb.width() + 20, tb.height() * 0.45 + 10));
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawPath(text);
        p.restore();
        // Subtitle under a thin rule.
        QFont sub = boldFont(22);
        sub.setLetterSpacing(QFont::AbsoluteSpacing, 9);
        p.setFont(sub);
        // The subtitle is drawn twice, a dark copy 2 pixels right and down first, as its shadow.
        const QRectF subBox(0, tb.bottom() + 14, w, 34);
        p.setPen(QColor(0, 0, 30, 150));
        p.drawText(subBox.translated(2, 2), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("GAME COLLECTION"));
        p.setPen(QColor(220, 230, 255));
        p.drawText(subBox, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("GAME COLLECTION"));
        QLinearGradient rule(w / 2 - 200, 0, w / 2 + 200, 0);
        rule.setColorAt(0, QColor(255, 210, 80, 0));
        rule.setColorAt(0.5, QColor(255, 210, 80, 230));
        rule.setColorAt(1, QColor(255, 210, 80, 0));
        // The rule is 400 wide, centred, 2 high and 10 below the title, fully transparent at both
        // ends and most opaque in the middle.
        p.fillRect(QRectF(w / 2 - 200, tb.bottom() + 10, 400, 2), rule);
    }

    // Cards fanned out at the lower left.
    const std::array<CardFace, 4> fan = {
        CardFace{Suit::Club, QStringLiteral("J")}, CardFace{Suit::Diamond, QStringLiteral("Q")},
        CardFace{Suit::Heart, QStringLiteral("K")}, CardFace{Suit::Spade, QStringLiteral("A")}};
    for (std::size_t i = 0; i < fan.size(); ++i) {
        // Angles are -30, -14, 2 and 18 for the four cards. All turn about the same point (130,
        // 500), with each card lying above it (from -170 to -58), so they fan out like a hand;
        // drawCard gets angle 0 since the painter is already rotated.
        const double angle = -30 + 16 * static_cast<double>(i);
        p.save();
        p.translate(130, 500);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 70));
        // Each card's shadow is drawn in the same turned frame, 5 right and 6 down, just before
        // its card, so a later card covers the earlier card and its shadow.
        p.drawRoundedRect(QRectF(-40 + 5, -170 + 6, 80, 112), 10, 10);
        drawCard(p, QRectF(-40, -170, 80, 112), 0, fan[i], 1.6);
        p.restore();
    }
    drawCard(p, QRectF(220, 380, 62, 88), 24, CardFace{Suit::Spade, {}}, 1.4);

    // Chess pieces standing on the floor in the middle.
    auto piece = [&](const QPainterPath& path, bool white) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 90));
        const QRectF br = path.boundingRect();
        p.drawEllipse(QRectF(br.left() - 4, br.bottom() - 8, br.width() + 12, 16));
        QLinearGradient g(br.topLeft(), br.bottomRight());
        if (white) {
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, QColor(180, 188, 210));
        } else {
            g.setColorAt(0, QColor(90, 90, 110));
            g.setColorAt(1, QColor(20, 20, 30));
        }
        p.setPen(QPen(white ? kInk : QColor(160, 170, 210), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(path);
    };
    piece(kingPath(QRectF(300, 330, 74, 140)), true);
    piece(knightPath(QRectF(375, 370, 78, 100)), false);
    {
        // The same box and fractions (0.36, 0.28) as the eye of drawChess, so the eye falls on the
        // knight's head.
        const QRectF k(375, 370, 78, 100);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 235, 255));
        p.drawEllipse(QPointF(k.left() + k.width() * 0.36, k.top() + k.height() * 0.28), 3.2, 3.2);
    }

    // Draughts pieces, one stacked as a king.
    drawDraught(p, QPointF(500, 482), 26, kRed, 1.6);
    drawDraught(p, QPointF(500, 462), 26, kRed, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPath(starPath(QPointF(500, 461), 11, 4.6));
    drawDraught(p, QPointF(446, 488), 22, QColor(40, 40, 48), 1.6);

    // Dice at the lower right.
    auto dieShadow = [&](const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 90));
        p.drawEllipse(QRectF(r.left() - 4, r.bottom() - 10, r.width() + 16, 22));
    };
    const QRectF die1(560, 380, 64, 64);
    const QRectF die2(610, 440, 56, 56);
    dieShadow(die1);
    dieShadow(die2);
    drawDie(p, die1, -16, 5, QColor(250, 250, 250), kInk, 2);
    drawDie(p, die2, 14, 6, kRed, Qt::white, 2);

    // A thin gold frame around the whole picture.
    p.setPen(QPen(QColor(255, 210, 80, 160), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, w - 10, h - 10));
}

// ---------------------------------------------------------------------------------------------------------------
// Button faces.

QImage drawButtonFace(ButtonFace face) {
    // Every face is 75 by 23. Normal is the gradient alone, with a sharp step at 0.5 to 0.51; Up
    // adds the border, a light top-left inner edge and a darker bottom-right one; Down has a
    // gradient from darker at the top and two dark inner lines at top and left, so it looks
    // sunken.
    const QSize size(75, 23);
    QImage img = blankImage(size, QColor(236, 240, 248));
    QPainter p(&img);
    const QRectF all(0, 0, size.width(), size.height());
    QLinearGradient g(0, 0, 0, size.height());
    if (face == ButtonFace::Down) {
        g.setColorAt(0, QColor(196, 206, 228));
        g.setColorAt(0.5, QColor(214, 222, 238));
        g.setColorAt(1, QColor(232, 237, 247));
    } else {
        g.setColorAt(0, QColor(252, 253, 255));
        g.setColorAt(0.5, QColor(238, 242, 250));
        g.setColorAt(0.51, QColor(226, 232, 245));
        g.setColorAt(1, QColor(240, 244, 252));
    }
    p.fillRect(all, g);
    if (face == ButtonFace::Normal)
        return img;
    const QColor border(49, 96, 196);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    // With integer coordinates and a one-pixel pen, this rectangle covers the outer ring of
    // pixels, columns 0 to 74 and rows 0 to 22.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    if (face == ButtonFace::Up) {
        // A light inner edge: the bar stands out.
        p.setPen(QColor(255, 255, 255, 220));
        p.drawLine(1, 1, size.width() - 2, 1);
        p.drawLine(1, 1, 1, size.height() - 2);
        p.setPen(QColor(150, 170, 215));
        p.drawLine(1, size.height() - 2, size.width() - 2, size.height() - 2);
        p.drawLine(size.width() - 2, 1, size.width() - 2, size.height() - 2);
    } else {
        // Pressed: shadow along the inner top and left edges.
        p.setPen(QColor(110, 130, 180));
        p.drawLine(1, 1, size.width() - 2, 1);
        p.drawLine(1, 1, 1, size.height() - 2);
        p.setPen(QColor(150, 166, 205));
        p.drawLine(2, 2, size.width() - 3, 2);
        p.drawLine(2, 2, 2, size.height() - 3);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------------------------
// Program icon, drawn on a 128-unit grid (the same figures as app/quorrel.svg).

void drawProgramIcon(QPainter& p, int px) {
    // The scale makes 128 units fill px pixels: at 16 one unit is 0.125 pixel. At 16 or less
    // (tiny) the outline doubles from 3 to 6 units (0.75 pixel) and the pips grow from 5 to 6, so
    // they stay visible.
    p.scale(px / 128.0, px / 128.0);
    const bool tiny = px <= 16;
    QLinearGradient bg(0, 0, 0, 128);
    bg.setColorAt(0, QColor(0x2a, 0x4b, 0xc8));
    bg.setColorAt(1, QColor(0x0c, 0x14, 0x5a));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);

    // Card, turned left.
    p.save();
    p.translate(50, 58);
    p.rotate(-12);
    p.setPen(QPen(QColor(0x16, 0x1a, 0x34), tiny ? 6 : 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-30, -42, 60, 84), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd6, 0x28, 0x30));
    p.drawPath(heartPath(QRectF(-18, -22, 36, 34)));
    p.restore();

    // Die, turned right, showing five.
    p.save();
    p.translate(88, 86);
    p.rotate(14);
    p.setPen(QPen(QColor(0x16, 0x1a, 0x34), tiny ? 6 : 3));
    p.setBrush(QColor(0xff, 0xce, 0x26));
    p.drawRoundedRect(QRectF(-25, -25, 50, 50), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x1a, 0x34));
    const double r = tiny ? 6 : 5;
    // Five pips at the centre and 12 units out along both diagonals show five.
    for (QPointF c : {QPointF(0, 0), QPointF(-12, -12), QPointF(12, 12), QPointF(12, -12), QPointF(-12, 12)})
        p.drawEllipse(c, r, r);
    p.restore();
}

QIcon drawProgramIconSet() {
    QIcon icon;
    // One pixmap per size, so the icon can hand each size its own drawing, with the thicker lines
    // of tiny only at 16.
    for (int px : {16, 32, 48, 64, 128}) {
        QImage img = blankImage(QSize(px, px));
        QPainter p(&img);
        setupPainter(p);
        drawProgramIcon(p, px);
        // The painter is ended before the image is turned into a pixmap, so the pixmap holds the
        // finished drawing.
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

// ---------------------------------------------------------------------------------------------------------------
// The cache, dropped when the application ends so no pixmap outlives it.

struct Cache {
    // A null pixmap, image or icon in a slot means it is not drawn yet; the accessors below fill
    // each slot at first use.
    std::array<QPixmap, kIconCount> icons;
    QImage background;
    std::array<QPixmap, 3> faces;
    QIcon programIcon;
};

// Made by the first call to cache(), which registers dropCache then; a call after dropCache would
// make a new Cache and register it again.
Cache* gCache = nullptr;

void dropCache() {
    delete gCache;
    gCache = nullptr;
}

Cache& cache() {
    if (gCache == nullptr) {
        gCache = new Cache;
        qAddPostRoutine(dropCache);
    }
    return *gCache;
}

} // namespace

// Icons not listed are 36 by 36. The draw functions that ignore their size (drawSolitaire,
// drawQuintet, drawContents) place their figures for the sizes given here.
QSize stripIconSize(StripIcon icon) {
    switch (icon) {
    case StripIcon::Solitaire:
        return {30, 33};
    case StripIcon::Quintet:
    case StripIcon::SendHiscore:
        return {34, 34};
    case StripIcon::Pyramid:
        return {32, 32};
    case StripIcon::Contents:
        return {35, 35};
    default:
        return {36, 36};
    }
}

QPixmap stripIcon(StripIcon icon) {
    // at() throws std::out_of_range for an enum value past the fifteen slots rather than reading
    // beyond them.
    QPixmap& slot = cache().icons.at(static_cast<std::size_t>(icon));
    if (slot.isNull())
        slot = QPixmap::fromImage(drawStripIcon(icon));
    return slot;
}

QImage backgroundPicture() {
    QImage& img = cache().background;
    if (img.isNull()) {
        // The picture is filled black first and, once drawn, converted to RGB32, which drops the
        // alpha channel; the sky's fill already covers every pixel.
        img = blankImage(QSize(690, 530), Qt::black);
        QPainter p(&img);
        setupPainter(p);
        drawBackground(p, QSizeF(img.size()));
        p.end();
        img = img.convertToFormat(QImage::Format_RGB32);
    }
    return img;
}

QPixmap buttonFace(ButtonFace face) {
    // Three slots, indexed by the enum's value; at() throws std::out_of_range for any value past
    // them.
    QPixmap& slot = cache().faces.at(static_cast<std::size_t>(face));
    if (slot.isNull())
        slot = QPixmap::fromImage(drawButtonFace(face));
    return slot;
}

QIcon programIcon() {
    QIcon& icon = cache().programIcon;
    // A null icon means it has not been drawn yet; all its sizes are drawn at once, at the first
    // call.
    if (icon.isNull())
        icon = drawProgramIconSet();
    return icon;
}

} // namespace shell
