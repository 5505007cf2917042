// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collection's own pictures, drawn by the program: the launcher strip's icons, the background picture, the
// three picture-button faces and the program icon. One look for the whole collection.

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace shell {

enum class StripIcon {
    Gobble,
    Tumble,
    Worm,
    Solitaire,
    Quintet,
    Pyramid,
    BlackJack,
    Box,
    PicPuzzle,
    Gravity,
    Chess,
    Checkers,
    Stick,
    Contents,
    SendHiscore,
};

// A strip button's icon: 36 x 36 pixels, except Solitaire 30 x 33, Quintet 34 x 34, Pyramid 32 x 32,
// Contents 35 x 35 and SendHiscore 34 x 34 (width x height).
QPixmap stripIcon(StripIcon icon);
// The size of a strip icon, known without drawing it.
QSize stripIconSize(StripIcon icon);

// The launcher's background picture, 690 x 530 pixels.
QImage backgroundPicture();

enum class ButtonFace { Normal, Up, Down };
// The picture-button faces, 75 x 23 pixels: Normal a pale bar without border, Up the bar with a blue border,
// Down the bordered bar drawn pressed.
QPixmap buttonFace(ButtonFace face);

// The program's icon (also installed as app/quorrel.svg).
QIcon programIcon();

} // namespace shell
