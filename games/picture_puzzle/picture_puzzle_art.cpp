// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_puzzle_art.h"

#include "picture_puzzle_rules.h"
#include "shell/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace picture_puzzle {
namespace {

// Every scene paints an S x S image, yet most coordinates in the scenes are fixed numbers beside
// S, so a scene's layout holds for one value of S only.
constexpr int S = kPictureSize;
constexpr double kPi = std::numbers::pi;

// A small fixed generator, so the scenes come out the same on every machine.
class Dice {
public:
    // A zero state stays zero through every shift and xor, so next would return 0 forever; a zero
    // seed is therefore replaced by 1.
    explicit Dice(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    // Three xorshift steps, then the low 24 bits divided by 2^24: results lie in [0, 1) in steps
    // of 2^-24, each held exactly by a double. A state whose low bits are 0x800000 gives 0.5.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xFFFFFF) / double(0x1000000);
    }
    // Gives a value from lo up to but short of hi. With lo above hi it runs the other way, from lo
    // down towards hi.
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * n) % n; }

private:
    // The state only moves forward, so each value a scene gets depends on how many draws came
    // before it: a draw added early in a scene shifts every random value after it and changes the
    // rest of the picture.
    std::uint32_t state_;
};

// Alpha defaults to fully opaque.
QColor rgba(int r, int g, int b, int a = 255) {
    return QColor(r, g, b, a);
}

// A top-to-bottom gradient, tilted a little so that the light changes across the picture too: no two places of
// a sky or a sea look quite alike.
void fillVertical(QPainter& p, const QRectF& r, std::initializer_list<std::pair<double, QColor>> stops) {
    // The gradient runs from the top-left to the bottom-left pushed right by 0.3 x height. For a
    // 205 px high sky the line ends at (61.5, 205), so bands of equal colour tilt instead of lying
    // flat. Stop positions 0 to 1 are measured along that line.
    QLinearGradient g(r.topLeft(), r.bottomLeft() + QPointF(r.height() * 0.3, 0));
    for (const auto& [at, c] : stops)
        g.setColorAt(at, c);
    p.fillRect(r, g);
}

// The colour fades from `inner` at the centre to the same colour at alpha 0 on the rim, so the
// disc has no visible edge. The painter is left with the pen off and the gradient as brush, so
// callers set their own brush before drawing anything else.
void glow(QPainter& p, QPointF centre, double radius, QColor inner) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, inner);
    QColor outer = inner;
    outer.setAlpha(0);
    g.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// A mountain or hill line across the picture by midpoint displacement, closed down to `bottom`.
QPainterPath ridge(Dice& dice, double baseY, double amplitude, double roughness, double bottom, double left = -2,
                   double right = S + 2) {
    // Holds 65 heights for the 64 steps across the picture. The two ends take half the amplitude
    // as offset; every height between them is set by the halving passes below.
    const int steps = 64;
    std::vector<double> y(steps + 1, baseY);
    y[0] = baseY + dice.range(-amplitude, amplitude) * 0.5;
    y[steps] = baseY + dice.range(-amplitude, amplitude) * 0.5;
    double spread = amplitude;
    // The passes run at step 64, 32, 16, 8, 4 and 2. Each sets the midpoint of every span to the
    // mean of its ends plus a random offset within plus or minus spread, and spread shrinks by
    // `roughness` after every pass. With amplitude 64 and roughness 0.58 the spreads are 64, 37.1,
    // 21.5, 12.5, 7.2 and 4.2. One ridge takes 2 + 1 + 2 + 4 + 8 + 16 + 32 = 65 draws.
    for (int step = steps; step > 1; step /= 2) {
        for (int i = 0; i < steps; i += step) {
            const int mid = i + step / 2;
            y[mid] = (y[i] + y[i + step]) / 2 + dice.range(-spread, spread);
        }
        spread *= roughness;
    }
    // The outline starts at (left, bottom), runs along the 65 heights and comes down to (right,
    // bottom). The default left and right lie 2 px outside the picture, so the filled edge falls
    // beyond both sides.
    QPainterPath path;
    path.moveTo(left, bottom);
    for (int i = 0; i <= steps; ++i)
        path.lineTo(left + (right - left) * i / steps, y[i]);
    path.lineTo(right, bottom);
    path.closeSubpath();
    return path;
}

void pine(QPainter& p, QPointF base, double height, QColor colour, QColor snow = QColor()) {
    // Tier t spans from base.y - h(0.73 + 0.27t) down to base.y - h(0.12 + 0.27t), and its
    // half-width is w(1 - 0.22t)/2. For height 50 the top tier's apex sits 63.5 px above the base,
    // so the tree drawn stands taller than `height`.
    const double w = height * 0.42;
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(160));
    p.drawRect(QRectF(base.x() - w * 0.08, base.y() - height * 0.18, w * 0.16, height * 0.18));
    for (int tier = 0; tier < 3; ++tier) {
        const double top = base.y() - height * (0.45 + 0.27 * tier) - height * 0.28;
        const double bottom = base.y() - height * (0.12 + 0.27 * tier);
        const double half = w * (1.0 - 0.22 * tier) / 2;
        QPainterPath t;
        t.moveTo(base.x(), top);
        t.lineTo(base.x() + half, bottom);
        t.lineTo(base.x() - half, bottom);
        t.closeSubpath();
        // Tiers alternate between a lighter and the plain colour, so neighbouring tiers stay apart
        // even in a dark scene.
        p.setBrush(tier % 2 ? colour : colour.lighter(112));
        p.drawPath(t);
        // The default QColor() is invalid, so snow is drawn only when a colour is passed. The cap
        // covers the top 45% of each tier and has a curved lower edge.
        if (snow.isValid()) {
            QPainterPath cap;
            cap.moveTo(base.x(), top);
            cap.lineTo(base.x() + half * 0.45, top + (bottom - top) * 0.45);
            cap.quadTo(base.x(), top + (bottom - top) * 0.6, base.x() - half * 0.45, top + (bottom - top) * 0.45);
            cap.closeSubpath();
            p.setBrush(snow);
            p.drawPath(cap);
        }
    }
}

void cloud(QPainter& p, QPointF at, double size, QColor light, QColor shade) {
    QPainterPath c;
    c.addEllipse(at + QPointF(-size * 0.9, 0), size * 0.7, size * 0.45);
    c.addEllipse(at + QPointF(-size * 0.3, -size * 0.35), size * 0.6, size * 0.55);
    c.addEllipse(at + QPointF(size * 0.35, -size * 0.25), size * 0.65, size * 0.55);
    c.addEllipse(at + QPointF(size * 0.95, 0.05 * size), size * 0.6, size * 0.4);
    c.addEllipse(at + QPointF(0, size * 0.1), size * 1.1, size * 0.35);
    // WindingFill counts every overlap of the five ellipses as inside, and simplified() merges
    // them into one outline. The vertical gradient, from `light` one size above `at` to `shade`
    // half a size below, then runs once over the whole cloud.
    c.setFillRule(Qt::WindingFill);
    QLinearGradient g(at + QPointF(0, -size), at + QPointF(0, size * 0.5));
    g.setColorAt(0, light);
    g.setColorAt(1, shade);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(c.simplified());
}

// Each star takes four draws (x, y, brightness, size), so 40 stars use 160. Alpha lies between 30%
// and 100% of maxAlpha, and about one star in eight gets the larger radius 1.3.
void stars(QPainter& p, Dice& dice, int count, QRectF area, int maxAlpha = 255) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(dice.range(area.left(), area.right()), dice.range(area.top(), area.bottom()));
        const int a = static_cast<int>(dice.range(0.3, 1.0) * maxAlpha);
        const double r = dice.next() < 0.12 ? 1.3 : 0.7;
        p.setBrush(rgba(255, 250, 235, a));
        p.drawEllipse(at, r, r);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The twelve scenes.

