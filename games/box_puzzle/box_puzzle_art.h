// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box puzzle's pictures, drawn once on first use: the eleven 30 x 30 tiles by tile code and the three 30 x 30
// overlays that mark the teleports and the exit on top of whatever stands in their cells.

#include <QPixmap>

namespace box_puzzle {

// The picture of tile code 1..11 (6, 7 and 10 are the teleports and the exit as the editor's brushes show them,
// drawn on an empty cell). Code 0 and codes outside 1..11 have no picture: a null pixmap.
const QPixmap& tilePicture(int code);

enum class Overlay { Teleport1, Teleport2, Exit };
// An overlay: a frame whose middle is see-through, so the man or a crate in the cell stays visible under it.
const QPixmap& overlayPicture(Overlay overlay);

} // namespace box_puzzle
