// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maze chase's pictures, drawn by our own code and cached on first use: the empty maze, the pills, the
// sprites by their place on the game's sprite sheet, and the window's background and frame decorations.

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace maze_chase {

// The empty maze, 448 x 496 pixels, walls at the cells the levels mark "W".
const QImage& mazePicture();
// A 16 x 16 pill or power pill on a transparent ground.
const QImage& pillPicture(bool power);
// The 32 x 32 sprite the sheet holds at (sheetX, sheetY): ghosts, the frightened ghost, eyes, the player's mouth
// frames, the life icon and the fruits of levels 1 to 10; transparent where the maze shows through.
const QImage& spritePicture(int sheetX, int sheetY);
// The window's own background and the decoration that fills each display frame.
QPixmap gobbleBackground(QSize size);
QPixmap frameDecoration(QSize size);

} // namespace maze_chase
