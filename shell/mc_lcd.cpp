// SPDX-License-Identifier: GPL-3.0-or-later
#include "mc_lcd.h"

#include "picture_box.h"

#include <cmath>

// Each segment is three parallel one-pixel lines, with the inner two shorter at both ends so the
// segment tapers. h = H / 2 splits the cell into an upper and a lower half. With X = 2, Y = 2, W =
// 14 and H = 24 (h = 12), segment 1 is (3,2)-(15,2), (4,3)-(14,3) and (5,4)-(13,4).
std::vector<LcdLine> lcdSegmentLines(int segment, int X, int Y, int W, int H) {
    const int h = H / 2;
    switch (segment) {
    case 1:
        return {{X + 1, Y, X + W - 1, Y}, {X + 2, Y + 1, X + W - 2, Y + 1}, {X + 3, Y + 2, X + W - 3, Y + 2}};
    case 2:
        return {{X + W - 1, Y + 1, X + W - 1, Y + h - 1},
                {X + W - 2, Y + 2, X + W - 2, Y + h},
                {X + W - 3, Y + 3, X + W - 3, Y + h - 1}};
    case 3:
        return {{X + W - 1, Y + h + 2, X + W - 1, Y + H},
                {X + W - 2, Y + h + 1, X + W - 2, Y + H - 1},
                {X + W - 3, Y + h + 2, X + W - 3, Y + H - 2}};
    case 4:
        return {{X + 3, Y + H - 2, X + W - 3, Y + H - 2},
                {X + 2, Y + H - 1, X + W - 2, Y + H - 1},
                {X + 1, Y + H, X + W - 1, Y + H}};
    case 5:
        return {{X, Y + h + 2, X, Y + H}, {X + 1, Y + h + 1, X + 1, Y + H - 1}, {X + 2, Y + h + 2, X + 2, Y + H - 2}};
    case 6:
        return {{X, Y + 1, X, Y + h - 1}, {X + 1, Y + 2, X + 1, Y + h}, {X + 2, Y + 3, X + 2, Y + h - 1}};
    case 7:
        return {{X + 3, Y + h - 1, X + W - 3, Y + h - 1},
                {X + 2, Y + h, X + W - 2, Y + h},
                {X + 3, Y + h + 1, X + W - 3, Y + h + 1}};
    default:
        return {};
    }
}

// Static, so the returned span stays valid after the call.
std::span<const int> lcdDigitSegments(int digit) {
    static const std::vector<int> kDigits[10] = {
        {1, 2, 3, 4, 5, 6}, {2, 3},    {1, 2, 7, 5, 4},       {1, 2, 7, 3, 4},    {2, 3, 7, 6}, {1, 6, 7, 3, 4},
        {1, 6, 7, 3, 4, 5}, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 6, 7},
    };
    if (digit < 0 || digit > 9)
        return {};
    return kDigits[digit];
}

// Both boxes sit just left of the cell's middle column, one above and one below the middle row.
// With X = 2, Y = 2, W = 14 and H = 24 (w = 7, h = 12) they are (5,8)-(9,11) and (5,18)-(9,21).
std::array<LcdLine, 2> lcdColonBoxes(int X, int Y, int W, int H) {
    const int w = W / 2, h = H / 2;
    return {{{X + w - 4, Y + h - 6, X + w, Y + h - 3}, {X + w - 4, Y + h + 4, X + w, Y + h + 7}}};
}

// With startX = 2 and w = 14, "1:2" gives the cells (2, 1), (19, -1) and (33, 2).
std::vector<LcdCell> lcdLayout(const QString& text, int startX, int w) {
    std::vector<LcdCell> cells;
    int x = startX;
    for (QChar c : text) {
        if (c == ':') {
            cells.push_back({x, -1});
            x += w;
        } else {
            const int digit = (c >= '0' && c <= '9') ? c.unicode() - '0' : 0;
            cells.push_back({x, digit});
            x += w + 3;
        }
    }
    return cells;
}

void mcLCD::NewLCD(PictureBox* box) {
    Display = box;
    DigitX = 2;
    DigitY = 2;
    // The inner height less 6, rounded half to even (a whole number of pixels here).
    DigitHeight = static_cast<int>(std::nearbyint(static_cast<double>(box->height()) - 6.0));
    // A box 30 pixels high gives DigitHeight 24 and DigitWidth 14.
    DigitWidth = DigitHeight / 2 + 2;
}

void mcLCD::setCaption(const QString& text) {
    if (!Display)
        return;
    // The draw helpers read DigitX as the current cell; restoring it makes the next caption start
    // at the same left edge.
    const int keep = DigitX;
    // Clearing first removes the segments of a longer previous caption.
    Display->cls();
    for (const LcdCell& cell : lcdLayout(text, DigitX, DigitWidth)) {
        DigitX = cell.x;
        if (cell.digit < 0)
            DrawColon();
        else
            DrawDigit(cell.digit);
    }
    DigitX = keep;
    Display->setShownText(text);
}

// Does nothing until NewLCD has bound a box.
void mcLCD::setForeColor(const QColor& c) {
    if (Display)
        Display->setForeColor(c);
}

// The box's setBackColor clears its drawing, so the caption must be set again to show.
void mcLCD::setBackColor(const QColor& c) {
    if (Display)
        Display->setBackColor(c);
}

void mcLCD::DrawDigit(int digit) {
    for (int segment : lcdDigitSegments(digit))
        DrawSegment(segment);
}

// Display is used without a check; only setCaption reaches here, after its null check.
void mcLCD::DrawSegment(int segment) {
    for (const LcdLine& l : lcdSegmentLines(segment, DigitX, DigitY, DigitWidth, DigitHeight))
        Display->line(l.x1, l.y1, l.x2, l.y2);
}

void mcLCD::DrawColon() {
    for (const LcdLine& b : lcdColonBoxes(DigitX, DigitY, DigitWidth, DigitHeight))
        Display->box(b.x1, b.y1, b.x2, b.y2, Display->foreColor(), true);
}
