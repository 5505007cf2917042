// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks of the keyboard's focus, found and set aside: a key leaves the mark shown and a click hides it, by
// design, so the tests that compare what a key and a click did to a game leave the marks out of what they compare.

#include <QImage>
#include <QLatin1String>
#include <QList>
#include <QPixmap>
#include <QWidget>

namespace test_support {

// Whether `w` is a mark of the focus: the focus mark, or the mark of a board's cursor (shell/access/keyboard_focus.h).
inline bool isFocusMark(const QWidget* w) {
    return w->objectName() == QLatin1String("focusMark") || w->objectName() == QLatin1String("placeMark");
}

// Whether a mark of the focus shows in `window`.
inline bool focusMarkShown(const QWidget* window) {
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (isFocusMark(w) && w->isVisible())
            return true;
    return false;
}

// The picture of `w` as it shows without the marks of the focus in it.
inline QImage grabWithoutMarks(QWidget* w) {
    QList<QWidget*> hidden;
    for (QWidget* child : w->findChildren<QWidget*>())
        if (isFocusMark(child) && child->isVisible()) {
            child->hide();
            hidden << child;
        }
    const QImage image = w->grab().toImage();
    for (QWidget* child : hidden)
        child->show();
    return image;
}

} // namespace test_support
