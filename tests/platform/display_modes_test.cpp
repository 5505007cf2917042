// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_modes.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DisplayModes, FakeAcceptsOnlyListedModes) {
    FakeDisplayModes d(1024, 768, 32);
    d.accepted = {{800, 600, 24}};
    EXPECT_FALSE(d.setMode(800, 600, 16));
    EXPECT_EQ(d.screenSize(), (ScreenSize{1024, 768}));
    EXPECT_TRUE(d.setMode(800, 600, 24));
    EXPECT_EQ(d.screenSize(), (ScreenSize{800, 600}));
    EXPECT_EQ(d.depth, 24);
    EXPECT_EQ(d.calls.size(), 2u);
}

TEST(DisplayModes, OffscreenPlatformCannotSwitch) {
    setDisplayModes(nullptr);
    EXPECT_FALSE(displayModes().available());
    EXPECT_FALSE(displayModes().setMode(800, 600, 16));
    EXPECT_GT(displayModes().screenSize().width, 0);
}

TEST(DisplayModes, InstalledModesReplaceThePlatformsUntilRemoved) {
    FakeDisplayModes d(640, 480, 16);
    setDisplayModes(&d);
    EXPECT_EQ(displayModes().screenSize(), (ScreenSize{640, 480}));
    setDisplayModes(nullptr);
    EXPECT_NE(&displayModes(), &d);
}
