// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher_art.h"

#include "picture_kit.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

// The background picture and the program icon are drawn once, on first use, and kept until the application ends;
// callers get shallow copies.

namespace shell {
namespace {

using namespace kit;

// Draws at fixed coordinates sized for the 35 x 35 tile that contentsIcon asks for, and ignores
// the size: the cover spans 7..29 across and 4..31 down, and the pages behind it reach 31 and 33.
void drawContents(QPainter& p, QSizeF s) {
    // A blue help book with a question mark on its cover.
    const QRectF cover(7, 4, 22, 27);
    // Pages seen from the side.
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(250, 248, 235));
    // The page block is the cover moved 2 right and 2 down, drawn first so the cover hides all of
    // it but a strip along the right and bottom edges.
    p.drawRoundedRect(QRectF(cover.left() + 2, cover.top() + 2, cover.width(), cover.height()), 1.5, 1.5);
    p.setPen(QPen(QColor(170, 160, 130), 0.6));
    // With cover.right() at 29 the two page lines fall at x 30 and 30.5, inside that visible
    // strip, starting 3 below the cover's top.
    for (int i = 1; i <= 2; ++i)
        p.drawLine(QPointF(cover.right() + 0.5 + i * 0.5, cover.top() + 3),
                   QPointF(cover.right() + 0.5 + i * 0.5, cover.bottom()));
    QLinearGradient g(cover.topLeft(), cover.bottomRight());
    g.setColorAt(0, QColor(70, 130, 240));
    g.setColorAt(1, QColor(25, 60, 170));
    p.setPen(QPen(kInk, 1));
    p.setBrush(g);
    p.drawRoundedRect(cover, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 35, 110));
    p.drawRect(QRectF(cover.left() + 0.5, cover.top() + 0.5, 3, cover.height() - 1)); // spine
    p.setPen(QColor(255, 230, 90));
    p.setFont(boldFont(19));
    // The text box starts 3 to the right, past the spine, so the question mark centres on the open
    // part of the cover.
    p.drawText(cover.adjusted(3, 0, 0, 0), Qt::AlignCenter, QStringLiteral("?"));
    (void)s;
}

