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
