// SPDX-License-Identifier: GPL-3.0-or-later
#include "tumble_art.h"
#include "shell/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <map>

namespace falling_blocks {
namespace {

// Base colour of each tile type, indexed by type; types are clamped to 1..7 before use, and type 1
// is painted as rings and never reads this table.
const QColor kBase[8] = {
    {}, {}, {208, 32, 32}, {208, 127, 32}, {208, 208, 32}, {32, 208, 32}, {32, 32, 208}, {160, 32, 208},
};

// Paints one 16 x 16 tile. Type 1 gets nested rings; the others get a flat base colour, an
// embossed figure and a two-tone bevel. Every type then gets a black frame on its outermost
// pixels, drawn last so it covers whatever lies under it.
QPixmap drawTile(int type) {
    QImage img(16, 16, QImage::Format_RGB32);
    QPainter p(&img);
    if (type == 1) {
        // Concentric rings from red at the edge to a purple centre.
        const QColor rings[] = {{220, 30, 30}, {240, 140, 20}, {240, 220, 30},
                                {40, 190, 40}, {40, 80, 220},  {150, 40, 200}};
        // Ring i starts i pixels further in and is 2i pixels narrower: i = 0 covers pixels 1..14,
        // and i = 5 covers 6..9.
        for (int i = 0; i < 6; ++i)
            p.fillRect(QRect(1 + i, 1 + i, 14 - 2 * i, 14 - 2 * i), rings[i]);
        p.fillRect(QRect(7, 7, 2, 2), rings[5]);
    } else {
        // Only types 2..7 reach here, because tumbleTile clamps the type first.
        const QColor base = kBase[type];
        p.fillRect(img.rect(), base);
        const QColor light = base.lighter(150), dark = base.darker(170);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Draws the shape in one shade 0.7 px up-left and the other 0.7 px down-right, then the
        // base colour on top at the true place, leaving thin rims. Raised lights the top-left rim;
        // sunken swaps the shades so that rim is dark.
        auto emboss = [&](const QPainterPath& shape, bool sunken) {
            p.setBrush(sunken ? dark : light);
            p.drawPath(shape.translated(-0.7, -0.7));
            p.setBrush(sunken ? light : dark);
            p.drawPath(shape.translated(0.7, 0.7));
            p.setBrush(base);
            p.drawPath(shape);
        };
        QPainterPath shape;
        // Pairs of types share a figure (2 and 6 the diamond, 3 and 5 the circle) and differ only
        // by kBase colour.
        switch (type) {
        case 2:
        case 6: // diamond
            shape.moveTo(8, 3.5);
            shape.lineTo(12.5, 8);
            shape.lineTo(8, 12.5);
            shape.lineTo(3.5, 8);
            shape.closeSubpath();
            emboss(shape, false);
            break;
        case 3:
        case 5: // circle
            shape.addEllipse(QPointF(8, 8), 4, 4);
            emboss(shape, false);
            break;
        case 4: // raised square
            shape.addRect(QRectF(4.5, 4.5, 7, 7));
            emboss(shape, false);
            break;
        case 7: // sunken square
            shape.addRect(QRectF(4.5, 4.5, 7, 7));
            emboss(shape, true);
            break;
        }
        // Antialiasing is turned off so the one-pixel bevel lines fall on whole pixels rather than
        // blurring over two.
        p.setRenderHint(QPainter::Antialiasing, false);
        // Lighter top and left edge, darker bottom and right edge.
        p.setPen(light);
        // The bevel sits at rows and columns 1 and 14, just inside the frame drawn at 0 and 15
        // below.
        p.drawLine(1, 1, 14, 1);
        p.drawLine(1, 1, 1, 14);
        p.setPen(dark);
        p.drawLine(2, 14, 14, 14);
        p.drawLine(14, 2, 14, 14);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen and no antialiasing, a 15 x 15 rectangle outlines pixels 0 through 15,
    // which is the whole image edge.
    p.drawRect(0, 0, 15, 15);
    // The painter is ended before the image is converted, so all of its drawing is in the image.
    p.end();
    return QPixmap::fromImage(img);
}

// The cells of each type as shown in the preview (column, row), type 1 lying flat.
const std::array<std::array<QPoint, 4>, 8> kPreviewCells = {{
    {},
    {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {{{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
    {{{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
    {{{0, 1}, {0, 2}, {1, 0}, {1, 1}}},
    {{{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
    {{{0, 1}, {2, 1}, {1, 0}, {1, 1}}},
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
}};

// Sizes each cell to fit the piece's bounding box, at most 24 px, and centres it. For type 1: 4 x
// 1 cells give min(24, 24, 64) = 24 and origin (0, 20). For type 4: 2 x 3 cells give min(24, 48,
// 21) = 21 and origin (27, 0).
QPixmap drawPreview(int type) {
    QPixmap pm(96, 64);
    // Transparent, so the frame's ground shows around the piece.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    int cols = 0, rows = 0;
    for (QPoint c : kPreviewCells[type]) {
        cols = std::max(cols, c.x() + 1);
        rows = std::max(rows, c.y() + 1);
    }
    const int cell = std::min({24, 96 / cols, 64 / rows});
    const QPoint origin((96 - cols * cell) / 2, (64 - rows * cell) / 2);
    for (QPoint c : kPreviewCells[type])
        p.drawPixmap(QRect(origin + QPoint(c.x() * cell, c.y() * cell), QSize(cell, cell)), tumbleTile(type));
    return pm;
}

// Builds a picture once per distinct width and height and returns a reference into the map. A
// std::map entry does not move when others are added, so references already handed out stay valid.
template <typename Make> const QPixmap& cached(std::map<std::pair<int, int>, QPixmap>& cache, QSize s, Make make) {
    auto key = std::make_pair(s.width(), s.height());
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, make(s)).first;
    return it->second;
}

} // namespace

// An out-of-range type is clamped to the nearest of 1..7, so slot 0 is never filled. A null pixmap
// marks a tile not drawn yet.
const QPixmap& tumbleTile(int type) {
    static std::array<QPixmap, 8> tiles;
    type = std::clamp(type, 1, 7);
    if (tiles[type].isNull())
        tiles[type] = drawTile(type);
    return tiles[type];
}

// Same lazy scheme as tumbleTile, one slot per clamped type.
const QPixmap& tumblePreview(int type) {
    static std::array<QPixmap, 8> previews;
    type = std::clamp(type, 1, 7);
    if (previews[type].isNull())
        previews[type] = drawPreview(type);
    return previews[type];
}

// Types 1 to 3 share one offset and type 6 has its own; every other value, out-of-range ones
// included, takes the default.
QPoint previewPlace(int type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
        return {24, 40};
    case 6:
        return {16, 32};
    default:
        return {16, 40};
    }
}

// Slot 0 holds the up arrow and slot 1 the down arrow, each drawn on first request.
const QPixmap& speedArrow(bool up) {
    static std::array<QPixmap, 2> arrows;
    QPixmap& pm = arrows[up ? 0 : 1];
    if (pm.isNull()) {
        pm = QPixmap(17, 17);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 17, 17);
        g.setColorAt(0, QColor(120, 170, 255));
        g.setColorAt(1, QColor(20, 50, 160));
        p.setBrush(g);
        p.setPen(QPen(QColor(10, 20, 80), 1));
        // The up triangle has its apex at the top, the down triangle at the bottom.
        QPolygonF tri = up ? QPolygonF({QPointF(8.5, 2), QPointF(15, 14), QPointF(2, 14)})
                           : QPolygonF({QPointF(2, 3), QPointF(15, 3), QPointF(8.5, 15)});
        p.drawPolygon(tri);
    }
    return pm;
}

// One background per window size, drawn on the first request for that size.
const QPixmap& tumbleBackground(QSize size) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    return cached(cache, size, [](QSize s) {
        QPixmap pm(s);
        QPainter p(&pm);
        shell::fillGradient(p, pm.rect(), QColor(24, 36, 92), QColor(8, 12, 40));
        // Faint falling blocks in the background.
        p.setOpacity(0.10);
        for (int i = 0; i < 40; ++i) {
            // The multipliers spread the 40 tiles over the area, for example width 300: i = 1
            // gives x 97 and i = 4 gives 388 % 300 = 88. std::max keeps the modulo off zero for an
            // empty size.
            const int x = (i * 97) % std::max(1, s.width());
            const int y = (i * 61 + (i % 3) * 40) % std::max(1, s.height());
            // i % 7 + 1 cycles through types 1..7.
            p.drawPixmap(QRect(x, y, 24, 24), tumbleTile(i % 7 + 1));
        }
        return pm;
    });
}

const QPixmap& optionPanel(QSize size) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    return cached(cache, size, [](QSize s) {
        QPixmap pm(s);
        QPainter p(&pm);
        QLinearGradient g(0, 0, s.width(), s.height());
        g.setColorAt(0, QColor(226, 232, 246));
        g.setColorAt(1, QColor(186, 198, 228));
        p.fillRect(pm.rect(), g);
        return pm;
    });
}

const QPixmap& playerSelectPicture(QSize size) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    return cached(cache, size, [](QSize s) {
        QPixmap pm(s);
        pm.fill(QColor(226, 232, 246));
        QPainter p(&pm);
        p.setPen(QColor(20, 40, 120));
        QFont f("Liberation Sans");
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        // Each caption fills half the height and starts 26 px in from the left edge.
        p.drawText(QRect(26, 0, s.width() - 26, s.height() / 2), Qt::AlignVCenter, "1 Player");
        p.drawText(QRect(26, s.height() / 2, s.width() - 26, s.height() / 2), Qt::AlignVCenter, "2 Players");
        return pm;
    });
}

} // namespace falling_blocks
