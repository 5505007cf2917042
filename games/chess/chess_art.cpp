// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_art.h"

#include "chess_rules.h"
#include "shell/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace chess {
namespace {

// Side of each piece picture in pixels, the same as a board square; every path below is drawn in
// this 48-by-48 grid, and the shared foot covers y 37 to 43.
constexpr int kPiece = 48;
const QColor kLightSquare(238, 222, 190);
const QColor kDarkSquare(172, 134, 96);
const QColor kBlackPiece(128, 18, 24);   // dark red
const QColor kWhitePiece(232, 208, 160); // light tan
const QColor kOutline(30, 20, 14);

// Head, flared body and collar as one outline. The head and body are united, and the collar is
// added as a separate subpath. simplified() then merges the overlapping subpaths, so the outline
// pen does not trace seams inside the piece.
QPainterPath pawnPath() {
    QPainterPath p;
    p.addEllipse(QPointF(24, 14), 6.5, 6.5);
    QPainterPath body;
    body.moveTo(19, 22);
    body.lineTo(29, 22);
    body.cubicTo(29, 28, 34, 32, 35, 37);
    body.lineTo(13, 37);
    body.cubicTo(14, 32, 19, 28, 19, 22);
    body.closeSubpath();
    p = p.united(body);
    p.addRoundedRect(QRectF(17, 19, 14, 4), 2, 2);
    return p.simplified();
}

// One closed polygon: three merlons across the top (y 7 to 11), a waist from x 15 to 33, and a
// base widening to x 12 to 36 at y 37.
QPainterPath rookPath() {
    QPainterPath p;
    p.moveTo(11, 7);
    p.lineTo(16, 7);
    p.lineTo(16, 11);
    p.lineTo(21, 11);
    p.lineTo(21, 7);
    p.lineTo(27, 7);
    p.lineTo(27, 11);
    p.lineTo(32, 11);
    p.lineTo(32, 7);
    p.lineTo(37, 7);
    p.lineTo(37, 16);
    p.lineTo(33, 18);
    p.lineTo(33, 32);
    p.lineTo(36, 37);
    p.lineTo(12, 37);
    p.lineTo(15, 32);
    p.lineTo(15, 18);
    p.lineTo(11, 16);
    p.closeSubpath();
    return p;
}

// A horse's head as one outline; its eye is not part of the path, and drawPiece adds it as a dot.
QPainterPath knightPath() {
    QPainterPath p;
    p.moveTo(15, 37);
    p.lineTo(35, 37);
    p.cubicTo(36, 28, 35, 16, 27, 10);
    p.lineTo(25, 5);
    p.lineTo(22, 9);
    p.lineTo(19, 6);
    p.lineTo(18, 11);
    p.cubicTo(14, 14, 11, 19, 9, 24);
    p.cubicTo(9, 27, 12, 29, 14, 27);
    p.cubicTo(17, 25, 20, 24, 23, 22);
    p.cubicTo(22, 28, 16, 31, 15, 37);
    p.closeSubpath();
    return p;
}

// Ball, mitre and a trapezoid foot united into one outline; the mitre and the foot meet on the
// line y 29.
QPainterPath bishopPath() {
    QPainterPath p;
    p.addEllipse(QPointF(24, 8), 3.5, 3.5);
    QPainterPath mitre;
    mitre.moveTo(24, 10);
    mitre.cubicTo(33, 16, 33, 25, 28, 29);
    mitre.lineTo(20, 29);
    mitre.cubicTo(15, 25, 15, 16, 24, 10);
    mitre.closeSubpath();
    p = p.united(mitre);
    QPainterPath foot;
    foot.moveTo(20, 29);
    foot.lineTo(28, 29);
    foot.lineTo(34, 37);
    foot.lineTo(14, 37);
    foot.closeSubpath();
    return p.united(foot).simplified();
}

QPainterPath queenPath() {
    QPainterPath p;
    p.moveTo(13, 37);
    p.lineTo(35, 37);
    p.lineTo(33, 30);
    p.lineTo(38, 13);
    p.lineTo(30, 24);
    p.lineTo(29, 9);
    p.lineTo(24, 22);
    p.lineTo(19, 9);
    p.lineTo(18, 24);
    p.lineTo(10, 13);
    p.lineTo(15, 30);
    p.closeSubpath();
    // Each ball sits a pixel above its crown point, so it caps the tip; the balls are united into
    // the outline one at a time.
    for (QPointF tip : {QPointF(10, 12), QPointF(19, 8), QPointF(29, 8), QPointF(38, 12)}) {
        QPainterPath ball;
        ball.addEllipse(tip, 2.5, 2.5);
        p = p.united(ball);
    }
    return p.simplified();
}

QPainterPath kingPath() {
    QPainterPath p;
    p.moveTo(13, 37);
    p.lineTo(35, 37);
    p.lineTo(32, 29);
    p.cubicTo(38, 24, 36, 16, 28, 18);
    p.lineTo(26, 20);
    p.lineTo(22, 20);
    p.lineTo(20, 18);
    p.cubicTo(12, 16, 10, 24, 16, 29);
    p.closeSubpath();
    QPainterPath cross;
    cross.addRect(QRectF(22, 3, 4, 15));
    cross.addRect(QRectF(18, 7, 12, 4));
    return p.united(cross).simplified();
}

// Draws one piece kind in one colour on a transparent 48-pixel square: the kind's shape joined to
// the shared foot, filled with a diagonal gradient from a lighter to a darker shade of the fill,
// under a 1.4-pixel outline.
QPixmap drawPiece(int kind, const QColor& fill) {
    QPixmap pm(kPiece, kPiece);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    switch (kind) {
    case kRook:
        shape = rookPath();
        break;
    case kKnight:
        shape = knightPath();
        break;
    case kBishop:
        shape = bishopPath();
        break;
    case kQueen:
        shape = queenPath();
        break;
    case kKing:
        shape = kingPath();
        break;
    // Any kind outside rook to king, the pawn included, gets the pawn shape.
    default:
        shape = pawnPath();
        break;
    }
    // Every piece stands on the same foot.
    QPainterPath foot;
    foot.addRoundedRect(QRectF(10, 37, 28, 6), 2, 2);
    shape = shape.united(foot);
    QLinearGradient shade(0, 0, kPiece, kPiece);
    shade.setColorAt(0, fill.lighter(125));
    shade.setColorAt(1, fill.darker(120));
    p.setBrush(shade);
    p.setPen(QPen(kOutline, 1.4));
    p.drawPath(shape);
    // The knight's eye is filled after the body, so it lies on top of the gradient and the
    // outline.
    if (kind == kKnight) {
        p.setBrush(kOutline);
        p.drawEllipse(QPointF(22, 14), 1.5, 1.5);
    }
    return pm;
}

} // namespace

