// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain panel many pictures start from: a rectangle filled with a two-colour linear gradient running down
// (or across) the whole rectangle.

#include <Qt>

class QColor;
class QPainter;
class QRect;

namespace shell {

// Fills `area` with `from` at its top edge (left edge for Qt::Horizontal) shading evenly into `to` at its bottom
// (right) edge.
void fillGradient(QPainter& painter, const QRect& area, const QColor& from, const QColor& to,
                  Qt::Orientation direction = Qt::Vertical);

} // namespace shell
