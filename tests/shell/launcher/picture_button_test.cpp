// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/picture_button.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace shell;

TEST(PictureButton, MoveRuleInsideEdgesAndHeldButtons) {
    struct Case {
        Qt::MouseButtons held;
        int x, y;
        Face face;
    };
    const Case cases[] = {
        {Qt::LeftButton, 10, 10, Face::Down},
        {Qt::LeftButton, 75, 23, Face::Down}, // edges count as inside
        {Qt::LeftButton, 0, 0, Face::Down},
        {Qt::LeftButton, -1, 10, Face::Up},
        {Qt::LeftButton, 10, -1, Face::Up},
        {Qt::LeftButton, 76, 10, Face::Up},
        {Qt::LeftButton | Qt::RightButton, 10, 10, Face::Up},
        {Qt::RightButton, 10, 10, Face::Up},
        {Qt::NoButton, 10, 10, Face::Up},
    };
    for (const Case& c : cases)
        EXPECT_EQ(faceForMove(c.held, c.x, c.y, 75, 23), c.face) << c.x << "," << c.y;
}

TEST(PictureButton, PressMoveReleaseAndSurfaceReset) {
    QWidget surface;
    surface.resize(200, 100);
    PictureButton b(" New", &surface);
    b.move(10, 10);
    b.setResetSurface(&surface);
    surface.show();
    QSignalSpy clicks(&b, &PictureButton::clicked);
    EXPECT_EQ(b.face(), Face::Normal);
    EXPECT_EQ(b.accessibleName(), "New");

    QTest::mouseMove(&b, QPoint(5, 5));
    EXPECT_EQ(b.face(), Face::Up);
    const int afterEnter = b.faceAssignments();
    QTest::mouseMove(&b, QPoint(6, 6));
    QTest::mouseMove(&b, QPoint(7, 7));
    EXPECT_EQ(b.faceAssignments(), afterEnter); // the same face is not assigned again

    QTest::mousePress(&b, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(b.face(), Face::Up); // other buttons change nothing
    QTest::mouseRelease(&b, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b.face(), Face::Down);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b.face(), Face::Up);
    EXPECT_EQ(clicks.count(), 1);

    // A release outside shows the up face but is no click; moving over the surface brings the normal face.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(b.face(), Face::Up);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseMove(&surface, QPoint(150, 80));
    EXPECT_EQ(b.face(), Face::Normal);
}

TEST(PictureButton, FaceHolderReloadsTheSameFacesAfterAnUnload) {
    const QImage up = PictureForm::face(Face::Up).toImage();
    const int loads = PictureForm::loads();
    PictureForm::unload();
    EXPECT_FALSE(PictureForm::loaded());
    EXPECT_EQ(PictureForm::face(Face::Up).toImage(), up);
    EXPECT_EQ(PictureForm::loads(), loads + 1);
    for (Face f : {Face::Normal, Face::Up, Face::Down})
        EXPECT_EQ(PictureForm::face(f).size(), QSize(75, 23));
    EXPECT_NE(PictureForm::face(Face::Normal).toImage(), PictureForm::face(Face::Down).toImage());
}

namespace {
// The columns of the button's drawing that carry the caption's colour.
std::vector<int> captionColumns(const QImage& img) {
    std::vector<int> cols;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - 115) + std::abs(c.green() - 135) + std::abs(c.blue() - 189) < 60) {
                cols.push_back(x);
                break;
            }
        }
    return cols;
}
} // namespace

TEST(PictureButton, DisabledCaptionIsGreyAndALongCaptionFitsTheFace) {
    QFont f = QApplication::font();
    f.setPixelSize(13);
    PictureButton b("Pause");
    b.setFont(f);
    const QImage on = b.grab().toImage();
    b.setEnabled(false);
    const QImage off = b.grab().toImage();
    EXPECT_NE(on, off);
    // The caption's pixels: blue-grey while enabled, plain grey while disabled.
    bool greyCaption = false;
    for (int y = 0; y < off.height(); ++y)
        for (int x = 0; x < off.width(); ++x) {
            const QColor c = off.pixelColor(x, y);
            greyCaption |= c.red() == 128 && c.green() == 128 && c.blue() == 128;
        }
    EXPECT_TRUE(greyCaption);

    // A caption too long for the face at its font is made to fit (smaller, or wrapped at its blanks) instead of
    // being cut at the face's edges.
    PictureButton wide("  Restart   Level");
    wide.setFont(f);
    ASSERT_GT(QFontMetrics(f).horizontalAdvance("Restart Level"), 75);
    const std::vector<int> cols = captionColumns(wide.grab().toImage());
    ASSERT_FALSE(cols.empty());
    EXPECT_GT(cols.front(), 0);
    EXPECT_LT(cols.back(), 74);
}
