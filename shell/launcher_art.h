// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's own pictures, drawn by the program: its background picture, the program icon and the icons of
// the Help page's two strip buttons. (Each game's strip icon is drawn in the game's own folder.)

#include <QIcon>
#include <QImage>

namespace shell {

// The launcher's background picture, 690 x 530 pixels.
QImage backgroundPicture();

// The program's icon (also installed as app/quorrel.svg).
QIcon programIcon();

// The Help page's strip icons: Contents 35 x 35 pixels, Send Hiscore 34 x 34.
QImage contentsIcon();
QImage sendHiscoreIcon();

} // namespace shell
