// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_windows.h"
#include "shell/button_faces.h"
#include "shell/launcher_art.h"
#include "shell/picture_kit.h"

#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using shell::ButtonFace;

// Checks the launcher's drawn artwork: the strip icons, the background picture, the three button
// faces and the program icon. Each test checks a picture's size and counts its distinct colours
// with a lower bound, so a flat fill fails. Repeated calls are expected to return the same
// `cacheKey`, meaning one shared picture rather than a fresh drawing. The program icon is also
// compared, pixel by pixel within a tolerance, against the installed SVG rendered at 128 pixels.
int distinctColours(const QImage& img) {
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return static_cast<int>(colours.size());
}

// One icon to check. `caption` names the icon in `SCOPED_TRACE` and in failure messages, and
// `size` is the size the image is expected to have.
struct StripIcon {
    QString caption;
    QSize size; // the size its row or the launcher gives it
    QImage img; // as the strip draws it
};

// Every strip icon as the launcher draws it: each game's from its own row, the Help page's two from the launcher.
std::vector<StripIcon> stripIcons() {
    // The order is the games first, then the two Help icons, and the test relies on it, since
    // `icons[i]` must match `drawn[i]` when a failure is reported.
    std::vector<StripIcon> icons;
    for (const shell::GameInfo& g : app::games())
        icons.push_back({g.caption, g.iconSize, shell::kit::stripIcon(g.iconSize, g.drawIcon)});
    icons.push_back({"Contents", {35, 35}, shell::contentsIcon()});
    icons.push_back({"Send Hiscore", {34, 34}, shell::sendHiscoreIcon()});
    return icons;
}

TEST(StripIcons, EachHasItsSizeAndAPictureOfItsOwn) {
    const auto icons = stripIcons();
    std::vector<QImage> drawn;
    for (const auto& [caption, size, img] : icons) {
        SCOPED_TRACE(caption.toStdString());
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), size);
        // A real drawing, not a flat placeholder.
        EXPECT_GT(distinctColours(img), 20);
        // The corners are left clear of the rounded tile; the centre is covered.
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
        // Every image is converted to a single format so that each pairwise comparison below sees
        // like with like.
        drawn.push_back(img.convertToFormat(QImage::Format_ARGB32));
    }
    // Compares each unordered pair once: 5 icons give 10 checks.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_NE(drawn[i], drawn[j]) << icons[i].caption.toStdString() << " and " << icons[j].caption.toStdString()
                                          << " are the same picture";
}

TEST(BackgroundPicture, IsAnOpaqueDrawingOfTheGivenSize) {
    const QImage img = shell::backgroundPicture();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(690, 530));
    EXPECT_FALSE(img.hasAlphaChannel());
    EXPECT_GT(distinctColours(img), 1000);
    const QImage again = shell::backgroundPicture();
    // Equal keys show the second call returned the same shared image. The next check compares the
    // pixels as well.
    EXPECT_EQ(img.cacheKey(), again.cacheKey());
    EXPECT_EQ(img, again);
}

TEST(ButtonFaces, HaveTheButtonSizeAndDifferFromOneAnother) {
    const QImage normal = shell::buttonFace(ButtonFace::Normal).toImage();
    const QImage up = shell::buttonFace(ButtonFace::Up).toImage();
    const QImage down = shell::buttonFace(ButtonFace::Down).toImage();
    // All three faces share the button's size of 75 by 23.
    for (const QImage* face : {&normal, &up, &down})
        EXPECT_EQ(face->size(), QSize(75, 23));
    EXPECT_NE(normal, up);
    EXPECT_NE(normal, down);
    EXPECT_NE(up, down);
}

TEST(ButtonFaces, OnlyTheUpAndDownFacesCarryABlueBorder) {
    // Blue must beat red by more than 60 and green by more than 30, so (40, 90, 200) passes (200 >
    // 100 and 200 > 120). Pale needs every channel above 200.
    auto isBlue = [](QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 30; };
    auto isPale = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; };
    const QImage normal = shell::buttonFace(ButtonFace::Normal).toImage();
    for (ButtonFace f : {ButtonFace::Up, ButtonFace::Down}) {
        const QImage face = shell::buttonFace(f).toImage();
        // These are the four corners' top-left, the middles of the top, right, bottom and left
        // edges of the 75 by 23 face: 37 is the middle column, 74 the last column, 11 the middle
        // row and 22 the last row.
        for (QPoint edge : {QPoint(0, 0), QPoint(37, 0), QPoint(74, 11), QPoint(37, 22), QPoint(0, 11)})
            EXPECT_TRUE(isBlue(face.pixel(edge))) << static_cast<int>(f) << " at " << edge.x() << "," << edge.y();
    }
    for (QPoint edge : {QPoint(0, 0), QPoint(37, 0), QPoint(74, 11), QPoint(37, 22), QPoint(0, 11)})
        EXPECT_TRUE(isPale(normal.pixel(edge)));
    // The pressed face is darker along its inner top edge than the raised one.
    const QImage up = shell::buttonFace(ButtonFace::Up).toImage();
    const QImage down = shell::buttonFace(ButtonFace::Down).toImage();
    // Row 1 lies one pixel inside the top border, at the middle column.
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
    // Each size must be both offered by the icon and drawn at exactly that size.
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
    // A new `QImage` holds undefined data, so it is cleared first. Pixels the SVG leaves uncovered
    // then read as transparent.
    fromSvg.fill(Qt::transparent);
    {
        // The painter lives in its own scope so painting ends before the pixels are read.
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
            // `d` is the largest difference over the four channels. A pixel counts as differing
            // only past 48 of 255.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (d > 48)
                ++differing;
        }
    // The bound is 128 * 128 / 100 = 163, under one percent of the 16384 pixels.
    EXPECT_LT(differing, 128 * 128 / 100) << differing << " pixels differ";
}

} // namespace