void mountainLake(QPainter& p) {
    // The fixed seed makes this scene the same on every run. The far ridge below uses a generator
    // of its own, so its shape does not change with the number of draws the stars and clouds take.
    Dice dice(11);
    fillVertical(
        p, QRectF(0, 0, S, 205),
        {{0, rgba(24, 36, 104)}, {0.45, rgba(118, 78, 158)}, {0.8, rgba(246, 138, 92)}, {1, rgba(255, 204, 124)}});
    // Stars only in the top 60 px, where the sky gradient is darkest, and kept faint by maxAlpha
    // 160.
    stars(p, dice, 40, QRectF(0, 0, S, 60), 160);
    // The glow comes before the disc so the disc stays sharp on top of it. The glow also turns the
    // pen off, which the disc needs.
    glow(p, QPointF(214, 176), 90, rgba(255, 226, 160, 190));
    p.setBrush(rgba(255, 240, 196));
    p.drawEllipse(QPointF(214, 178), 19, 19);
    // Thin evening clouds, lit from below.
    for (int i = 0; i < 8; ++i) {
        // Eight strips 14 px apart from y 48, each jittered by up to 4 px. Their peak alpha drops
        // by 6 per strip, from 150 down to 108.
        const double y = 48 + i * 14 + dice.range(-4, 4);
        const double x = dice.range(-30, 240), w = dice.range(70, 150), h = dice.range(3, 8);
        QLinearGradient g(x, 0, x + w, 0);
        g.setColorAt(0, rgba(255, 170, 160, 0));
        g.setColorAt(0.5, rgba(255, 176, 160, 150 - i * 6));
        g.setColorAt(1, rgba(255, 170, 160, 0));
        p.setBrush(g);
        p.drawEllipse(QRectF(x, y, w, h));
    }
    // Seed 5 belongs to the far ridge alone, which also keeps its outline the same for the snow
    // cap and for the mirror image.
    Dice peaks(5);
    const QPainterPath far = ridge(peaks, 134, 64, 0.58, 206);
    p.setBrush(rgba(112, 92, 152));
    p.drawPath(far);
    // Snow on the peaks, down to a ragged snow line.
    QPainterPath snowField;
    snowField.moveTo(-2, 0);
    // The snow line is 122 plus two sines, so it wanders within 11 px of y 122. Intersecting it
    // with the far ridge paints white only the parts of the ridge above that line.
    for (int x = -2; x <= S + 2; x += 3)
        snowField.lineTo(x, 122 + 7 * std::sin(x / 9.0) + 4 * std::sin(x / 3.3));
    snowField.lineTo(S + 2, 0);
    snowField.closeSubpath();
    p.setBrush(rgba(244, 226, 240));
    p.drawPath(far.intersected(snowField));
    // The middle ridge takes its values from the main generator, after the stars and clouds.
    const QPainterPath mid = ridge(dice, 176, 26, 0.6, 206);
    p.setBrush(rgba(58, 58, 108));
    p.drawPath(mid);

    // The lake, with the mountains mirrored in it.
    fillVertical(p, QRectF(0, 202, S, 118),
                 {{0, rgba(150, 100, 140)}, {0.3, rgba(70, 60, 120)}, {1, rgba(18, 24, 58)}});
    // The matrix maps y to 404 - y, a reflection about y 202, the lake's top edge. A peak at y 134
    // lands at 270, and both ridges are mirrored with lower alpha so the water shows through.
    QTransform mirror(1, 0, 0, -1, 0, 404);
    p.setBrush(rgba(112, 92, 152, 90));
    p.drawPath(mirror.map(far));
    p.setBrush(rgba(40, 40, 90, 120));
    p.drawPath(mirror.map(mid));
    // The sun's glitter: 26 strips every 4 px down from y 206. Each narrows by 1.4 px and loses 6
    // of alpha, so strip 25 is about 11 px wide at alpha 50.
    for (int i = 0; i < 26; ++i) {
        const double y = 206 + i * 4.0 + dice.range(0, 2);
        const double w = 46 - i * 1.4 + dice.range(-6, 6);
        p.setBrush(rgba(255, 214, 150, 200 - i * 6));
        p.drawRect(QRectF(214 - w / 2 + dice.range(-5, 5), y, w, 1.4));
    }
    // Shores, a cabin and pines.
    QPainterPath leftShore;
    leftShore.moveTo(0, 214);
    leftShore.cubicTo(60, 212, 110, 240, 150, 320);
    leftShore.lineTo(0, 320);
    leftShore.closeSubpath();
    QLinearGradient shoreGrad(0, 214, 150, 320);
    shoreGrad.setColorAt(0, rgba(40, 68, 52));
    shoreGrad.setColorAt(1, rgba(16, 30, 28));
    p.setBrush(shoreGrad);
    p.drawPath(leftShore);
    // Tufts of grass on the near shore.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgba(62, 96, 62, 170), 1));
    for (int i = 0; i < 90; ++i) {
        const double y = dice.range(250, 320);
        // The right limit 120(y - 214)/106 grows with depth to follow the shore's slope. Grass at
        // y 250 may reach x 40.8; grass at y 320 may reach 120.
        const double x = dice.range(0, 120 * (y - 214) / 106);
        p.drawLine(QPointF(x, y), QPointF(x + dice.range(-2, 2), y - dice.range(3, 7)));
    }
    p.setPen(Qt::NoPen);
    QPainterPath rightShore;
    rightShore.moveTo(S, 226);
    rightShore.cubicTo(290, 226, 250, 236, 230, 250);
    rightShore.lineTo(S, 256);
    rightShore.closeSubpath();
    p.setBrush(rgba(36, 56, 48));
    p.drawPath(rightShore);
    // A cabin with a lit window on the right shore, and its landing stage.
    p.setBrush(rgba(70, 40, 30));
    p.drawRect(QRectF(262, 216, 30, 18));
    QPainterPath roof;
    roof.moveTo(258, 217);
    roof.lineTo(277, 203);
    roof.lineTo(296, 217);
    roof.closeSubpath();
    p.setBrush(rgba(110, 50, 40));
    p.drawPath(roof);
    glow(p, QPointF(270, 224), 10, rgba(255, 210, 120, 160));
    p.setBrush(rgba(255, 220, 130));
    p.drawRect(QRectF(266, 221, 7, 6));
    p.setBrush(rgba(90, 60, 40));
    p.drawRect(QRectF(236, 240, 30, 3));
    for (double x : {238.0, 250.0, 262.0})
        p.drawRect(QRectF(x, 240, 2, 9));
    // Nine pines step down the left shore 14 px apart and 6 px lower each time. Five smaller ones
    // follow on the right shore.
    for (int i = 0; i < 9; ++i)
        pine(p, QPointF(8 + i * 14 + dice.range(-4, 4), 230 + i * 6 + dice.range(0, 8)), dice.range(40, 75),
             rgba(20, 42, 36));
    for (int i = 0; i < 5; ++i)
        pine(p, QPointF(296 + i * 7, 232 + dice.range(-4, 2)), dice.range(28, 44), rgba(26, 48, 40));
    // Ripples on the water, rocks and reeds in the near corner.
    for (int i = 0; i < 40; ++i) {
        const double y = dice.range(250, 318);
        p.setBrush(rgba(200, 170, 220, 40));
        p.drawRect(QRectF(dice.range(120, 320), y, dice.range(8, 30), 1));
    }
    // Each rock is a dark ellipse with a smaller lighter one placed up and to the left as its lit
    // face.
    for (const auto& [x, y, w] :
         {std::tuple{270.0, 300.0, 30.0}, std::tuple{300.0, 292.0, 22.0}, std::tuple{246.0, 312.0, 20.0}}) {
        p.setBrush(rgba(54, 50, 70));
        p.drawEllipse(QRectF(x - w / 2, y - w * 0.35, w, w * 0.7));
        p.setBrush(rgba(90, 84, 110));
        p.drawEllipse(QRectF(x - w * 0.35, y - w * 0.3, w * 0.45, w * 0.25));
    }
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 18; ++i) {
        const double x = 226 + i * 5.2 + dice.range(-2, 2);
        const double h = dice.range(18, 40);
        p.setPen(QPen(rgba(36, 60, 40), 1.4));
        QPainterPath reed;
        reed.moveTo(x, 322);
        reed.quadTo(x + 2, 322 - h / 2, x + dice.range(-6, 6), 322 - h);
        p.drawPath(reed);
        // Every fourth reed (0, 4, 8, 12, 16) gets a head drawn along its curve from 80% to 95% of
        // its length.
        if (i % 4 == 0) {
            p.setPen(QPen(rgba(90, 60, 40), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(reed.pointAtPercent(0.8), reed.pointAtPercent(0.95));
        }
    }
    p.setPen(Qt::NoPen);
    // A canoe on the water.
    QPainterPath canoe;
    // Two curves share the ends (170, 276) and (222, 276); the one going out sags deeper than the
    // one coming back, and the thin crescent between them is the hull. The paddle line crosses the
    // paddler's ellipse.
    canoe.moveTo(170, 276);
    canoe.quadTo(196, 286, 222, 276);
    canoe.quadTo(196, 281, 170, 276);
    p.setBrush(rgba(150, 60, 40));
    p.drawPath(canoe);
    p.setBrush(rgba(30, 30, 40));
    p.drawEllipse(QPointF(192, 274), 3, 4);
    p.setPen(QPen(rgba(30, 30, 40), 1.2));
    p.drawLine(QPointF(186, 268), QPointF(200, 288));
}

void cityAtNight(QPainter& p) {
    Dice dice(23);
    fillVertical(p, QRectF(0, 0, S, 220), {{0, rgba(6, 8, 30)}, {0.55, rgba(28, 30, 82)}, {1, rgba(96, 58, 112)}});
    stars(p, dice, 140, QRectF(0, 0, S, 150));
    glow(p, QPointF(258, 54), 46, rgba(240, 240, 200, 90));
    // The crescent is a disc with a second, offset disc cut away.
    QPainterPath moon;
    moon.addEllipse(QPointF(258, 54), 20, 20);
    QPainterPath bite;
    bite.addEllipse(QPointF(268, 46), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(250, 244, 208));
    p.drawPath(moon.subtracted(bite));

    // The skyline is drawn into its own layer, then mirrored into the river.
    QImage city(S, 220, QImage::Format_ARGB32_Premultiplied);
    city.fill(Qt::transparent);
    {
        QPainter c(&city);
        c.setRenderHint(QPainter::Antialiasing);
        c.setPen(Qt::NoPen);
        // The back row: each building advances x by its width less 2, so neighbours overlap and
        // leave no gaps. Every one ends at y 220 (212 - h plus h + 8).
        for (double x = -6; x < S;) {
            const double w = dice.range(14, 30), h = dice.range(60, 130);
            c.setBrush(rgba(38, 36, 78));
            c.drawRect(QRectF(x, 212 - h, w, h + 8));
            x += w - 2;
        }
        const QColor lights[] = {rgba(255, 222, 120), rgba(255, 240, 180), rgba(200, 224, 255), rgba(255, 170, 90)};
        // A slim tower with a round deck.
        c.setBrush(rgba(24, 24, 50));
        c.drawRect(QRectF(236, 60, 6, 160));
        c.drawEllipse(QRectF(226, 88, 26, 12));
        c.setBrush(rgba(255, 200, 110));
        for (int i = 0; i < 5; ++i)
            c.drawRect(QRectF(229 + i * 4.5, 93, 2, 2));
        c.setBrush(rgba(255, 40, 40));
        c.drawEllipse(QPointF(239, 58), 2.2, 2.2);
        double x = -4;
        int b = 0;
        while (x < S) {
            const double w = dice.range(22, 40);
            // Building 3 is always 150 high and building 7 always 136, so the stepped tower and
            // the pyramid roof stand out; every other height is random between 50 and 118.
            const double h = (b == 3) ? 150 : (b == 7 ? 136 : dice.range(50, 118));
            const QColor wall = b % 2 ? rgba(20, 20, 46) : rgba(26, 24, 54);
            c.setBrush(wall);
            const double top = 218 - h;
            c.drawRect(QRectF(x, top, w, h + 4));
            if (b == 3) { // a stepped tower with a spire
                c.drawRect(QRectF(x + 4, top - 16, w - 8, 18));
                c.drawRect(QRectF(x + 9, top - 28, w - 18, 14));
                c.drawRect(QRectF(x + w / 2 - 1, top - 56, 2, 30));
                c.setBrush(rgba(255, 40, 40));
                c.drawEllipse(QPointF(x + w / 2, top - 57), 2, 2);
            } else if (b == 7) { // a pyramid roof
                QPainterPath roof;
                roof.moveTo(x, top);
                roof.lineTo(x + w / 2, top - 24);
                roof.lineTo(x + w, top);
                roof.closeSubpath();
                c.drawPath(roof);
            } else if (b % 3 == 1) {
                c.drawRect(QRectF(x + w * 0.6, top - 14, 1.5, 14));
            }
            // Windows sit on a 6 x 7 px grid and each is lit with probability 0.42, in one of four
            // tints that rotate by building. Every grid place takes one draw and a lit window
            // takes another, so the number of draws depends on the building sizes.
            const QColor tint = lights[b % 4];
            for (double wy = top + 5; wy < 212; wy += 7)
                for (double wx = x + 3; wx < x + w - 4; wx += 6)
                    if (dice.next() < 0.42) {
                        QColor l = tint;
                        l.setAlpha(static_cast<int>(dice.range(150, 255)));
                        c.setBrush(l);
                        c.drawRect(QRectF(wx, wy, 3, 4));
                    }
            // The next building starts between 2 px inside and 4 px past this one's right edge.
            x += w + dice.range(-2, 4);
            ++b;
        }
    }
    p.drawImage(0, 0, city);

    // The river and the city's wavering reflection.
    fillVertical(p, QRectF(0, 218, S, 102), {{0, rgba(30, 26, 66)}, {1, rgba(6, 6, 20)}});
    for (int row = 0; row < 102; ++row) {
        // River row r copies skyline row 217 - floor(1.3r), so the reflection is squashed by
        // 1/1.3. Row 101 reads skyline row 86.
        const int src = 217 - static_cast<int>(row * 1.3);
        if (src < 0)
            break;
        // Each copied row shifts sideways along a sine whose swing grows from 0.8 px to about 3.8
        // px, and its opacity falls from 0.6 to about 0.2 at row 100.
        const double shift = std::sin(row * 0.45) * (0.8 + row * 0.03);
        p.setOpacity(0.6 - row * 0.004);
        p.drawImage(QPointF(shift, 219 + row), city, QRectF(0, src, S, 1));
    }
    // Opacity goes back to full so the bridge and the boat draw solid.
    p.setOpacity(1);
    // A suspension bridge in front, its cables strung with lights.
    const QColor steel = rgba(44, 40, 78);
    p.setBrush(steel);
    p.drawRect(QRectF(0, 266, S, 6));
    for (double x : {10.0, 130.0, 190.0, 310.0})
        p.drawRect(QRectF(x - 3, 272, 6, 48));
    // Each tower is two posts with two crossbeams and a red light on top.
    for (double x : {76.0, 244.0}) {
        p.drawRect(QRectF(x - 5, 186, 4, 134));
        p.drawRect(QRectF(x + 1, 186, 4, 134));
        p.drawRect(QRectF(x - 5, 196, 10, 3));
        p.drawRect(QRectF(x - 5, 230, 10, 3));
        p.setBrush(rgba(255, 40, 40));
        p.drawEllipse(QPointF(x, 184), 2, 2);
        p.setBrush(steel);
    }
    // The control point lies `sag` below the span's midpoint. The curve's middle is the mean of
    // both ends and twice the control point: for the main span (188 + 2 x 338 + 188)/4 gives y
    // 263, just above the deck at 266.
    auto cable = [](QPointF from, QPointF to, double sag) {
        QPainterPath c;
        c.moveTo(from);
        c.quadTo((from + to) / 2 + QPointF(0, sag), to);
        return c;
    };
    const QPainterPath cables[] = {cable({-40, 250}, {76, 188}, 30), cable({76, 188}, {244, 188}, 150),
                                   cable({244, 188}, {360, 250}, 30)};
    for (const QPainterPath& c : cables) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(steel.lighter(130), 1.6));
        p.drawPath(c);
        p.setPen(QPen(steel, 0.7));
        // Hangers: 15 points along each cable, each joined straight down to the deck while it lies
        // above it.
        for (int i = 1; i < 16; ++i) {
            const QPointF at = c.pointAtPercent(i / 16.0);
            if (at.y() < 266)
                p.drawLine(at, QPointF(at.x(), 266));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(255, 236, 170));
        // Thirteen lights along each cable, both ends included.
        for (int i = 0; i <= 12; ++i)
            p.drawEllipse(c.pointAtPercent(i / 12.0), 1.3, 1.3);
    }
    // Fourteen lamps 23.5 px apart along the deck, each with a faint streak on the water beneath
    // it.
    for (int i = 0; i < 14; ++i) {
        const double x = 6 + i * 23.5;
        glow(p, QPointF(x, 264), 6, rgba(255, 220, 140, 190));
        p.setBrush(rgba(255, 240, 190));
        p.drawEllipse(QPointF(x, 264), 1.4, 1.4);
        p.setBrush(rgba(255, 210, 120, 60));
        p.drawRect(QRectF(x - 1, 276 + (i % 3) * 2, 2.5, 18));
    }
    // Car lights on the deck.
    for (int i = 0; i < 9; ++i) {
        p.setBrush(i % 2 ? rgba(255, 60, 50) : rgba(255, 250, 220));
        p.drawRect(QRectF(18 + i * 34 + (i % 3) * 5, 268, 4, 2));
    }
    // A lit riverboat passing under it.
    p.setBrush(rgba(240, 240, 250));
    // A white hull tapering towards the keel, a dark cabin with eight lit windows and a faint glow
    // on the water below.
    QPainterPath hull;
    hull.moveTo(140, 302);
    hull.lineTo(216, 302);
    hull.lineTo(209, 311);
    hull.lineTo(147, 311);
    hull.closeSubpath();
    p.drawPath(hull);
    p.setBrush(rgba(60, 60, 96));
    p.drawRect(QRectF(154, 294, 48, 8));
    p.setBrush(rgba(255, 214, 120));
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(157 + i * 5.4, 296, 3, 3));
    p.setBrush(rgba(255, 240, 200, 70));
    p.drawRect(QRectF(150, 312, 56, 3));
}

