// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single-byte Western code page (Windows-1252) in which score files and the score mail carry names.

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Windows-1252, composed first (see fitCp1252); a character the code page lacks becomes '?'. Malformed
// UTF-8 bytes become '?' too.
std::string utf8ToCp1252(std::string_view utf8);

// What the code page keeps of a text, and what it cannot keep.
struct Cp1252Fit {
    std::string kept;    // UTF-8: the text composed, without the characters the code page lacks
    std::string leftOut; // UTF-8: each character left out, once, in the order first met (U+FFFD for a bad byte)
};

// The one test of a name against the code page, for every path that stores or sends one. The text is composed
// first, as far as that gives characters the code page has: a letter followed by a combining accent is the
// accented letter ("e" and U+0301 are "\u00e9"), and the few characters whose canonical form is a character of
// the page are that character. Then every character the page lacks is left out, and named in `leftOut`.
Cp1252Fit fitCp1252(std::string_view utf8);

// Whether the code page has a byte for the character, so that a name holding it survives a round trip.
bool cp1252Holds(char32_t c);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined map to the control characters of the
// same number, so every byte survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);

} // namespace platform
