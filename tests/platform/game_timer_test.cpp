// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game_timer.h"

#include <gtest/gtest.h>

using platform::GameTimer;

TEST(GameTimer, EnablingARunningTimerDoesNotRestartItsCount) {
    GameTimer t(nullptr, 600, true);
    ASSERT_TRUE(t.isCounting());
    // countsStarted is read after construction, so the checks below compare against this snapshot
    // rather than against zero.
    const int started = t.countsStarted();
    t.setEnabled(true);
    t.setEnabled(true);
    EXPECT_TRUE(t.isCounting());
    EXPECT_EQ(t.countsStarted(), started);
    // The same interval set again changes nothing either; a new one starts a new count.
    t.setInterval(600);
    EXPECT_EQ(t.countsStarted(), started);
    t.setInterval(300);
    // A different interval (600 to 300) starts exactly one new count, hence started + 1.
    EXPECT_EQ(t.countsStarted(), started + 1);
}

TEST(GameTimer, IntervalSurvivesDisable) {
    GameTimer t(nullptr, 50, true);
    // Disabling stops the count but keeps the interval, so re-enabling resumes at 50 without
    // setting it again.
    t.setEnabled(false);
    EXPECT_FALSE(t.isCounting());
    EXPECT_EQ(t.interval(), 50);
    t.setEnabled(true);
    EXPECT_TRUE(t.isCounting());
    EXPECT_EQ(t.interval(), 50);
}

TEST(GameTimer, ZeroIntervalNeverCounts) {
    GameTimer t(nullptr, 0, true);
    EXPECT_TRUE(t.enabled());
    // A zero interval keeps an enabled timer idle until a positive interval arrives.
    EXPECT_FALSE(t.isCounting());
    t.setInterval(60);
    EXPECT_TRUE(t.isCounting());
    // A negative interval is stored as 0, which stops counting like a zero one.
    t.setInterval(-5);
    EXPECT_EQ(t.interval(), 0);
    EXPECT_FALSE(t.isCounting());
}