const QPixmap& boardPicture() {
    // Built once on the first call; every later call returns the same pixmap by reference.
    static const QPixmap pm = [] {
        // 385 pixels wide: the eight 48-pixel squares cover 0 to 383, and the outline colour
        // filled first stays visible as the rim in column and row 384. Square (0, 0) at the top
        // left is light, because x + y is even there.
        QPixmap b(385, 385);
        b.fill(kOutline);
        QPainter p(&b);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                p.fillRect(x * 48, y * 48, 48, 48, (x + y) % 2 == 0 ? kLightSquare : kDarkSquare);
        return b;
    }();
    return pm;
}

const QPixmap& piecePicture(int code) {
    // Indexed by the piece code itself: black kinds sit at their code and white ones at their code
    // plus kWhite, so the white pawn's 16 is the highest slot and the array needs 17. Slots with
    // no piece stay null.
    static const std::array<QPixmap, 17> pictures = [] {
        std::array<QPixmap, 17> all;
        for (int kind = kRook; kind <= kPawn; ++kind) {
            all[kind] = drawPiece(kind, kBlackPiece);
            all[kind + kWhite] = drawPiece(kind, kWhitePiece);
        }
        return all;
    }();
    // A shared null picture for every code outside the two ranges; the board view draws
    // unknownPiecePicture when it gets this.
    static const QPixmap none;
    // The range test keeps negative codes and codes above 16 from indexing past the array.
    if ((code >= kRook && code <= kPawn) || (code >= kRook + kWhite && code <= kPawn + kWhite))
        return pictures[code];
    return none;
}

const QPixmap& unknownPiecePicture() {
    // A half-transparent grey disc with a question mark, centred in a 48-pixel square like the
    // pieces.
    static const QPixmap pm = [] {
        QPixmap u(kPiece, kPiece);
        u.fill(Qt::transparent);
        QPainter p(&u);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.setBrush(QColor(200, 200, 200, 160));
        p.drawEllipse(QRectF(14, 14, 20, 20));
        QFont f("DejaVu Sans");
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(14, 14, 20, 20), Qt::AlignCenter, "?");
        return u;
    }();
    return pm;
}

QColor selectionTint() {
    return QColor(0, 200, 0, 128);
}

QColor attackTint() {
    return QColor(230, 0, 0, 128);
}

QPixmap panelPicture(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    shell::fillGradient(p, pm.rect(), QColor(40, 34, 30), QColor(16, 12, 10));
    p.setPen(QColor(120, 96, 60));
    // Shrinking the rect by one keeps the frame inside: with a one-pixel pen, drawing rect() would
    // put the right and bottom edges one pixel past the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

QPixmap titlePicture(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gold(0, 0, 0, size.height());
    gold.setColorAt(0, QColor(250, 220, 140));
    gold.setColorAt(1, QColor(170, 120, 40));
    QFont f("DejaVu Serif");
    // The letters are half the picture's height: a 60-pixel title gets 30-pixel text.
    f.setPixelSize(size.height() * 5 / 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QPen(QBrush(gold), 1));
    p.drawText(pm.rect(), Qt::AlignCenter, "Rookwell Mark III");
    p.setPen(QColor(120, 96, 60));
    // A rule two pixels above the bottom edge, inset 8 pixels at each end.
    p.drawLine(8, size.height() - 2, size.width() - 8, size.height() - 2);
    return pm;
}

} // namespace chess
