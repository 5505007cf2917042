// SPDX-License-Identifier: GPL-3.0-or-later
#include "solitaire_art.h"

#include "platform/card_faces.h"
#include "platform/random.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace solitaire::art {

namespace {

// The size the faces, backs, empty-stock markers and foundation placeholders are drawn at, so the
// table can lay them on its card rectangles without scaling.
const QSize kCard(kCardWidth, kCardHeight);

// Maps the table's suit number to the system deck's suit in the order clubs, spades, hearts,
// diamonds; numbers outside 0 to 3 are clamped, so 7 gives diamonds and -1 clubs.
platform::Suit deckSuit(int suit) {
    static const platform::Suit suits[] = {platform::Suit::Clubs, platform::Suit::Spades, platform::Suit::Hearts,
                                           platform::Suit::Diamonds};
    return suits[std::clamp(suit, 0, 3)];
}

// Makes a picture the first time its key is asked for and returns the stored one after that, for
// the rest of the run. Keys carry the kind and the design number ("back2", "empty2"), so kinds
// never share an entry.
QPixmap cached(const QString& key, const std::function<QPixmap()>& make) {
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, make());
    return *it;
}

// A drawn back's colours: `ground` fills the inner panel, `line` draws its pattern.
struct BackLook {
    QColor ground, line;
};
// Entry 0 is left empty: back design 0 comes from the system deck and its empty marker has its own
// colour, so only entries 1 to 3 are read for their colours.
const BackLook kBackLooks[] = {
    {{}, {}}, {{24, 60, 150}, {110, 150, 225}}, {{150, 28, 34}, {230, 120, 110}}, {{22, 110, 60}, {120, 200, 140}}};

// The rounded outline, corner radius 5, shared by backs, empty markers and placeholders.
QPainterPath cardOutline(QRectF r) {
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    return path;
}

// Called through `back` and `backEdge`. Paints a white card with a grey border, fills an inner
// panel 4 pixels in with the design's ground, clips to that panel so the pattern cannot spill onto
// the white margin, draws the pattern, then draws a white frame 3 pixels inside the panel.
QPixmap drawnBack(int design) {
    const BackLook& look = kBackLooks[design];
    QPixmap pm(kCard);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts the 1-pixel border on pixel centres, so the antialiased line
    // stays sharp and inside the pixmap.
    const QRectF outer(0.5, 0.5, kCardWidth - 1, kCardHeight - 1);
    p.fillPath(cardOutline(outer), Qt::white);
    p.setPen(QColor(90, 90, 90));
    p.drawPath(cardOutline(outer));
    const QRectF inner = outer.adjusted(4, 4, -4, -4);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, 3, 3);
    p.fillPath(innerPath, look.ground);
    p.setClipPath(innerPath);
    p.setPen(QPen(look.line, 1.2));
    switch (design) {
    case 1: // lattice
        // Starting at -kCardHeight lets 45-degree lines that begin left of the card still cross
        // its left part; every 8 pixels two lines run in opposite directions, forming the lattice.
        for (int d = -kCardHeight; d < kCardWidth + kCardHeight; d += 8) {
            p.drawLine(QPointF(d, 0), QPointF(d + kCardHeight, kCardHeight));
            p.drawLine(QPointF(d, kCardHeight), QPointF(d + kCardHeight, 0));
        }
        break;
    case 2: // diamonds
        for (int y = 0; y < kCardHeight; y += 12)
            for (int x = (y / 12 % 2) * 6; x < kCardWidth; x += 12) {
                QPolygonF diamond({QPointF(x, y - 5), QPointF(x + 5, y), QPointF(x, y + 5), QPointF(x - 5, y)});
                p.setBrush(look.line);
                p.drawPolygon(diamond);
            }
        break;
    default: // waves
        // One wave every 7 pixels from y=4; adding `y` to the sine's phase shifts each row so the
        // crests do not line up vertically.
        for (int y = 4; y < kCardHeight; y += 7) {
            QPainterPath wave;
            wave.moveTo(0, y);
            for (int x = 0; x <= kCardWidth; x += 2)
                wave.lineTo(x, y + 2.5 * std::sin(x / 5.0 + y));
            p.drawPath(wave);
        }
        break;
    }
    p.setClipping(false);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner.adjusted(3, 3, -3, -3), 2, 2);
    return pm;
}

} // namespace

// The value is clamped to 1 to 13; faces are not kept in this file's cache but fetched each time
// from the system deck at card size.
QPixmap face(int suit, int value) {
    return platform::CardFaces::instance().face(deckSuit(suit), std::clamp(value, 1, 13), kCard);
}

// Out-of-range designs are clamped (9 becomes 3); design 0 is the system deck's back, designs 1 to
// 3 are drawn once and cached.
QPixmap back(int design) {
    design = std::clamp(design, 0, kBackDesigns - 1);
    if (design == 0)
        return platform::CardFaces::instance().back(kCard);
    return cached(QString("back%1").arg(design), [design] { return drawnBack(design); });
}

