// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solitaire's pictures, drawn once and kept: card faces from the system's card deck at the table's card
// size, the card back designs with their empty-stock markers and edge slices, the foundation placeholders, and
// the tileable table backgrounds (which the program reads from "BG\BG<n>.jpg"; the generator writes them).

#include "solitaire_rules.h"

#include <QImage>
#include <QPixmap>

namespace solitaire::art {

// How many face and back designs the pictures hold.
constexpr int kFrontDesigns = 1;
constexpr int kBackDesigns = 4;
// How many backgrounds the generator writes.
constexpr int kBackgrounds = 4;

// Suits 0 and 1 are black, 2 and 3 red: foundation k takes clubs, spades, hearts, diamonds.
QPixmap face(int suit, int value);
QPixmap back(int design);
QPixmap emptyMarker(int design);
// The 3-pixel right-hand edge of a back (stock thickness) and left-hand edge of a blank face (waste thickness).
QPixmap backEdge(int design);
QPixmap frontEdge(int design);
// The placeholder of an empty foundation, k 0 to 3, drawn over the table.
QPixmap goalPlaceholder(int k);
// What painting a card record shows: the face, the back, the empty-stock marker; a null picture otherwise.
QPixmap cardPicture(const SolitaireCard& card, int frontDesign, int backDesign);

// Background n (1 to kBackgrounds), a tileable square picture.
QImage background(int n);

} // namespace solitaire::art
