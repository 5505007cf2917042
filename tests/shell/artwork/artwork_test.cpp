// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/artwork.h"

#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using shell::ButtonFace;
using shell::StripIcon;

int distinctColours(const QImage& img) {
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return static_cast<int>(colours.size());
}

struct IconCase {
    StripIcon icon;
    QSize size;
};

const std::vector<IconCase> kIcons = {
    {StripIcon::Gobble, {36, 36}},    {StripIcon::Tumble, {36, 36}},   {StripIcon::Worm, {36, 36}},
    {StripIcon::Solitaire, {30, 33}}, {StripIcon::Quintet, {34, 34}},  {StripIcon::Pyramid, {32, 32}},
    {StripIcon::BlackJack, {36, 36}}, {StripIcon::Box, {36, 36}},      {StripIcon::PicPuzzle, {36, 36}},
    {StripIcon::Gravity, {36, 36}},   {StripIcon::Chess, {36, 36}},    {StripIcon::Checkers, {36, 36}},
    {StripIcon::Stick, {36, 36}},     {StripIcon::Contents, {35, 35}}, {StripIcon::SendHiscore, {34, 34}},
};

TEST(StripIcons, EachHasItsSizeAndAPictureOfItsOwn) {
    std::vector<QImage> drawn;
    for (const IconCase& c : kIcons) {
        const QPixmap pm = shell::stripIcon(c.icon);
        SCOPED_TRACE(static_cast<int>(c.icon));
        ASSERT_FALSE(pm.isNull());
        EXPECT_EQ(pm.size(), c.size);
        const QImage img = pm.toImage();
        // A real drawing, not a flat placeholder.
        EXPECT_GT(distinctColours(img), 20);
        // The corners are left clear of the rounded tile; the centre is covered.
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
        drawn.push_back(img.convertToFormat(QImage::Format_ARGB32));
    }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_NE(drawn[i], drawn[j]) << "icons " << i << " and " << j << " are the same picture";
}

TEST(StripIcons, AreDrawnOnceAndSharedAfterwards) {
    for (const IconCase& c : kIcons) {
        const QPixmap first = shell::stripIcon(c.icon);
        const QPixmap second = shell::stripIcon(c.icon);
        EXPECT_EQ(first.cacheKey(), second.cacheKey());
        EXPECT_EQ(first.toImage(), second.toImage());
    }
}

TEST(BackgroundPicture, IsAnOpaqueDrawingOfTheGivenSize) {
    const QImage img = shell::backgroundPicture();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(690, 530));
    EXPECT_FALSE(img.hasAlphaChannel());
    EXPECT_GT(distinctColours(img), 1000);
    const QImage again = shell::backgroundPicture();
    EXPECT_EQ(img.cacheKey(), again.cacheKey());
    EXPECT_EQ(img, again);
}

TEST(ButtonFaces, HaveTheButtonSizeAndDifferFromOneAnother) {
    const QImage normal = shell::buttonFace(ButtonFace::Normal).toImage();
    const QImage up = shell::buttonFace(ButtonFace::Up).toImage();
    const QImage down = shell::buttonFace(ButtonFace::Down).toImage();
    for (const QImage* face : {&normal, &up, &down})
        EXPECT_EQ(face->size(), QSize(75, 23));
    EXPECT_NE(normal, up);
    EXPECT_NE(normal, down);
    EXPECT_NE(up, down);
}

TEST(ButtonFaces, OnlyTheUpAndDownFacesCarryABlueBorder) {
    auto isBlue = [](QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 30; };
    auto isPale = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; };
    const QImage normal = shell::buttonFace(ButtonFace::Normal).toImage();
    for (ButtonFace f : {ButtonFace::Up, ButtonFace::Down}) {
        const QImage face = shell::buttonFace(f).toImage();
        for (QPoint edge : {QPoint(0, 0), QPoint(37, 0), QPoint(74, 11), QPoint(37, 22), QPoint(0, 11)})
            EXPECT_TRUE(isBlue(face.pixel(edge))) << static_cast<int>(f) << " at " << edge.x() << "," << edge.y();
    }
    for (QPoint edge : {QPoint(0, 0), QPoint(37, 0), QPoint(74, 11), QPoint(37, 22), QPoint(0, 11)})
        EXPECT_TRUE(isPale(normal.pixel(edge)));
    // The pressed face is darker along its inner top edge than the raised one.
    const QImage up = shell::buttonFace(ButtonFace::Up).toImage();
    const QImage down = shell::buttonFace(ButtonFace::Down).toImage();
    EXPECT_LT(qGray(down.pixel(37, 1)), qGray(up.pixel(37, 1)));
}

TEST(ButtonFaces, AreSharedSoFacesCompareByKey) {
    for (ButtonFace f : {ButtonFace::Normal, ButtonFace::Up, ButtonFace::Down})
        EXPECT_EQ(shell::buttonFace(f).cacheKey(), shell::buttonFace(f).cacheKey());
    EXPECT_NE(shell::buttonFace(ButtonFace::Normal).cacheKey(), shell::buttonFace(ButtonFace::Up).cacheKey());
}

TEST(ProgramIcon, OffersEverySizeDrawnAtThatSize) {
    const QIcon icon = shell::programIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int px : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(px);
        EXPECT_TRUE(sizes.contains(QSize(px, px)));
        const QImage img = icon.pixmap(QSize(px, px)).toImage();
        EXPECT_EQ(img.size(), QSize(px, px));
        EXPECT_GT(distinctColours(img), 8);
    }
    EXPECT_EQ(icon.cacheKey(), shell::programIcon().cacheKey());
}

// The installed icon is the same design as the one the program draws: rendered at 128 pixels the two agree
// nearly everywhere (they differ only in anti-aliasing along edges).
TEST(ProgramIcon, MatchesTheInstalledSvg) {
    QSvgRenderer svg(QStringLiteral(QUORREL_SOURCE_DIR "/app/quorrel.svg"));
    ASSERT_TRUE(svg.isValid());
    QImage fromSvg(128, 128, QImage::Format_ARGB32_Premultiplied);
    fromSvg.fill(Qt::transparent);
    {
        QPainter p(&fromSvg);
        svg.render(&p);
    }
    const QImage drawn =
        shell::programIcon().pixmap(QSize(128, 128)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(drawn.size(), fromSvg.size());
    int differing = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = fromSvg.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (d > 48)
                ++differing;
        }
    EXPECT_LT(differing, 128 * 128 / 100) << differing << " pixels differ";
}

} // namespace
