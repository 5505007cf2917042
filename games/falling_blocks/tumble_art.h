// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The falling-block windows' pictures: the seven 16 x 16 tiles, the seven 96 x 64 previews of the next piece, the
// speed arrows and the windows' backgrounds. Drawn once, on first use.

#include <QPixmap>

namespace falling_blocks {

// The tile of piece type 1..7: a framed square, lighter top and left, darker bottom and right, with its figure.
const QPixmap& tumbleTile(int type);
// The next piece of type 1..7 drawn with its tile (type 1 lying flat), 96 x 64.
const QPixmap& tumblePreview(int type);
// Where a preview stands in the "Next" frame, in pixels.
QPoint previewPlace(int type);
// The speed arrows, 17 x 17.
const QPixmap& speedArrow(bool up);
// The window background, the option panel and the player-select picture.
const QPixmap& tumbleBackground(QSize size);
const QPixmap& optionPanel(QSize size);
const QPixmap& playerSelectPicture(QSize size);

} // namespace falling_blocks
