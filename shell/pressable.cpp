// SPDX-License-Identifier: GPL-3.0-or-later
#include "pressable.h"

#include "keyboard_focus.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <unordered_map>

namespace shell {
namespace {

struct Entry {
    QAccessible::Role role;
    std::function<void()> press; // empty: a click
};

// The pressable widgets; an entry goes with its widget.
std::unordered_map<const QObject*, Entry>& registry() {
    static std::unordered_map<const QObject*, Entry> entries;
    return entries;
}

const Entry* entryOf(const QObject* object) {
    const auto it = registry().find(object);
    return it == registry().end() ? nullptr : &it->second;
}

bool pressableNow(const QWidget* w) {
    return w->isEnabled() && w->isVisibleTo(w->window());
}

// A pressable picture to a reader: its role, the name its window gives it, and a press action that runs from the
// event loop, as Qt's own buttons do, so that a box the press opens does not hold up the reader's call.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressableNow(widget()))
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!pressableNow(widget()))
            return;
        QMetaObject::invokeMethod(
            widget(),
            [w = QPointer<QWidget>(widget())] {
                if (!w || !pressableNow(w))
                    return;
                const Entry* entry = entryOf(w);
                // A copy: the press may destroy the widget, and its entry with it.
                const std::function<void()> press = entry ? entry->press : std::function<void()>();
                if (press)
                    press();
                else
                    clickLikeTheMouse(w);
            },
            Qt::QueuedConnection);
    }
};

QAccessibleInterface* pressableAccessible(const QString&, QObject* object) {
    if (const Entry* entry = entryOf(object))
        return new PressableAccessible(static_cast<QWidget*>(object), entry->role);
    return nullptr;
}

// Installed once the application runs, after Qt's own factory, which would otherwise answer first for a widget
// whose class Qt knows (a picture that is a plain QWidget or QLabel to Qt).
void installPressableAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(pressableAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace

void makePressable(QWidget* widget, QAccessible::Role role) {
    makePressable(widget, {}, role);
}

void makePressable(QWidget* widget, std::function<void()> press, QAccessible::Role role) {
    installPressableAccessible();
    // The keyboard presses it as a reader does: with its own press, or with a click.
    takeKeyboardFocus(widget, press ? press : std::function<void()>([widget] { clickLikeTheMouse(widget); }));
    const bool added = registry().insert_or_assign(widget, Entry{role, std::move(press)}).second;
    if (added)
        QObject::connect(widget, &QObject::destroyed, [widget] { registry().erase(widget); });
    // An interface made for the widget before (a reader active while it was built) gives way to the pressable one.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<PressableAccessible*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

bool isPressable(const QWidget* widget) {
    return entryOf(widget) != nullptr;
}

void clickLikeTheMouse(QWidget* widget) {
    QPointer<QWidget> w(widget);
    // As a click of the mouse moves the focus: to the first enabled widget from here up that takes focus on a
    // click, stopping at the window or at a widget that has the focus already.
    for (QWidget* f = widget; f; f = f->parentWidget()) {
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            f->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (f->isWindow() || f->hasFocus())
            break;
    }
    if (!w)
        return;
    const QPoint centre = w->rect().center();
    const QPoint global = w->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    if (!w)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace shell
