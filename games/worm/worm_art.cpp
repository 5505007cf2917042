#include "worm_art.h"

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

QImage drawTile(int value) {
    QImage img(kCellSize, kCellSize, QImage::Format_RGB32);
    QPainter p(&img);
    switch (value) {
    case kWormCell: {
        // A red scale: lit from the top left, a dark rim at the bottom right.
        p.fillRect(img.rect(), QColor(196, 28, 28));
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
        QRadialGradient g(QPointF(3.0, 3.0), 4.5);
        g.setColorAt(0, QColor(255, 250, 180));
        g.setColorAt(0.5, QColor(250, 210, 20));
        g.setColorAt(1, QColor(190, 130, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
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
    QPixmap pm(kBoardWidth, kBoardHeight);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, kBoardHeight);
    g.setColorAt(0, QColor(8, 16, 48));
    g.setColorAt(1, QColor(0, 0, 12));
    p.fillRect(pm.rect(), g);
    // A faint grid of the cell size and a few winding trails, so the empty board is not a flat field.
    p.setPen(QColor(24, 36, 84));
    for (int x = 3; x < kBoardWidth; x += kCellSize)
        p.drawLine(x, 0, x, kBoardHeight);
    for (int y = 0; y < kBoardHeight; y += kCellSize)
        p.drawLine(0, y, kBoardWidth, y);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        QPainterPath trail;
        const double y0 = 70.0 + i * 130.0;
        trail.moveTo(-10, y0);
        for (int x = 0; x <= kBoardWidth + 20; x += 10)
            trail.lineTo(x, y0 + 26.0 * std::sin(x / 60.0 + i * 1.7));
        p.setPen(QPen(QColor(40, 64, 140, 90), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(trail);
    }
    return pm;
}

QPixmap drawSettingsIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    for (int i = 0; i < 6; ++i)
        p.drawImage(QPoint(4 + i * 4, 12 + (i % 2) * 4), wormTile(kWormCell));
    p.drawImage(QPoint(4, 4), wormTile(kFood));
    return pm;
}

} // namespace

const QImage& wormTile(int value) {
    static const std::array<QImage, 3> tiles{drawTile(kEmpty), drawTile(kWormCell), drawTile(kFood)};
    return tiles[value == kWormCell ? 1 : value == kFood ? 2 : 0];
}

const QPixmap& boardBackground() {
    static const QPixmap pm = drawBoardBackground();
    return pm;
}

QPixmap captionPicture(const QString& text, QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(226, 232, 250));
    g.setColorAt(1, QColor(176, 190, 230));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(120, 136, 190));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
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
