// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chess window's pictures, drawn once on first use: the 385 x 385 board, the twelve 48 x 48 pieces, the two
// highlight tints, and the decorative backgrounds of the option panels and the title.

#include <QColor>
#include <QPixmap>

namespace chess {

// The board: eight by eight squares of 48 pixels with a one-pixel rim at the right and bottom.
const QPixmap& boardPicture();
// A piece of the given code (1 to 6 black, 11 to 16 white) on a transparent ground; a null picture for codes
// without a piece.
const QPixmap& piecePicture(int code);
// The mark drawn on a square holding a code without a piece.
const QPixmap& unknownPiecePicture();

// The two highlights, blended at half strength: green over the selected piece, red under an attacked one.
QColor selectionTint();
QColor attackTint();

// The background of a panel of options, of the given size.
QPixmap panelPicture(QSize size);
// The title art across the top of the window.
QPixmap titlePicture(QSize size);

} // namespace chess
