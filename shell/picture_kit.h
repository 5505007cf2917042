// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collection's drawing kit: the palette and the shapes its pictures share (cards, dice, draughts, chess pieces,
// blocks, stars) and the pale tile every strip icon sits on. The launcher's pictures and each game's strip icon
// are drawn with it, so the collection keeps one look.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace shell::kit {

inline const QColor kInk(22, 26, 52);           // outlines
inline const QColor kTileTop(250, 252, 255);    // icon tile, top
inline const QColor kTileBottom(188, 202, 232); // icon tile, bottom
inline const QColor kRed(214, 40, 48);
inline const QColor kYellow(255, 206, 38);
inline const QColor kGreen(56, 170, 72);
inline const QColor kBlue(44, 110, 220);
inline const QColor kOrange(245, 130, 32);
inline const QColor kPurple(140, 70, 190);
inline const QColor kCyan(40, 180, 210);

enum class Suit { Heart, Diamond, Spade, Club };

struct CardFace {
    Suit suit;
    QString rank; // empty: the card's back
};

QPainterPath heartPath(const QRectF& r);
QPainterPath suitPath(Suit suit, const QRectF& r);
QColor suitColor(Suit suit);
// A knight's head facing left, in the box r (its base included).
QPainterPath knightPath(const QRectF& r);
// A king: crown with a cross, body and base, in the box r.
QPainterPath kingPath(const QRectF& r);
// A five-pointed star centred on c.
QPainterPath starPath(QPointF c, double outer, double inner);

QImage blankImage(QSize size, const QColor& fill = Qt::transparent);
void setupPainter(QPainter& p);
QFont boldFont(double pixelSize, const QString& family = QStringLiteral("DejaVu Sans"));

// The rounded tile every strip icon sits on: pale, so the icons stand out against the dark strip.
void drawTile(QPainter& p, QSizeF size);
// A square block with a bevel: light top-left edge, dark bottom-right edge.
void drawBlock(QPainter& p, const QRectF& r, const QColor& c);
// A playing card in the box r, turned by angle degrees around its centre.
void drawCard(QPainter& p, const QRectF& r, double angle, const CardFace& face, double lineWidth = 1.0);
// A die with rounded corners showing value pips, in the box r turned by angle degrees.
void drawDie(QPainter& p, const QRectF& r, double angle, int value, const QColor& body, const QColor& pip,
             double lineWidth = 1.0);
// A draughts piece seen slightly from above, centre c, radius rad.
void drawDraught(QPainter& p, QPointF c, double rad, const QColor& colour, double lineWidth = 1.0);
// An n x n board of light and dark squares filling r.
void drawCheckerboard(QPainter& p, const QRectF& r, int n, const QColor& light, const QColor& dark);

// A strip icon of `size` pixels: the tile, with `draw` painting the picture on it.
QImage stripIcon(QSize size, void (*draw)(QPainter& p, QSizeF size));

} // namespace shell::kit
