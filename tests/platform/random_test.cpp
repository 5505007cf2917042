// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/random.h"

#include <gtest/gtest.h>

// Equal seeds give equal sequences, and every value lies in [0, 1). A different seed must differ
// at least once in 100 draws.
TEST(Random, SameSeedReplaysSameSequence) {
    platform::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, BetweenStaysInItsBounds) {
    platform::Random r(7);
    // One count per value 1 to 7, indexed by v - 1; after 1000 draws each value, both bounds
    // included, must have appeared.
    int seen[7] = {};
    for (int i = 0; i < 1000; ++i) {
        const int v = r.between(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 7);
        ++seen[v - 1];
    }
    for (int n : seen)
        EXPECT_GT(n, 0);
}

// 86400 is the number of seconds in a day, so the result must lie in [0, 86400).
TEST(Clock, SecondsSinceMidnightIsWithinADay) {
    const double s = platform::secondsSinceMidnight();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);
}