void sailingBoat(QPainter& p) {
    Dice dice(37);
    fillVertical(p, QRectF(0, 0, S, 190), {{0, rgba(58, 128, 214)}, {1, rgba(186, 222, 248)}});
    glow(p, QPointF(58, 52), 70, rgba(255, 250, 210, 200));
    p.setBrush(rgba(255, 252, 230));
    p.drawEllipse(QPointF(58, 52), 18, 18);
    // Clouds shrink from the upper right downwards, which reads as distance.
    cloud(p, QPointF(214, 58), 34, rgba(255, 255, 255), rgba(206, 218, 236));
    cloud(p, QPointF(112, 112), 22, rgba(255, 255, 255), rgba(214, 224, 240));
    cloud(p, QPointF(292, 128), 20, rgba(250, 252, 255), rgba(210, 222, 240));
    // A distant island with a white house.
    QPainterPath island;
    island.moveTo(222, 191);
    island.cubicTo(240, 168, 262, 160, 284, 172);
    island.cubicTo(300, 178, 310, 186, 322, 191);
    island.closeSubpath();
    p.setBrush(rgba(84, 128, 110));
    p.drawPath(island);
    p.setBrush(rgba(250, 250, 250));
    p.drawRect(QRectF(262, 170, 7, 6));
    p.setBrush(rgba(190, 60, 50));
    p.drawRect(QRectF(261, 167, 9, 3));
    // The sea with its waves, larger towards the viewer.
    fillVertical(p, QRectF(0, 190, S, 130), {{0, rgba(52, 126, 182)}, {1, rgba(12, 54, 112)}});
    for (int i = 0; i < 260; ++i) {
        // Raising the draw to the power 1.4 gives more values near 0, so the waves crowd towards
        // the horizon. A draw of 0.5 gives y 240.5 and depth 0.39, making a wave 12.5 px wide.
        const double y = 192 + std::pow(dice.next(), 1.4) * 128;
        const double depth = (y - 190) / 130;
        const double w = 4 + depth * 22;
        const double x = dice.range(-10, S);
        QPainterPath wave;
        wave.moveTo(x, y);
        wave.quadTo(x + w / 2, y - 1.5 - depth * 3, x + w, y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rgba(210, 236, 255, static_cast<int>(90 + depth * 120)), 0.8 + depth * 1.2));
        p.drawPath(wave);
    }
    p.setPen(Qt::NoPen);
    // The boat: hull, mast, striped mainsail, jib and pennant.
    const double bx = 150, by = 246;
    p.setBrush(rgba(20, 40, 80, 90));
    p.drawEllipse(QPointF(bx + 12, by + 22), 70, 6);
    QPainterPath hull;
    hull.moveTo(bx - 64, by);
    hull.lineTo(bx + 78, by);
    hull.quadTo(bx + 62, by + 20, bx + 44, by + 22);
    hull.lineTo(bx - 44, by + 22);
    hull.quadTo(bx - 58, by + 14, bx - 64, by);
    p.setBrush(rgba(134, 36, 30));
    p.drawPath(hull);
    p.setBrush(rgba(245, 240, 228));
    p.drawRect(QRectF(bx - 60, by + 3, 134, 3));
    p.setBrush(rgba(70, 50, 40));
    p.drawRect(QRectF(bx - 1.5, by - 150, 3, 150));
    QPainterPath main;
    main.moveTo(bx - 4, by - 146);
    main.quadTo(bx - 40, by - 70, bx - 58, by - 8);
    main.lineTo(bx - 4, by - 8);
    main.closeSubpath();
    p.save();
    // The stripes are full-width bars clipped to the sail's outline. save and restore keep the
    // clip from reaching anything drawn later.
    p.setClipPath(main);
    const QColor bands[] = {rgba(250, 248, 240), rgba(214, 48, 44), rgba(250, 248, 240), rgba(30, 80, 170)};
    // Ten bars of 15 px cover from by - 150 down to by, cycling through four colours.
    for (int i = 0; i < 10; ++i) {
        p.setBrush(bands[i % 4]);
        p.drawRect(QRectF(bx - 70, by - 150 + i * 15, 70, 15));
    }
    p.restore();
    QPainterPath jib;
    jib.moveTo(bx + 3, by - 140);
    jib.quadTo(bx + 44, by - 60, bx + 70, by - 6);
    jib.lineTo(bx + 3, by - 6);
    jib.closeSubpath();
    // The jib's gradient runs left to right, lighter towards its leech.
    QLinearGradient sail(bx, 0, bx + 70, 0);
    sail.setColorAt(0, rgba(236, 232, 220));
    sail.setColorAt(1, rgba(255, 252, 244));
    p.setBrush(sail);
    p.drawPath(jib);
    p.setBrush(rgba(255, 200, 40));
    QPainterPath flag;
    flag.moveTo(bx + 1.5, by - 150);
    flag.lineTo(bx + 22, by - 145);
    flag.lineTo(bx + 1.5, by - 140);
    p.drawPath(flag);
    // Gulls.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgba(40, 40, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Each gull is two shallow curves meeting at its centre.
    for (const QPointF g : {QPointF(252, 100), QPointF(276, 88), QPointF(88, 156), QPointF(236, 134)}) {
        QPainterPath gull;
        gull.moveTo(g + QPointF(-8, 0));
        gull.quadTo(g + QPointF(-4, -5), g);
        gull.quadTo(g + QPointF(4, -5), g + QPointF(8, 0));
        p.drawPath(gull);
    }
    p.setPen(Qt::NoPen);
}