void drawSendHiscore(QPainter& p, QSizeF s) {
    // An envelope with a gold star rising out of it.
    const QRectF env(3.5, 13, s.width() - 7, s.height() - 17);
    // The envelope follows the size: on the 34 x 34 tile it spans 3.5..30.5 across and 13..30
    // down.
    p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    QLinearGradient g(env.topLeft(), env.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(215, 222, 240));
    p.setBrush(g);
    p.drawRect(env);
    p.setBrush(Qt::NoBrush);
    // The two back seams run from the bottom corners toward the middle, stopping 2 either side of
    // the centre and 1 below it.
    p.drawLine(env.bottomLeft(), QPointF(env.center().x() - 2, env.center().y() + 1));
    p.drawLine(env.bottomRight(), QPointF(env.center().x() + 2, env.center().y() + 1));
    QPainterPath flap;
    flap.moveTo(env.topLeft());
    // The flap's tip sits at 58% of the envelope's height: 13 + 17 x 0.58 = 22.86 on the 34-pixel
    // tile, a little below the envelope's centre at 21.5.
    flap.lineTo(env.center().x(), env.top() + env.height() * 0.58);
    flap.lineTo(env.topRight());
    p.setBrush(QColor(235, 240, 252));
    p.drawPath(flap);
    // Star above the flap.
    const QPointF c(s.width() / 2, 10);
    // The highlight's centre lies 2 up and 2 left of the star's, so the star looks lit from the
    // top left; the star is centred at y 10 and overlaps the envelope's top at 13.
    QRadialGradient sg(c.x() - 2, c.y() - 2, 10);
    sg.setColorAt(0, QColor(255, 250, 180));
    sg.setColorAt(1, QColor(245, 170, 20));
    p.setPen(QPen(QColor(130, 70, 0), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(sg);
    p.drawPath(starPath(c, 9, 3.8));
}

// ---------------------------------------------------------------------------------------------------------------
// The launcher's background picture.

void drawBackground(QPainter& p, QSizeF s) {
    const double w = s.width();
    const double h = s.height();
    // Night-blue backdrop with a glow behind the title.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(14, 24, 78));
    sky.setColorAt(0.6, QColor(28, 40, 120));
    sky.setColorAt(1, QColor(8, 10, 40));
    p.fillRect(QRectF(0, 0, w, h), sky);
    // The glow shares its centre (w / 2, 180) with the rays, just above the title's centre at 190,
    // and fades to clear at radius 360.
    QRadialGradient glow(w / 2, 180, 360);
    glow.setColorAt(0, QColor(110, 150, 255, 150));
    glow.setColorAt(0.5, QColor(70, 90, 200, 60));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);

    // Soft rays from behind the title. They are blurry by nature, so they are drawn at a quarter of the size
    // and scaled up, which costs a sixteenth of the filling.
    {
        const double k = 0.25;
        // At a quarter of 690 x 530 the ray image is 172 x 132; rp.scale lets the rays be drawn in
        // full-size coordinates, and drawImage stretches the image back over the whole picture.
        QImage rays = blankImage(QSize(static_cast<int>(w * k), static_cast<int>(h * k)));
        QPainter rp(&rays);
        setupPainter(rp);
        rp.scale(k, k);
        rp.setPen(Qt::NoPen);
        const QPointF c(w / 2, 180);
        QRadialGradient rg(c, 420);
        rg.setColorAt(0, QColor(255, 255, 255, 34));
        rg.setColorAt(1, QColor(255, 255, 255, 0));
        rp.setBrush(rg);
        // 18 wedges 20 degrees apart, each 5 degrees wide. Their 900-pixel arms from (345, 180)
        // pass every corner of the picture, the farthest being about 491 away, so each wedge
        // reaches the edge.
        for (int i = 0; i < 18; ++i) {
            const double a0 = i * (2 * std::numbers::pi / 18);
            const double a1 = a0 + std::numbers::pi / 36;
            QPainterPath ray;
            ray.moveTo(c);
            ray.lineTo(c.x() + 900 * std::cos(a0), c.y() + 900 * std::sin(a0));
            ray.lineTo(c.x() + 900 * std::cos(a1), c.y() + 900 * std::sin(a1));
            ray.closeSubpath();
            rp.drawPath(ray);
        }
        rp.end();
        p.drawImage(QRectF(0, 0, w, h), rays);
    }

    // Little stars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    const std::array<QPointF, 14> stars = {QPointF(40, 30),   QPointF(120, 70),  QPointF(210, 24), QPointF(300, 60),
                                           QPointF(470, 32),  QPointF(540, 80),  QPointF(650, 40), QPointF(30, 180),
                                           QPointF(660, 250), QPointF(250, 110), QPointF(420, 96), QPointF(90, 250),
                                           QPointF(600, 150), QPointF(360, 20)};
    for (std::size_t i = 0; i < stars.size(); ++i)
        p.drawPath(starPath(stars[i], 2.5 + (i % 3), 1.0));

    // A chessboard floor in perspective across the bottom.
    {
        const double horizon = 330;
        const double vanishX = w / 2;
        const double bottom = h;
        const int cols = 16;
        const int rows = 7;
        // With depth = 1 / (1 + 3(1 - v)), y works out to horizon + (bottom - horizon) x depth. On
        // the 530-high picture the near edge (v 1) lands at 530 and the far edge (v 0) at 330 +
        // 200 x 0.25 = 380, while x = w/2 ± 655.5 x depth puts the near corners well outside the
        // picture.
        auto project = [&](double u, double v) {
            // u across (-1..1 at the bottom edge), v from 0 (far) to 1 (near), with perspective on v.
            const double depth = 1.0 / (1.0 + 3.0 * (1.0 - v)); // 1 near, 0.25 far
            const double y = horizon + (bottom + 60 - horizon) * depth - 60 * depth;
            const double x = vanishX + u * (w * 0.95) * depth;
            return QPointF(x, y);
        };
        p.save();
        // The clip keeps the floor below the horizon; save and restore take the clip off again
        // afterwards.
        p.setClipRect(QRectF(0, horizon, w, h - horizon));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                const double u0 = -1.0 + 2.0 * col / cols;
                const double u1 = -1.0 + 2.0 * (col + 1) / cols;
                const double v0 = static_cast<double>(row) / rows;
                const double v1 = static_cast<double>(row + 1) / rows;
                QPolygonF quad;
                quad << project(u0, v0) << project(u1, v0) << project(u1, v1) << project(u0, v1);
                // Rows grow more opaque as they come nearer, from alpha 40 for the far row up to
                // 136 for the near one.
                const int alpha = 40 + 16 * row;
                p.setBrush((row + col) % 2 == 0 ? QColor(210, 220, 255, alpha) : QColor(20, 30, 90, alpha));
                p.drawPolygon(quad);
            }
        }
        // The fade uses the sky's colour at stop 0.6 (about y 318 on a 530-high picture) and
        // covers the first 80 pixels below the horizon, blending the far floor rows into the sky.
        QLinearGradient fade(0, horizon, 0, horizon + 80);
        fade.setColorAt(0, QColor(28, 40, 120, 255));
        fade.setColorAt(1, QColor(28, 40, 120, 0));
        p.fillRect(QRectF(0, horizon, w, 80), fade);
        p.restore();
    }

    // Falling blocks in the top right and top left corners.
    const double b = 26;
    // Each group is drawn in its own translated and rotated frame, saved and restored so the turns
    // do not add up: three purple cells with one under the middle, four cyan cells in a column, a
    // yellow square of four, and four green cells in two staggered pairs.
    auto block = [&](double x, double y, const QColor& c) { drawBlock(p, QRectF(x, y, b, b), c); };
    p.save();
    p.translate(560, 34);
    p.rotate(12);
    for (int i = 0; i < 3; ++i)
        block(i * b, 0, kPurple);
    block(b, b, kPurple);
    p.restore();
    p.save();
    p.translate(636, 120);
    p.rotate(-6);
    for (int i = 0; i < 4; ++i)
        block(0, i * b, kCyan);
    p.restore();
    p.save();
    p.translate(40, 70);
    p.rotate(-14);
    block(0, 0, kYellow);
    block(b, 0, kYellow);
    block(0, b, kYellow);
    block(b, b, kYellow);
    p.restore();
    p.save();
    p.translate(170, 52);
    p.rotate(10);
    block(0, 0, kGreen);
    block(b, 0, kGreen);
    block(b, -b, kGreen);
    block(2 * b, -b, kGreen);
    p.restore();

    // The title.
    {
        QFont f = boldFont(118);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QPainterPath text;
        text.addText(0, 0, f, QStringLiteral("Quorrel"));
        const QRectF br = text.boundingRect();
        // Moves the title so the centre of its bounding box lands at (w / 2, 190); tb is then read
        // again at the new place for the gradient, gloss and subtitle.
        text.translate(w / 2 - br.center().x(), 190 - br.center().y());
        const QRectF tb = text.boundingRect();
        // Shadow.
        p.save();
        p.translate(6, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 140));
        p.drawPath(text);
        p.restore();
        // Gold fill with a dark outline.
        QLinearGradient gold(0, tb.top(), 0, tb.bottom());
        gold.setColorAt(0, QColor(255, 248, 200));
        gold.setColorAt(0.45, QColor(255, 210, 80));
        gold.setColorAt(0.55, QColor(240, 170, 30));
        gold.setColorAt(1, QColor(190, 100, 10));
        // The outline is a 4-pixel pen centred on the letters' edge. The same path is then filled
        // again without a pen, covering the inner half, so only 2 pixels of outline show outside
        // the letters.
        p.setPen(QPen(QColor(70, 30, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(gold);
        p.drawPath(text);
        p.setPen(Qt::NoPen);
        p.drawPath(text);
        // Gloss across the upper half.
        p.save();
        // The clip takes the top 45% of the title plus a 10-pixel margin, so the translucent white
        // pass lightens only the upper part of the letters.
        p.setClipRect(QRectF(tb.left() - 10, tb.top() - 10, tb.width() + 20, tb.height() * 0.45 + 10));
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawPath(text);
        p.restore();
        // Subtitle under a thin rule.
        QFont sub = boldFont(22);
        sub.setLetterSpacing(QFont::AbsoluteSpacing, 9);
        p.setFont(sub);
        // The subtitle sits 14 below the title and is drawn twice, a dark copy 2 pixels down and
        // right coming first as its shadow. The 400-wide rule at 10 below the title fades out
        // toward both ends.
        const QRectF subBox(0, tb.bottom() + 14, w, 34);
        p.setPen(QColor(0, 0, 30, 150));
        p.drawText(subBox.translated(2, 2), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("GAME COLLECTION"));
        p.setPen(QColor(220, 230, 255));
        p.drawText(subBox, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("GAME COLLECTION"));
        QLinearGradient rule(w / 2 - 200, 0, w / 2 + 200, 0);
        rule.setColorAt(0, QColor(255, 210, 80, 0));
        rule.setColorAt(0.5, QColor(255, 210, 80, 230));
        rule.setColorAt(1, QColor(255, 210, 80, 0));
        p.fillRect(QRectF(w / 2 - 200, tb.bottom() + 10, 400, 2), rule);
    }

    // Cards fanned out at the lower left.
    const std::array<CardFace, 4> fan = {
        CardFace{Suit::Club, QStringLiteral("J")}, CardFace{Suit::Diamond, QStringLiteral("Q")},
        CardFace{Suit::Heart, QStringLiteral("K")}, CardFace{Suit::Spade, QStringLiteral("A")}};
    for (std::size_t i = 0; i < fan.size(); ++i) {
        // The cards turn by -30, -14, 2 and 18 degrees about (130, 500). Each card lies above that
        // point, so the turns spread their tops, and each shadow, 5 right and 6 down, turns with
        // its card.
        const double angle = -30 + 16 * static_cast<double>(i);
        p.save();
        p.translate(130, 500);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 70));
        p.drawRoundedRect(QRectF(-40 + 5, -170 + 6, 80, 112), 10, 10);
        drawCard(p, QRectF(-40, -170, 80, 112), 0, fan[i], 1.6);
        p.restore();
    }
    drawCard(p, QRectF(220, 380, 62, 88), 24, CardFace{Suit::Spade, {}}, 1.4);

    // Chess pieces standing on the floor in the middle.
    auto piece = [&](const QPainterPath& path, bool white) {
        // A dark ellipse at the foot of the path's bounding box is the piece's shadow on the
        // floor; the black piece gets a pale outline so its edge shows against the dark backdrop.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 90));
        const QRectF br = path.boundingRect();
        p.drawEllipse(QRectF(br.left() - 4, br.bottom() - 8, br.width() + 12, 16));
        QLinearGradient g(br.topLeft(), br.bottomRight());
        if (white) {
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, QColor(180, 188, 210));
        } else {
            g.setColorAt(0, QColor(90, 90, 110));
            g.setColorAt(1, QColor(20, 20, 30));
        }
        p.setPen(QPen(white ? kInk : QColor(160, 170, 210), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(path);
    };
    piece(kingPath(QRectF(300, 330, 74, 140)), true);
    piece(knightPath(QRectF(375, 370, 78, 100)), false);
    {
        const QRectF k(375, 370, 78, 100);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 235, 255));
        p.drawEllipse(QPointF(k.left() + k.width() * 0.36, k.top() + k.height() * 0.28), 3.2, 3.2);
    }

    // Draughts pieces, one stacked as a king.
    drawDraught(p, QPointF(500, 482), 26, kRed, 1.6);
    // The lower draught is drawn first so that the one 20 pixels higher lies on it, and the star
    // on the top piece marks the king.
    drawDraught(p, QPointF(500, 462), 26, kRed, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPath(starPath(QPointF(500, 461), 11, 4.6));
    drawDraught(p, QPointF(446, 488), 22, QColor(40, 40, 48), 1.6);

    // Dice at the lower right.
    auto dieShadow = [&](const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 20, 90));
        p.drawEllipse(QRectF(r.left() - 4, r.bottom() - 10, r.width() + 16, 22));
    };
    const QRectF die1(560, 380, 64, 64);
    const QRectF die2(610, 440, 56, 56);
    dieShadow(die1);
    dieShadow(die2);
    drawDie(p, die1, -16, 5, QColor(250, 250, 250), kInk, 2);
    drawDie(p, die2, 14, 6, kRed, Qt::white, 2);

    // A thin gold frame around the whole picture.
    p.setPen(QPen(QColor(255, 210, 80, 160), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, w - 10, h - 10));
}

