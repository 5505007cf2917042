// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture puzzle's pictures: the twelve 320 x 320 scenes the tiles are cut from, the window's ground and the
// panels of the Option frame. Each is drawn once, on first use, and kept.

#include <QImage>
#include <QPixmap>
#include <QString>

namespace picture_puzzle {

// Picture `index` (0 to 11) of the list, 320 x 320 pixels; an index out of range gives the first picture.
const QImage& puzzlePicture(int index);
// A short title of picture `index`, for screen readers.
QString pictureTitle(int index);

// The window's ground, the Option frame's panel and the Size frame's panel, at the size asked for.
const QPixmap& windowGround(QSize size);
const QPixmap& optionPanel(QSize size);
const QPixmap& sizePanel(QSize size);

} // namespace picture_puzzle
