// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worm window's pictures, drawn once on first use: the three 8 x 8 cell tiles, the board's background picture
// (566 x 553) and the settings dialog's caption pictures and icon.

#include <QImage>
#include <QPixmap>
#include <QString>

namespace worm {

// The tile of a cell value: 0 an empty cell (light blue-grey), 1 a worm cell (red), 2 the food (yellow).
const QImage& wormTile(int value);
// The board's background picture.
const QPixmap& boardBackground();
// A caption picture of the settings dialog: the text on a small embossed plate of the given size.
QPixmap captionPicture(const QString& text, QSize size);
// The settings dialog's icon.
const QPixmap& settingsIcon();

} // namespace worm
