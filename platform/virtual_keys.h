// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic virtual-key codes the games' rules take, one table for the whole program. The windows turn Qt's key
// events into these codes (shell::virtualKey); the rules never see a Qt key.

namespace platform::vk {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;

// The main keyboard's digits and letters have their upper-case character codes; the numeric pad's digits have
// codes of their own, which no game takes.
inline constexpr int Digit0 = '0', Digit1 = '1', Digit2 = '2', Digit3 = '3', Digit4 = '4', Digit5 = '5', Digit6 = '6',
                     Digit7 = '7', Digit8 = '8', Digit9 = '9';
inline constexpr int A = 'A', B = 'B', C = 'C', D = 'D', E = 'E', F = 'F', G = 'G', H = 'H', I = 'I', J = 'J', K = 'K',
                     L = 'L', M = 'M', N = 'N', O = 'O', P = 'P', Q = 'Q', R = 'R', S = 'S', T = 'T', U = 'U', V = 'V',
                     W = 'W', X = 'X', Y = 'Y', Z = 'Z';

// F1 to F24 follow on from 112.
inline constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                     F10 = 121, F11 = 122, F12 = 123;

} // namespace platform::vk
