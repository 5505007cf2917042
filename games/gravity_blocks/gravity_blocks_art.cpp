// SPDX-License-Identifier: GPL-3.0-or-later
#include "gravity_blocks_art.h"

#include "gravity_blocks_rules.h"
#include "shell/gradient_panel.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace gravity_blocks {

namespace {

// Side of every tile and fade frame in pixels. The strip, fade sheet and icon offsets are all
// multiples of it, so the tile at type t starts at x = 50 t.
constexpr int kCell = 50;

// Indexed by block type, so drawTile and excellentPicture need a colour index below
// kBlockPictures.
const QColor kFigureColours[kBlockPictures] = {
    QColor(255, 225, 53),  // yellow
    QColor(64, 224, 224),  // cyan
    QColor(64, 200, 64),   // green
    QColor(128, 176, 255), // light blue
    QColor(255, 143, 200), // pink
    QColor(255, 255, 255), // white
};

// Only r's width is read, so r is treated as a square: h is half its side and every figure is
// centred on r's centre. Types 0 to 4 have their own cases; any other value draws the plus sign.
QPainterPath figure(int type, QRectF r) {
    QPainterPath path;
    const QPointF c = r.center();
    const double h = r.width() / 2;
    switch (type) {
    case 0:
        // A circle touching all four sides of the box.
        path.addEllipse(c, h, h);
        break;
    case 1:
        // A diamond whose corners touch the midpoints of the four sides.
        path.moveTo(c.x(), c.y() - h);
        path.lineTo(c.x() + h, c.y());
        path.lineTo(c.x(), c.y() + h);
        path.lineTo(c.x() - h, c.y());
        path.closeSubpath();
        break;
    case 2:
        // The base sits 0.85 h below the centre, so the triangle is a little shorter than the box.
        path.moveTo(c.x(), c.y() - h);
        path.lineTo(c.x() + h, c.y() + h * 0.85);
        path.lineTo(c.x() - h, c.y() + h * 0.85);
        path.closeSubpath();
        break;
    case 3:
        // Inset two pixels so the square does not look bigger than the round figures.
        path.addRoundedRect(r.adjusted(2, 2, -2, -2), 3, 3);
        break;
    case 4:
        // Ten points alternate between the outer radius h (even k) and 0.45 h (odd k). They start
        // straight up at −π/2 and step π/5, so the five tips are 72 degrees apart.
        for (int k = 0; k < 10; ++k) {
            const double angle = -M_PI / 2 + k * M_PI / 5;
            const double radius = (k % 2 == 0) ? h : h * 0.45;
            const QPointF p(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
            if (k == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.closeSubpath();
        break;
    default: {
        // A plus sign as one outline, clockwise from the top arm's left corner.
        const double t = h * 0.38;
        const double xs[] = {-t, t, t, h, h, t, t, -t, -t, -h, -h, -t};
        const double ys[] = {-h, -h, -t, -t, t, t, h, h, t, t, -t, -t};
        path.moveTo(c.x() + xs[0], c.y() + ys[0]);
        for (int k = 1; k < 12; ++k)
            path.lineTo(c.x() + xs[k], c.y() + ys[k]);
        path.closeSubpath();
        break;
    }
    }
    return path;
}

// One grey bevelled tile with its figure.
void drawTile(QPainter& p, QPoint at, int type) {
    // Three bevel lines per side at k = 0, 1, 2. The light lines fade from 215 to 185 and the dark
    // ones rise from 70 to 100, so each bevel softens towards the face.
    const QRect r(at, QSize(kCell, kCell));
    p.fillRect(r, QColor(150, 150, 150));
    // The bevel: light top and left, dark bottom and right, three pixels deep.
    for (int k = 0; k < 3; ++k) {
        p.setPen(QColor(215 - k * 15, 215 - k * 15, 215 - k * 15));
        p.drawLine(r.left() + k, r.top() + k, r.right() - k, r.top() + k);
        p.drawLine(r.left() + k, r.top() + k, r.left() + k, r.bottom() - k);
        p.setPen(QColor(70 + k * 15, 70 + k * 15, 70 + k * 15));
        p.drawLine(r.left() + k, r.bottom() - k, r.right() - k, r.bottom() - k);
        p.drawLine(r.right() - k, r.top() + k, r.right() - k, r.bottom() - k);
    }
    // save and restore keep antialiasing and the shadow's translation from reaching the bevels of
    // the next tile drawn with the same painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The figure box is inset 11 pixels on each side: 50 − 22 = 28 pixels square.
    const QRectF box(r.left() + 11, r.top() + 11, kCell - 22, kCell - 22);
    const QPainterPath path = figure(type, box);
    // The same path is filled once shifted by 1.5 pixels as the shadow. The shift is undone before
    // the coloured fill, so the figure covers the shadow except at its lower right.
    p.translate(1.5, 1.5);
    p.fillPath(path, QColor(0, 0, 0, 70)); // a soft shadow
    p.translate(-1.5, -1.5);
    QLinearGradient shine(box.topLeft(), box.bottomRight());
    shine.setColorAt(0, kFigureColours[type].lighter(125));
    shine.setColorAt(1, kFigureColours[type].darker(115));
    p.fillPath(path, shine);
    p.setPen(QPen(kFigureColours[type].darker(170), 1.2));
    p.drawPath(path);
    p.restore();
}

QImage makeStrip() {
    // A single row: type t's tile occupies x from 50 t to 50 t + 49.
    QImage img(kCell * kBlockPictures, kCell, QImage::Format_RGB32);
    QPainter p(&img);
    for (int t = 0; t < kBlockPictures; ++t)
        drawTile(p, {t * kCell, 0}, t);
    return img;
}

QImage makeFades() {
    // Filled grey first because the loop stops at f < kFadeFrames − 1, so the last column of every
    // row is never drawn and stays the empty colour.
    QImage img(kCell * kFadeFrames, kCell * kBlockPictures, QImage::Format_RGB32);
    img.fill(kEmptyGrey);
    QPainter p(&img);
    for (int t = 0; t < kBlockPictures; ++t) {
        for (int f = 0; f < kFadeFrames - 1; ++f) {
            const QPoint at(f * kCell, t * kCell);
            drawTile(p, at, t);
            // Each frame lighter than the one before; the last frame is left the plain empty grey.
            p.fillRect(QRect(at, QSize(kCell, kCell)), QColor(255, 255, 255, 45 + f * 45));
        }
    }
    return img;
}

} // namespace

const QImage& blockStrip() {
    // A function-local static, built on the first call and shared by every later call.
    static const QImage img = makeStrip();
    return img;
}

const QImage& blankCell() {
    static const QImage img = [] {
        QImage i(kCell, kCell, QImage::Format_RGB32);
        i.fill(kEmptyGrey);
        return i;
    }();
    return img;
}

const QImage& fadeFrames() {
    static const QImage img = makeFades();
    return img;
}

// Unlike the tiles, this is not cached: each call paints a new pixmap of the requested size.
QPixmap frameBackground(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    shell::fillGradient(p, pm.rect(), QColor(226, 242, 242), QColor(184, 218, 218));
    return pm;
}

QPixmap excellentPicture(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Fixed bursts, so the picture is the same every time.
    const struct {
        double x, y, r;
        int colour;
    } bursts[] = {{0.15, 0.2, 16, 0}, {0.85, 0.22, 13, 1}, {0.12, 0.82, 12, 4},
                  {0.88, 0.8, 17, 2}, {0.5, 0.1, 9, 5},    {0.52, 0.92, 10, 3}};
    for (const auto& b : bursts) {
        // Burst centres are fractions of the size, so they move with the picture. The radii are in
        // pixels, so the bursts keep their size.
        const QPointF c(b.x * size.width(), b.y * size.height());
        const QColor col = kFigureColours[b.colour];
        // Twelve rays 30 degrees apart. Odd rays end at 0.75 r and even ones at r; all start at
        // 0.3 r, leaving a gap around the centre dot.
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            const double inner = b.r * 0.3, outer = b.r * (k % 2 ? 0.75 : 1.0);
            p.setPen(QPen(col, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x() + inner * std::cos(a), c.y() + inner * std::sin(a)),
                       QPointF(c.x() + outer * std::cos(a), c.y() + outer * std::sin(a)));
        }
        p.setBrush(col);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 2.0, 2.0);
    }
    return pm;
}

const QIcon& gravityIcon() {
    static const QIcon icon = [] {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // The 50-pixel tiles are scaled to 16, so smoothing is switched on for the downscale.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int types[4] = {0, 1, 2, 4};
        // Quadrant k sits at column k % 2 and row k / 2, so the circle is top left, the diamond
        // top right, the triangle bottom left and the star bottom right.
        for (int k = 0; k < 4; ++k)
            p.drawImage(QRect((k % 2) * 16, (k / 2) * 16, 16, 16), blockStrip(),
                        QRect(types[k] * kCell, 0, kCell, kCell));
        return QIcon(pm);
    }();
    return icon;
}

} // namespace gravity_blocks
