// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codepage.h"

#include <gtest/gtest.h>

using platform::cp1252ToUtf8;
using platform::utf8ToCp1252;

TEST(Codepage, MapsWesternCharactersBothWays) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Player 1", "Player 1"},
        {"Jos\u00e9 M\u00fcller", "Jos\xe9 M\xfcller"},
        {"\u20ac5", "\x80"
                    "5"},
        {"\u201cq\u201d", "\x93q\x94"},
        {"\u0152uvre \u2122", "\x8cuvre \x99"},
        {"\u00ff", "\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Codepage, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("\u4e2d\u6587"), "??");
    EXPECT_EQ(utf8ToCp1252("a\xff"
                           "b"),
              "a?b");
    EXPECT_EQ(utf8ToCp1252("a\xc3"), "a?"); // cut short
    EXPECT_EQ(utf8ToCp1252("\U0001F600"), "?");
}

TEST(Codepage, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Codepage, HoldsExactlyTheCharactersThatSurviveARoundTrip) {
    const struct {
        char32_t c;
        const char* utf8;
        bool held;
    } cases[] = {
        {U'A', "A", true},
        {U'\u00eb', "\u00eb", true},
        {U'\u00dc', "\u00dc", true},
        {U'\u00e7', "\u00e7", true},
        {U'\u20ac', "\u20ac", true},
        {U'\u2019', "\u2019", true},
        {U'\u011f', "\u011f", false},
        {U'\u0131', "\u0131", false},
        {U'\u0130', "\u0130", false},
        {U'\u65e5', "\u65e5", false},
        {U'\U0001F600', "\U0001F600", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::cp1252Holds(c.c), c.held) << c.utf8;
        EXPECT_EQ(cp1252ToUtf8(utf8ToCp1252(c.utf8)) == c.utf8, c.held) << c.utf8;
    }
}
