// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stops of the Tab key in a window, for the walks that Tab round the launcher.

#include <QWidget>

namespace test_support {

// Whether the window of `w` (the launcher, for a game's control) holds a stop of the Tab key besides `w`: a shown,
// enabled widget that Tab reaches itself rather than through a focus proxy.
inline bool anotherTabStop(const QWidget* w) {
    for (const QWidget* other : w->window()->findChildren<QWidget*>())
        if (other != w && (other->focusPolicy() & Qt::TabFocus) && other->isVisibleTo(w->window()) &&
            other->isEnabled() && !other->focusProxy())
            return true;
    return false;
}

} // namespace test_support
