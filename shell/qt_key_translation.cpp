// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_key_translation.h"

#include <QKeyEvent>

namespace shell {

namespace {

// The digit whose key a US keyboard prints `key` above, or 0.
int shiftedDigit(int key) {
    switch (key) {
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    default:
        return 0;
    }
}

// The classic code of any key that has one, as `table` reads the digits; 0 for the others.
int classicCode(const QKeyEvent& e, const KeyTable& table) {
    const int k = e.key();
    switch (k) {
    case Qt::Key_Backspace:
        return vk::Backspace;
    case Qt::Key_Tab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Enter;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Alt;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    default:
        break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vk::F1 + (k - Qt::Key_F1);
    // Qt's codes of the letters and digits are their character codes. Other characters' are not key codes: they
    // would collide with the arrows' (37 to 40 are '%', '&', '\'' and '(').
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    int digit = k >= Qt::Key_0 && k <= Qt::Key_9 ? k : table.shiftedDigits ? shiftedDigit(k) : 0;
    if (digit != 0 && !table.keypadDigits && (e.modifiers() & Qt::KeypadModifier))
        digit = 0;
    return digit;
}

} // namespace

int virtualKey(const QKeyEvent& e, const KeyTable& table) {
    const int code = classicCode(e, table);
    if (code == 0)
        return 0;
    for (const KeyRange& r : table.keys)
        if (code >= r.first && code <= r.last)
            return code;
    return 0;
}

} // namespace shell
