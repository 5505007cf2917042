// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own push buttons, tool buttons, check boxes and option buttons as a screen reader meets them: read as Qt reads
// them (an option that its window keeps selected itself, not exclusive among its neighbours, still as an option
// button), and pressed or toggled as every reader's press acts (`pressForReader`): from the event loop, only where a
// click of the mouse could reach them, the focus moving as a click moves it.

class QAbstractButton;

namespace shell {

// Installs the reader for every such button; `installSharedReaders` (pressable.h) calls it.
void installButtonReader();

// Makes `button` read through the button reader, installed here if it was not, even where an interface was made
// for it before (a reader active while it was built).
void readAsButton(QAbstractButton* button);

} // namespace shell
