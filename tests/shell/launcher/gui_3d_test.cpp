// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/gui_3d.h"

#include "platform/units.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace shell;
using platform::rgb;

// With 25, each component moves by 125, and a component that would leave 0 to 255 is kept as it
// is. For example, 200 lightened would be 325, so it stays 200, while 100 becomes 225. Darkening
// gives 200 to 75, but 100 and 50 would go below zero, so they stay.
TEST(Gui3D, LightenAndDarkenKeepComponentsThatWouldLeaveTheRange) {
    EXPECT_EQ(LightenColor(rgb(0, 0, 255), 25), rgb(125, 125, 255));
    EXPECT_EQ(DarkenColor(rgb(0, 0, 255), 25), rgb(0, 0, 130));
    EXPECT_EQ(LightenColor(rgb(200, 100, 50), 25), rgb(200, 225, 175));
    EXPECT_EQ(DarkenColor(rgb(200, 100, 50), 25), rgb(75, 100, 50));
    EXPECT_EQ(SplitRGB(rgb(1, 2, 3)), (RGBParts{1, 2, 3}));
}

// The control spans x 20 to 119 and y 30 to 79. The spot checks show the 36 boxes reaching out to
// x 11 and 129 and y 21 and 88.
TEST(Gui3D, FrameBoxesAndTheirTones) {
    const auto boxes = frameBoxes(20, 30, 100, 50, rgb(0, 0, 255), 2);
    ASSERT_EQ(boxes.size(), 36u);
    // These are the first test's lighten and darken results for blue at 25.
    const std::uint32_t dark = rgb(0, 0, 130), light = rgb(125, 125, 255), base = rgb(0, 0, 255);
    EXPECT_EQ(boxes[0], (FrameBox{19, 28, 19, 82, dark}));
    EXPECT_EQ(boxes[9], (FrameBox{120, 28, 121, 79, light}));
    EXPECT_EQ(boxes[17], (FrameBox{128, 22, 129, 87, dark}));
    EXPECT_EQ(boxes[26], (FrameBox{11, 21, 129, 21, light}));
    EXPECT_EQ(boxes[35], (FrameBox{12, 88, 129, 88, dark}));
    EXPECT_EQ(boxes[12].colour, base);
    // Style 1 swaps light and dark; 0 and 2 are the default.
    const auto swapped = frameBoxes(20, 30, 100, 50, rgb(0, 0, 255), 1);
    const auto zero = frameBoxes(20, 30, 100, 50, rgb(0, 0, 255), 0);
    EXPECT_EQ(zero, boxes);
    // For each box, style 1's colour is style 2's with dark and light exchanged, and base is
    // unchanged.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::uint32_t expected = boxes[i].colour == dark    ? light
                                       : boxes[i].colour == light ? dark
                                                                  : boxes[i].colour;
        EXPECT_EQ(swapped[i].colour, expected) << i;
    }
}

// The image is sampled across the left and right bands at y 50, plus one point inside the control.
TEST(Gui3D, DrawsTheBandsAroundTheControl) {
    QImage img(200, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        Draw3DFrame(p, QRect(20, 30, 100, 50), rgb(0, 0, 255), 2);
    }
    EXPECT_EQ(img.pixelColor(19, 50), QColor(0, 0, 130));     // inner left: dark
    EXPECT_EQ(img.pixelColor(15, 50), QColor(0, 0, 255));     // middle: base
    EXPECT_EQ(img.pixelColor(11, 50), QColor(125, 125, 255)); // outer left: light
    EXPECT_EQ(img.pixelColor(129, 50), QColor(0, 0, 130));    // outer right (ten pixels deep): dark
    EXPECT_EQ(img.pixelColor(60, 50), QColor(Qt::white));     // the control itself is untouched
}

// The first control sits at the origin, so its left and top bands fall off the image, yet its
// right band at x 10 is still drawn. The zero-size control at (40,40) still gets all 36 boxes,
// with dark at x 39.
TEST(Gui3D, ControlAtTheCornerOrOfNoSizeStillGetsItsFrame) {
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Draw3DFrame(p, QRect(0, 0, 10, 10), rgb(0, 0, 255), 2);
    Draw3DFrame(p, QRect(40, 40, 0, 0), rgb(0, 0, 255), 2);
    p.end();
    EXPECT_EQ(img.pixelColor(10, 5), QColor(125, 125, 255));
    EXPECT_EQ(img.pixelColor(39, 40), QColor(0, 0, 130));
    EXPECT_EQ(frameBoxes(40, 40, 0, 0, rgb(0, 0, 255), 2).size(), 36u);
}
