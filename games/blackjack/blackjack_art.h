// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blackjack windows' pictures, drawn once on first use: the table (700 x 535: a green oval with a dark red
// rim on an ochre ground, the title in white and three chip stacks at the bottom left), the card back and the
// insurance box's picture (250 x 107: the question glowing white on black).

#include <QFont>
#include <QPixmap>

namespace blackjack {

const QPixmap& tableBackground();
// The table's own card back, as the face-down places show it: a large question mark on blue, white edge.
const QPixmap& cardBack(QSize size);
const QPixmap& insurancePicture();

// Where the chip stacks lie on the table picture: the chips' click areas cover them.
QRect chipArea(int value);

// The window's fonts at the classic point sizes (a point is 4/3 of a pixel on the layout's display).
QFont tableFont(const char* family, double points, bool bold = false, bool italic = false);

} // namespace blackjack
