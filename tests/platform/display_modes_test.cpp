// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_modes.h"

#include <gtest/gtest.h>

using namespace platform;

// The fake starts at 1024x768 with depth 32 and accepts only 800x600 at depth 24. A refused mode
// leaves the size unchanged, and both attempts, the refused one too, are recorded in calls.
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

// Passing nullptr restores the platform's own modes; under the offscreen platform they cannot
// switch, yet they still report a screen of nonzero width.
TEST(DisplayModes, OffscreenPlatformCannotSwitch) {
    setDisplayModes(nullptr);
    EXPECT_FALSE(displayModes().available());
    EXPECT_FALSE(displayModes().setMode(800, 600, 16));
    EXPECT_GT(displayModes().screenSize().width, 0);
}

// displayModes() hands back the installed object itself, so d must be removed before it goes out
// of scope.
TEST(DisplayModes, InstalledModesReplaceThePlatformsUntilRemoved) {
    FakeDisplayModes d(640, 480, 16);
    setDisplayModes(&d);
    EXPECT_EQ(displayModes().screenSize(), (ScreenSize{640, 480}));
    setDisplayModes(nullptr);
    EXPECT_NE(&displayModes(), &d);
}

// Going by the cases, the facts are whether a Wayland socket is named, whether the XWAYLAND
// extension is offered, and the output names. Any one sign is enough; an output counts only when
// its name starts with the word, as "MY-XWAYLAND" shows.
TEST(DisplayModes, AnXWaylandServerCannotSwitchARealXServerCan) {
    struct Case {
        const char* what;
        XServerFacts facts;
        bool xwayland;
    };
    const Case cases[] = {
        {"an X server with one monitor", {false, false, {"VGA-0"}}, false},
        {"an X server with two monitors", {false, false, {"HDMI-1", "DP-2"}}, false},
        {"an X server without outputs", {false, false, {}}, false},
        {"an output whose name only holds the word", {false, false, {"MY-XWAYLAND"}}, false},
        {"a Wayland session's socket is named", {true, false, {"VGA-0"}}, true},
        {"the server offers the XWAYLAND extension", {false, true, {"VGA-0"}}, true},
        {"its outputs are XWayland's", {false, false, {"XWAYLAND0"}}, true},
        {"one of several outputs is XWayland's", {false, false, {"XWAYLAND0", "XWAYLAND1"}}, true},
        {"all three signs", {true, true, {"XWAYLAND0"}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isXWayland(c.facts), c.xwayland) << c.what;
}