void lighthouse(QPainter& p) {
    Dice dice(41);
    fillVertical(
        p, QRectF(0, 0, S, 214),
        {{0, rgba(18, 20, 58)}, {0.5, rgba(86, 52, 112)}, {0.85, rgba(222, 112, 86)}, {1, rgba(250, 178, 110)}});
    stars(p, dice, 70, QRectF(0, 0, S, 90), 220);
    // Beams from the lamp.
    const QPointF lamp(216, 96);
    // Each beam is a triangle from the lamp out to two points beyond the picture's edge. Its
    // gradient fades from the lamp to the middle of the far edge.
    for (const auto& [a, b] :
         {std::pair{QPointF(-20, 40), QPointF(-20, 110)}, std::pair{QPointF(340, 20), QPointF(340, 70)}}) {
        QPainterPath beam;
        beam.moveTo(lamp);
        beam.lineTo(a);
        beam.lineTo(b);
        beam.closeSubpath();
        QLinearGradient g(lamp, (a + b) / 2);
        g.setColorAt(0, rgba(255, 244, 170, 170));
        g.setColorAt(1, rgba(255, 244, 170, 0));
        p.setBrush(g);
        p.drawPath(beam);
    }
    // The sea.
    fillVertical(p, QRectF(0, 212, S, 108), {{0, rgba(96, 70, 110)}, {0.25, rgba(36, 42, 86)}, {1, rgba(10, 18, 44)}});
    for (int i = 0; i < 120; ++i) {
        // Glints lie only between x 0 and about 166, the open water left of the cliff. Those
        // nearer the horizon are brighter, since alpha falls with depth.
        const double y = 214 + std::pow(dice.next(), 1.3) * 104;
        const double depth = (y - 212) / 108;
        p.setBrush(rgba(250, 190, 150, static_cast<int>(40 + 60 * (1 - depth))));
        p.drawRect(QRectF(dice.range(0, 150), y, 4 + depth * 16, 1 + depth));
    }
    // The cliff, in facets.
    QPainterPath cliff;
    // The cliff's outline runs up from (150, 320) over the hilltop and down the right edge.
    cliff.moveTo(150, 320);
    cliff.lineTo(164, 262);
    cliff.lineTo(176, 230);
    cliff.lineTo(194, 206);
    cliff.lineTo(258, 198);
    cliff.lineTo(300, 204);
    cliff.lineTo(322, 200);
    cliff.lineTo(322, 320);
    cliff.closeSubpath();
    p.setBrush(rgba(70, 56, 62));
    p.drawPath(cliff);
    p.save();
    // The facets are clipped to the cliff, so they texture it without spilling over its edge. Each
    // is a quadrilateral with corners at quarter turns offset by 0.4 rad and random radii, shaded
    // up to 24 either way. One facet takes eleven draws.
    p.setClipPath(cliff);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(dice.range(150, 320), dice.range(200, 320));
        QPolygonF facet;
        for (int k = 0; k < 4; ++k)
            facet << c + QPointF(std::cos(k * kPi / 2 + 0.4) * dice.range(8, 22),
                                 std::sin(k * kPi / 2 + 0.4) * dice.range(6, 16));
        const int shade = static_cast<int>(dice.range(-24, 24));
        p.setBrush(rgba(84 + shade, 68 + shade, 72 + shade));
        p.drawPolygon(facet);
    }
    // The grass cap is drawn while the clip is still set, so it follows the cliff's top.
    p.setBrush(rgba(58, 92, 58));
    QPainterPath grass;
    grass.moveTo(190, 210);
    grass.lineTo(194, 204);
    grass.lineTo(258, 196);
    grass.lineTo(300, 202);
    grass.lineTo(322, 198);
    grass.lineTo(322, 210);
    grass.quadTo(250, 204, 190, 214);
    p.drawPath(grass);
    p.restore();
    // Foam at the cliff's foot.
    for (int i = 0; i < 30; ++i) {
        const double y = dice.range(262, 318);
        // Foam follows the cliff face from (150, 320) to (164, 262), whose slope is 14/58, about
        // 0.24. At y 262 the base x is 163.9, then pulled up to 18 px seaward.
        const double x = 150 + (320 - y) * 0.24 - dice.range(0, 18);
        p.setBrush(rgba(240, 240, 255, static_cast<int>(dice.range(120, 220))));
        p.drawEllipse(QPointF(x, y), dice.range(3, 9), dice.range(1.5, 3));
    }
    // The keeper's house.
    p.setBrush(rgba(236, 230, 222));
    p.drawRect(QRectF(238, 176, 40, 24));
    QPainterPath roof;
    roof.moveTo(234, 177);
    roof.lineTo(258, 160);
    roof.lineTo(282, 177);
    roof.closeSubpath();
    p.setBrush(rgba(164, 40, 40));
    p.drawPath(roof);
    p.setBrush(rgba(255, 210, 120));
    p.drawRect(QRectF(244, 184, 7, 7));
    p.drawRect(QRectF(264, 184, 7, 7));
    p.setBrush(rgba(90, 60, 50));
    p.drawRect(QRectF(254, 186, 7, 14));
    // The tower: tapering, in red and white bands.
    QPainterPath tower;
    // The tower narrows from 32 px at its foot to 18 px at the gallery.
    tower.moveTo(200, 206);
    tower.lineTo(207, 110);
    tower.lineTo(225, 110);
    tower.lineTo(232, 206);
    tower.closeSubpath();
    p.save();
    // Six alternating red and white bands 16 px high are clipped to the tower; a translucent dark
    // strip over its right side shades it.
    p.setClipPath(tower);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? rgba(240, 236, 230) : rgba(196, 34, 38));
        p.drawRect(QRectF(196, 110 + i * 16, 40, 16));
    }
    p.setBrush(rgba(0, 0, 0, 50));
    p.drawRect(QRectF(222, 100, 14, 110));
    p.restore();
    p.setBrush(rgba(40, 40, 50));
    p.drawRect(QRectF(202, 104, 28, 6));
    p.drawRect(QRectF(207, 98, 18, 2));
    // The glow goes on after the tower so it spills over the gallery rail.
    glow(p, lamp, 26, rgba(255, 240, 160, 220));
    p.setBrush(rgba(255, 246, 190));
    p.drawRect(QRectF(209, 88, 14, 12));
    p.setBrush(rgba(40, 40, 50));
    // Glazing bars across the lantern's glass.
    for (double x : {209.0, 214.0, 219.0, 223.0})
        p.drawRect(QRectF(x, 88, 1, 12));
    QPainterPath dome;
    dome.moveTo(206, 89);
    dome.quadTo(216, 72, 226, 89);
    dome.closeSubpath();
    p.setBrush(rgba(170, 30, 34));
    p.drawPath(dome);
    p.drawRect(QRectF(215, 72, 2, 6));
    p.setBrush(rgba(250, 240, 200));
    p.drawEllipse(QPointF(216, 128), 2.5, 3.5);
    p.drawEllipse(QPointF(216, 160), 2.5, 3.5);
}