// ---------------------------------------------------------------------------------------------------------------
// Program icon, drawn on a 128-unit grid (the same figures as app/quorrel.svg).

void drawProgramIcon(QPainter& p, int px) {
    // Scales the 128-unit grid to px pixels. At 16 the scale is 0.125, where a 3-unit pen would be
    // under half a pixel, so tiny icons use a 6-unit pen and a pip radius of 6 instead of 5.
    p.scale(px / 128.0, px / 128.0);
    const bool tiny = px <= 16;
    QLinearGradient bg(0, 0, 0, 128);
    bg.setColorAt(0, QColor(0x2a, 0x4b, 0xc8));
    bg.setColorAt(1, QColor(0x0c, 0x14, 0x5a));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);

    // Card, turned left.
    p.save();
    p.translate(50, 58);
    p.rotate(-12);
    p.setPen(QPen(QColor(0x16, 0x1a, 0x34), tiny ? 6 : 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-30, -42, 60, 84), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd6, 0x28, 0x30));
    p.drawPath(heartPath(QRectF(-18, -22, 36, 34)));
    p.restore();

    // Die, turned right, showing five.
    p.save();
    p.translate(88, 86);
    p.rotate(14);
    p.setPen(QPen(QColor(0x16, 0x1a, 0x34), tiny ? 6 : 3));
    p.setBrush(QColor(0xff, 0xce, 0x26));
    p.drawRoundedRect(QRectF(-25, -25, 50, 50), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x1a, 0x34));
    const double r = tiny ? 6 : 5;
    // The centre and the four corners at ±12 give the five pips.
    for (QPointF c : {QPointF(0, 0), QPointF(-12, -12), QPointF(12, 12), QPointF(12, -12), QPointF(-12, 12)})
        p.drawEllipse(c, r, r);
    p.restore();
}

