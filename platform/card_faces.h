// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Card pictures for the card games: the face of any of the 52 cards and the back, at a requested size, rendered
// from the freely licensed SVG deck the system's card-deck package installs ("Standard"). Rendered pictures are
// kept, so each size of each card is drawn once. Where the deck is missing, plain drawn cards stand in.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform {

enum class Suit { Clubs, Diamonds, Hearts, Spades };

class CardFaces {
public:
    static CardFaces& instance();

    // rank 1 (ace) to 13 (king).
    QPixmap face(Suit suit, int rank, QSize size);
    QPixmap back(QSize size);
    // The width to height ratio of the deck's cards.
    double aspect();
    // Whether the SVG deck was found (tests; the pictures work either way).
    bool hasDeck();
    // Uses another deck file (tests); an empty path brings back the installed one.
    void setDeckFile(const QString& path);

private:
    CardFaces() = default;
    struct Impl;
    Impl& impl();
    Impl* impl_ = nullptr;
};

// The deck element name of a card, as the SVG deck names it ("1_club", "queen_heart", ...).
QString cardElementId(Suit suit, int rank);

} // namespace platform