void mandala(QPainter& p) {
    // A dark radial ground, lighter at the centre the petals share.
    QRadialGradient ground(QPointF(160, 160), 230);
    ground.setColorAt(0, rgba(50, 20, 70));
    ground.setColorAt(1, rgba(8, 6, 24));
    p.fillRect(QRectF(0, 0, S, S), ground);
    const QPointF c(160, 160);
    // Colour follows the angle, so opposite sides of a ring never look alike.
    auto hueAt = [](double angle, int ring) {
        // Adding 1 before fmod keeps the turn positive for negative angles. Each ring moves the
        // hue by 0.07: angle pi on ring 2 gives 0.5 + 0.14 = 0.64.
        const double turn = std::fmod(angle / (2 * kPi) + 1.0, 1.0);
        return QColor::fromHsvF(std::fmod(turn + ring * 0.07, 1.0), 0.78, 0.95);
    };
    // Rings run from the outermost inward, so each inner ring covers the one outside it. Ring 8
    // has radius 158 and 40 petals; ring 0 has radius 22 and 8.
    for (int ring = 8; ring >= 0; --ring) {
        const double r = 22 + ring * 17;
        const int petals = 8 + ring * 4;
        for (int i = 0; i < petals; ++i) {
            // Odd rings turn by half a petal, so their petals fall between the even rings' petals;
            // they are also drawn darker.
            const double a = 2 * kPi * i / petals + (ring % 2) * kPi / petals;
            QPainterPath petal;
            petal.moveTo(0, 0);
            // Each petal is a lens from the centre out to radius r along +x, made slimmer on outer
            // rings by the (1 + ring x 0.35) and (1 + ring x 0.3) divisors, then turned into place
            // by the transform.
            petal.cubicTo(r * 0.4, -r * 0.55 / (1 + ring * 0.35), r * 0.85, -r * 0.3 / (1 + ring * 0.3), r, 0);
            petal.cubicTo(r * 0.85, r * 0.3 / (1 + ring * 0.3), r * 0.4, r * 0.55 / (1 + ring * 0.35), 0, 0);
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotateRadians(a);
            QColor fill = hueAt(a, ring);
            fill = ring % 2 ? fill.darker(130) : fill;
            p.setPen(QPen(rgba(255, 250, 230, 140), 0.8));
            p.setBrush(fill);
            p.drawPath(t.map(petal));
            p.setPen(Qt::NoPen);
            p.setBrush(rgba(255, 248, 220, 220));
            // A light dot at 82% of each petal's length.
            p.drawEllipse(c + QPointF(std::cos(a) * r * 0.82, std::sin(a) * r * 0.82), 1.6, 1.6);
        }
    }
    glow(p, c, 30, rgba(255, 230, 140, 255));
    p.setBrush(rgba(120, 20, 60));
    p.drawEllipse(c, 8, 8);
    // Corner ornaments, each in its own colour.
    const QPointF corners[] = {{0, 0}, {S, 0}, {0, S}, {S, S}};
    const QColor tones[] = {rgba(70, 200, 220), rgba(250, 190, 60), rgba(120, 230, 110), rgba(240, 90, 140)};
    for (int k = 0; k < 4; ++k) {
        for (int i = 5; i >= 1; --i) {
            QColor t = tones[k];
            t.setAlpha(60 + i * 30);
            p.setPen(QPen(t, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(corners[k], i * 11.0, i * 11.0);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(tones[k]);
        p.drawEllipse(corners[k], 7, 7);
    }
}

void balloons(QPainter& p) {
    Dice dice(53);
    fillVertical(p, QRectF(0, 0, S, 206),
                 {{0, rgba(108, 170, 236)}, {0.75, rgba(196, 222, 240)}, {1, rgba(252, 226, 196)}});
    cloud(p, QPointF(70, 50), 18, rgba(255, 255, 255), rgba(220, 228, 240));
    cloud(p, QPointF(250, 150), 16, rgba(255, 250, 246), rgba(226, 220, 226));
    p.setBrush(rgba(150, 176, 170));
    // Both ridges take values from the same generator, so the nearer one depends on the draws of
    // the first.
    p.drawPath(ridge(dice, 196, 14, 0.6, 230));
    p.setBrush(rgba(118, 156, 110));
    p.drawPath(ridge(dice, 210, 10, 0.6, 240));
    // Patchwork fields in perspective, with hedges.
    const QColor crops[] = {rgba(150, 190, 80), rgba(224, 200, 90), rgba(96, 150, 70), rgba(200, 170, 60),
                            rgba(130, 170, 60), rgba(170, 120, 70), rgba(110, 170, 90)};
    const double horizon = 214;
    // Rows of fields grow taller going down, 6 + 5.5 x row px, until yTop passes S. Each row is
    // shifted 7 px sideways so the hedges do not line up.
    double yTop = horizon;
    for (int row = 0; yTop < S; ++row) {
        const double yBottom = yTop + 6 + row * 5.5;
        for (int col = -6; col < 8; ++col) {
            // Distances from x 160 are scaled by 0.35 at the horizon and by 1.35 at y 304, a plain
            // perspective. x 206 at the horizon maps to 176.1.
            auto xAt = [](double x, double y) { return 160 + (x - 160) * (0.35 + (y - 214) / 90); };
            const double x0 = 160 + col * 46 + row * 7;
            QPolygonF field;
            field << QPointF(xAt(x0, yTop), yTop) << QPointF(xAt(x0 + 46, yTop), yTop)
                  << QPointF(xAt(x0 + 46, yBottom), yBottom) << QPointF(xAt(x0, yBottom), yBottom);
            p.setPen(QPen(rgba(60, 96, 50), 1.0));
            // The added 70 keeps the index positive down to col -6, since 5 x -6 = -30.
            p.setBrush(crops[(row * 3 + col * 5 + 70) % 7]);
            p.drawPolygon(field);
        }
        yTop = yBottom;
    }
    p.setPen(Qt::NoPen);
    // Bushes grow with depth: at y 300 one has radii of about 7.4 by 6.3.
    for (int i = 0; i < 22; ++i) {
        const double y = dice.range(218, 300);
        p.setBrush(rgba(46, 90, 44));
        p.drawEllipse(QPointF(dice.range(0, S), y), 2 + (y - 214) / 16, 2 + (y - 214) / 20);
    }
    // A farmhouse.
    p.setBrush(rgba(240, 232, 214));
    p.drawRect(QRectF(40, 262, 34, 20));
    QPainterPath roof;
    roof.moveTo(36, 263);
    roof.lineTo(57, 248);
    roof.lineTo(78, 263);
    p.setBrush(rgba(180, 70, 50));
    p.drawPath(roof);
    p.setBrush(rgba(70, 60, 60));
    p.drawRect(QRectF(54, 270, 6, 12));
    // Balloons of striped gores, each with its own colours.
    struct Balloon {
        // Centre, radius and three gore colours of one balloon.
        QPointF at;
        double r;
        std::array<QColor, 3> colours;
    };
    const Balloon list[] = {
        {{104, 96}, 46, {rgba(220, 40, 50), rgba(250, 200, 40), rgba(30, 90, 190)}},
        {{236, 62}, 28, {rgba(40, 170, 90), rgba(250, 250, 240), rgba(40, 170, 90)}},
        {{266, 176}, 20, {rgba(150, 60, 180), rgba(250, 140, 40), rgba(240, 220, 60)}},
        {{176, 172}, 13, {rgba(30, 150, 200), rgba(240, 80, 120), rgba(30, 150, 200)}},
    };
    for (const Balloon& b : list) {
        QPainterPath env;
        // The envelope starts at the bottom point 1.25 r below the centre, swings round the left
        // side, over the top and back down the right side.
        env.moveTo(b.at + QPointF(0, b.r * 1.25));
        env.cubicTo(b.at + QPointF(-b.r * 0.6, b.r * 1.0), b.at + QPointF(-b.r * 1.08, b.r * 0.3),
                    b.at + QPointF(-b.r, -b.r * 0.1));
        env.cubicTo(b.at + QPointF(-b.r * 0.95, -b.r * 1.3), b.at + QPointF(b.r * 0.95, -b.r * 1.3),
                    b.at + QPointF(b.r, -b.r * 0.1));
        env.cubicTo(b.at + QPointF(b.r * 1.08, b.r * 0.3), b.at + QPointF(b.r * 0.6, b.r * 1.0),
                    b.at + QPointF(0, b.r * 1.25));
        p.save();
        p.setClipPath(env);
        // Seven nested ellipses, widest first and each r/7 narrower, coloured by g modulo 3 and
        // clipped to the envelope, make the vertical gores.
        const int gores = 7;
        for (int g = gores; g >= 1; --g) {
            p.setBrush(b.colours[static_cast<std::size_t>(g % 3)]);
            p.drawEllipse(b.at + QPointF(0, b.r * 0.05), b.r * g / gores, b.r * 1.4);
        }
        // The shade is light at the upper left and dark at the rim, which rounds the balloon.
        QRadialGradient shade(b.at + QPointF(-b.r * 0.4, -b.r * 0.5), b.r * 1.8);
        shade.setColorAt(0, rgba(255, 255, 255, 90));
        shade.setColorAt(0.5, rgba(255, 255, 255, 0));
        shade.setColorAt(1, rgba(0, 0, 40, 110));
        p.setBrush(shade);
        p.drawPath(env);
        p.restore();
        p.setPen(QPen(rgba(80, 60, 40), 0.8));
        // The basket hangs 1.55 r below the centre on two ropes from the envelope's mouth.
        const QPointF basket = b.at + QPointF(0, b.r * 1.55);
        p.drawLine(b.at + QPointF(-b.r * 0.3, b.r * 1.12), basket + QPointF(-b.r * 0.12, 0));
        p.drawLine(b.at + QPointF(b.r * 0.3, b.r * 1.12), basket + QPointF(b.r * 0.12, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(130, 84, 40));
        p.drawRect(QRectF(basket.x() - b.r * 0.14, basket.y(), b.r * 0.28, b.r * 0.2));
    }
}

void palm(QPainter& p, QPointF base, QPointF top, double size) {
    QPainterPath trunk;
    // The trunk's control point is pushed 0.4 x size to the right, so the trunk bends instead of
    // standing straight.
    const QPointF bend((base.x() + top.x()) / 2 + size * 0.4, (base.y() + top.y()) / 2);
    trunk.moveTo(base);
    trunk.quadTo(bend, top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgba(120, 84, 50), size * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trunk);
    p.setPen(QPen(rgba(90, 60, 36), 1.0));
    // Thirteen ring marks along the trunk at even fractions of its length.
    for (int i = 1; i < 14; ++i) {
        const QPointF at = trunk.pointAtPercent(i / 14.0);
        p.drawLine(at + QPointF(-size * 0.07, 0), at + QPointF(size * 0.07, -1));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // Seven fronds fan over half a turn from -pi in steps of pi/6, with a little sine jitter.
        // Tips droop 0.35 x size below the crown; frond 0 points left.
        const double a = -kPi + i * kPi / 6 + 0.1 * std::sin(i * 3.0);
        const QPointF tip = top + QPointF(std::cos(a) * size, std::sin(a) * size * 0.55 + size * 0.35);
        const QPointF mid = top + QPointF(std::cos(a) * size * 0.5, std::sin(a) * size * 0.5 - size * 0.12);
        QPainterPath leaf;
        leaf.moveTo(top);
        leaf.quadTo(mid + QPointF(0, -size * 0.16), tip);
        leaf.quadTo(mid + QPointF(0, size * 0.06), top);
        p.setBrush(i % 2 ? rgba(40, 130, 50) : rgba(62, 160, 60));
        p.drawPath(leaf);
    }
    // Two coconuts just under the crown.
    p.setBrush(rgba(110, 70, 30));
    p.drawEllipse(top + QPointF(-3, 3), 3.5, 3.5);
    p.drawEllipse(top + QPointF(3, 4), 3.5, 3.5);
}

void tropicalBeach(QPainter& p) {
    Dice dice(67);
    fillVertical(p, QRectF(0, 0, S, 150), {{0, rgba(70, 160, 226)}, {1, rgba(206, 238, 250)}});
    glow(p, QPointF(250, 48), 60, rgba(255, 250, 200, 220));
    p.setBrush(rgba(255, 250, 214));
    p.drawEllipse(QPointF(250, 48), 16, 16);
    cloud(p, QPointF(110, 60), 20, rgba(255, 255, 255), rgba(220, 236, 248));
    cloud(p, QPointF(180, 104), 14, rgba(255, 255, 255), rgba(220, 236, 248));
    // Sea bands from deep blue to turquoise at the shore.
    fillVertical(
        p, QRectF(0, 148, S, 90),
        {{0, rgba(20, 92, 170)}, {0.35, rgba(20, 150, 190)}, {0.8, rgba(60, 206, 200)}, {1, rgba(140, 230, 210)}});
    // A far island's hump on the horizon, then a small sailing boat.
    p.setBrush(rgba(90, 140, 110));
    QPainterPath isle;
    isle.moveTo(20, 149);
    isle.quadTo(48, 132, 80, 149);
    p.drawPath(isle);
    p.setBrush(rgba(255, 255, 255));
    p.drawRect(QRectF(200, 144, 14, 2));
    QPainterPath sail;
    sail.moveTo(206, 144);
    sail.lineTo(206, 128);
    sail.lineTo(214, 144);
    p.drawPath(sail);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(rgba(230, 250, 255, 110));
        // Glints grow longer towards the shore: 3 + (y - 150)/8, so 4 px at y 152 and about 13 px
        // at y 230.
        const double y = dice.range(152, 230);
        p.drawRect(QRectF(dice.range(0, S), y, 3 + (y - 150) / 8, 1));
    }
    // Sand, with a wavy foam line.
    QPainterPath sand;
    sand.moveTo(0, 236);
    // One curve per 20 px: control points alternate between y 228 and 238, and ends fall at 234
    // where x is a multiple of 40, otherwise at 232.
    for (int x = 0; x <= S; x += 20)
        sand.quadTo(x + 10, 228 + (x / 20 % 2) * 10, x + 20, 232 + (x % 40 == 0 ? 2 : 0));
    sand.lineTo(S, S);
    sand.lineTo(0, S);
    sand.closeSubpath();
    QLinearGradient sandGrad(0, 228, 0, S);
    sandGrad.setColorAt(0, rgba(246, 226, 172));
    sandGrad.setColorAt(1, rgba(222, 184, 118));
    // The thick white pen draws the foam along the sand's outline while the gradient fills it.
    p.setPen(QPen(rgba(255, 255, 255, 230), 3));
    p.setBrush(sandGrad);
    p.drawPath(sand);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 200; ++i) {
        p.setBrush(rgba(180, 140, 90, 120));
        p.drawEllipse(QPointF(dice.range(0, S), dice.range(244, S)), 0.7, 0.7);
    }
    // An umbrella and a towel.
    p.setBrush(rgba(40, 120, 200));
    p.drawRect(QRectF(180, 282, 54, 22));
    p.setBrush(rgba(250, 250, 250));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(186 + i * 16, 282, 6, 22));
    p.setBrush(rgba(120, 90, 60));
    p.drawRect(QRectF(216, 232, 2.5, 62));
    // The canopy's outline clips eight triangles fanning from (217, 214), alternating red and
    // white.
    QPainterPath shade;
    shade.moveTo(180, 240);
    shade.quadTo(217, 196, 254, 240);
    shade.closeSubpath();
    p.save();
    p.setClipPath(shade);
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i % 2 ? rgba(250, 250, 240) : rgba(226, 50, 50));
        QPolygonF s;
        s << QPointF(217, 214) << QPointF(180 + i * 9.5, 246) << QPointF(189.5 + i * 9.5, 246);
        p.drawPolygon(s);
    }
    p.restore();
    // A starfish and shells.
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten points starting at the top alternate between radius 10 and 4 round (112, 296),
        // making a five-armed star.
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? 4 : 10;
        const QPointF pt(112 + std::cos(a) * r, 296 + std::sin(a) * r);
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setBrush(rgba(240, 110, 60));
    p.drawPath(star);
    p.setBrush(rgba(250, 220, 220));
    p.drawEllipse(QPointF(150, 270), 5, 4);
    p.drawEllipse(QPointF(272, 300), 4, 3);
    p.setBrush(rgba(200, 150, 180));
    p.drawEllipse(QPointF(84, 262), 3.5, 3);
    // The palms come last, so they stand in front of the sand, the towel and the shells.
    palm(p, QPointF(48, 312), QPointF(70, 120), 64);
    palm(p, QPointF(12, 290), QPointF(18, 170), 46);
    palm(p, QPointF(298, 300), QPointF(276, 160), 52);
}

