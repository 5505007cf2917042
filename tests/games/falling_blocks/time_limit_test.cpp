// SPDX-License-Identifier: GPL-3.0-or-later
// The time-limit box of the two-player match: its key filter and the reading of its entry.

#include "games/falling_blocks/falling_blocks_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fb = falling_blocks;

// The table pins both bounds of the entry. Empty text and any all-zero text are accepted and give
// the 180-second default. "1" and "9" are refused as too small, while "10" passes, so the lowest
// limit is 10. "32767" passes and "32768" is refused, so the highest is 32767. Leading zeros are
// dropped, so "0015" reads 15. A sign, a blank, a decimal point or an exponent makes the whole
// entry non-numeric.
TEST(FallingBlocksTimeLimit, EntriesAcceptedAndRefused) {
    struct Case {
        std::string text;
        bool accepted;
        // Read only for accepted cases; for refused ones the expected value is 0 but is never
        // compared.
        std::int32_t value;
        const char* message;
    };
    const std::vector<Case> cases{
        {"", true, 180, ""},
        {"0", true, 180, ""},
        {"000", true, 180, ""},
        {"9", false, 0, "A bigger Number!"},
        {"1", false, 0, "A bigger Number!"},
        {"10", true, 10, ""},
        {"0015", true, 15, ""},
        {"180", true, 180, ""},
        {"32767", true, 32767, ""},
        {"32768", false, 0, "A smaller Number!"},
        {"99999999999999999999999", false, 0, "A smaller Number!"},
        {"abc", false, 0, "Must be numeric!"},
        {"-20", false, 0, "Must be numeric!"},
        {"+20", false, 0, "Must be numeric!"},
        {"12.5", false, 0, "Must be numeric!"},
        {" 20", false, 0, "Must be numeric!"},
        {"2e3", false, 0, "Must be numeric!"},
    };
    for (const Case& c : cases) {
        const fb::TimeLimitEntry e = fb::readTimeLimit(c.text);
        // The entry is streamed in quotes so a failure names it, including the empty one.
        EXPECT_EQ(e.accepted, c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(e.message, c.message) << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_EQ(e.value, c.value) << '"' << c.text << '"';
            // The expected caption is built from the expected value, so "0015" must show "Time
            // Left :  15", not the text as typed.
            EXPECT_EQ(e.caption, "Time Left :  " + std::to_string(c.value));
        }
    }
}

// Only digits and Backspace (8) are accepted as editing keys, and Enter (13) submits. Every other
// key here is refused with the numeric message, including letters, signs, the point, blank, Tab,
// Escape (27) and NUL.
TEST(FallingBlocksTimeLimit, KeyFilter) {
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_EQ(fb::timeLimitKey(c).action, fb::TimeKeyAction::Accept) << c;
    }
    EXPECT_EQ(fb::timeLimitKey(8).action, fb::TimeKeyAction::Accept) << "Backspace edits without a message";
    EXPECT_EQ(fb::timeLimitKey(13).action, fb::TimeKeyAction::Submit) << "Enter is OK";
    for (int c : {int('a'), int('Z'), int('-'), int('+'), int('.'), int(' '), int('\t'), 27, 0}) {
        const fb::TimeKeyResult r = fb::timeLimitKey(c);
        EXPECT_EQ(r.action, fb::TimeKeyAction::Refuse) << c;
        EXPECT_EQ(r.message, "Must be numeric!") << c;
    }
}

TEST(FallingBlocksTimeLimit, CaptionHasOneBlankBeforeTheNumber) {
    EXPECT_EQ(fb::timeLimitCaption(180), "Time Left :  180");
}
