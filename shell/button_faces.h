// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three picture-button faces the games share, drawn by the program.

#include <QPixmap>

namespace shell {

enum class ButtonFace { Normal, Up, Down };
// The picture-button faces, 75 x 23 pixels: Normal a pale bar without border, Up the bar with a blue border,
// Down the bordered bar drawn pressed. Drawn once and shared, so a face keeps its cache key for the whole run
// (the picture buttons compare faces by it).
QPixmap buttonFace(ButtonFace face);

} // namespace shell
