// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice_game_art.h"
#include "shell/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace dice_game {
namespace {

// The entries' rows run from y 56 to y 457 in steps of 23.6 pixels, each 20 pixels high; a row's band reaches
// from 2 pixels above its entry to the next row's band.
constexpr double kFirstRowTop = 54.0;
// Row r's band runs from round(54 + (r - 1) × 23.6) to the start of the next row, so bands are 23
// or 24 pixels high: row 1 is y 54..77, row 2 is 78..100.
constexpr double kRowPitch = 23.6;
// Player p spans kColumnLefts[p] to kColumnLefts[p + 1]; the name column ends at 152, and the last
// entry, 496, is the sheet's right edge.
constexpr int kColumnLefts[5] = {152, 240, 328, 408, 496};

// SumShade fills the Sum, Bonus and Final Sum rows (7, 8 and 18); PaperShade tints the name cells
// of the other rows.
const QColor kPaper(250, 246, 232);
const QColor kPaperShade(236, 228, 204);
const QColor kSumShade(222, 232, 244);
const QColor kInk(40, 40, 60);
const QColor kRule(150, 140, 120);
const QColor kHeader(40, 70, 120);

// Indexed by sheet row, so entry 0 is a blank filler and rows 1..18 index it directly.
const char* const kRowNames[19] = {"",
                                   "1",
                                   "2",
                                   "3",
                                   "4",
                                   "5",
                                   "6",
                                   "Sum",
                                   "Bonus",
                                   "Pair",
                                   "2 Pair",
                                   "3 of a kind",
                                   "4 of a kind",
                                   "Small Straight",
                                   "Big Straight",
                                   "Full House",
                                   "Quintet",
                                   "Chance",
                                   "Final Sum"};

// Where the pips of a face stand, on a 3 x 3 grid (column, row).
std::vector<std::pair<int, int>> pipsOf(int face) {
    switch (face) {
    case 1:
        return {{1, 1}};
    case 2:
        return {{0, 0}, {2, 2}};
    case 3:
        return {{0, 0}, {1, 1}, {2, 2}};
    case 4:
        return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5:
        return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    default:
        return {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}};
    }
}

