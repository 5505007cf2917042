// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A caption for a screen reader where the window shows a control's caption in a picture or a frame: on Linux a
// reader names a drop-down list by the label that is its buddy, not by the list's own accessible name.

#include <QString>

class QLabel;
class QWidget;

namespace shell {

// A label with `caption` made the buddy of `control`: it lies under the control, the same size, its text
// transparent, and takes no mouse, so the window looks and answers as before. The control's accessible name and
// its drop-down list's (for a combo box) become the caption too.
QLabel* captionForReader(QWidget* control, const QString& caption);

} // namespace shell
