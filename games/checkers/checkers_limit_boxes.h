// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three search-limit boxes of the Advanced Options panel as one table: the setting each edits, the numbers it
// accepts, its messages, and how it shows its value. One check serves all three.

#include "checkers_settings.h"

#include <array>
#include <string>
#include <string_view>

namespace checkers {

struct LimitBox {
    const char* name;    // the box's object name
    const char* caption; // the label above it, also its accessible name
    int top;             // the label's place in the panel
    const char* help;    // the status text while the pointer is over it
    int CheckersSettings::*setting;
    int least;            // a smaller number is refused with `tooSmall`, or taken as `least` when that is null
    int most;             // a larger number is taken as `most`
    const char* tooSmall; // the message for a number below `least`, or null
    const char* notNumeric;
    const char* unit;  // shown after the number while the box is not edited ("" for none)
    bool showsStored;  // an accepted number is shown as stored ("2.5" shows 2), not as typed
    bool enterCommits; // Enter commits the box as losing the focus does
};

// Max Ply Depth, Pruning Threshold, Max Think Time, top to bottom.
extern const std::array<LimitBox, 3> LimitBoxes;

struct LimitBoxOutcome {
    bool accepted = false;
    int value = 0;       // the setting's value after the check
    std::string shown;   // the box's text, without the unit
    std::string message; // why the text was refused; empty when accepted
    friend bool operator==(const LimitBoxOutcome&, const LimitBoxOutcome&) = default;
};

// Checks what was typed into `box` (with or without its unit) against the table. A refused text leaves the stored
// value and shows it again; an accepted number is brought into range.
LimitBoxOutcome CheckLimitBox(const LimitBox& box, std::string_view typed, int stored);

} // namespace checkers
