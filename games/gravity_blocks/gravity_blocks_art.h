// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gravity blocks pictures, drawn once on first use: the six 50 x 50 block tiles side by side, the empty cell,
// the fade frames (five columns, one row per block type, the last frame the empty cell's plain grey), the
// dialogs' frame backgrounds, the "Excellent" picture and the dialog icon.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace gravity_blocks {

// The empty cell's and the board's colour, RGB 128, 128, 128.
inline const QColor kEmptyGrey(0x80, 0x80, 0x80);
// The window's ground, teal: RGB 0, 128, 128.
inline const QColor kWindowTeal(0x00, 0x80, 0x80);

// Six block pictures, type t at x = t x 50: a grey tile with a yellow circle, a cyan diamond, a green triangle, a
// light blue square, a pink star or a white cross.
const QImage& blockStrip();
// The empty cell: plain grey, 50 x 50.
const QImage& blankCell();
// The fade frames, 250 x 300: frame f of type t at (50 f, 50 t).
const QImage& fadeFrames();

// A frame's background in the new-game dialog: a soft gradient, plain so that nothing shows through its options.
QPixmap frameBackground(QSize size);
// The picture behind "Hey! Excellent!!": bursts of colour on black.
QPixmap excellentPicture(QSize size);
// The new-game dialog's icon: four blocks.
const QIcon& gravityIcon();

} // namespace gravity_blocks
