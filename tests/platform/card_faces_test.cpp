// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/card_faces.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// How many pixels differ between two pictures of one size.
int differing(const QPixmap& a, const QPixmap& b) {
    const QImage x = a.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            n += x.pixel(c, r) != y.pixel(c, r);
    return n;
}

} // namespace

TEST(CardFaces, ElementNamesOfTheDeck) {
    EXPECT_EQ(cardElementId(Suit::Clubs, 1), "1_club");
    EXPECT_EQ(cardElementId(Suit::Hearts, 10), "10_heart");
    EXPECT_EQ(cardElementId(Suit::Spades, 11), "jack_spade");
    EXPECT_EQ(cardElementId(Suit::Diamonds, 13), "king_diamond");
}

// The installed deck, or the plain stand-in where it is missing: either way every card has its own picture.
TEST(CardFaces, EveryCardAndTheBackAtTheRequestedSize) {
    auto& faces = CardFaces::instance();
    const QSize size(71, 96);
    const QPixmap back = faces.back(size);
    EXPECT_EQ(back.size(), size);
    const QPixmap aceSpades = faces.face(Suit::Spades, 1, size);
    const QPixmap aceHearts = faces.face(Suit::Hearts, 1, size);
    const QPixmap kingHearts = faces.face(Suit::Hearts, 13, size);
    for (const QPixmap* p : {&aceSpades, &aceHearts, &kingHearts})
        EXPECT_EQ(p->size(), size);
    EXPECT_GT(differing(aceSpades, aceHearts), 50);
    EXPECT_GT(differing(aceHearts, kingHearts), 50);
    EXPECT_GT(differing(aceSpades, back), 50);
    // Kept: the same picture again.
    EXPECT_EQ(faces.face(Suit::Spades, 1, size).cacheKey(), aceSpades.cacheKey());
    // The back carries a design, not a blank card: much of it is coloured.
    if (faces.hasDeck()) {
        const QImage img = back.toImage();
        int coloured = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                coloured += c.alpha() > 0 && c.blue() > c.red() + 60;
            }
        EXPECT_GT(coloured, img.width() * img.height() / 4);
    }
    EXPECT_GT(faces.aspect(), 0.5);
    EXPECT_LT(faces.aspect(), 1.0);
}

TEST(CardFaces, AMissingDeckGivesPlainCardsInsteadOfFailing) {
    auto& faces = CardFaces::instance();
    faces.setDeckFile("/nonexistent/deck.svgz");
    EXPECT_FALSE(faces.hasDeck());
    const QPixmap a = faces.face(Suit::Clubs, 5, QSize(40, 56));
    const QPixmap b = faces.face(Suit::Diamonds, 5, QSize(40, 56));
    EXPECT_EQ(a.size(), QSize(40, 56));
    EXPECT_GT(differing(a, b), 10);
    EXPECT_EQ(faces.back(QSize(40, 56)).size(), QSize(40, 56));
    faces.setDeckFile(QString());
}
