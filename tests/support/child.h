// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How window tests find a window's controls, timers and other parts: by their object name, as a screen reader or
// the accessibility walk finds them, never through accessor methods a window keeps for tests. A part that is not
// there (a control renamed, a timer gone) fails the test that looks for it, naming it and the line that asked, and
// ends that test there; the test program goes on with the next test instead of dying on a null pointer.

#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <source_location>
#include <stdexcept>
#include <string>

namespace test_support {

// What ends a test whose window lacks a part it looked for. GoogleTest catches it as it catches any exception a
// test throws (in the fixture's constructor, SetUp, the body or TearDown) and fails that test only.
class MissingChild : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The descendant of `parent` named `name` of type T (a widget, a timer, any QObject). When there is none, fails the
// test at the line that asked and throws MissingChild: it never answers a null pointer.
template <class T = QWidget>
T* child(const QObject* parent, const QString& name, std::source_location at = std::source_location::current()) {
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found) {
        const std::string in = !parent                          ? std::string("no window")
                               : parent->objectName().isEmpty() ? std::string("a ") + parent->metaObject()->className()
                                                                : "\"" + parent->objectName().toStdString() + "\"";
        const std::string what =
            std::string("no ") + T::staticMetaObject.className() + " named \"" + name.toStdString() + "\" in " + in;
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << what;
        throw MissingChild(what);
    }
    return found;
}

} // namespace test_support
