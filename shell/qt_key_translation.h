// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns Qt key events into the classic virtual-key codes the games' rules take. Each window states the keys it
// uses as a table; every other key reads as 0 ("a key the game does not use").

#include "platform/virtual_keys.h"

#include <span>

class QKeyEvent;

namespace shell {

// The codes, as the rules know them.
namespace vk = platform::vk;

// A run of codes a window takes, first to last; a single code is a run of one.
struct KeyRange {
    constexpr KeyRange(int code) : first(code), last(code) {}
    constexpr KeyRange(int first_, int last_) : first(first_), last(last_) {}
    int first;
    int last;
};

// The keys a window takes and how it reads the digits.
struct KeyTable {
    std::span<const KeyRange> keys;
    // The numeric pad's digits count as the main keyboard's; otherwise they read as 0.
    bool keypadDigits = false;
    // A digit typed with Shift, which reports the character above it ('!' for 1, '@' for 2 and so on, as a US
    // keyboard prints them), counts as the digit.
    bool shiftedDigits = false;
};

// The key's classic virtual-key code when `table` takes it, else 0. Return and the numeric pad's Enter are both
// Enter; the arrows count whether or not they come from the numeric pad.
int virtualKey(const QKeyEvent& e, const KeyTable& table);

} // namespace shell
