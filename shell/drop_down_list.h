// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The games' drop-down lists (QComboBox) and the keyboard focus after a choice.

class QComboBox;

namespace shell {

// When the list's drop-down closes, the focus goes back to the list from its hidden drop-down, also where the
// window is not the active one (no window manager, a window of the launcher's) and Qt leaves it on the hidden
// drop-down, where the next keys would be lost.
void returnFocusAfterChoice(QComboBox* list);

} // namespace shell
