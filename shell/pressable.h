// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures that act on a click of the left mouse button (a die, a stick, a card, a tile, a chip, an arrow, the
// command buttons) as a screen reader meets them: a control with a role and a name, whose press action does what a
// click does. The name is the window's to keep: it says what pressing the picture does, with its state.

#include <QAccessible>

#include <functional>

class QWidget;

namespace shell {

// Makes `widget` a control a reader presses, read with `role`. Its press action gives the widget a left click from
// the event loop (`clickLikeTheMouse`), so the widget's own mouse handlers and the event filters on it run, in the
// order a click runs them. The action is offered while the widget is enabled and not hidden.
void makePressable(QWidget* widget, QAccessible::Role role = QAccessible::Button);
// The same with the widget's own press in place of the click: the picture buttons emit their press and click
// signals, so their faces stay as the pointer left them. `press` may destroy the widget.
void makePressable(QWidget* widget, std::function<void()> press, QAccessible::Role role = QAccessible::Button);
bool isPressable(const QWidget* widget);

// A click of the left mouse button at the widget's centre, as the mouse gives it: the focus moves to the first
// widget from this one up that takes focus on a click, then the press and the release are sent to the widget. The
// press may close the window: the release is then not sent.
void clickLikeTheMouse(QWidget* widget);

} // namespace shell