QIcon drawProgramIconSet() {
    QIcon icon;
    // One pixmap per size, each drawn at its own size so the tiny adjustments apply, and QIcon
    // picks the nearest one when the icon is shown.
    for (int px : {16, 32, 48, 64, 128}) {
        QImage img = blankImage(QSize(px, px));
        QPainter p(&img);
        setupPainter(p);
        drawProgramIcon(p, px);
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

// ---------------------------------------------------------------------------------------------------------------
// The cache, dropped when the application ends so no picture outlives it.

struct Cache {
    QImage background;
    QIcon programIcon;
};

// The cache is made on first use, and qAddPostRoutine frees it when the application object is
// destroyed, so no cached image or icon outlives the application.
Cache* gCache = nullptr;

void dropCache() {
    delete gCache;
    gCache = nullptr;
}

Cache& cache() {
    if (gCache == nullptr) {
        gCache = new Cache;
        qAddPostRoutine(dropCache);
    }
    return *gCache;
}

} // namespace

QImage backgroundPicture() {
    QImage& img = cache().background;
    // A null image means the picture is not drawn yet; after the first call, each call hands back
    // a shallow copy of the same picture.
    if (img.isNull()) {
        img = blankImage(QSize(690, 530), Qt::black);
        QPainter p(&img);
        setupPainter(p);
        drawBackground(p, QSizeF(img.size()));
        p.end();
        // The sky gradient covers every pixel with opaque colour, so the converted copy drops the
        // alpha channel.
        img = img.convertToFormat(QImage::Format_RGB32);
    }
    return img;
}

QIcon programIcon() {
    QIcon& icon = cache().programIcon;
    if (icon.isNull())
        icon = drawProgramIconSet();
    return icon;
}

QImage contentsIcon() {
    // Contents is drawn on a 35-pixel tile and Send Hiscore on a 34-pixel one; only
    // drawSendHiscore adapts its figure to the size it is given.
    return stripIcon(QSize(35, 35), drawContents);
}

QImage sendHiscoreIcon() {
    return stripIcon(QSize(34, 34), drawSendHiscore);
}

} // namespace shell
