// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stick window's pictures, drawn once on first use: the blue stick on the table and the red selected one, the
// window's background, the option panel's background and the four option frames' own backgrounds.

#include <QPixmap>

namespace stick {

// A stick, 12 x 22 pixels on black: blue on the table, red when selected.
const QPixmap& stickPicture(bool selected);

// The window's background: a night-blue ground with faint scattered sticks.
const QPixmap& stickBackground(QSize size);
// The option panel's background.
const QPixmap& optionPanel(QSize size);

// The backgrounds of the four frames of options, each with a tint of its own.
enum class OptionFrame { Rows, Other, Players, Level };
const QPixmap& optionFramePicture(OptionFrame frame, QSize size);

} // namespace stick
