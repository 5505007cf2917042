// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader hears of a control the window draws itself: a caption where the window shows it in a
// picture or a frame (on Linux a reader names a drop-down list by the label that is its buddy, not by the list's
// own accessible name), and a name or description that follows the game, told to a reader only when it changed.

#include <QString>

class QLabel;
class QWidget;

namespace shell {

// A label with `caption` made the buddy of `control`: it lies under the control, the same size, its text
// transparent, and takes no mouse, so the window looks and answers as before. The control's accessible name and
// its drop-down list's (for a combo box) become the caption too.
QLabel* captionForReader(QWidget* control, const QString& caption);

// Sets the control's accessible name (description). A reader is told only when it changed, and not while the
// control is hidden: a hidden control sends nothing, and a reader reads it afresh when it is shown. A control
// renamed while it has the focus is also told by its new name as a notice (reader_notice.h), which readers speak.
void setReaderName(QWidget* control, const QString& name);
void setReaderDescription(QWidget* control, const QString& description);

} // namespace shell
