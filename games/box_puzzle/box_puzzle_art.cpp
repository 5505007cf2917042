// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_puzzle_art.h"

#include "games/box_puzzle/box_puzzle_rules.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <optional>

namespace box_puzzle {
namespace {

// The drawing functions below use fixed coordinates laid out for the 30-pixel cell the header
// describes; only some of them size their shapes from kSize.
constexpr int kSize = kCellPixels;
const QColor kBackdrop(26, 30, 48);

// Every tile starts from this opaque cell, so any picture that leaves part of the cell uncovered
// shows the backdrop there. This includes the ball, the man, the grating's gaps and the teleport
// and exit frames.
QImage blankCell() {
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(kBackdrop);
    QPainter p(&img);
    // A faint dot in each corner, so the empty wall reads as a grid of cells.
    p.setPen(QColor(40, 46, 70));
    p.drawPoint(0, 0);
    p.drawPoint(kSize - 1, 0);
    p.drawPoint(0, kSize - 1);
    p.drawPoint(kSize - 1, kSize - 1);
    return img;
}

// The wood fills pixels 1..28, and the final drawRect(0, 0, 29, 29) with a one-pixel pen outlines
// pixels 0..29, so the crate reaches every edge of the cell.
void drawCrate(QPainter& p) {
    const QColor wood(176, 118, 58), light(214, 160, 96), dark(110, 66, 28);
    p.fillRect(QRect(1, 1, 28, 28), wood);
    // Planks.
    p.setPen(dark);
    // Two dark lines at rows 10 and 19 split the face into three planks.
    for (int y : {10, 19})
        p.drawLine(3, y, 26, y);
    // Diagonal brace.
    p.setRenderHint(QPainter::Antialiasing);
    // A thick dark stroke with a thin light one two pixels above it makes the brace look raised.
    p.setPen(QPen(dark, 3));
    p.drawLine(QPointF(5, 24), QPointF(24, 5));
    p.setPen(QPen(light, 1));
    p.drawLine(QPointF(5, 22), QPointF(22, 5));
    // Antialiasing is switched off again so the frame lines that follow land on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Frame: light top and left, dark bottom and right.
    p.setPen(light);
    p.drawLine(1, 1, 28, 1);
    p.drawLine(1, 1, 1, 28);
    p.setPen(dark);
    p.drawLine(1, 28, 28, 28);
    p.drawLine(28, 1, 28, 28);
    p.setPen(QColor(60, 36, 14));
    p.drawRect(0, 0, 29, 29);
}

void drawBall(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // The focal point (10, 9) sits above and left of the centre (11, 11), which puts the pale
    // highlight toward the upper left.
    QRadialGradient g(QPointF(11, 11), 16, QPointF(10, 9));
    g.setColorAt(0.0, QColor(255, 236, 200));
    g.setColorAt(0.35, QColor(232, 84, 44));
    g.setColorAt(1.0, QColor(112, 24, 12));
    p.setBrush(g);
    p.setPen(QPen(QColor(70, 14, 8), 1));
    p.drawEllipse(QRectF(2.5, 2.5, 25, 25));
}

// Each row is 10 pixels high and each brick is 13 x 8 inside a 15 x 10 slot, so one pixel of
// mortar shows around it. Odd rows start 7 pixels to the left to stagger the joints. In row 1, x =
// -7 gives (-6, 11, 13, 8), which is clipped to a 7-wide half brick at the left; x = 8 gives a
// whole brick; x = 23 gives one clipped to 6 wide.
void drawBricks(QPainter& p) {
    p.fillRect(QRect(0, 0, kSize, kSize), QColor(86, 80, 76)); // mortar
    const QColor brick(170, 74, 50), top(204, 112, 84), bottom(116, 46, 30);
    for (int row = 0; row < 3; ++row) {
        const int y = row * 10;
        const int shift = row % 2 == 0 ? 0 : -7;
        for (int x = shift; x < kSize; x += 15) {
            const QRect r = QRect(x + 1, y + 1, 13, 8).intersected(QRect(0, 0, kSize, kSize));
            // With the present shifts no slot lies wholly outside the cell; the check only skips
            // one that would.
            if (r.isEmpty())
                continue;
            p.fillRect(r, brick);
            p.setPen(top);
            // QRect's right() and bottom() are the last pixels inside the rectangle, so these edge
            // lines stay on the brick's own pixels.
            p.drawLine(r.topLeft(), r.topRight());
            p.setPen(bottom);
            p.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
}

void drawStone(QPainter& p) {
    const QColor stone(132, 138, 150), light(186, 192, 204), dark(72, 76, 88);
    p.fillRect(QRect(0, 0, kSize, kSize), dark);
    // One wide block sits on top (rows 1..13), and two 13-pixel squares sit below (columns 1..13
    // and 16..28). The dark fill shows in the two-pixel gaps between them.
    const QRect blocks[] = {{1, 1, 28, 13}, {1, 16, 13, 13}, {16, 16, 13, 13}};
    for (const QRect& r : blocks) {
        p.fillRect(r, stone);
        p.setPen(light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(dark.darker(130));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.setPen(QColor(112, 118, 130));
    p.drawPoint(8, 6);
    p.drawPoint(20, 9);
    p.drawPoint(6, 22);
    p.drawPoint(23, 21);
}

void drawGrating(QPainter& p) {
    // A grating floor: a steel rim with bars across, the empty wall showing between them.
    const QColor steel(150, 164, 176), light(204, 214, 224), dark(70, 80, 92);
    p.fillRect(QRect(0, 0, kSize, 4), steel);
    p.fillRect(QRect(0, 26, kSize, 4), steel);
    p.setPen(light);
    p.drawLine(0, 0, 29, 0);
    p.drawLine(0, 26, 29, 26);
    p.setPen(dark);
    p.drawLine(0, 3, 29, 3);
    p.drawLine(0, 29, 29, 29);
    // Bars start at x = 2, 8, 14, 20 and 26, giving five 3-pixel bars; the last one covers columns
    // 26..28.
    for (int x = 2; x < kSize; x += 6) {
        p.fillRect(QRect(x, 4, 3, 22), steel);
        p.setPen(light);
        p.drawLine(x, 4, x, 25);
        p.setPen(dark);
        p.drawLine(x + 2, 4, x + 2, 25);
    }
}

// The man facing right (mirrored for left): a helmeted worker with a visor on his facing side.
void drawMan(QPainter& p, bool right) {
    // The mirror transform and render hint are undone by restore(), so they do not carry over to
    // anything else drawn on this painter.
    p.save();
    if (!right) {
        // After these two steps a point x lands at kSize - x. For example, the hand at 20..24 ends
        // up at 6..10 when the man faces left.
        p.translate(kSize, 0);
        p.scale(-1, 1);
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin(240, 196, 150), suit(40, 110, 210), suitDark(20, 60, 140), helmet(250, 200, 40);
    // Legs and boots.
    p.setPen(Qt::NoPen);
    p.setBrush(suitDark);
    p.drawRect(QRectF(10, 20, 4, 7));
    p.drawRect(QRectF(16, 20, 4, 7));
    p.setBrush(QColor(60, 40, 24));
    p.drawRect(QRectF(9, 27, 6, 3));
    p.drawRect(QRectF(15, 27, 7, 3));
    // Body and arm.
    p.setBrush(suit);
    p.drawRoundedRect(QRectF(9, 11, 12, 11), 3, 3);
    p.setBrush(skin);
    p.drawEllipse(QRectF(20, 14, 4, 4));
    p.setPen(QPen(suitDark, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 14), QPointF(21, 16));
    // Head, helmet and eye on the facing side.
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(QRectF(9.5, 2.5, 11, 10));
    p.setBrush(helmet);
    // The arc runs clockwise from the left side over the top of the head. The path then reaches
    // out to x 23.5 on the facing side to form the visor, and comes back along row 8.
    QPainterPath cap;
    cap.moveTo(8.5, 7);
    cap.arcTo(QRectF(8.5, 1, 13, 11), 180, -180);
    cap.lineTo(23.5, 7);
    cap.lineTo(23.5, 8);
    cap.lineTo(8.5, 8);
    cap.closeSubpath();
    p.drawPath(cap);
    p.setBrush(QColor(20, 20, 30));
    p.drawEllipse(QRectF(17, 8.5, 2, 2));
    p.restore();
}

// With no brush the ring's middle stays transparent. A wide ring at alpha 90 forms the glow, the
// opaque ring is drawn over it, and a lighter inner ring sits inside.
void drawTeleportFrame(QPainter& p, QColor colour) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    QColor glow = colour;
    glow.setAlpha(90);
    p.setPen(QPen(glow, 5));
    p.drawEllipse(QRectF(3.5, 1.5, 23, 27));
    p.setPen(QPen(colour, 2));
    p.drawEllipse(QRectF(3.5, 1.5, 23, 27));
    p.setPen(QPen(colour.lighter(150), 1));
    p.drawEllipse(QRectF(6.5, 4.5, 17, 21));
}

void drawExitFrame(QPainter& p) {
    // A door frame with a green lamp above it.
    const QColor frame(60, 200, 90), light(150, 250, 170);
    // fillRect takes no pen, so clearing the pen affects only the lamp, which is drawn without an
    // outline.
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(3, 4, 3, 26), frame);
    p.fillRect(QRect(24, 4, 3, 26), frame);
    p.fillRect(QRect(3, 4, 24, 3), frame);
    p.fillRect(QRect(3, 4, 1, 26), light);
    p.fillRect(QRect(3, 4, 24, 1), light);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(light);
    p.drawEllipse(QRectF(12.5, 0, 5, 3.5));
}

// The image starts transparent so the frame's middle stays see-through. tile() reuses these same
// pictures, through overlayPicture, for codes 6, 7 and 10.
QPixmap overlay(Overlay which) {
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    switch (which) {
    case Overlay::Teleport1:
        drawTeleportFrame(p, QColor(190, 90, 255));
        break;
    case Overlay::Teleport2:
        drawTeleportFrame(p, QColor(40, 220, 230));
        break;
    case Overlay::Exit:
        drawExitFrame(p);
        break;
    }
    // The painter is ended before the image is converted, so every stroke is in the pixmap handed
    // on.
    p.end();
    return QPixmap::fromImage(img);
}

// A code the switch does not name gets the blank cell alone.
QPixmap tile(int code) {
    QImage img = blankCell();
    QPainter p(&img);
    switch (code) {
    case kCrate:
        drawCrate(p);
        break;
    case kBall:
        drawBall(p);
        break;
    case kWall:
        drawBricks(p);
        break;
    case kWall2:
        drawStone(p);
        break;
    case kTeleport1:
        p.drawPixmap(0, 0, overlayPicture(Overlay::Teleport1));
        break;
    case kTeleport2:
        p.drawPixmap(0, 0, overlayPicture(Overlay::Teleport2));
        break;
    case kManLeft:
    case kManRight:
        drawMan(p, code == kManRight);
        break;
    case kExit:
        p.drawPixmap(0, 0, overlayPicture(Overlay::Exit));
        break;
    case kGrating:
        drawGrating(p);
        break;
    default:
        break;
    }
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

const QPixmap& tilePicture(int code) {
    // Slots are indexed by code 0..kGrating and drawn on first request. Because the cache is
    // static, the returned references stay valid for the rest of the run.
    static std::array<std::optional<QPixmap>, kGrating + 1> cache;
    // Codes out of range get this null pixmap, which is static so its reference also stays valid.
    static const QPixmap none;
    if (code < kEmpty || code > kGrating)
        return none;
    // An empty optional marks a code not yet drawn; the first call draws the picture and later
    // calls return the same object.
    auto& slot = cache[static_cast<std::size_t>(code)];
    if (!slot)
        slot = tile(code);
    return *slot;
}

const QPixmap& overlayPicture(Overlay which) {
    // There is one slot per Overlay enumerator, indexed by its default value 0, 1 or 2.
    static std::array<std::optional<QPixmap>, 3> cache;
    auto& slot = cache[static_cast<std::size_t>(which)];
    if (!slot)
        slot = overlay(which);
    return *slot;
}

} // namespace box_puzzle
