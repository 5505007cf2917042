// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkers window's pictures, drawn by our own code on first use and kept: the five pictures of the piece
// list (player 1's man and king, player 2's man and king, the selection mark), the frame behind the board, the
// square colours and the small pictures of the option panels.

#include <QColor>
#include <QPixmap>

namespace checkers {

inline constexpr int kSquarePixels = 45; // one board square
inline constexpr int kSquarePitch = 46;  // from one square to the next

// Pictures of the piece list, numbered as the window uses them.
enum PieceImage : int {
    kNoImage = 0,
    kPlayer1Man = 1,
    kPlayer1King = 2,
    kPlayer2Man = 3,
    kPlayer2King = 4,
    kSelectionMark = 5,
};

// A 45 x 45 picture with a transparent ground; image 1..5.
const QPixmap& pieceImage(int image);
// The picture of a piece of `owner` (1 or 2).
int imageFor(int owner, bool king);

// The board frame: 513 x 498 pixels, the 10 x 10 squares inside it 25 pixels from its left and 20 from its top.
const QPixmap& boardFrame();
QColor lightSquareColour();
QColor darkSquareColour();

// The pictures of the Points, Gameplay Type and Move Speed panels: 24 x 24 each.
enum class PanelPicture { Points, Players, Speed };
const QPixmap& panelPicture(PanelPicture which);

} // namespace checkers
