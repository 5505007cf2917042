// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_owner.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

// Notes whether the owner has been the active window: the program has been in front.
class OwnerActivated : public QObject {
public:
    // Starts as whether the owner was active when set, then turns true at the owner's first
    // activation.
    bool activated = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            activated = true;
        // False lets every event go on to its target.
        return false;
    }
};

struct Owner {
    QPointer<QWidget> window;
    QPointer<OwnerActivated> watch;
};

// One owner for the whole program, built on first use.
Owner& owner() {
    static Owner o;
    return o;
}

// Ends `loop` when a window of the program becomes the active one.
class ComesToFront : public QObject {
public:
    // Filtering the application sees the activation of every window, not only the owner's.
    explicit ComesToFront(QEventLoop& loop) : loop_(loop) { qApp->installEventFilter(this); }
    ~ComesToFront() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && QApplication::activeWindow())
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

QWidget* shell::boxOwner() {
    return owner().window.data();
}

QWidget* shell::boxOwner(QWidget* fallback) {
    QWidget* o = owner().window.data();
    return o ? o : fallback;
}

void shell::setBoxOwner(QWidget* o) {
    Owner& current = owner();
    // The old watch goes first, so only one filter is ever installed; deleting a null pointer,
    // left when the old owner took its watch with it, does nothing.
    delete current.watch;
    current.window = o;
    if (!o)
        return;
    current.watch = new OwnerActivated;
    // Parented to the owner, the watch dies with it, and `current.watch` then reads null.
    current.watch->setParent(o);
    current.watch->activated = o->isActiveWindow();
    o->installEventFilter(current.watch);
}

bool shell::waitUntilInFront() {
    const Owner& current = owner();
    const QPointer<QWidget> o = current.window;
    if (!o || QApplication::activeWindow() || !current.watch || !current.watch->activated)
        return true;
    QEventLoop loop;
    const ComesToFront front(loop);
    // The wait also ends when the owner is destroyed or the application quits, so it cannot
    // outlive the program.
    QObject::connect(o, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
    // `o` is a guarded copy: null when the owner was destroyed during the wait.
    return !o.isNull();
}