// A die of `size` pixels drawn at `at`: an ivory body with a soft gradient and rounded corners, dark pips.
void drawDie(QPainter& p, QRectF at, int face, bool small) {
    // Saving and restoring keeps the caller's pen, brush and hints; drawSheet relies on this to
    // write each row name in kInk after drawing its die.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = at.width() * 0.18;
    QLinearGradient body(at.topLeft(), at.bottomRight());
    body.setColorAt(0, QColor(255, 255, 255));
    body.setColorAt(1, QColor(214, 210, 196));
    p.setPen(QPen(QColor(90, 86, 76), small ? 0.8 : 1.0));
    p.setBrush(body);
    p.drawRoundedRect(at.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // Outer pips stand one cell from the centre: on a 33-pixel die the cell is 9.17, which puts
    // pip centres near 7.3, 16.5 and 25.7.
    const double cell = at.width() / 3.6;
    const double pip = at.width() * (small ? 0.2 : 0.17);
    p.setPen(Qt::NoPen);
    // Face 1's single pip is red; every other face's pips are dark.
    p.setBrush(face == 1 ? QColor(176, 20, 30) : QColor(30, 30, 40));
    for (auto [cx, cy] : pipsOf(face)) {
        const QPointF centre(at.center().x() + (cx - 1) * cell, at.center().y() + (cy - 1) * cell);
        p.drawEllipse(centre, pip / 2, pip / 2);
    }
    p.restore();
}

QPixmap drawSheet() {
    QImage img(kSheetRect.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // Drawing in window coordinates lets sheetRow, nameColumn and the column constants be used
    // unchanged.
    p.translate(-kSheetRect.topLeft()); // draw in window coordinates
    // The grid spans y 24 to 479 (just below row 18) and x 8 to 496.
    const int top = 24, bottom = sheetRow(18).bottom() + 1;
    const int left = 8, right = kColumnLefts[4];

    // Paper with a rounded edge, and the header row.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // The paper reaches 4 pixels beyond the grid; antialiasing is then turned off so that fills
    // and 1-pixel lines land on whole pixels.
    p.drawRoundedRect(QRectF(left - 4, top - 4, right - left + 8, bottom - top + 8), 6, 6);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect header(left, top, right - left, sheetRow(1).top() - top);
    QLinearGradient band(header.topLeft(), header.bottomLeft());
    band.setColorAt(0, kHeader.lighter(130));
    band.setColorAt(1, kHeader);
    p.fillRect(header, band);

    // Shaded sum rows and the name column's tint.
    for (int row = 1; row <= 18; ++row) {
        const QRect r = sheetRow(row);
        const bool sum = row == 7 || row == 8 || row == 18;
        p.fillRect(QRect(left, r.top(), right - left, r.height()), sum ? kSumShade : kPaper);
        p.fillRect(QRect(left, r.top(), nameColumn().right() + 1 - left, r.height()), sum ? kSumShade : kPaperShade);
    }

    // Rules: thin lines between rows, heavier ones under the header, the upper section and its bonus.
    p.setPen(kRule);
    for (int row = 2; row <= 18; ++row)
        p.drawLine(left, sheetRow(row).top(), right - 1, sheetRow(row).top());
    p.setPen(QPen(kInk, 2));
    // The 2-pixel rules above rows 1, 7, 9 and 18 are drawn after the thin ones, so they cover
    // them.
    for (int row : {1, 7, 9, 18})
        p.drawLine(left, sheetRow(row).top(), right - 1, sheetRow(row).top());
    p.setPen(kRule);
    for (int x : kColumnLefts)
        p.drawLine(x, top, x, bottom - 1);
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(left, top, right - left, bottom - top));

    // Header and row names.
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(left + 8, header.top(), nameColumn().right() - left - 8, header.height()),
               Qt::AlignLeft | Qt::AlignVCenter, "Quintet");
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 1; row <= 18; ++row) {
        const QRect r = sheetRow(row);
        const QRect text(nameColumn().left() + 6, r.top(), nameColumn().width() - 8, r.height());
        font.setBold(row == 7 || row == 8 || row == 18);
        p.setFont(font);
        p.setPen(kInk);
        if (row <= 6) {
            // The upper rows carry a small die of their face beside the number.
            drawDie(p, QRectF(text.left(), r.top() + (r.height() - 17) / 2.0, 17, 17), row, true);
            p.drawText(text.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, kRowNames[row]);
        } else {
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, kRowNames[row]);
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

QRect sheetRow(int row) {
    // Both edges come from the same formula, so neighbouring bands meet without gap or overlap:
    // row 3 runs from y 101 (101.2) to 124, since 124.8 rounds to 125.
    const int y = static_cast<int>(std::lround(kFirstRowTop + (row - 1) * kRowPitch));
    const int next = static_cast<int>(std::lround(kFirstRowTop + row * kRowPitch));
    return QRect(8, y, kColumnLefts[4] - 8, next - y);
}

QRect nameColumn() {
    return QRect(16, kSheetRect.top(), kColumnLefts[0] - 16, kSheetRect.height());
}

// Valid for player 0 to 3, because the next entry gives the right edge; player 2 is 80 pixels
// wide, the others 88.
QRect playerColumn(int player) {
    const int l = kColumnLefts[player];
    return QRect(l, kSheetRect.top(), kColumnLefts[player + 1] - l, kSheetRect.height());
}

const QPixmap& dieFace(int face) {
    // Slot 0 stays empty; each face is drawn on first request, and the returned reference stays
    // valid for the rest of the program.
    static std::array<std::optional<QPixmap>, 7> cache;
    face = std::clamp(face, 1, 6);
    auto& slot = cache[static_cast<std::size_t>(face)];
    if (!slot) {
        QImage img(kDieSize, kDieSize, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        drawDie(p, QRectF(0, 0, kDieSize, kDieSize), face, false);
        p.end();
        slot = QPixmap::fromImage(img);
    }
    return *slot;
}

const QPixmap& scoreSheet() {
    static const QPixmap sheet = drawSheet();
    return sheet;
}

const QPixmap& optionPicture(QSize size) {
    // One picture per size: operator[] inserts a null pixmap for an unseen size, which is then
    // drawn, and std::map keeps earlier references valid.
    static std::map<std::pair<int, int>, QPixmap> cache;
    auto& slot = cache[{size.width(), size.height()}];
    if (slot.isNull()) {
        QImage img(size, QImage::Format_RGB32);
        QPainter p(&img);
        shell::fillGradient(p, img.rect(), QColor(46, 74, 122), QColor(16, 28, 56));
        p.setPen(QColor(255, 255, 255, 28));
        // Faint 45-degree stripes every 8 pixels, each from (x, bottom) to (x + height, 0);
        // starting at -height fills the lower-left corner too.
        for (int x = -size.height(); x < size.width(); x += 8)
            p.drawLine(x, size.height(), x + size.height(), 0);
        p.end();
        slot = QPixmap::fromImage(img);
    }
    return slot;
}

} // namespace dice_game
