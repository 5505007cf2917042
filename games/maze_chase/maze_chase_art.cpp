// SPDX-License-Identifier: GPL-3.0-or-later
#include "maze_chase_art.h"

#include "maze_chase_rules.h"
#include "shell/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <map>
#include <utility>

namespace maze_chase {

namespace {

// Cells outside the map count as open, and the layout is always read from level 1, whatever level
// is being played; a 'W' in that level's text marks a wall cell.
bool isWall(int col, int row) {
    if (!MazeMap::inside(col, row))
        return false;
    return levelText(1)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == 'W';
}

// Each map cell becomes a 16-pixel square, so the picture is 448 by 496 pixels, with black left
// wherever there is no wall.
QImage drawMaze() {
    QImage img(448, 496, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill(10, 16, 70);
    const QColor edge(70, 110, 255);
    // The first pass only fills wall cells; the rims go on in a second pass so that no later fill
    // covers a rim drawn along a neighbouring cell.
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            if (!isWall(col, row))
                continue;
            const QRectF r(16 * col, 16 * row, 16, 16);
            p.fillRect(r, fill);
        }
    }
    // A bright rim wherever a wall meets an open cell.
    QPen pen(edge, 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            if (!isWall(col, row))
                continue;
            const double x = 16 * col;
            const double y = 16 * row;
            // A side counts as open only when the neighbour lies inside the map, so wall sides on
            // the map's outer border get no rim.
            auto open = [&](int c, int r) { return MazeMap::inside(c, r) && !isWall(c, r); };
            // Each rim runs one pixel in from the cell edge. For example, a wall at col 0 beside
            // an open cell at col 1 gets one vertical line at x = 15, from y + 1 to y + 15; the
            // round caps join lines meeting at a corner.
            if (open(col, row - 1))
                p.drawLine(QPointF(x + 1, y + 1), QPointF(x + 15, y + 1));
            if (open(col, row + 1))
                p.drawLine(QPointF(x + 1, y + 15), QPointF(x + 15, y + 15));
            if (open(col - 1, row))
                p.drawLine(QPointF(x + 1, y + 1), QPointF(x + 1, y + 15));
            if (open(col + 1, row))
                p.drawLine(QPointF(x + 15, y + 1), QPointF(x + 15, y + 15));
        }
    }
    return img;
}

// Every sprite frame starts from this 32 by 32 transparent square, which is also what unknown
// sheet positions get.
QImage blank32() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Two eyes looking in a direction.
void drawEyes(QPainter& p, int dir, bool big) {
    // The whites move half as far as the pupils, which is what makes the eyes look somewhere: with
    // a direction step of 1 in x, the left white is centred at x = 12 and its pupil at x = 13.
    const double dx = MazeDX[static_cast<std::size_t>(dir)] * 2.0;
    const double dy = MazeDY[static_cast<std::size_t>(dir)] * 2.0;
    const double rw = big ? 4.5 : 4.0;
    for (double cx : {11.0, 21.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx + dx * 0.5, 13 + dy * 0.5), rw, rw + 1);
        p.setBrush(QColor(30, 40, 200));
        p.drawEllipse(QPointF(cx + dx, 13 + dy), 2.2, 2.2);
    }
}

// The body starts at the bottom left, rises to y = 14, and the arc sweeps the top half of the 24
// by 22 rectangle from its left middle to its right middle, ending at (28, 14) before dropping to
// the hem.
QPainterPath ghostBody() {
    QPainterPath body;
    body.moveTo(4, 28);
    body.lineTo(4, 14);
    body.arcTo(QRectF(4, 3, 24, 22), 180, -180);
    body.lineTo(28, 28);
    // A wavy hem.
    for (int i = 0; i < 4; ++i) {
        const double x = 28 - 6 * i;
        body.quadTo(QPointF(x - 1.5, 24), QPointF(x - 3, 28));
        body.quadTo(QPointF(x - 4.5, 32), QPointF(x - 6, 28));
    }
    body.closeSubpath();
    return body;
}

// ghost indexes the four colours, so it must be 0 to 3, as drawSprite passes it; the highlight
// sits up and to the left of the body's centre.
QImage drawGhost(int ghost, int dir) {
    static const QColor colours[4] = {QColor(235, 40, 40), QColor(255, 150, 200), QColor(60, 230, 240),
                                      QColor(255, 165, 50)};
    QImage img = blank32();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(12, 10), 20);
    shade.setColorAt(0, colours[ghost].lighter(130));
    shade.setColorAt(1, colours[ghost]);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(ghostBody());
    drawEyes(p, dir, true);
    return img;
}

