// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse events the application's objects are sent while a test acts: a key or a screen reader's press names
// a place to the window's own function, and sends none.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace test_support {

// Counts the presses, releases, double clicks and moves of the mouse that any object is sent while it lives.
class MouseEventCount : public QObject {
public:
    MouseEventCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~MouseEventCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    MouseEventCount(const MouseEventCount&) = delete;
    MouseEventCount& operator=(const MouseEventCount&) = delete;

    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace test_support
