// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small boards the falling-blocks tests build: filled rows with a gap, and a square piece placed anywhere.

#include "games/falling_blocks/falling_blocks_rules.h"

namespace fbtest {

// Fills row y except the columns gapFrom..gapTo (one column when gapTo is left out).
inline void fillRow(falling_blocks::Board& b, int y, int gapFrom = 0, int gapTo = -1) {
    if (gapTo < gapFrom)
        gapTo = gapFrom;
    for (int x = 1; x <= falling_blocks::kColumns; ++x) {
        if (x < gapFrom || x > gapTo) {
            b.grid().set(x, y, falling_blocks::kFilled);
            b.grid().setTile(x, y, 2);
        }
    }
}

// The square piece with its left column at x and its top row at topRow.
inline falling_blocks::Falling_Piece squareAt(int x, int topRow) {
    falling_blocks::Falling_Piece p = falling_blocks::spawnPiece(7);
    for (falling_blocks::Block& blk : p.blocks) {
        blk.x += x - 6;
        blk.y += topRow + 1;
    }
    return p;
}

} // namespace fbtest
