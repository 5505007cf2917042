// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single-byte Western code page (Windows-1252) in which score files and the score mail carry names.

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Windows-1252; a character the code page lacks becomes '?'. Malformed UTF-8 bytes become '?' too.
std::string utf8ToCp1252(std::string_view utf8);

// Whether the code page has a byte for the character, so that a name holding it survives a round trip.
bool cp1252Holds(char32_t c);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined map to the control characters of the
// same number, so every byte survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);

} // namespace platform