QImage drawFrightened() {
    QImage img = blank32();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 50, 220));
    p.drawPath(ghostBody());
    p.setBrush(QColor(255, 220, 200));
    p.drawRect(QRectF(10, 11, 4, 4));
    p.drawRect(QRectF(18, 11, 4, 4));
    QPen mouth(QColor(255, 220, 200), 1.6);
    p.setPen(mouth);
    QPainterPath zig;
    zig.moveTo(8, 21);
    for (int i = 1; i <= 8; ++i)
        zig.lineTo(8 + 2 * i, i % 2 ? 19 : 21);
    p.setBrush(Qt::NoBrush);
    p.drawPath(zig);
    return img;
}

// Only the eyes, with no body, looking in dir.
QImage drawEyesOnly(int dir) {
    QImage img = blank32();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawEyes(p, dir, true);
    return img;
}

// dir and frame each index a four-entry table, so both must be 0 to 3.
QImage drawPlayer(int dir, int frame) {
    QImage img = blank32();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the mouth's opening in degrees, per frame.
    static const double half[4] = {3, 18, 32, 46};
    static const double facing[4] = {90, 270, 180, 0}; // Qt angles: counter-clockwise from 3 o'clock
    const double a = half[frame];
    QRadialGradient shade(QPointF(12, 11), 18);
    shade.setColorAt(0, QColor(255, 250, 150));
    shade.setColorAt(1, QColor(250, 210, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    const QRectF disc(3, 3, 26, 26);
    // drawPie takes sixteenths of a degree and leaves a gap of 2a centred on the facing angle. For
    // dir 3 (facing 0, to the right) and frame 3, a = 46: the pie starts at 736, spans 4288, and
    // leaves a 92-degree mouth opening right. Dir 0 opens upward.
    p.drawPie(disc, static_cast<int>((facing[dir] + a) * 16), static_cast<int>((360 - 2 * a) * 16));
    return img;
}

QImage drawFruit(int level) {
    QImage img = blank32();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    auto stalk = [&](QPointF from, QPointF to) {
        p.setPen(QPen(QColor(120, 80, 30), 2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(from, to);
    };
    auto leaf = [&](QPointF at) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 190, 60));
        p.drawEllipse(at, 5, 2.5);
    };
    // The gradient's centre is moved up-left by a third of the radius, which places the highlight
    // on the ball.
    auto ball = [&](QPointF c, double r, QColor colour) {
        QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
        g.setColorAt(0, colour.lighter(150));
        g.setColorAt(1, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    };
    // Levels 1 to 9 each have their own fruit; any other level, 10 included, falls to the star.
    switch (level) {
    case 1: // cherries
        stalk(QPointF(10, 20), QPointF(20, 5));
        stalk(QPointF(22, 22), QPointF(20, 5));
        ball(QPointF(10, 22), 6, QColor(210, 20, 30));
        ball(QPointF(22, 24), 6, QColor(210, 20, 30));
        break;
    case 2: { // strawberry
        QPainterPath berry;
        berry.moveTo(16, 29);
        berry.cubicTo(4, 20, 4, 8, 16, 9);
        berry.cubicTo(28, 8, 28, 20, 16, 29);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 30, 50));
        p.drawPath(berry);
        p.setBrush(QColor(255, 240, 150));
        for (QPointF s :
             {QPointF(12, 14), QPointF(19, 13), QPointF(15, 19), QPointF(21, 19), QPointF(11, 20), QPointF(16, 24)})
            p.drawEllipse(s, 0.9, 1.3);
        leaf(QPointF(12, 8));
        leaf(QPointF(20, 8));
        break;
    }
    case 3: // orange
        ball(QPointF(16, 18), 11, QColor(245, 140, 0));
        leaf(QPointF(19, 6));
        break;
    case 4: // apple
        ball(QPointF(16, 18), 11, QColor(200, 25, 25));
        stalk(QPointF(16, 9), QPointF(17, 3));
        leaf(QPointF(21, 5));
        break;
    case 5: // pear
        ball(QPointF(16, 21), 9, QColor(180, 210, 50));
        ball(QPointF(16, 12), 6, QColor(180, 210, 50));
        stalk(QPointF(16, 7), QPointF(17, 2));
        break;
    case 6: // grapes
        for (QPointF c : {QPointF(11, 11), QPointF(18, 11), QPointF(25, 12), QPointF(14, 17), QPointF(21, 17),
                          QPointF(17, 23), QPointF(11, 22)})
            ball(c, 4, QColor(120, 40, 160));
        stalk(QPointF(17, 8), QPointF(17, 2));
        break;
    case 7: { // melon slice
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 40));
        p.drawPie(QRectF(2, -8, 28, 32), 180 * 16, 180 * 16);
        p.setBrush(QColor(240, 70, 80));
        p.drawPie(QRectF(5, -5, 22, 26), 180 * 16, 180 * 16);
        p.setBrush(Qt::black);
        for (QPointF s : {QPointF(11, 12), QPointF(16, 15), QPointF(21, 12)})
            p.drawEllipse(s, 1, 1.5);
        break;
    }
    case 8: { // banana
        QPainterPath banana;
        banana.moveTo(5, 10);
        banana.cubicTo(8, 28, 24, 30, 28, 14);
        banana.cubicTo(22, 22, 12, 20, 5, 10);
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(250, 220, 40));
        p.drawPath(banana);
        break;
    }
    case 9: // lemon
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 240, 60));
        p.drawEllipse(QRectF(4, 8, 24, 17));
        leaf(QPointF(24, 8));
        break;
    default: { // a golden star
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 5.5 : 13;
            const double ang = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(16 + r * std::cos(ang), 17 + r * std::sin(ang));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(200, 120, 0), 1));
        p.setBrush(QColor(255, 215, 40));
        p.drawPath(star);
        break;
    }
    }
    return img;
}

