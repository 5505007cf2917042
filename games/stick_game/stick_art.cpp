// SPDX-License-Identifier: GPL-3.0-or-later
#include "stick_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>
#include <map>
#include <tuple>

namespace stick {
namespace {

constexpr int kStickWidth = 12;
constexpr int kStickHeight = 22;

// A small fixed generator for the pictures' scattered details, so every run draws the same picture.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : s_(seed) {}
    // Each call advances the seed by a linear congruential step, wrapping modulo 2^32 through
    // unsigned arithmetic, and keeps its top 24 bits: (s >> 8) is at most 16777215, so dividing by
    // 2^24 gives a value in [0, 1).
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.0;
    }

private:
    std::uint32_t s_;
};

// The rod (x 3 to 9, y 1 to 21) fits inside the 12 x 22 picture and is painted on a black ground.
QPixmap drawStick(bool selected) {
    QPixmap pm(kStickWidth, kStickHeight);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = selected ? QColor(214, 40, 36) : QColor(44, 96, 232);
    // A rounded rod, lit from the left.
    const QRectF rod(3, 1, 6, 20);
    // The gradient runs across the rod, not along it: dark left edge, highlight at 35%, base
    // colour, then a darker right edge.
    QLinearGradient g(rod.left(), 0, rod.right(), 0);
    g.setColorAt(0.0, base.darker(150));
    g.setColorAt(0.35, base.lighter(165));
    g.setColorAt(0.6, base);
    g.setColorAt(1.0, base.darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(rod, 3, 3);
    // A small gloss near the top.
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(4.3, 2.2, 1.8, 4.5));
    return pm;
}

// Faint sticks lying about at random angles, for the larger backgrounds.
void scatterSticks(QPainter& p, QSize size, std::uint32_t seed, QColor colour, int per10000Pixels) {
    Scatter s(seed);
    // The count scales with the area and truncates; for example 679 x 488 at 2 per 10000 pixels
    // gives 662704 / 10000 = 66 sticks.
    const int n = size.width() * size.height() * per10000Pixels / 10000;
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    for (int i = 0; i < n; ++i) {
        const double x = s.next() * size.width();
        const double y = s.next() * size.height();
        // A line looks the same turned by 180 degrees, so angles from 0 to 180 cover every
        // direction; lengths run from 14 to 26.
        const double angle = s.next() * 180.0;
        const double length = 14 + s.next() * 12;
        // save and restore keep each stick's translation and rotation from adding onto the next
        // one's.
        p.save();
        p.translate(x, y);
        p.rotate(angle);
        p.drawLine(QPointF(-length / 2, 0), QPointF(length / 2, 0));
        p.restore();
    }
}

QPixmap drawBackground(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, QColor(0, 0, 0));
    g.setColorAt(1.0, QColor(6, 16, 46));
    p.fillRect(pm.rect(), g);
    // A fixed seed makes the scatter the same on every redraw of a given size.
    scatterSticks(p, size, 0x5eed1u, QColor(40, 70, 140, 36), 2);
    return pm;
}

QPixmap drawOptionPanel(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0.0, QColor(10, 28, 52));
    g.setColorAt(1.0, QColor(2, 8, 20));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 10));
    // Faint lines on every third row of pixels.
    for (int y = 0; y < size.height(); y += 3)
        p.drawLine(0, y, size.width(), y);
    return pm;
}

QPixmap drawOptionFrame(OptionFrame frame, QSize size) {
    QColor top, bottom;
    switch (frame) {
    case OptionFrame::Rows:
        top = QColor(0, 46, 52), bottom = QColor(0, 14, 18);
        break;
    case OptionFrame::Other:
        top = QColor(22, 20, 60), bottom = QColor(6, 6, 22);
        break;
    case OptionFrame::Players:
        top = QColor(0, 44, 26), bottom = QColor(0, 14, 10);
        break;
    case OptionFrame::Level:
        top = QColor(44, 14, 52), bottom = QColor(14, 4, 20);
        break;
    }
    QPixmap pm(size);
    QPainter p(&pm);
    // The light falls from a point a quarter of the way along the top edge.
    QRadialGradient g(QPointF(size.width() * 0.25, 0), size.width() * 0.9);
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.fillRect(pm.rect(), g);
    // The seed differs by the frame's enum value, so each kind of frame gets its own scatter.
    scatterSticks(p, size, 0xf2a3u + static_cast<std::uint32_t>(frame), QColor(255, 255, 255, 14), 4);
    return pm;
}

} // namespace

// Both pictures are drawn on the first call and kept for the program's run.
const QPixmap& stickPicture(bool selected) {
    static const QPixmap blue = drawStick(false);
    static const QPixmap red = drawStick(true);
    return selected ? red : blue;
}

const QPixmap& stickBackground(QSize size) {
    // The window follows the launcher's size: only the latest size is kept.
    static QPixmap last;
    // The picture is redrawn only when the size changes; a reference returned earlier then shows
    // the new picture.
    if (last.size() != size)
        last = drawBackground(size);
    return last;
}

const QPixmap& optionPanel(QSize size) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    // try_emplace adds an empty entry only for a new size, so each size is drawn once; std::map
    // keeps earlier references valid as entries are added.
    auto [it, added] = cache.try_emplace({size.width(), size.height()});
    if (added)
        it->second = drawOptionPanel(size);
    return it->second;
}

const QPixmap& optionFramePicture(OptionFrame frame, QSize size) {
    static std::map<std::tuple<int, int, int>, QPixmap> cache;
    // Keyed by frame and size, so each frame kind is drawn once per size.
    auto [it, added] = cache.try_emplace({static_cast<int>(frame), size.width(), size.height()});
    if (added)
        it->second = drawOptionFrame(frame, size);
    return it->second;
}

} // namespace stick
