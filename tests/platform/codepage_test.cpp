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
    // Each case is checked in both directions, so the two conversions must be exact inverses for
    // these characters, including those the page puts at bytes 0x80 to 0x9F. The euro case splits
    // its bytes as "\x80" "5" because a hex escape takes every hex digit that follows, so "\x805"
    // would be one escape, not two characters.
    const Case cases[] = {
        {"Player 1", "Player 1"},
        {"Jos\u00e9 M\u00fcller", "Jos\xe9 M\xfcller"},
        {"\u20ac5", "\x80"
                    "5"},
        {"\u201cq\u201d", "\x93q\x94"},
        {"\u0152uvre \u2122", "\x8cuvre \x99"},
        {"\u00ff", "\xff"},
    };
    // On failure the UTF-8 text is streamed so the broken case can be named.
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Codepage, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("\u4e2d\u6587"), "??");
    // The literal is split after "\xff" because 'b' is a hex digit and would otherwise join the
    // escape.
    EXPECT_EQ(utf8ToCp1252("a\xff"
                           "b"),
              "a?b");
    EXPECT_EQ(utf8ToCp1252("a\xc3"), "a?"); // cut short
    // A four-byte character outside the Basic Multilingual Plane still yields a single '?'.
    EXPECT_EQ(utf8ToCp1252("\U0001F600"), "?");
}

// Every byte 0 to 255 must reach UTF-8 and come back unchanged, so cp1252ToUtf8 has to give each
// byte a form that utf8ToCp1252 maps back to that same byte.
TEST(Codepage, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

// cp1252Holds must agree with the round trip: for example U+011F and U+0131 are not held, so
// converting them and back does not return them.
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
        // This second check ties the predicate to what the conversions actually do, so the two
        // cannot drift apart.
        EXPECT_EQ(cp1252ToUtf8(utf8ToCp1252(c.utf8)) == c.utf8, c.held) << c.utf8;
    }
}

// A letter typed as the letter and a combining accent is the accented letter, where the code page has it.
TEST(Codepage, ComposesALetterAndItsAccentBeforeConverting) {
    const struct {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {"Rene\u0301", "Ren\xe9"},
        {"A\u030angstr\u00f6m", "\xc5ngstr\xf6m"},
        {"Franc\u0327ois", "Fran\xe7ois"},
        {"S\u030ckoda Z\u030c", "\x8akoda \x8e"},
        {"Y\u0308", "\x9f"},
        {"e\u0341", "\xe9"},       // the acute tone mark is the acute accent
        {"\u212b", "\xc5"},        // the angstrom sign is the letter
        {"\u00e9\u0301", "\xe9?"}, // no letter takes a second accent
        {"x\u0301", "x?"},
    };
    // Composition happens before mapping; the last two cases show an accent that no letter can
    // take becomes a '?' of its own after the letter.
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
}

TEST(Codepage, FitKeepsWhatThePageHoldsAndNamesWhatItLeftOut) {
    const struct {
        const char* utf8;
        const char* kept;
        const char* leftOut;
    } cases[] = {
        {"Jos\u00e9", "Jos\u00e9", ""},
        {"Rene\u0301", "Ren\u00e9", ""},
        {"\u5f20\u4e09", "", "\u5f20\u4e09"},
        {"Ay\u015fe \u00d6z", "Aye \u00d6z", "\u015f"},
        {"\u0130\u0131\u0130k", "k", "\u0130\u0131"}, // each once, in the order first met
        {"\U0001F600 Zo\u00eb", " Zo\u00eb", "\U0001F600"},
        {"x\u0301y", "xy", "\u0301"},
        {"a\xff"
         "b",
         "ab", "\ufffd"}, // a byte that is no UTF-8
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const platform::Cp1252Fit fit = platform::fitCp1252(c.utf8);
        EXPECT_EQ(fit.kept, c.kept);
        EXPECT_EQ(fit.leftOut, c.leftOut);
        // Whatever is kept must survive a round trip through the page unchanged.
        EXPECT_EQ(cp1252ToUtf8(utf8ToCp1252(fit.kept)), fit.kept);
    }
}