void windmillFields(QPainter& p) {
    Dice dice(71);
    fillVertical(p, QRectF(0, 0, S, 176), {{0, rgba(84, 150, 226)}, {1, rgba(214, 232, 250)}});
    cloud(p, QPointF(232, 46), 26, rgba(255, 255, 255), rgba(214, 224, 240));
    cloud(p, QPointF(40, 90), 16, rgba(255, 255, 255), rgba(214, 224, 240));
    // Trees along the horizon.
    for (int i = 0; i < 40; ++i) {
        p.setBrush(i % 2 ? rgba(60, 110, 70) : rgba(76, 126, 80));
        p.drawEllipse(QPointF(i * 8.5 + dice.range(-2, 2), 172), dice.range(4, 7), dice.range(4, 9));
    }
    // Tulip rows running to the horizon.
    const QColor rows[] = {rgba(220, 30, 40),  rgba(250, 210, 40), rgba(240, 110, 170),
                           rgba(250, 130, 30), rgba(150, 60, 170), rgba(250, 250, 240)};
    const QPointF vanish(170, 160);
    const double horizon = 176;
    p.fillRect(QRectF(0, horizon, S, S - horizon), rgba(70, 130, 50));
    for (int i = -12; i < 14; ++i) {
        const double x0 = 170 + i * 46.0, x1 = x0 + 32;
        auto at = [&](double xb, double y) {
            // t is 0 at the vanishing point's height and 1 at the bottom, so each row's base x is
            // its place at the bottom edge. The horizon lies 16 px below the vanishing point, so
            // rows stay apart there.
            const double t = (y - vanish.y()) / (S - vanish.y());
            return QPointF(vanish.x() + (xb - vanish.x()) * t, y);
        };
        QPolygonF row;
        row << at(x0, horizon) << at(x1, horizon) << at(x1, S) << at(x0, S);
        // The added 12 keeps the index positive for i from -12.
        const QColor colour = rows[static_cast<std::size_t>((i + 12) % 6)];
        p.setBrush(colour);
        p.drawPolygon(row);
        // Flower heads, larger towards the viewer.
        for (double y = horizon + 6; y < S; y += 3 + (y - horizon) / 12) {
            const double t = (y - vanish.y()) / (S - vanish.y());
            const QPointF a = at(x0, y), b = at(x1, y);
            const double r = 0.6 + t * 3.2;
            for (double x = a.x() + r; x < b.x() - r; x += r * 2.6) {
                p.setBrush(colour.lighter(125));
                p.drawEllipse(QPointF(x, y - r * 0.5), r * 0.8, r);
            }
        }
    }
    // The windmill.
    const QPointF hub(92, 98);
    QPainterPath body;
    body.moveTo(70, 196);
    body.lineTo(80, 106);
    body.lineTo(104, 106);
    body.lineTo(114, 196);
    body.closeSubpath();
    QLinearGradient bodyGrad(70, 0, 114, 0);
    bodyGrad.setColorAt(0, rgba(90, 70, 60));
    bodyGrad.setColorAt(1, rgba(60, 44, 40));
    p.setBrush(bodyGrad);
    p.drawPath(body);
    p.setBrush(rgba(230, 226, 214));
    p.drawRect(QRectF(66, 150, 52, 5));
    p.setBrush(rgba(44, 80, 60));
    p.drawRect(QRectF(87, 176, 10, 20));
    p.setBrush(rgba(250, 240, 200));
    p.drawRect(QRectF(88, 126, 7, 9));
    QPainterPath cap;
    cap.moveTo(76, 108);
    cap.quadTo(92, 84, 108, 108);
    cap.closeSubpath();
    p.setBrush(rgba(40, 90, 70));
    p.drawPath(cap);
    // Four sails at 22 + 90i degrees, each drawn in a frame turned about the hub. save and restore
    // stop the turns from adding up.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(hub);
        p.rotate(22 + i * 90);
        p.setBrush(rgba(80, 60, 50));
        p.drawRect(QRectF(-1.5, -78, 3, 78));
        p.setPen(QPen(rgba(250, 246, 236), 1));
        p.setBrush(rgba(250, 246, 236, 120));
        p.drawRect(QRectF(1.5, -76, 12, 58));
        // Six crossbars and a spine on each sail's frame.
        for (int k = 0; k < 6; ++k)
            p.drawLine(QPointF(1.5, -72 + k * 10), QPointF(13.5, -72 + k * 10));
        p.drawLine(QPointF(7.5, -76), QPointF(7.5, -18));
        p.setPen(Qt::NoPen);
        p.restore();
    }
    p.setBrush(rgba(40, 30, 30));
    p.drawEllipse(hub, 4, 4);
    // A red-roofed farmhouse on the right.
    p.setBrush(rgba(232, 226, 214));
    p.drawRect(QRectF(250, 150, 44, 26));
    QPainterPath roof;
    roof.moveTo(246, 151);
    roof.lineTo(258, 134);
    roof.lineTo(286, 134);
    roof.lineTo(298, 151);
    roof.closeSubpath();
    p.setBrush(rgba(170, 50, 40));
    p.drawPath(roof);
    p.setBrush(rgba(80, 120, 170));
    p.drawRect(QRectF(256, 158, 8, 8));
    p.drawRect(QRectF(280, 158, 8, 8));
    p.setBrush(rgba(100, 70, 50));
    p.drawRect(QRectF(268, 160, 8, 16));
}

void fish(QPainter& p, QPointF at, double size, bool left, QColor body, QColor stripe) {
    p.save();
    p.translate(at);
    // In its own frame the fish faces +x with the tail to -x; a horizontal flip makes it face
    // left.
    if (left)
        p.scale(-1, 1);
    QPainterPath tail;
    tail.moveTo(-size * 0.8, 0);
    tail.lineTo(-size * 1.35, -size * 0.45);
    tail.lineTo(-size * 1.25, 0);
    tail.lineTo(-size * 1.35, size * 0.45);
    tail.closeSubpath();
    p.setBrush(body.darker(120));
    p.drawPath(tail);
    QPainterPath shape;
    shape.addEllipse(QPointF(0, 0), size, size * 0.55);
    p.setBrush(body);
    p.drawPath(shape);
    p.save();
    // The two stripes are clipped to the body so they stop at its outline; the inner save and
    // restore drop that clip before the eye.
    p.setClipPath(shape);
    p.setBrush(stripe);
    p.drawRect(QRectF(size * 0.15, -size, size * 0.22, size * 2));
    p.drawRect(QRectF(-size * 0.45, -size, size * 0.22, size * 2));
    p.restore();
    p.setBrush(rgba(255, 255, 255));
    p.drawEllipse(QPointF(size * 0.58, -size * 0.12), size * 0.14, size * 0.14);
    p.setBrush(rgba(10, 10, 20));
    p.drawEllipse(QPointF(size * 0.62, -size * 0.12), size * 0.07, size * 0.07);
    p.restore();
}