// Maps a position on a 32-pixel sprite sheet to a freshly drawn frame. Positions are divided by
// 32, so any value within a 32-pixel cell gives that cell's sprite.
QImage drawSprite(int sheetX, int sheetY) {
    // In the ghost rows the row is the direction; columns 0 to 127 pick the ghost, 128 the
    // frightened ghost and 160 the eyes. Any other column falls through to the blank.
    if (sheetY >= 0 && sheetY < 128) {
        const int dir = sheetY / 32;
        if (sheetX >= 0 && sheetX < 128)
            return drawGhost(sheetX / 32, dir);
        if (sheetX == 128)
            return drawFrightened();
        if (sheetX == 160)
            return drawEyesOnly(dir);
    } else if (sheetY >= 128 && sheetY < 256 && sheetX >= 0 && sheetX < 128) {
        // In the player rows the column is the direction and the row the mouth frame.
        return drawPlayer(sheetX / 32, (sheetY - 128) / 32);
    } else if (sheetY >= 256 && sheetY < 320 && sheetX >= 0 && sheetX < 128) {
        // Two rows of four fruits give levels 1 to 8. For example, (96, 288) gives 1 * 4 + 3 + 1 =
        // 8, the banana.
        return drawFruit((sheetY - 256) / 32 * 4 + sheetX / 32 + 1);
    } else if (sheetY == 320 && (sheetX == 0 || sheetX == 32)) {
        // The last row holds only the lemon at x = 0 and the star, as level 10, at x = 32.
        return drawFruit(sheetX == 0 ? 9 : 10);
    }
    return blank32();
}

} // namespace

const QImage& mazePicture() {
    // Drawn on the first call; every later call returns the same image.
    static const QImage maze = drawMaze();
    return maze;
}

const QImage& pillPicture(bool power) {
    // Both pills are drawn once, on the first call, at the size of one 16-pixel maze cell.
    static const std::pair<QImage, QImage> pills = [] {
        auto make = [](double r) {
            QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 200, 170));
            p.drawEllipse(QPointF(8, 8), r, r);
            return img;
        };
        // The first image is the ordinary pill with radius 2.2; the second is the power pill with
        // radius 6.
        return std::make_pair(make(2.2), make(6));
    }();
    return power ? pills.second : pills.first;
}

// Each exact sheet position is drawn once and then kept. The returned reference stays valid,
// because inserting into a std::map never moves existing entries. Positions that map to the same
// sprite still get separate entries.
const QImage& spritePicture(int sheetX, int sheetY) {
    static std::map<std::pair<int, int>, QImage> cache;
    auto it = cache.find({sheetX, sheetY});
    if (it == cache.end())
        it = cache.emplace(std::make_pair(sheetX, sheetY), drawSprite(sheetX, sheetY)).first;
    return it->second;
}

QPixmap gobbleBackground(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    shell::fillGradient(p, pm.rect(), QColor(6, 6, 30), QColor(0, 0, 0));
    // A faint scatter of pills across the ground.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 90));
    // Dots lie every 24 pixels, and every other row is shifted by 12: the row at y = 12 starts at
    // x = 12, and the row at y = 36 starts at x = 24.
    for (int y = 12; y < size.height(); y += 24)
        for (int x = 12 + (y / 24 % 2) * 12; x < size.width(); x += 24)
            p.drawEllipse(QPointF(x, y), 1.5, 1.5);
    return pm;
}

QPixmap frameDecoration(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(60, 90, 230));
    g.setColorAt(1, QColor(20, 30, 110));
    p.setPen(QPen(QBrush(g), 3));
    p.setBrush(Qt::NoBrush);
    // The 3-pixel pen is centred on the rectangle's edge, so the outer edge of the stroke reaches
    // x = 0, the right edge and the bottom edge, while the top 8 pixel rows stay black.
    p.drawRoundedRect(QRectF(1.5, 9.5, size.width() - 3, size.height() - 11), 6, 6);
    return pm;
}

} // namespace maze_chase
