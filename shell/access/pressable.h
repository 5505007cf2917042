// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures that act on a click of the left mouse button (a die, a stick, a card, a tile, a chip, an arrow, the
// command buttons) as a screen reader and the keyboard meet them: a control with a role and a name, whose press
// action does what a click does, and a stop of the Tab key that Space or Enter press alike. The name is the
// window's to keep: it says what pressing the picture does, with its state. A reader's press acts through
// `pressForReader` (press_path.h), and so only where a click of the mouse could act; on a place of a board, the
// board's cursor comes to it before the press (`moveCursorTo`, board_cursor.h).

#include <QAccessible>

#include <functional>

class QWidget;

namespace shell {

// Makes `widget` a control a reader presses, read with `role`, and a stop of the Tab key (`takeKeyboardFocus`).
// Its press, a reader's and the keyboard's, gives the widget a left click (`clickLikeTheMouse`), so the widget's
// own mouse handlers and the event filters on it run, in the order a click runs them. The action is offered while
// the widget is enabled and not hidden. It installs the shared readers (`installSharedReaders`).
void makePressable(QWidget* widget, QAccessible::Role role = QAccessible::Button);
// The same with the widget's own press in place of the click: the picture buttons emit their press and click
// signals, so their faces stay as the pointer left them. `press` may destroy the widget.
void makePressable(QWidget* widget, std::function<void()> press, QAccessible::Role role = QAccessible::Button);
bool isPressable(const QWidget* widget);

// The readers every window shares: the pressable pictures', Qt's own buttons', options' and check boxes'
// (button_reader.h), and line edits' and drop-down lists' (field_reader.h). The program installs them as it starts;
// each helper that needs one installs them too.
void installSharedReaders();

} // namespace shell
