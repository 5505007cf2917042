// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names and numbers in files read the same under every locale. The C library's tolower, toupper and strtod follow
// the locale the program runs under (Qt sets it from the environment as it starts): under a Turkish locale 'I' is
// not the capital of 'i', and under a German one strtod reads "7.6" as 7. Files written under one locale are read
// under another, so their names are compared by ASCII letter case alone and their numbers read as in the C locale.

#include <string_view>

namespace platform {

// The letter in lower case when it is an ASCII capital; every other byte as it is.
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the two texts are equal but for the letter case of ASCII letters.
constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// std::strtod as it reads in the C locale, whatever locale the program runs under: the same white space, signs,
// decimal point, exponents, hexadecimal forms, infinities and NaNs, and the same `end`.
double strtodInC(const char* text, char** end);

} // namespace platform
