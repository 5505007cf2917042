// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures that act on a click of the left mouse button (a die, a stick, a card, a tile, a chip, an arrow, the
// command buttons) as a screen reader meets them: a control with a role and a name, whose press action does what a
// click does. The name is the window's to keep: it says what pressing the picture does, with its state.
//
// Every press a reader gives through the accessibility interface (a pressable picture, a picture button, a place
// on a board, Qt's own buttons) acts through `pressForReader`, and so only where a click of the mouse could act.

#include <QAccessible>

#include <functional>

class QWidget;

namespace shell {

// Makes `widget` a control a reader presses, read with `role`. Its press action gives the widget a left click
// (`clickLikeTheMouse`), so the widget's own mouse handlers and the event filters on it run, in the order a click
// runs them. The action is offered while the widget is enabled and not hidden.
void makePressable(QWidget* widget, QAccessible::Role role = QAccessible::Button);
// The same with the widget's own press in place of the click: the picture buttons emit their press and click
// signals, so their faces stay as the pointer left them. `press` may destroy the widget.
void makePressable(QWidget* widget, std::function<void()> press, QAccessible::Role role = QAccessible::Button);
bool isPressable(const QWidget* widget);

// Whether a click of the mouse could reach `control` now: it is enabled, not hidden in its window, and its window
// is shown and not one that a modal box blocks.
bool clickCouldReach(const QWidget* control);

// A reader's press on `control`, the one way every press through the accessibility interface acts. It runs from
// the event loop, as Qt's own buttons press, so that a box the press opens does not hold up the reader's call;
// there, and already when it is asked, it acts only if a click could reach `control`: the focus moves as a click
// moves it, then `act` runs. `act` may destroy the control.
void pressForReader(QWidget* control, std::function<void()> act);

// A reader's other actions on a widget's interface (Qt's set-focus action, which a screen reader's request for the
// focus runs, among them), through `base`, the action of Qt's own interface: they run only where a click could
// reach `control`. Behind a modal box a reader's request for the focus would move the window's focus, which the
// window then gives back when the box closes: the mouse cannot do that.
void otherActionForReader(QWidget* control, const std::function<void()>& base);

// Moves the focus as a click of the mouse on `widget` moves it: to the first enabled widget from there up that
// takes focus on a click, stopping at the window or at a widget that has the focus already.
void focusAsAClick(QWidget* widget);

// A click of the left mouse button at the widget's centre, as the mouse gives it: the focus moves
// (`focusAsAClick`), then the press and the release are sent to the widget. The press may close the window: the
// release is then not sent.
void clickLikeTheMouse(QWidget* widget);

// The reader of the pressable pictures; `installSharedReaders` (reader_factory.h) installs it.
void installPressableReader();

} // namespace shell
