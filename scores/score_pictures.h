// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures the score tables and the name box carry: a small trophy, the banner behind the title and the
// strip beside the rows. Drawn once, on first use.

#include <QPixmap>

namespace scores {

QPixmap trophyPicture();                    // 32 x 32
QPixmap titleBanner(int width, int height); // behind a title: light, so black text reads on it
QPixmap rowStrip(int width, int height);    // beside the ten rows

} // namespace scores
