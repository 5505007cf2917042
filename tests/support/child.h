// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How window tests find a window's controls, timers and other parts: by their object name, as a screen reader or
// the accessibility walk finds them, never through accessor methods a window keeps for tests. A part that is not
// there fails the test where it is looked for.

#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace test_support {

// The descendant of `parent` named `name` of type T (a widget, a timer, any QObject). Fails the test when there is
// none, and then answers nothing.
template <class T = QWidget> T* child(const QObject* parent, const QString& name) {
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found)
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named \"" << name.toStdString() << "\"";
    return found;
}

} // namespace test_support