// Design 0's marker uses a fixed green; the others darken their design's ground. Each is a filled
// card shape with a light frame 2 pixels in and a light ring of radius 16 at the centre.
QPixmap emptyMarker(int design) {
    design = std::clamp(design, 0, kBackDesigns - 1);
    return cached(QString("empty%1").arg(design), [design] {
        const QColor ground = design == 0 ? QColor(30, 70, 45) : kBackLooks[design].ground.darker(160);
        QPixmap pm(kCard);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF outer(0.5, 0.5, kCardWidth - 1, kCardHeight - 1);
        p.fillPath(cardOutline(outer), ground);
        p.setPen(QPen(QColor(220, 220, 200), 2));
        p.drawPath(cardOutline(outer.adjusted(2, 2, -2, -2)));
        p.setPen(QPen(QColor(220, 220, 200), 4));
        p.drawEllipse(QPointF(kCardWidth / 2.0, kCardHeight / 2.0), 16, 16);
        return pm;
    });
}

// A 3-pixel column from x=61 of the back, used as a slice of the stock's thickness; `back` clamps
// the design it is given.
QPixmap backEdge(int design) {
    return cached(QString("backedge%1").arg(design), [design] { return back(design).copy(61, 0, 3, kCardHeight); });
}

// The same picture for every design: a 2-pixel white strip with a 1-pixel grey line at its left, 4
// pixels short of the top and bottom.
QPixmap frontEdge(int design) {
    return cached(QString("frontedge%1").arg(design), [design] {
        Q_UNUSED(design);
        QPixmap pm(3, kCardHeight);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.fillRect(QRect(1, 4, 2, kCardHeight - 8), Qt::white);
        p.fillRect(QRect(0, 4, 1, kCardHeight - 8), QColor(90, 90, 90));
        return pm;
    });
}

// A translucent card outline with a suit symbol in the same order as `deckSuit`, so placeholder k
// shows the suit foundation k takes.
QPixmap goalPlaceholder(int k) {
    k = std::clamp(k, 0, 3);
    return cached(QString("goal%1").arg(k), [k] {
        QPixmap pm(kCard);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF outer(1, 1, kCardWidth - 2, kCardHeight - 2);
        p.fillPath(cardOutline(outer), QColor(255, 255, 255, 40));
        p.setPen(QPen(QColor(255, 255, 255, 170), 2));
        p.drawPath(cardOutline(outer));
        static const char* const symbols[] = {"\u2663", "\u2660", "\u2665", "\u2666"};
        QFont f("DejaVu Sans");
        f.setPixelSize(34);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 170));
        p.drawText(outer, Qt::AlignCenter, QString::fromUtf8(symbols[k]));
        return pm;
    });
}

// `frontDesign` has no effect, since faces come from the system deck alone; states other than the
// three listed, such as kFaceDown, give a null picture.
QPixmap cardPicture(const SolitaireCard& card, int frontDesign, int backDesign) {
    Q_UNUSED(frontDesign);
    switch (card.state) {
    case kShowBack:
        return back(backDesign);
    case kShowEmpty:
        return emptyMarker(backDesign);
    case kShowFace:
        return face(card.suit, card.value);
    default:
        return {};
    }
}

QImage background(int n) {
    // Value noise on a wrapping lattice, so the picture tiles without seams; a few octaves over a base colour.
    struct Look {
        QColor base;
        double grain;   // strength of the noise
        double stripes; // wood-like stretch along x (0 for felt)
    };
    static const Look looks[] = {
        {{28, 110, 52}, 18, 0}, {{30, 62, 120}, 18, 0}, {{120, 72, 40}, 30, 6}, {{24, 84, 92}, 14, 0}};
    // n is clamped to 1 to kBackgrounds and picks look n-1; look 3 is the only one with stripes.
    const Look& look = looks[std::clamp(n, 1, kBackgrounds) - 1];
    constexpr int kSize = 256;
    // Seeded from n, so a given background comes out the same picture every time it is generated.
    platform::Random random(0x5011 + static_cast<std::uint64_t>(n));
    std::array<std::array<double, 64>, 64> lattice{};
    for (auto& row : lattice)
        for (double& v : row)
            v = random.next();
    // Blends the four lattice values around (x, y) with smoothstep weights 3t²-2t³. Indices wrap
    // modulo `cells`, so the right edge meets the left: at x=255 with 8 cells, fx is about 7.97
    // and the right neighbour 8 wraps to 0.
    auto noise = [&](double x, double y, int cells) {
        const double fx = x * cells / kSize, fy = y * cells / kSize;
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const double tx = fx - x0, ty = fy - y0;
        auto at = [&](int i, int j) { return lattice[(j % cells) % 64][(i % cells) % 64]; };
        const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
        const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
        return a + (b - a) * sy;
    };
    QImage img(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Three octaves of 8, 32 and 64 cells with weights summing to 1; subtracting 0.5
            // centres v between -0.5 and 0.5.
            double v = 0.5 * noise(x, y, 8) + 0.3 * noise(x, y, 32) + 0.2 * noise(x, y, 64) - 0.5;
            if (look.stripes > 0)
                v = 0.6 * std::sin(2 * M_PI * (y / double(kSize) * look.stripes + noise(x, y, 4))) + 0.4 * v;
            // The same offset is added to every channel and clamped to 0-255: v=0.25 with grain 18
            // gives lround(4.5)=5.
            const int d = static_cast<int>(std::lround(v * look.grain));
            img.setPixel(x, y,
                         qRgb(std::clamp(look.base.red() + d, 0, 255), std::clamp(look.base.green() + d, 0, 255),
                              std::clamp(look.base.blue() + d, 0, 255)));
        }
    return img;
}

} // namespace solitaire::art
