// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns Qt key events into the virtual-key codes and characters the falling-block rules take.

#include <QKeyEvent>

namespace falling_blocks {

// The key's virtual-key code, or 0 for a key the games do not use. The digits count only from the main keyboard.
int virtualKey(const QKeyEvent& e);
// True when Shift is the only modifier held.
bool shiftOnly(const QKeyEvent& e);
// The typed character, or 0.
char typedChar(const QKeyEvent& e);

} // namespace falling_blocks
