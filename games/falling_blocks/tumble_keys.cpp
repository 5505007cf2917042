// SPDX-License-Identifier: GPL-3.0-or-later
#include "tumble_keys.h"

#include "falling_blocks_rules.h"
#include "shell/qt_key_translation.h"

namespace falling_blocks {

namespace {

// The keys the falling-block windows use. The digits count only from the main keyboard, with or without Shift.
constexpr shell::KeyRange kKeys[] = {
    {vk::Left, vk::Down}, vk::Enter, vk::Space, vk::Escape, vk::Digit1, vk::Digit2,
    {'A', 'Z'},           vk::F2,    vk::F3,    vk::F5,     vk::F6,     vk::F9,
};
constexpr shell::KeyTable kTable{kKeys, /*keypadDigits=*/false, /*shiftedDigits=*/true};

} // namespace

int virtualKey(const QKeyEvent& e) {
    return shell::virtualKey(e, kTable);
}

bool shiftOnly(const QKeyEvent& e) {
    return (e.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

char typedChar(const QKeyEvent& e) {
    const QString t = e.text();
    if (t.size() != 1 || t[0].unicode() > 0x7E)
        return 0;
    return static_cast<char>(t[0].unicode());
}

} // namespace falling_blocks
