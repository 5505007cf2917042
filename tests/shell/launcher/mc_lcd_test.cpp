// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/mc_lcd.h"
#include "shell/picture_box.h"

#include <QAccessible>
#include <gtest/gtest.h>

// A 100 by 21 box yields digits 15 pixels high and 9 wide, with the first cell at (2, 2).
TEST(mcLCD, BindingSizesDigitsFromTheInnerHeight) {
    PictureBox box;
    box.resize(100, 21);
    mcLCD lcd;
    lcd.NewLCD(&box);
    EXPECT_EQ(lcd.DigitX, 2);
    EXPECT_EQ(lcd.DigitY, 2);
    EXPECT_EQ(lcd.DigitHeight, 15);
    EXPECT_EQ(lcd.DigitWidth, 9);
}

TEST(mcLCD, LayoutOfDigitsColonsAndOtherCharacters) {
    // Each digit cell advances by the width plus 3 (2, then 14), while a colon, shown as value -1,
    // advances by the width alone: 26 plus 9 gives 35, then 47 for the last digit.
    EXPECT_EQ(lcdLayout("12:05", 2, 9), (std::vector<LcdCell>{{2, 1}, {14, 2}, {26, -1}, {35, 0}, {47, 5}}));
    // A minus sign and a blank give the same cells as each other: value 0 at the first position.
    EXPECT_EQ(lcdLayout("-7", 2, 9), (std::vector<LcdCell>{{2, 0}, {14, 7}}));
    EXPECT_EQ(lcdLayout(" 7", 2, 9), (std::vector<LcdCell>{{2, 0}, {14, 7}}));
    // An empty string lays out no cells.
    EXPECT_TRUE(lcdLayout("", 2, 9).empty());
}

TEST(mcLCD, SegmentGeometryForAFifteenPixelDigit) {
    // W = 9, H = 15, h = 7, at X = 2, Y = 2.
    auto s2 = lcdSegmentLines(2, 2, 2, 9, 15);
    // Each side segment is three lines, and the middle line reaches one pixel further toward the
    // centre: row 9 is Y plus h.
    EXPECT_EQ(s2[0].y2, 8);
    EXPECT_EQ(s2[1].y2, 9);
    EXPECT_EQ(s2[2].y2, 8);
    auto s3 = lcdSegmentLines(3, 2, 2, 9, 15);
    EXPECT_EQ(s3[0].y1, 11);
    EXPECT_EQ(s3[1].y1, 10);
    EXPECT_EQ(s3[2].y1, 11);
    auto s7 = lcdSegmentLines(7, 2, 2, 9, 15);
    EXPECT_EQ(s7[0].y1, 8);
    EXPECT_EQ(s7[2].y1, 10);
    // The centre line of segment 7 runs from x 4 to x 9 at row 9.
    EXPECT_EQ(s7[1], (LcdLine{4, 9, 9, 9})); // the centre row is the longest
    auto s1 = lcdSegmentLines(1, 2, 2, 9, 15);
    // The top segment narrows as it goes down: x 3 to 10 at row 2, then x 5 to 8 two rows lower.
    EXPECT_EQ(s1[0], (LcdLine{3, 2, 10, 2}));
    EXPECT_EQ(s1[2], (LcdLine{5, 4, 8, 4}));
    // Segment numbers outside 1 to 7 give no lines.
    EXPECT_TRUE(lcdSegmentLines(0, 2, 2, 9, 15).empty());
    EXPECT_TRUE(lcdSegmentLines(8, 2, 2, 9, 15).empty());
    // The colon is two boxes, each spanning x 26 to 30, one above and one below the centre row.
    auto colon = lcdColonBoxes(26, 2, 9, 15);
    EXPECT_EQ(colon[0], (LcdLine{26, 3, 30, 6}));
    EXPECT_EQ(colon[1], (LcdLine{26, 13, 30, 16}));
}

TEST(mcLCD, DigitSegmentTable) {
    // An 8 lights all seven segments, the segments of a 2 come back in the listed order rather
    // than sorted, and values outside 0 to 9 give none.
    EXPECT_EQ(lcdDigitSegments(8).size(), 7u);
    EXPECT_EQ(std::vector<int>(lcdDigitSegments(2).begin(), lcdDigitSegments(2).end()),
              (std::vector<int>{1, 2, 7, 5, 4}));
    EXPECT_TRUE(lcdDigitSegments(10).empty());
    EXPECT_TRUE(lcdDigitSegments(-1).empty());
}

TEST(mcLCD, CaptionDrawsInForeColourAndLeavesDigitXAsItWas) {
    PictureBox box;
    box.resize(80, 21);
    box.setBackColor(Qt::black);
    box.setForeColor(Qt::green);
    mcLCD lcd;
    lcd.NewLCD(&box);
    // Drawing a caption leaves the first cell's x unchanged, so the next caption starts from the
    // same place.
    lcd.setCaption("8");
    EXPECT_EQ(lcd.DigitX, 2);
    // The middle bar of the 8 (row 9, x 4 to 9) is lit; the space right of the cell is not.
    EXPECT_EQ(box.image().pixelColor(6, 9), QColor(Qt::green));
    EXPECT_EQ(box.image().pixelColor(30, 9), QColor(Qt::black));
    // x 10 is X plus W minus 1, where the right-hand segments of a 1 are drawn.
    lcd.setCaption("1");
    // A new caption replaces the whole drawing: the 8's left side is gone.
    EXPECT_EQ(box.image().pixelColor(2, 5), QColor(Qt::black));
    EXPECT_EQ(box.image().pixelColor(10, 5), QColor(Qt::green));
    // An empty caption leaves the whole box in the back colour.
    lcd.setCaption("");
    EXPECT_EQ(box.image().pixelColor(10, 5), QColor(Qt::black));
}

TEST(mcLCD, AReaderHearsTheShownNumberWithTheBoxCaptionAsDescription) {
    PictureBox box;
    box.resize(79, 25);
    box.setAccessibleDescription("Score");
    // The interface is fetched before NewLCD, yet it still reports every later caption.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(iface, nullptr);
    mcLCD lcd;
    lcd.NewLCD(&box);
    lcd.setCaption("0");
    // Once bound, the box reads as static text whose name and value are the shown caption, while
    // the description stays the box's own.
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), "0");
    lcd.setCaption("12:05");
    EXPECT_EQ(iface->text(QAccessible::Name), "12:05");
    EXPECT_EQ(iface->text(QAccessible::Value), "12:05");
    EXPECT_EQ(iface->text(QAccessible::Description), "Score");

    // A box that shows a picture reads as any widget.
    PictureBox picture;
    picture.setAccessibleName("Maze");
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&picture);
    EXPECT_EQ(plain->text(QAccessible::Name), "Maze");
    // A box never passed to NewLCD keeps the name set on it and does not read as static text.
    EXPECT_NE(plain->role(), QAccessible::StaticText);
}
