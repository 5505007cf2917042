// SPDX-License-Identifier: GPL-3.0-or-later
#include "pressable.h"

#include "board_cursor.h"
#include "keyboard_focus.h"
#include "reader_factory.h"
#include "reader_notice.h"

#include <QAccessibleWidget>
#include <QApplication>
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

bool shownAndEnabled(const QWidget* w) {
    return w->isEnabled() && w->isVisibleTo(w->window());
}

// The window a window was opened from (a dialog's owner), or none.
const QWidget* ownerWindow(const QWidget* window) {
    const QWidget* owner = window->parentWidget();
    return owner ? owner->window() : nullptr;
}

bool opensFrom(const QWidget* ancestor, const QWidget* window) {
    for (const QWidget* w = ownerWindow(window); w; w = ownerWindow(w))
        if (w == ancestor)
            return true;
    return false;
}

// Whether the modal box `box` keeps the mouse from `window`, as the window system decides it: never from itself
// or a window opened from it; an application-modal box from every other window, a window-modal one from the
// windows of its own line (the window it was opened from, that one's owner, and so on, and what opened from them).
bool keepsFrom(const QWidget* box, const QWidget* window) {
    if (box == window || opensFrom(box, window))
        return false;
    if (box->windowModality() == Qt::ApplicationModal)
        return true;
    for (const QWidget* w = window; w; w = ownerWindow(w))
        for (const QWidget* b = box; b; b = ownerWindow(b))
            if (b == w)
                return true;
    return false;
}

bool blockedByModalBox(const QWidget* window) {
    const QWidget* top = QApplication::activeModalWidget();
    if (!top)
        return false;
    // The box opened last decides first: a window it came from, or that it does not block, is weighed against the
    // boxes below it.
    if (top == window || opensFrom(top, window))
        return false;
    if (keepsFrom(top, window))
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* box : windows)
        if (box != top && box->isVisible() && box->windowModality() != Qt::NonModal && keepsFrom(box, window))
            return true;
    return false;
}

// Sends the press and the release of the left button at the widget's centre; the press may close the window.
void sendClick(QWidget* widget) {
    QPointer<QWidget> w(widget);
    const QPoint centre = w->rect().center();
    const QPoint global = w->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    if (!w)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// A pressable picture to a reader: its role, the name its window gives it, and a press action.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        addPlaceState(widget(), s);         // a place of a board reads as focused where the board's cursor stands
        addReaderCheckedState(widget(), s); // a die kept reads as checked
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (shownAndEnabled(widget()))
            names.prepend(pressAction());
        // A place of a board takes the focus through its board, as a click on it does.
        if (isBoardPlace(widget()) && !names.contains(setFocusAction()))
            names.append(setFocusAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == setFocusAction() && focusPlaceForReader(widget()))
            return;
        if (name != pressAction()) {
            otherActionForReader(widget(), [&] { QAccessibleWidget::doAction(name); });
            return;
        }
        pressForReader(widget(), [w = QPointer<QWidget>(widget())] {
            const Entry* entry = entryOf(w);
            // A copy: the press may destroy the widget, and its entry with it.
            const std::function<void()> press = entry ? entry->press : std::function<void()>();
            if (press)
                press();
            else
                sendClick(w);
        });
    }
};

QAccessibleInterface* pressableAccessible(const QString&, QObject* object) {
    if (const Entry* entry = entryOf(object))
        return new PressableAccessible(static_cast<QWidget*>(object), entry->role);
    return nullptr;
}

} // namespace

void installPressableReader() {
    installReaderFactory(pressableAccessible);
}

void makePressable(QWidget* widget, QAccessible::Role role) {
    makePressable(widget, {}, role);
}

void makePressable(QWidget* widget, std::function<void()> press, QAccessible::Role role) {
    installSharedReaders();
    // The keyboard presses it as a reader does: with its own press, or with a click.
    takeKeyboardFocus(widget, press ? press : std::function<void()>([widget] { clickLikeTheMouse(widget); }));
    const bool added = registry().insert_or_assign(widget, Entry{role, std::move(press)}).second;
    if (added)
        QObject::connect(widget, &QObject::destroyed, [widget] { registry().erase(widget); });
    // An interface made for the widget before (a reader active while it was built) gives way to the pressable one.
    dropEarlierInterface<PressableAccessible>(widget);
}

bool isPressable(const QWidget* widget) {
    return entryOf(widget) != nullptr;
}

bool clickCouldReach(const QWidget* control) {
    // A window that is not shown (closed, or hidden while the press waited) is no place for a click either.
    return control && shownAndEnabled(control) && control->window()->isVisible() &&
           !blockedByModalBox(control->window());
}

void pressForReader(QWidget* control, std::function<void()> act) {
    if (!clickCouldReach(control))
        return;
    QMetaObject::invokeMethod(
        control,
        [w = QPointer<QWidget>(control), act = std::move(act)] {
            if (!clickCouldReach(w))
                return;
            focusAsAClick(w);
            if (w)
                act();
        },
        Qt::QueuedConnection);
}

void otherActionForReader(QWidget* control, const std::function<void()>& base) {
    if (clickCouldReach(control))
        base();
}

void focusAsAClick(QWidget* widget) {
    for (QWidget* f = widget; f; f = f->parentWidget()) {
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            f->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (f->isWindow() || f->hasFocus())
            break;
    }
}

void clickLikeTheMouse(QWidget* widget) {
    QPointer<QWidget> w(widget);
    focusAsAClick(widget);
    if (w)
        sendClick(w);
}

} // namespace shell
