// SPDX-License-Identifier: GPL-3.0-or-later
#include "pyramid_art.h"
#include "shell/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <optional>

namespace pyramid {
namespace {

// The lighter and darker ends of the panels' gradient; kGreen is lightened a further 15 per cent
// before use.
const QColor kGreen(0, 192, 0);
const QColor kFelt(0, 128, 0);

// Bold unless asked otherwise; the size is set in pixels, so captions keep the same height on the
// fixed-size pictures whatever the screen's resolution.
QFont captionFont(int pixelSize, bool bold = true) {
    QFont f("Liberation Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Every card picture starts from this card-sized black pixmap, so the pixels outside the rounded
// outline stay black.
QPixmap blankCard() {
    QPixmap pm(kCardSize);
    pm.fill(Qt::black); // the corners outside the rounded card
    return pm;
}

// The card outline is inset by half a pixel (0.5, 0.5, 70 x 95 for a 71 x 96 card), so a one-pixel
// pen on its edge covers whole pixels under antialiasing.
const QRectF kCardRect(0.5, 0.5, kCardSize.width() - 1.0, kCardSize.height() - 1.0);

// One of the twelve backs: a white-bordered card with a coloured field and its pattern.
QPixmap drawBack(int back) {
    // The colour of the field inside the white border and of the pattern drawn on it.
    struct Look {
        QColor field, ink;
    };
    // Indexed by back code minus kFirstBack: back 54 is the first entry, 65 the last.
    static const Look looks[12] = {
        {{30, 70, 170}, {120, 170, 255}}, {{170, 30, 40}, {250, 140, 140}},  {{20, 120, 60}, {140, 220, 150}},
        {{25, 35, 90}, {230, 200, 90}},   {{120, 20, 50}, {240, 170, 80}},   {{0, 110, 120}, {150, 235, 230}},
        {{90, 40, 140}, {210, 170, 250}}, {{200, 100, 20}, {255, 220, 140}}, {{40, 80, 40}, {200, 230, 120}},
        {{20, 90, 170}, {250, 250, 250}}, {{150, 20, 20}, {240, 200, 60}},   {{70, 80, 100}, {200, 210, 230}},
    };
    // A back outside 54..65 takes the nearest end: 70 gives 65, index 11.
    const int i = std::clamp(back, kFirstBack, kLastBack) - kFirstBack;
    const Look& look = looks[i];
    QPixmap pm = blankCard();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(kCardRect, 5, 5);
    // The coloured field sits 4 pixels inside the white border.
    const QRectF field = kCardRect.adjusted(4, 4, -4, -4);
    QPainterPath clip;
    clip.addRoundedRect(field, 3, 3);
    // Patterns are drawn past the field's edges and cut to its rounded shape by this clip, so no
    // row or column ends short.
    p.setClipPath(clip);
    p.fillRect(field, look.field);
    p.setPen(QPen(look.ink, 1.2));
    p.setBrush(Qt::NoBrush);
    const double l = field.left(), t = field.top(), r = field.right(), b = field.bottom();
    // i is already 0..11, so each index picks its own case; indices 0 and 4 share the lattice.
    switch (i % 12) {
    case 0: // diagonal lattice
    case 4:
        // d starts a field height to the left so lines whose top lies left of the field still
        // cross its lower part; each step draws one line each way, 8 pixels apart.
        for (double d = -field.height(); d < field.width() + field.height(); d += 8) {
            p.drawLine(QPointF(l + d, t), QPointF(l + d - field.height(), b));
            p.drawLine(QPointF(l + d - field.height(), t), QPointF(l + d, b));
        }
        if (i == 4) { // with a diamond at every crossing
            p.setBrush(look.ink);
            // Dots of radius 1.4 on an 8-pixel grid shifted 4 to the right; the loops run past the
            // right and bottom so the dots at the edges are clipped rather than missing.
            for (double y = t; y < b + 4; y += 8)
                for (double x = l; x < r + 4; x += 8)
                    p.drawEllipse(QPointF(x + 4, y), 1.4, 1.4);
        }
        break;
    case 1: // checks
        // 6-pixel squares with a gap of one square; every other row starts 6 pixels later, e.g.
        // row y = t starts at l and row y = t + 6 at l + 6, giving a chequer.
        for (double y = t; y < b; y += 6)
            for (double x = l + (std::lround((y - t) / 6) % 2) * 6; x < r; x += 12)
                p.fillRect(QRectF(x, y, 6, 6), look.ink);
        break;
    case 2: // scales
        // Qt counts arc angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half of
        // each 10-pixel circle; alternate rows shift by 5, half a scale, and start left of and
        // above the field.
        for (double y = t - 4; y < b + 6; y += 6)
            for (double x = l - 6 + (std::lround((y - t) / 6) % 2) * 5; x < r + 6; x += 10)
                p.drawArc(QRectF(x, y, 10, 10), 0, 180 * 16);
        break;
    case 3: // dots
        p.setBrush(look.ink);
        p.setPen(Qt::NoPen);
        // Dots 7 pixels apart with every other row shifted 3.5, half a step.
        for (double y = t + 3; y < b; y += 7)
            for (double x = l + 3 + (std::lround((y - t) / 7) % 2) * 3.5; x < r; x += 7)
                p.drawEllipse(QPointF(x, y), 1.6, 1.6);
        break;
    case 5: // waves
        // Each 8-pixel step is one cubic rising 3 above and falling 3 below the base line and
        // ending on it, so the steps join into a smooth wave.
        for (double y = t + 2; y < b + 4; y += 6) {
            QPainterPath wave(QPointF(l - 2, y));
            for (double x = l - 2; x < r + 8; x += 8)
                wave.cubicTo(QPointF(x + 2, y - 3), QPointF(x + 6, y + 3), QPointF(x + 8, y));
            p.drawPath(wave);
        }
        break;
    case 6: // stripes
        // Vertical ink lines every 5 pixels.
        for (double x = l + 2; x < r; x += 5)
            p.drawLine(QPointF(x, t), QPointF(x, b));
        break;
    case 7: { // sunburst
        // 36 rays, one every 10 degrees (pi / 18); at 80 pixels they reach past the clipped field
        // in every direction.
        const QPointF c = field.center();
        for (int k = 0; k < 36; ++k) {
            const double a = k * M_PI / 18;
            p.drawLine(c, c + QPointF(std::cos(a) * 80, std::sin(a) * 80));
        }
        // A field-coloured disc with an ink outline hides where the rays meet at the centre.
        p.setBrush(look.field);
        p.drawEllipse(c, 9, 9);
        break;
    }
    case 8: // fine crosshatch
        for (double x = l; x < r; x += 4)
            p.drawLine(QPointF(x, t), QPointF(x, b));
        for (double y = t; y < b; y += 4)
            p.drawLine(QPointF(l, y), QPointF(r, y));
        break;
    case 9: { // rings
        const QPointF c = field.center();
        // Concentric circles from radius 4 to 59, 5 pixels apart.
        for (double rad = 4; rad < 60; rad += 5)
            p.drawEllipse(c, rad, rad);
        break;
    }
    case 10: // diamonds
        p.setBrush(look.ink);
        p.setPen(Qt::NoPen);
        // Diamonds 8 pixels wide and high, 12 apart in a row; rows are 10 apart and every other
        // row shifts by 6, half a step.
        for (double y = t; y < b + 8; y += 10)
            for (double x = l + (std::lround((y - t) / 10) % 2) * 6; x < r + 6; x += 12) {
                QPainterPath d(QPointF(x, y - 4));
                d.lineTo(x + 4, y);
                d.lineTo(x, y + 4);
                d.lineTo(x - 4, y);
                d.closeSubpath();
                p.drawPath(d);
            }
        break;
    default: { // stars
        p.setBrush(look.ink);
        p.setPen(Qt::NoPen);
        // Stars in rows 14 apart, every other row shifted 7.
        for (double y = t + 6; y < b; y += 14)
            for (double x = l + 6 + (std::lround((y - t - 6) / 14) % 2) * 7; x < r; x += 14) {
                QPainterPath star;
                // Ten corners, 36 degrees apart from the top (-pi/2), alternating between radius
                // 4.5 and 1.8, give a five-pointed star.
                for (int k = 0; k < 10; ++k) {
                    const double a = -M_PI / 2 + k * M_PI / 5;
                    const double rad = k % 2 ? 1.8 : 4.5;
                    const QPointF pt(x + std::cos(a) * rad, y + std::sin(a) * rad);
                    // The first corner starts the path and the others extend it.
                    k ? star.lineTo(pt) : star.moveTo(pt);
                }
                star.closeSubpath();
                p.drawPath(star);
            }
        break;
    }
    }
    // A thin inner frame in the pattern's ink keeps the backs apart at a glance.
    p.setClipping(false);
    p.setPen(QPen(look.ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    return pm;
}

// A dark green card with a lighter outline and a thick light green ring of radius 20 at its
// centre.
QPixmap drawEmptyMark() {
    QPixmap pm = blankCard();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 160, 0), 2));
    p.setBrush(QColor(0, 60, 0));
    // Inset one pixel more than the card so the 2-pixel pen stays inside the pixmap.
    p.drawRoundedRect(kCardRect.adjusted(1, 1, -1, -1), 5, 5);
    p.setPen(QPen(QColor(80, 230, 80), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(kCardSize.width() / 2.0, kCardSize.height() / 2.0), 20, 20);
    return pm;
}

// A picture with a green ground and a bevelled edge, with a title at its top.
QPixmap panel(QSize size, const QString& title, int titlePixels) {
    // The ground is left to shell::fillGradient with a lighter kGreen and kFelt; the light top and
    // left lines and dark right and bottom lines then give the raised edge.
    QPixmap pm(size);
    QPainter p(&pm);
    shell::fillGradient(p, pm.rect(), kGreen.lighter(115), kFelt);
    p.setPen(QColor(170, 255, 170));
    p.drawLine(0, 0, size.width() - 1, 0);
    p.drawLine(0, 0, 0, size.height() - 1);
    p.setPen(QColor(0, 70, 0));
    p.drawLine(size.width() - 1, 0, size.width() - 1, size.height() - 1);
    p.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
    if (!title.isEmpty()) {
        p.setFont(captionFont(titlePixels));
        p.setPen(QColor(0, 50, 0));
        // The title is drawn twice: a dark copy one pixel right and down as its shadow, then the
        // pale copy over it.
        p.drawText(QRect(7, 1, size.width(), titlePixels + 4), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setPen(QColor(255, 255, 210));
        p.drawText(QRect(6, 0, size.width(), titlePixels + 4), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    return pm;
}

// Vertical centring is always added to the alignment asked for.
void caption(QPainter& p, const QRect& r, const QString& text, Qt::Alignment align = Qt::AlignLeft,
             const QColor& colour = QColor(255, 255, 210)) {
    p.setPen(colour);
    p.drawText(r, align | Qt::AlignVCenter, text);
}

} // namespace

// The cast depends on platform::Suit listing the suits in suitOf's order 0..3.
platform::Suit suitOfCode(int code) {
    return static_cast<platform::Suit>(suitOf(code));
}

QString cardName(int code) {
    // Codes must be 0..51; e.g. code 45 gives rank 45 / 4 + 1 = 12 and suit 45 % 4 = 1, "Queen of
    // diamonds".
    static const char* const ranks[] = {"Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
    static const char* const suits[] = {"clubs", "diamonds", "hearts", "spades"};
    return QString("%1 of %2").arg(ranks[rankOf(code) - 1], suits[suitOf(code)]);
}

const QPixmap& cardFace(int code) {
    // Each face is built on its first request and kept for the rest of the run, so the returned
    // reference stays valid.
    static std::array<std::optional<QPixmap>, 52> faces;
    // An out-of-range code shows the face of card 0 or 51.
    code = std::clamp(code, 0, 51);
    if (!faces[code]) {
        // The deck's face is painted over the blank card, so pixels it leaves untouched remain
        // black.
        QPixmap pm = blankCard();
        QPainter p(&pm);
        p.drawPixmap(0, 0, platform::CardFaces::instance().face(suitOfCode(code), rankOf(code), kCardSize));
        faces[code] = pm;
    }
    return *faces[code];
}

const QPixmap& cardBack(int back) {
    // Cached like the faces, with the same index drawBack uses.
    static std::array<std::optional<QPixmap>, 12> backs;
    const int i = std::clamp(back, kFirstBack, kLastBack) - kFirstBack;
    if (!backs[i])
        backs[i] = drawBack(back);
    return *backs[i];
}

const QPixmap& emptyStockMark() {
    static const QPixmap mark = drawEmptyMark();
    return mark;
}

// The pixmaps are returned by value from the cached ones.
QPixmap cardPicture(const Picture& picture) {
    switch (picture.kind) {
    case Picture::Face:
        // A face request outside the cards draws nothing.
        return picture.code >= 0 && picture.code <= 51 ? cardFace(picture.code) : QPixmap();
    case Picture::Back:
        // cardBack clamps the code, so any back code gives a picture.
        return cardBack(picture.code);
    case Picture::EmptyMark:
        // The picture's code plays no part in the empty mark.
        return emptyStockMark();
    case Picture::Nothing:
        break;
    }
    return QPixmap();
}

const QPixmap& countersPicture() {
    static const QPixmap picture = [] {
        // The black ground shows only at the corners outside the rounded plate.
        QPixmap pm(165, 42);
        pm.fill(Qt::black);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // A pale plate, so the blue counters read well on it.
        p.setPen(QPen(QColor(0, 150, 0), 2));
        p.setBrush(QColor(226, 238, 222));
        p.drawRoundedRect(QRectF(1, 1, 163, 40), 5, 5);
        p.setFont(captionFont(11));
        const QColor ink(0, 80, 0);
        // Each caption is right-aligned, so its end sits at a fixed x (78, 62 and 150).
        caption(p, QRect(4, 2, 74, 15), "Cards left", Qt::AlignRight, ink);
        caption(p, QRect(4, 25, 58, 15), "Stock", Qt::AlignRight, ink);
        caption(p, QRect(90, 23, 60, 15), "Waste", Qt::AlignRight, ink);
        return pm;
    }();
    return picture;
}

const QPixmap& scoresPicture() {
    static const QPixmap picture = [] {
        QPixmap pm = panel({122, 116}, "Scores", 12);
        QPainter p(&pm);
        p.setFont(captionFont(11));
        // The five rows follow Statistics: wins, then the abandoned-game buckets; the last is
        // labelled "19-28".
        const char* const names[] = {"Wins", "1-3", "4-9", "10-18", "19-28"};
        const int tops[] = {23, 37, 55, 74, 92};
        // Each name ends at x = 59 in a 15-pixel-high row at its top from tops.
        for (int k = 0; k < 5; ++k)
            caption(p, QRect(4, tops[k], 55, 15), names[k], Qt::AlignRight);
        return pm;
    }();
    return picture;
}

const QPixmap& optionPicture() {
    static const QPixmap picture = [] {
        // Only the two captions are drawn; the rest of the panel is its titled ground.
        QPixmap pm = panel({230, 160}, "Option", 16);
        QPainter p(&pm);
        p.setFont(captionFont(11));
        caption(p, QRect(38, 110, 95, 17), "Display Score");
        caption(p, QRect(38, 132, 95, 17), "Show Cards");
        return pm;
    }();
    return picture;
}

const QPixmap& cardNumberPicture() {
    static const QPixmap picture = [] {
        // The captions start at x = 37, leaving room at the left of the panel.
        QPixmap pm = panel({121, 73}, "Card Number", 11);
        QPainter p(&pm);
        p.setFont(captionFont(11));
        caption(p, QRect(37, 20, 80, 17), "Take one");
        caption(p, QRect(37, 40, 80, 17), "Take three");
        return pm;
    }();
    return picture;
}

} // namespace pyramid
