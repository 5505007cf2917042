// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dice window's pictures and the sheet's geometry: the six die faces (33 x 33), the score sheet with its
// header row, eighteen named rows, name column and four player columns, and the option panel. Drawn once, on
// first use.

#include <QPixmap>
#include <QRect>

namespace dice_game {

constexpr int kDieSize = 33;

// The score sheet picture stands at (0, 8) in the window and is 514 x 493.
constexpr QRect kSheetRect(0, 8, 514, 493);
// Row 1..18 of the sheet in window coordinates: the band the row's entries and click label cover.
QRect sheetRow(int row);
// The name column and player column 0..3 in window coordinates (x and width only; y and height are the sheet's).
QRect nameColumn();
QRect playerColumn(int player);

// The die showing `face` (1..6).
const QPixmap& dieFace(int face);
// The score sheet: paper, grid, the header and the row names.
const QPixmap& scoreSheet();
// The picture that fills the option frame.
const QPixmap& optionPicture(QSize size);

} // namespace dice_game