void coralReef(QPainter& p) {
    Dice dice(83);
    fillVertical(p, QRectF(0, 0, S, S), {{0, rgba(40, 160, 200)}, {0.5, rgba(16, 96, 150)}, {1, rgba(6, 36, 80)}});
    // Six pale rays slant down and to the left from the surface, fading out by y 260.
    for (int i = 0; i < 6; ++i) {
        const double x = 20 + i * 56 + dice.range(-10, 10);
        QPolygonF ray;
        ray << QPointF(x, 0) << QPointF(x + 22, 0) << QPointF(x - 40 + 22, 260) << QPointF(x - 70, 260);
        QLinearGradient g(0, 0, 0, 260);
        g.setColorAt(0, rgba(255, 255, 255, 60));
        g.setColorAt(1, rgba(255, 255, 255, 0));
        p.setBrush(g);
        p.drawPolygon(ray);
    }
    // Sand with ripples.
    QPainterPath floor = ridge(dice, 276, 10, 0.6, S + 2);
    QLinearGradient sandGrad(0, 262, 0, S);
    sandGrad.setColorAt(0, rgba(214, 196, 150));
    sandGrad.setColorAt(1, rgba(150, 130, 96));
    p.setBrush(sandGrad);
    p.drawPath(floor);
    p.setPen(QPen(rgba(120, 100, 70, 120), 1));
    for (int i = 0; i < 14; ++i) {
        const double y = 290 + i * 2.2;
        const double x = dice.range(0, 280);
        p.drawLine(QPointF(x, y), QPointF(x + dice.range(16, 40), y + 1));
    }
    p.setPen(Qt::NoPen);
    // Seaweed.
    for (int i = 0; i < 9; ++i) {
        // Each weed is six segments, with a sine sway that differs per weed.
        const double x = 10 + i * 37 + dice.range(-8, 8);
        const double h = dice.range(60, 130);
        QPainterPath weed;
        weed.moveTo(x, 300);
        for (int k = 1; k <= 6; ++k)
            weed.lineTo(x + std::sin(k * 1.3 + i) * 7, 300 - h * k / 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(i % 2 ? rgba(40, 140, 70) : rgba(80, 170, 60), 4 - i % 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(weed);
    }
    p.setPen(Qt::NoPen);
    // Branching corals.
    std::function<void(QPointF, double, double, int, QColor)> branch = [&](QPointF from, double angle, double len,
                                                                           int depth, QColor colour) {
        const QPointF to = from + QPointF(std::cos(angle) * len, std::sin(angle) * len);
        // Pen width 1.5 + 1.3 x depth tapers from 6.7 px at a depth-4 root to 1.5 px at the tips.
        p.setPen(QPen(colour, 1.5 + depth * 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        if (depth == 0)
            return;
        branch(to, angle - 0.45 + dice.range(-0.1, 0.1), len * 0.75, depth - 1, colour);
        branch(to, angle + 0.4 + dice.range(-0.1, 0.1), len * 0.72, depth - 1, colour.lighter(108));
    };
    branch(QPointF(60, 300), -kPi / 2, 30, 4, rgba(240, 100, 120));
    branch(QPointF(250, 304), -kPi / 2 - 0.1, 34, 4, rgba(250, 150, 60));
    branch(QPointF(168, 306), -kPi / 2 + 0.1, 22, 3, rgba(190, 90, 200));
    p.setPen(Qt::NoPen);
    // A brain coral and a sea anemone.
    p.setBrush(rgba(200, 170, 90));
    // Angles are in sixteenths of a degree: 0 to 180 x 16 is the upper half, a dome resting on its
    // flat side.
    p.drawChord(QRectF(106, 276, 52, 44), 0, 180 * 16);
    p.setPen(QPen(rgba(150, 120, 60), 1.2));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 5; ++i)
        p.drawArc(QRectF(106 + i * 5, 276 + i * 5, 52 - i * 10, 44 - i * 10), 0, 180 * 16);
    p.setPen(QPen(rgba(250, 110, 160), 2, Qt::SolidLine, Qt::RoundCap));
    // Eleven tentacles spread over the upper half circle, pi/10 apart.
    for (int i = 0; i < 11; ++i) {
        const double a = -kPi + i * kPi / 10;
        p.drawLine(QPointF(296, 300), QPointF(296 + std::cos(a) * 16, 300 + std::sin(a) * 18));
    }
    p.setPen(Qt::NoPen);
    // Fish of several kinds.
    fish(p, QPointF(110, 92), 20, false, rgba(250, 120, 30), rgba(255, 255, 255));
    fish(p, QPointF(226, 150), 16, true, rgba(250, 220, 40), rgba(30, 30, 60));
    fish(p, QPointF(70, 196), 12, true, rgba(60, 110, 230), rgba(250, 220, 50));
    fish(p, QPointF(262, 60), 11, false, rgba(200, 60, 160), rgba(250, 200, 220));
    fish(p, QPointF(180, 224), 9, false, rgba(80, 220, 200), rgba(20, 80, 120));
    // A school of seven small fish.
    for (int i = 0; i < 7; ++i)
        fish(p, QPointF(160 + i * 9, 36 + (i % 3) * 7), 4, false, rgba(200, 220, 240), rgba(150, 170, 200));
    // Rising bubbles.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 26; ++i) {
        const double r = dice.range(1.5, 5);
        p.setPen(QPen(rgba(230, 250, 255, 180), 1));
        // Two columns 150 px apart, one bubble every 10.5 px upwards from y 280.
        p.drawEllipse(QPointF(130 + std::sin(i * 0.7) * 10 + (i % 2) * 150, 280 - i * 10.5), r, r);
    }
    p.setPen(Qt::NoPen);
}

void ringedPlanet(QPainter& p) {
    Dice dice(97);
    p.fillRect(QRectF(0, 0, S, S), rgba(4, 4, 16));
    const std::tuple<QPointF, double, QColor> clouds[] = {
        {{80, 240}, 150, rgba(150, 40, 150, 90)},
        {{250, 80}, 120, rgba(40, 110, 190, 90)},
        {{40, 60}, 90, rgba(200, 70, 90, 60)},
        {{280, 280}, 90, rgba(60, 170, 160, 60)},
    };
    // Four faint nebulae as soft glows under the stars.
    for (const auto& [at, r, colour] : clouds)
        glow(p, at, r, colour);
    stars(p, dice, 320, QRectF(0, 0, S, S));
    // Six bright stars, each with a cross of spikes and a glow.
    for (int i = 0; i < 6; ++i) {
        const QPointF at(dice.range(10, 310), dice.range(10, 310));
        p.setPen(QPen(rgba(255, 255, 255, 160), 0.8));
        p.drawLine(at + QPointF(-5, 0), at + QPointF(5, 0));
        p.drawLine(at + QPointF(0, -5), at + QPointF(0, 5));
        p.setPen(Qt::NoPen);
        glow(p, at, 4, rgba(255, 255, 255, 240));
    }
    // A comet.
    QPainterPath tail;
    tail.moveTo(276, 40);
    tail.lineTo(180, 8);
    tail.lineTo(188, 28);
    tail.closeSubpath();
    QLinearGradient tailGrad(276, 40, 180, 14);
    tailGrad.setColorAt(0, rgba(220, 240, 255, 220));
    tailGrad.setColorAt(1, rgba(220, 240, 255, 0));
    p.setBrush(tailGrad);
    p.drawPath(tail);
    glow(p, QPointF(277, 40), 8, rgba(255, 255, 255, 255));
    // The planet, tilted, its rings passing behind it and in front of it.
    const QPointF c(186, 190);
    const double r = 62;
    // The rings are drawn in the planet's frame, turned by -18 degrees. The clip keeps the half
    // above the planet's centre line (back) or below it (front); drawing the back half before the
    // planet and the front half after puts the planet inside the rings.
    auto ringHalf = [&](bool front) {
        p.save();
        p.translate(c);
        p.rotate(-18);
        p.setClipRect(front ? QRectF(-S, 0, 2 * S, S) : QRectF(-S, -S, 2 * S, S));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(i % 2 ? rgba(210, 180, 140, 200) : rgba(240, 220, 180, 220), 3.5 - i * 0.3));
            p.drawEllipse(QPointF(0, 0), r * (1.35 + i * 0.09), r * (0.32 + i * 0.025));
        }
        p.restore();
    };
    ringHalf(false);
    p.save();
    p.translate(c);
    p.rotate(-18);
    p.setPen(Qt::NoPen);
    QPainterPath body;
    body.addEllipse(QPointF(0, 0), r, r);
    p.setClipPath(body);
    const QColor bands[] = {rgba(222, 170, 110), rgba(190, 120, 80),  rgba(236, 200, 150),
                            rgba(170, 100, 70),  rgba(230, 184, 130), rgba(200, 140, 96)};
    // Twelve bands of 2r/12 in the turned frame, nudged by sin(i) x 2 px and 2 px taller than
    // their spacing so no gaps show.
    for (int i = 0; i < 12; ++i) {
        p.setBrush(bands[i % 6]);
        p.drawRect(QRectF(-r, -r + i * (2 * r / 12) + std::sin(i) * 2, 2 * r, 2 * r / 12 + 2));
    }
    p.setBrush(rgba(160, 70, 50));
    p.drawEllipse(QPointF(22, 18), 10, 5);
    p.restore();
    p.save();
    // The shading is drawn unturned. Its clip is the body moved to c, a circle, so turning makes
    // no difference to it.
    p.setClipPath(QTransform().translate(c.x(), c.y()).map(body));
    // Light at the upper left fades to clear at 45% of the gradient and to near black at the rim,
    // giving the lit face and the night side.
    QRadialGradient shade(c + QPointF(-r * 0.45, -r * 0.45), r * 2.1);
    shade.setColorAt(0, rgba(255, 255, 255, 60));
    shade.setColorAt(0.45, rgba(0, 0, 0, 0));
    shade.setColorAt(1, rgba(0, 0, 10, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(c, r, r);
    p.restore();
    ringHalf(true);
    p.setPen(Qt::NoPen);
    // A cratered moon.
    const QPointF m(70, 96);
    QRadialGradient moonGrad(m + QPointF(-8, -8), 34);
    moonGrad.setColorAt(0, rgba(220, 220, 230));
    moonGrad.setColorAt(1, rgba(90, 90, 110));
    p.setBrush(moonGrad);
    p.drawEllipse(m, 24, 24);
    p.setBrush(rgba(120, 120, 140, 160));
    for (const auto& [dx, dy, cr] : {std::tuple{-8.0, -6.0, 5.0}, std::tuple{6.0, 4.0, 4.0},
                                     std::tuple{-4.0, 10.0, 3.0}, std::tuple{10.0, -10.0, 2.5}})
        p.drawEllipse(m + QPointF(dx, dy), cr, cr);
}

void tumblingBlocks(QPainter& p) {
    // Cubes in three-quarter view; the hue sweeps across the picture and a sun disc turns the shades about, so
    // every part of the picture differs from every other.
    p.fillRect(QRectF(0, 0, S, S), rgba(20, 20, 30));
    // h = a x sqrt(3)/2, about 17.32 px, half of a cube's width.
    const double a = 20;                     // edge of a cube
    const double h = a * std::sqrt(3.0) / 2; // half the width of a cube
    const QPointF sun(206, 118);
    // Rows lie 1.5a = 30 px apart and odd rows shift by h so the cubes interlock. Row -1 gives row
    // % 2 = -1, which counts as true, so it is shifted too. Starting at -1 fills the top and left
    // edges.
    for (int row = -1; row * a * 1.5 < S + a; ++row) {
        for (int col = -1; col * 2 * h < S + 2 * h; ++col) {
            const QPointF c(col * 2 * h + (row % 2 ? h : 0), row * a * 1.5);
            // Adding 1 before fmod keeps the hue positive for negative coordinates: c (0, -30)
            // gives -0.0375, so 0.9625.
            const double hue = std::fmod((c.x() * 0.75 + c.y() * 0.45) / 360.0 + 1.0, 1.0);
            // Inside the sun's circle cubes are paler and their left and right shades trade
            // brightness, as if lit from the other side. A diagonal band where x - y is within 30
            // of -40 swaps the side faces.
            const bool inSun = QLineF(c, sun).length() < 84;
            const bool band = std::abs((c.x() - c.y()) + 40) < 30;
            const double sat = inSun ? 0.35 : (band ? 0.95 : 0.7);
            QColor top = QColor::fromHsvF(hue, sat, 0.98);
            QColor left = QColor::fromHsvF(hue, sat, inSun ? 0.55 : 0.72);
            QColor right = QColor::fromHsvF(hue, sat, inSun ? 0.78 : 0.45);
            if (band)
                std::swap(left, right);
            // Three rhombi meet at c: the top face above it, the left and right faces below.
            QPolygonF t, l, r;
            t << c + QPointF(0, -a) << c + QPointF(h, -a / 2) << c << c + QPointF(-h, -a / 2);
            l << c + QPointF(-h, -a / 2) << c << c + QPointF(0, a) << c + QPointF(-h, a / 2);
            r << c << c + QPointF(h, -a / 2) << c + QPointF(h, a / 2) << c + QPointF(0, a);
            p.setPen(QPen(rgba(20, 20, 30, 160), 0.7));
            p.setBrush(top);
            p.drawPolygon(t);
            p.setBrush(left);
            p.drawPolygon(l);
            p.setBrush(right);
            p.drawPolygon(r);
        }
    }
    // The circle's radius 84 matches the sun test above, so its outline runs along the edge of the
    // paler cubes.
    p.setPen(QPen(rgba(255, 250, 230, 200), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(sun, 84, 84);
    p.setPen(QPen(rgba(255, 250, 230, 120), 1.2));
    p.drawEllipse(sun, 90, 90);
    p.setPen(Qt::NoPen);
}

void winterCabin(QPainter& p) {
    Dice dice(109);
    fillVertical(
        p, QRectF(0, 0, S, 200),
        {{0, rgba(14, 22, 60)}, {0.55, rgba(54, 74, 140)}, {0.85, rgba(150, 140, 190)}, {1, rgba(230, 190, 200)}});
    stars(p, dice, 110, QRectF(0, 0, S, 120));
    // Northern lights.
    for (int i = 0; i < 3; ++i) {
        QPainterPath band;
        band.moveTo(-10, 70 + i * 14);
        band.cubicTo(80, 20 + i * 12, 180, 110 + i * 8, 330, 40 + i * 16);
        QColor colour = i == 1 ? rgba(120, 250, 190, 70) : rgba(80, 220, 150, 55);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 16 - i * 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(band);
    }
    p.setPen(Qt::NoPen);
    glow(p, QPointF(60, 50), 30, rgba(250, 250, 230, 120));
    p.setBrush(rgba(250, 250, 236));
    p.drawEllipse(QPointF(60, 50), 13, 13);
    // Snowy hills.
    p.setBrush(rgba(150, 166, 206));
    // A far snowy ridge with snow-capped pines, then a nearer ridge down to the bottom.
    p.drawPath(ridge(dice, 170, 24, 0.55, 240));
    for (int i = 0; i < 16; ++i)
        pine(p, QPointF(i * 21 + dice.range(-5, 5), 186 + dice.range(-10, 6)), dice.range(26, 40), rgba(30, 60, 64),
             rgba(226, 234, 250));
    p.setBrush(rgba(214, 224, 244));
    p.drawPath(ridge(dice, 206, 12, 0.6, S + 2));
    QPainterPath nearSnow;
    nearSnow.moveTo(0, 262);
    nearSnow.cubicTo(100, 240, 200, 280, 322, 250);
    nearSnow.lineTo(322, 322);
    nearSnow.lineTo(0, 322);
    QLinearGradient snowGrad(0, 240, 0, S);
    snowGrad.setColorAt(0, rgba(244, 246, 255));
    snowGrad.setColorAt(1, rgba(196, 210, 236));
    p.setBrush(snowGrad);
    p.drawPath(nearSnow);
    // The cabin with warm windows and smoke.
    p.setBrush(rgba(104, 62, 40));
    p.drawRect(QRectF(170, 196, 80, 44));
    // Log seams across the walls, 7.3 px apart.
    p.setPen(QPen(rgba(70, 40, 26), 1));
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(170, 196 + i * 7.3), QPointF(250, 196 + i * 7.3));
    p.setPen(Qt::NoPen);
    QPainterPath roof;
    roof.moveTo(162, 198);
    roof.lineTo(210, 164);
    roof.lineTo(258, 198);
    roof.closeSubpath();
    p.setBrush(rgba(80, 44, 34));
    p.drawPath(roof);
    // The roof's snow: a band over the ridge whose lower edge curves up to the ridge.
    QPainterPath roofSnow;
    roofSnow.moveTo(160, 196);
    roofSnow.lineTo(210, 160);
    roofSnow.lineTo(260, 196);
    roofSnow.quadTo(236, 190, 210, 170);
    roofSnow.quadTo(186, 190, 160, 196);
    p.setBrush(rgba(244, 248, 255));
    p.drawPath(roofSnow);
    p.setBrush(rgba(90, 70, 66));
    p.drawRect(QRectF(230, 164, 10, 20));
    // Six smoke puffs rise 12 px each from the chimney, growing and fading from alpha 150 to 50.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(rgba(200, 200, 214, 150 - i * 20));
        p.drawEllipse(QPointF(236 + i * 6 + std::sin(i) * 4, 156 - i * 12), 5 + i * 1.6, 4 + i * 1.4);
    }
    for (const QRectF w : {QRectF(178, 208, 14, 14), QRectF(226, 208, 14, 14)}) {
        // Each window glows warm behind its pane and is split by a cross of bars.
        glow(p, w.center(), 22, rgba(255, 200, 100, 120));
        p.setBrush(rgba(255, 214, 120));
        p.drawRect(w);
        p.setBrush(rgba(80, 44, 30));
        p.drawRect(QRectF(w.center().x() - 0.75, w.top(), 1.5, w.height()));
        p.drawRect(QRectF(w.left(), w.center().y() - 0.75, w.width(), 1.5));
    }
    p.setBrush(rgba(60, 36, 24));
    p.drawRect(QRectF(202, 214, 14, 26));
    // Fence posts half in snow.
    p.setBrush(rgba(90, 64, 46));
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(8 + i * 20, 242 + i * 0.8, 4, 20));
    p.drawRect(QRectF(4, 248, 140, 3));
    // A snowman.
    const QPointF s(84, 290);
    p.setBrush(rgba(250, 252, 255));
    p.drawEllipse(s, 22, 20);
    p.drawEllipse(s + QPointF(0, -30), 15, 14);
    p.drawEllipse(s + QPointF(0, -52), 10, 10);
    p.setBrush(rgba(220, 40, 40));
    p.drawRect(QRectF(s.x() - 12, s.y() - 44, 24, 5));
    p.drawRect(QRectF(s.x() + 4, s.y() - 44, 5, 14));
    p.setBrush(rgba(30, 30, 40));
    p.drawRect(QRectF(s.x() - 10, s.y() - 64, 20, 3));
    p.drawRect(QRectF(s.x() - 6, s.y() - 78, 12, 14));
    p.drawEllipse(s + QPointF(-4, -55), 1.5, 1.5);
    p.drawEllipse(s + QPointF(4, -55), 1.5, 1.5);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(s + QPointF(0, -36 + i * 7), 1.6, 1.6);
    QPolygonF nose;
    nose << s + QPointF(0, -52) << s + QPointF(12, -50) << s + QPointF(0, -49);
    p.setBrush(rgba(250, 130, 30));
    p.drawPolygon(nose);
    p.setPen(QPen(rgba(90, 60, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(s + QPointF(-14, -32), s + QPointF(-32, -44));
    p.drawLine(s + QPointF(14, -32), s + QPointF(32, -42));
    p.setPen(Qt::NoPen);
    // Falling snow.
    for (int i = 0; i < 160; ++i) {
        p.setBrush(rgba(255, 255, 255, static_cast<int>(dice.range(140, 255))));
        const double r = dice.range(0.6, 1.8);
        p.drawEllipse(QPointF(dice.range(0, S), dice.range(0, S)), r, r);
    }
}

// Pairs a title with the function that paints that scene.
struct Scene {
    const char* title;
    void (*draw)(QPainter&);
};

// Indexes here are the picture indexes that puzzlePicture and pictureTitle take. The array holds
// kPictureCount entries; any beyond the list would be zero-initialised, with a null draw.
const Scene kScenes[kPictureCount] = {
    {"Mountain lake at sunset", mountainLake},
    {"City at night", cityAtNight},
    {"Sailing boat", sailingBoat},
    {"Lighthouse at dusk", lighthouse},
    {"Mandala", mandala},
    {"Balloons over the fields", balloons},
    {"Tropical beach", tropicalBeach},
    {"Windmill and tulips", windmillFields},
    {"Coral reef", coralReef},
    {"Ringed planet", ringedPlanet},
    {"Tumbling blocks", tumblingBlocks},
    {"Winter cabin", winterCabin},
};

QImage drawScene(int index) {
    // Each scene starts on black with antialiasing on and the pen off, which the scenes expect.
    // end() finishes painting before the image is returned.
    QImage img(S, S, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    kScenes[index].draw(p);
    p.end();
    return img;
}

// Each size is painted once and kept for the whole run. Nodes of a std::map do not move when
// others are added, so the returned reference stays valid.
template <typename Draw> const QPixmap& cached(std::map<std::pair<int, int>, QPixmap>& cache, QSize size, Draw draw) {
    const std::pair key{size.width(), size.height()};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, draw(size)).first;
    return it->second;
}

} // namespace

const QImage& puzzlePicture(int index) {
    static std::array<QImage, kPictureCount> pictures;
    // An index out of range falls back to picture 0.
    if (index < 0 || index >= kPictureCount)
        index = 0;
    QImage& picture = pictures[static_cast<std::size_t>(index)];
    // A picture is painted the first time it is asked for and kept afterwards.
    if (picture.isNull())
        picture = drawScene(index);
    return picture;
}

QString pictureTitle(int index) {
    // Same fallback to picture 0 as puzzlePicture.
    if (index < 0 || index >= kPictureCount)
        index = 0;
    return QString::fromLatin1(kScenes[index].title);
}

const QPixmap& windowGround(QSize size) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    return cached(cache, size, [](QSize s) {
        // A zero size is raised to 1 x 1, since a zero-size QPixmap is null and cannot be painted
        // on.
        QPixmap pm(s.expandedTo(QSize(1, 1)));
        QPainter p(&pm);
        QLinearGradient g(0, 0, s.width(), s.height());
        g.setColorAt(0, QColor(214, 224, 246));
        g.setColorAt(1, QColor(150, 168, 222));
        p.fillRect(pm.rect(), g);
        // A faint lattice of tiles behind everything.
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        // A faint lattice every 40 px over the diagonal gradient.
        for (int x = 0; x < s.width(); x += 40)
            p.drawLine(x, 0, x, s.height());
        for (int y = 0; y < s.height(); y += 40)
            p.drawLine(0, y, s.width(), y);
        return pm;
    });
}

const QPixmap& optionPanel(QSize size) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    return cached(cache, size, [](QSize s) {
        QPixmap pm(s.expandedTo(QSize(1, 1)));
        QPainter p(&pm);
        shell::fillGradient(p, pm.rect(), QColor(236, 240, 252), QColor(190, 202, 238));
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        // Diagonal hatching every 8 px. Starting at -height lets the first lines reach the
        // bottom-left corner.
        for (int x = -s.height(); x < s.width(); x += 8)
            p.drawLine(x, s.height(), x + s.height(), 0);
        return pm;
    });
}

const QPixmap& sizePanel(QSize size) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    return cached(cache, size, [](QSize s) {
        QPixmap pm(s.expandedTo(QSize(1, 1)));
        QPainter p(&pm);
        shell::fillGradient(p, pm.rect(), QColor(204, 216, 246), QColor(238, 242, 252), Qt::Horizontal);
        // Small squares hinting at tiles.
        p.setPen(Qt::NoPen);
        // Four squares in a 2 x 2 group near the right edge, alpha rising from 60 to 150.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(QColor(80, 100, 200, 60 + i * 30));
            p.drawRect(s.width() - 26 - (i % 2) * 10, 24 + (i / 2) * 10, 8, 8);
        }
        return pm;
    });
}

} // namespace picture_puzzle
