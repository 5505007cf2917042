// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt_key_translation.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using shell::KeyRange;
using shell::KeyTable;
namespace vk = shell::vk;

// One range from 1 to 255, so every key code in that span is in the table; the rows that use it
// check the translation itself rather than which keys a window refuses.
constexpr KeyRange kEverything[] = {{1, 255}};
// Single codes mixed with one run: the pair {vk::Left, vk::Down} takes every code from Left
// through Down, which is why Up is found, while Escape, 'F' and F3 are not listed and come out as
// 0.
constexpr KeyRange kFewKeys[] = {vk::Space, {vk::Left, vk::Down}, '1', 'E', vk::F1 + 1};

// One row of the suite; `name` becomes the instance name, and an `expected` of 0 means virtualKey
// refused the key.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Built from a range list plus, in some rows, two flags: judging by the rows below, a true
    // second flag lets numeric pad digits through and a true third one reads a Shift-typed
    // character as its digit.
    KeyTable table;
    int expected;
};

// Shift readings still answer to the table: Key_Exclam with Shift under {kFewKeys, false, true}
// gives '1', which kFewKeys holds, while Key_At with the same table gives 0.
const KeyCase kCases[] = {
    {"arrow", Qt::Key_Left, Qt::NoModifier, {kEverything}, vk::Left},
    {"arrow_from_the_numeric_pad", Qt::Key_Down, Qt::KeypadModifier, {kEverything}, vk::Down},
    {"return", Qt::Key_Return, Qt::NoModifier, {kEverything}, vk::Enter},
    {"numeric_pad_enter", Qt::Key_Enter, Qt::KeypadModifier, {kEverything}, vk::Enter},
    {"backspace", Qt::Key_Backspace, Qt::NoModifier, {kEverything}, vk::Backspace},
    {"tab", Qt::Key_Tab, Qt::NoModifier, {kEverything}, vk::Tab},
    {"control", Qt::Key_Control, Qt::ControlModifier, {kEverything}, vk::Control},
    {"escape", Qt::Key_Escape, Qt::NoModifier, {kEverything}, vk::Escape},
    {"letter_is_its_capital", Qt::Key_Q, Qt::NoModifier, {kEverything}, 'Q'},
    {"letter_with_shift", Qt::Key_Q, Qt::ShiftModifier, {kEverything}, 'Q'},
    {"digit", Qt::Key_7, Qt::NoModifier, {kEverything}, '7'},
    {"first_and_last_function_keys", Qt::Key_F12, Qt::NoModifier, {kEverything}, vk::F12},
    {"function_key_past_twelve", Qt::Key_F13, Qt::NoModifier, {kEverything}, vk::F12 + 1},
    // Characters whose Qt codes lie among the key codes are no keys of their own.
    {"percent_is_not_left", Qt::Key_Percent, Qt::NoModifier, {kEverything}, 0},
    {"paren_is_not_down", Qt::Key_ParenLeft, Qt::NoModifier, {kEverything}, 0},
    {"comma", Qt::Key_Comma, Qt::NoModifier, {kEverything}, 0},
    // The table decides what a window takes.
    {"key_in_the_table", Qt::Key_E, Qt::NoModifier, {kFewKeys}, 'E'},
    {"key_in_a_run_of_the_table", Qt::Key_Up, Qt::NoModifier, {kFewKeys}, vk::Up},
    {"letter_outside_the_table", Qt::Key_F, Qt::NoModifier, {kFewKeys}, 0},
    {"function_key_outside_the_table", Qt::Key_F3, Qt::NoModifier, {kFewKeys}, 0},
    {"escape_outside_the_table", Qt::Key_Escape, Qt::NoModifier, {kFewKeys}, 0},
    // The numeric pad's digits, as the table reads them.
    {"numeric_pad_digit_refused", Qt::Key_1, Qt::KeypadModifier, {kFewKeys}, 0},
    {"numeric_pad_digit_taken", Qt::Key_1, Qt::KeypadModifier, {kFewKeys, true}, '1'},
    // Digits typed with Shift, as the table reads them.
    {"shifted_digit_refused", Qt::Key_Exclam, Qt::ShiftModifier, {kFewKeys}, 0},
    {"shifted_digit_taken", Qt::Key_Exclam, Qt::ShiftModifier, {kFewKeys, false, true}, '1'},
    {"shifted_digit_outside_the_table", Qt::Key_At, Qt::ShiftModifier, {kFewKeys, false, true}, 0},
    {"shifted_nine", Qt::Key_ParenLeft, Qt::ShiftModifier, {kEverything, false, true}, '9'},
    {"shifted_digit_on_the_numeric_pad_refused", Qt::Key_Exclam, Qt::KeypadModifier, {kFewKeys, false, true}, 0},
};

// GoogleTest prints parameters through this overload, so a failing row is reported by its name
// instead of the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class VirtualKeys : public testing::TestWithParam<KeyCase> {};

// Press and release of the same key and modifiers must give the same code, so each row checks
// both.
TEST_P(VirtualKeys, CodeAsTheTableReadsIt) {
    const KeyCase& c = GetParam();
    const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    const QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
    EXPECT_EQ(shell::virtualKey(press, c.table), c.expected);
    EXPECT_EQ(shell::virtualKey(release, c.table), c.expected);
}

// Each instance is named after its row, so every `name` must be unique and use only characters
// GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Keys, VirtualKeys, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

} // namespace
