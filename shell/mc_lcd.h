// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Seven-segment digits drawn into a picture box: the score displays of the worm game and the maze chase.

#include <QColor>
#include <QString>

#include <array>
#include <span>
#include <vector>

class PictureBox;

struct LcdLine {
    int x1, y1, x2, y2;
    bool operator==(const LcdLine&) const = default;
};

// The three lines of segment 1 to 7 (top, upper right, lower right, bottom, lower left, upper left, middle) of
// the cell at (x, y) with width w and digit height h; empty for any other segment.
std::vector<LcdLine> lcdSegmentLines(int segment, int x, int y, int w, int h);
// The segments of a digit 0 to 9 in drawing order; empty for any other value.
std::span<const int> lcdDigitSegments(int digit);
// The colon's two boxes as corner pairs.
std::array<LcdLine, 2> lcdColonBoxes(int x, int y, int w, int h);

// One drawn character: its cell's left edge and what is drawn there (a digit 0 to 9, or -1 for a colon).
struct LcdCell {
    int x;
    int digit;
    bool operator==(const LcdCell&) const = default;
};
// Where each character of a text is drawn from `startX`: a digit takes w + 3 pixels, a colon w; any character
// other than a digit or a colon shows as 0.
std::vector<LcdCell> lcdLayout(const QString& text, int startX, int w);

class mcLCD {
public:
    // Binds the display to a picture box and sizes the digits to the box's inner height.
    void NewLCD(PictureBox* box);
    // Clears the box and draws the text.
    void setCaption(const QString& text);
    void setForeColor(const QColor& c);
    void setBackColor(const QColor& c);

    int DigitX = 0;
    int DigitY = 0;
    int DigitWidth = 0;
    int DigitHeight = 0;
    PictureBox* Display = nullptr;

private:
    void DrawDigit(int digit);
    void DrawSegment(int segment);
    void DrawColon();
};
