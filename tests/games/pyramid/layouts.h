// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Known layouts for the pyramid tests.

#include "games/pyramid/pyramid_rules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pyramid_test {

// suit 0 clubs, 1 diamonds, 2 hearts, 3 spades.
constexpr int code(int rank, int suit) {
    return (rank - 1) * 4 + suit;
}

// A pyramid that clears row by row from the bottom: each row is Kings plus pairs adding up to 13. The stock
// follows in ascending code order, so its next card is the lowest code left (the Ace of hearts).
inline std::array<int, 52> solvableDeck() {
    const std::vector<int> pyramid = {
        code(13, 0),                                                                             // row 1
        code(6, 0),  code(7, 0),                                                                 // row 2
        code(13, 1), code(5, 0),  code(8, 0),                                                    // row 3
        code(3, 0),  code(10, 0), code(4, 0),  code(9, 0),                                       // row 4
        code(13, 2), code(1, 0),  code(12, 0), code(2, 0), code(11, 0),                          // row 5
        code(4, 1),  code(9, 1),  code(5, 1),  code(8, 1), code(6, 1),  code(7, 1),              // row 6
        code(13, 3), code(1, 1),  code(12, 1), code(2, 1), code(11, 1), code(3, 1), code(10, 1), // row 7
    };
    std::array<int, 52> deck{};
    std::copy(pyramid.begin(), pyramid.end(), deck.begin());
    int at = 28;
    for (int c = 0; c < 52; ++c)
        if (std::find(pyramid.begin(), pyramid.end(), c) == pyramid.end())
            deck[at++] = c;
    return deck;
}

// Removes every card of pyramid row `row` (1..7) of the solvable layout: Kings by a click, the rest in pairs.
inline void clearRow(pyramid::PyramidGame& g, int row) {
    const int first = row * (row - 1) / 2;
    std::vector<int> left;
    for (int p = first; p < first + row; ++p) {
        if (!g.inPlay(p))
            continue;
        if (pyramid::isKing(g.card(p)))
            g.dropPyramidOnPyramid(p, p);
        else
            left.push_back(p);
    }
    for (size_t i = 0; i < left.size(); ++i)
        for (size_t j = i + 1; j < left.size(); ++j)
            if (g.inPlay(left[i]) && g.inPlay(left[j]) && pyramid::pairs(g.card(left[i]), g.card(left[j])))
                g.dropPyramidOnPyramid(left[i], left[j]);
}

// A pyramid of the four Kings (0 to 3) over 24 cards whose partners are exactly the 24 stock cards: two of each
// rank 1 to 12 in the pyramid (clubs, diamonds), the other two in the stock (hearts, spades).
inline std::array<int, 52> wastePairingDeck() {
    std::array<int, 52> deck{};
    for (int s = 0; s < 4; ++s)
        deck[s] = code(13, s);
    int at = 4;
    for (int rank = 1; rank <= 12; ++rank)
        for (int s = 0; s < 2; ++s)
            deck[at++] = code(rank, s);
    for (int rank = 12; rank >= 1; --rank)
        for (int s = 2; s < 4; ++s)
            deck[at++] = code(rank, s);
    return deck;
}

// Removes free Kings and pairs free cards with the waste card (right button), turning the stock when nothing
// else goes, until the stock and the waste are both empty or `limit` steps have passed.
inline void pairWithWasteUntilPilesEmpty(pyramid::PyramidGame& g, int limit = 5000) {
    for (int step = 0; step < limit && g.stockCount() + g.wasteCount() > 0; ++step) {
        bool moved = false;
        for (int p = 0; p < pyramid::kPositions && !moved; ++p) {
            if (!g.inPlay(p) || !g.isFree(p))
                continue;
            if (pyramid::isKing(g.card(p)) || (g.wasteCount() > 0 && pyramid::pairs(g.card(p), g.wasteCard(0)))) {
                g.pressPyramid(p, pyramid::PyramidGame::Button::Right);
                moved = true;
            }
        }
        if (!moved)
            g.stockTurn();
    }
}

} // namespace pyramid_test
