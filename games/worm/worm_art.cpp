// SPDX-License-Identifier: GPL-3.0-or-later
#include "worm_art.h"

#include "shell/gradient_panel.h"
#include "worm_rules.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace worm {
namespace {

// Each tile is kCellSize square and RGB32 because the board view copies tiles with memcpy at 4
// bytes a pixel. The edge rectangles hard-code 8, so they match only while kCellSize is 8. Any
// value other than worm or food draws the empty cell.
QImage drawTile(int value) {
    QImage img(kCellSize, kCellSize, QImage::Format_RGB32);
    QPainter p(&img);
    switch (value) {
    case kWormCell: {
        // A red scale: lit from the top left, a dark rim at the bottom right.
        p.fillRect(img.rect(), QColor(196, 28, 28));
        // Later fills overwrite earlier ones, so the corners (0, 7) and (7, 0) end up in the dark
        // rim colour.
        p.fillRect(QRect(0, 0, 8, 1), QColor(240, 96, 88));
        p.fillRect(QRect(0, 0, 1, 8), QColor(240, 96, 88));
        p.fillRect(QRect(0, 7, 8, 1), QColor(112, 10, 10));
        p.fillRect(QRect(7, 0, 1, 8), QColor(112, 10, 10));
        p.fillRect(QRect(2, 2, 2, 2), QColor(255, 160, 150));
        break;
    }
    case kFood: {
        // A yellow berry on the empty cell's ground.
        p.fillRect(img.rect(), QColor(196, 206, 222));
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient centre (3, 3) sits up and left of the disc's centre (4, 4), putting the
        // berry's highlight at the top left.
        QRadialGradient g(QPointF(3.0, 3.0), 4.5);
        g.setColorAt(0, QColor(255, 250, 180));
        g.setColorAt(0.5, QColor(250, 210, 20));
        g.setColorAt(1, QColor(190, 130, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The half-pixel inset centres the 7-pixel disc in the 8-pixel cell.
        p.drawEllipse(QRectF(0.5, 0.5, 7, 7));
        break;
    }
    default:
        // An empty cell: light blue-grey with a soft bevel.
        p.fillRect(img.rect(), QColor(196, 206, 222));
        p.fillRect(QRect(0, 0, 8, 1), QColor(220, 228, 240));
        p.fillRect(QRect(0, 0, 1, 8), QColor(220, 228, 240));
        p.fillRect(QRect(0, 7, 8, 1), QColor(168, 180, 200));
        p.fillRect(QRect(7, 0, 1, 8), QColor(168, 180, 200));
        break;
    }
    return img;
}

QPixmap drawBoardBackground() {
    // A pale meadow: light enough for the blue pause texts, green enough for the blue-grey field to stand out.
    QPixmap pm(kBoardWidth, kBoardHeight);
    QPainter p(&pm);
    shell::fillGradient(p, pm.rect(), QColor(222, 238, 206), QColor(174, 206, 160));
    p.setRenderHint(QPainter::Antialiasing);
    // A few winding trails, as a worm leaves them.
    for (int i = 0; i < 5; ++i) {
        QPainterPath trail;
        // The five trails start at y 50, 162, 274, 386 and 498. Each is a sine of amplitude 22,
        // with its phase shifted by 1.7 per trail.
        const double y0 = 50.0 + i * 112.0;
        // The path runs from x -10 to past the right edge, so its round caps fall outside the
        // picture.
        trail.moveTo(-10, y0);
        for (int x = 0; x <= kBoardWidth + 20; x += 8)
            trail.lineTo(x, y0 + 22.0 * std::sin(x / 55.0 + i * 1.7));
        p.setPen(QPen(QColor(150, 186, 132, 110), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(trail);
        p.setPen(QPen(QColor(236, 246, 226, 120), 2, Qt::SolidLine, Qt::RoundCap));
        // The thin light copy 3 pixels higher acts as the trail's highlight.
        p.drawPath(trail.translated(0, -3));
    }
    // Tufts of grass scattered over the meadow (a fixed pattern, the same every run).
    p.setPen(QPen(QColor(110, 150, 96, 140), 1));
    // A fixed seed and a linear congruential step give the same tufts every run. Each value uses
    // the state's bits from 16 up, reduced modulo n.
    unsigned seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int i = 0; i < 160; ++i) {
        // Initialisers in one declaration run in order, so x is drawn from the sequence before y.
        const int x = next(kBoardWidth), y = next(kBoardHeight);
        p.drawLine(x, y, x - 2, y - 5);
        p.drawLine(x, y, x, y - 6);
        p.drawLine(x, y, x + 2, y - 5);
    }
    return pm;
}

QPixmap drawSettingsIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Six worm tiles, 4 pixels apart and alternating between y 12 and y 16, overlap by half a
    // tile, with each later tile drawn over the one before.
    for (int i = 0; i < 6; ++i)
        p.drawImage(QPoint(4 + i * 4, 12 + (i % 2) * 4), wormTile(kWormCell));
    p.drawImage(QPoint(4, 4), wormTile(kFood));
    return pm;
}

} // namespace

const QImage& wormTile(int value) {
    // The array is built on the first call only. Values other than worm and food map to index 0,
    // the empty tile.
    static const std::array<QImage, 3> tiles{drawTile(kEmpty), drawTile(kWormCell), drawTile(kFood)};
    return tiles[value == kWormCell ? 1 : value == kFood ? 2 : 0];
}

const QPixmap& boardBackground() {
    static const QPixmap pm = drawBoardBackground();
    return pm;
}

// Unlike the other pictures, caption pictures are drawn anew on each call, at the size asked for.
QPixmap captionPicture(const QString& text, QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    shell::fillGradient(p, pm.rect(), QColor(226, 232, 250), QColor(176, 190, 230));
    p.setPen(QColor(120, 136, 190));
    // Shrinking the rectangle by one pixel keeps the 1-pixel outline inside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    // White text one pixel right and down, drawn first, shows under the dark text as an embossed
    // edge.
    p.setPen(QColor(255, 255, 255));
    p.drawText(pm.rect().adjusted(5, 1, 0, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setPen(QColor(20, 30, 110));
    p.drawText(pm.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    return pm;
}

const QPixmap& settingsIcon() {
    static const QPixmap pm = drawSettingsIcon();
    return pm;
}

} // namespace worm
