// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one registry of the controls of the program's own making that a press acts on: the pictures a screen reader
// presses (pressable.h) and the stops of the Tab key (keyboard_focus.h), each held once under its widget with the
// one press that Space or Enter and a reader's press both run, and the state that press turns on and off where it
// has one. An entry goes with its widget.

#include <QAccessible>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace shell {

struct PressEntry {
    // What a press does; empty: a click of the left mouse button (`clickLikeTheMouse`).
    std::function<void()> press;
    // The role a reader reads the control with, for a picture a reader presses; none for any other control.
    std::optional<QAccessible::Role> readerRole;
    // Whether Tab reaches the control and Space or Enter press it.
    bool tabStop = false;
    // For a control whose press turns something on and off (a die kept or let go): whether it is on, as a reader
    // reads it (`setReaderChecked`); none for any other control.
    std::optional<bool> readerChecked;
};

// The entry of `control`, made empty the first time it is asked for.
PressEntry& pressEntry(QWidget* control);
// The entry of `control`, or none.
const PressEntry* findPressEntry(const QObject* control);

// Runs the press of `control`: its own, or a click where it has none. The press may destroy the control.
void runPress(QWidget* control);

// A control whose press turns something on and off (a die kept or let go) reads as checkable, and checked while
// on (its reader reads `readerChecked`, pressable.h); a reader is told when that changes, while the control is
// shown. The first call records the state and tells nothing.
void setReaderChecked(QWidget* control, bool checked);

} // namespace shell
