// SPDX-License-Identifier: GPL-3.0-or-later
#include "pressable.h"

#include "board_cursor.h"
#include "button_reader.h"
#include "field_reader.h"
#include "keyboard_focus.h"
#include "press_path.h"
#include "press_registry.h"
#include "reader_factory.h"
#include "reader_notice.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace shell {
namespace {

// A pressable picture to a reader: its role, the name its window gives it, and a press action.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        addPlaceState(widget(), s); // a place of a board reads as focused where the board's cursor stands
        // A die kept reads as checked.
        if (const PressEntry* entry = findPressEntry(widget()); entry && entry->readerChecked) {
            s.checkable = true;
            s.checked = *entry->readerChecked;
        }
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && widget()->isVisibleTo(widget()->window()))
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
        // The press the keyboard runs too: the widget's own, or a click. On a place of a board the board's cursor
        // comes to it first, as a click brings it.
        pressForReader(widget(), [w = QPointer<QWidget>(widget())] {
            moveCursorTo(w);
            runPress(w);
        });
    }
};

QAccessibleInterface* pressableAccessible(const QString&, QObject* object) {
    if (const PressEntry* entry = findPressEntry(object); entry && entry->readerRole)
        return new PressableAccessible(static_cast<QWidget*>(object), *entry->readerRole);
    return nullptr;
}

// The reader of the pressable pictures; `installSharedReaders` installs it.
void installPressableReader() {
    installReaderFactory(pressableAccessible);
}

} // namespace

void installSharedReaders() {
    installPressableReader();
    installButtonReader();
    installFieldReader();
}

void makePressable(QWidget* widget, QAccessible::Role role) {
    makePressable(widget, {}, role);
}

void makePressable(QWidget* widget, std::function<void()> press, QAccessible::Role role) {
    installSharedReaders();
    // One press for the keyboard and a reader: its own, or a click.
    takeKeyboardFocus(widget, std::move(press));
    pressEntry(widget).readerRole = role;
    // An interface made for the widget before (a reader active while it was built) gives way to the pressable one.
    dropEarlierInterface<PressableAccessible>(widget);
}

bool isPressable(const QWidget* widget) {
    const PressEntry* entry = findPressEntry(widget);
    return entry && entry->readerRole;
}

} // namespace shell
