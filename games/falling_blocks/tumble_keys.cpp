#include "tumble_keys.h"

#include "falling_blocks_rules.h"

namespace falling_blocks {

int virtualKey(const QKeyEvent& e) {
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    switch (e.key()) {
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Enter;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_F2:
        return vk::F2;
    case Qt::Key_F3:
        return vk::F3;
    case Qt::Key_F5:
        return vk::F5;
    case Qt::Key_F6:
        return vk::F6;
    case Qt::Key_F9:
        return vk::F9;
    case Qt::Key_1:
    case Qt::Key_Exclam:
        return keypad ? 0 : vk::Digit1;
    case Qt::Key_2:
    case Qt::Key_At:
        return keypad ? 0 : vk::Digit2;
    default:
        break;
    }
    if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return 'A' + (e.key() - Qt::Key_A);
    return 0;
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
