// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pyramid window's pictures: card faces (from the shared card deck), the twelve card backs and the
// empty-stock mark, all 71 x 96, and the pictures behind the counters, the statistics and the options. Drawn
// once, on first use.

#include "pyramid_rules.h"

#include "platform/card_faces.h"

#include <QPixmap>
#include <QSize>
#include <QString>

namespace pyramid {

inline constexpr QSize kCardSize{71, 96};

// Card code 0..51 to the deck's suit (code mod 4: clubs, diamonds, hearts, spades) and rank (code div 4 + 1).
platform::Suit suitOfCode(int code);
// "Queen of hearts", for screen readers.
QString cardName(int code);

// The face of card code 0..51.
const QPixmap& cardFace(int code);
// Back 54..65: twelve patterns in twelve colourings.
const QPixmap& cardBack(int back);
// The mark of the empty stock: a ring on a dark outline.
const QPixmap& emptyStockMark();
// What a card box shows for `picture` (an empty pixmap for nothing).
QPixmap cardPicture(const Picture& picture);

// The picture behind the three counters (165 x 42), behind the statistics (122 x 116), behind the options
// (230 x 160) and behind the take choice (121 x 73). Each carries the captions of the controls on it.
const QPixmap& countersPicture();
const QPixmap& scoresPicture();
const QPixmap& optionPicture();
const QPixmap& cardNumberPicture();

} // namespace pyramid
