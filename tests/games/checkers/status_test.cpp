// SPDX-License-Identifier: GPL-3.0-or-later
// The clocks and the search-limit box numbers of the checkers window.

#include "games/checkers/checkers_status.h"

#include <gtest/gtest.h>

#include <climits>

using namespace checkers;

// The second field counts tenths of a second: {2, 70} is 2 minutes and 7.0 seconds.
TEST(CheckersClock, TextAlwaysShowsOneDecimal) {
    EXPECT_EQ(ClockText({0, 0}), "0 Min 0.0 Sec");
    EXPECT_EQ(ClockText({2, 70}), "2 Min 7.0 Sec");
    EXPECT_EQ(ClockText({0, 123}), "0 Min 12.3 Sec");
}

// 600 tenths make a minute: 599 single adds show 59.9 and the next one carries to 1 Min 0.0; a
// single add of 1250 carries twice, giving {2, 50}.
TEST(CheckersClock, TenthsCarryIntoMinutesExactly) {
    GameClock c;
    for (int i = 0; i < 599; ++i)
        c.add(1);
    EXPECT_EQ(ClockText(c), "0 Min 59.9 Sec");
    c.add(1);
    EXPECT_EQ(ClockText(c), "1 Min 0.0 Sec");
    c = {0, 0};
    c.add(615);
    EXPECT_EQ(ClockText(c), "1 Min 1.5 Sec");
    c = {0, 0};
    c.add(1250); // more than one minute at once
    EXPECT_EQ(c, (GameClock{2, 50}));

    // A computer move of 3.26 seconds on 58.9 seconds.
    c = {0, 589};
    // 3260 ms rounds to 33 tenths, and 589 + 33 = 622 tenths, which is 1 minute and 2.2 seconds.
    c.add(TenthsFromMillis(3260));
    EXPECT_EQ(ClockText(c), "1 Min 2.2 Sec");
}

TEST(CheckersClock, GameClockIsTheSumOfBothPlayers) {
    GameClocks clocks;
    clocks.player1 = {1, 300};
    clocks.player2 = {2, 400};
    // 300 + 400 tenths carry one minute: 1 + 2 + 1 minutes, plus 100 tenths.
    EXPECT_EQ(ClockText(clocks.total()), "4 Min 10.0 Sec");
    clocks.player1 = {0, 599};
    clocks.player2 = {0, 1};
    EXPECT_EQ(clocks.total(), (GameClock{1, 0}));
}

// Exact halves go to the even tenth: 50 gives 0, 150 and 250 both give 2, 3350 gives 34; 59999
// gives 600, which is a full minute.
TEST(CheckersClock, MillisecondsRoundToTenthsHalfToEven) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0, 0}, {49, 0}, {50, 0}, {51, 1}, {150, 2}, {250, 2}, {3250, 32}, {3260, 33}, {3350, 34}, {59999, 600},
    };
    for (const auto& [ms, tenths] : cases)
        EXPECT_EQ(TenthsFromMillis(ms), tenths) << ms;
}

// BoxNumber refuses text that LeadingNumber would read in part: trailing letters, hex, inf, nan
// and out-of-range values give nullopt instead of being clamped.
TEST(CheckersBoxNumber, AcceptsDecimalFormsAndRoundsHalfToEven) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"2", 2},
        {"2.5", 2},
        {"3.5", 4},
        {"1.4", 1},
        {" 12 ", 12},
        {"-3", -3},
        {"+7", 7},
        {"1e1", 10},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"7abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"++1", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"3000000000", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(BoxNumber(text), expected) << '"' << text << '"';
}
