// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/display_switch.h"

#include "platform/prompts.h"

#include <gtest/gtest.h>

using platform::FakeDisplayModes;
using shell::DisplaySwitch;
using Call = FakeDisplayModes::Call;

// A question is expected only when the width differs from 800 and the height differs from 600:
// 1024x600 and 800x480 match in one dimension, so no question is asked. Every case answers No, so
// no mode is ever set and resolutionChanged stays false.
TEST(DisplaySwitch, AsksOnlyWhenWidthAndHeightBothDiffer) {
    struct Case {
        int w, h;
        bool asked;
    };
    const Case cases[] = {
        {1024, 768, true}, {800, 600, false}, {800, 480, false}, {1024, 600, false}, {1920, 1080, true}};
    for (const Case& c : cases) {
        platform::ScopedPrompts prompts;
        prompts.script.answers = {platform::kNo};
        FakeDisplayModes modes(c.w, c.h, 32);
        // Because the fake accepts 800x600 at 16 bits, the display counts as able to show 800x600.
        // Only the current size then decides whether the question is asked.
        modes.accepted = {{800, 600, 16}};
        DisplaySwitch d(modes);
        d.offerAtStart(nullptr);
        EXPECT_EQ(prompts.script.asked.size(), c.asked ? 1u : 0u) << c.w << "x" << c.h;
        EXPECT_TRUE(modes.calls.empty());
        EXPECT_FALSE(d.resolutionChanged());
    }
}

// With a 1024x768 screen the question is asked once. The test checks its exact title, Yes/No style
// and wording.
TEST(DisplaySwitch, QuestionHasThePromisedTextTitleAndButtons) {
    platform::ScopedPrompts prompts;
    prompts.script.answers = {platform::kNo};
    FakeDisplayModes modes(1024, 768, 32);
    modes.accepted = {{800, 600, 16}};
    DisplaySwitch d(modes);
    d.offerAtStart(nullptr);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].title, "Quorrel");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo);
    EXPECT_EQ(prompts.script.asked[0].text,
              "This game was designed for a screen resolution of 800x600 pixels,\nclick Yes to change your screen "
              "resolution, No to cancel.\nYou should change the screen resolution before\nplaying this game if "
              "it's failed.");
    // No: nothing is switched, and nothing is restored at the end.
    d.restore();
    // A No answer leaves nothing to restore, so restore makes no call.
    EXPECT_TRUE(modes.calls.empty());
}

// Each case gives the depths the fake accepts and the calls expected, and the switch stops at the
// first depth that is accepted. For example, if only 24 bits is accepted, the calls are 16 then
// 24. The last case accepts only 8 bits, so all three tries fail.
TEST(DisplaySwitch, TriesSixteenThenTwentyFourThenThirtyTwoBits) {
    struct Case {
        std::vector<FakeDisplayModes::Mode> accepted;
        std::vector<Call> calls;
        int finalWidth;
    };
    const Case cases[] = {
        {{{800, 600, 16}}, {{800, 600, 16}}, 800},
        {{{800, 600, 24}}, {{800, 600, 16}, {800, 600, 24}}, 800},
        {{{800, 600, 32}}, {{800, 600, 16}, {800, 600, 24}, {800, 600, 32}}, 800},
        // A display that refuses all three: three tries, unchanged, the restore still sets the old size.
        {{{800, 600, 8}}, {{800, 600, 16}, {800, 600, 24}, {800, 600, 32}}, 1024},
    };
    for (const Case& c : cases) {
        platform::ScopedPrompts prompts;
        prompts.script.answers = {platform::kYes};
        FakeDisplayModes modes(1024, 768, 32);
        modes.accepted = c.accepted;
        // The 1024x768 mode with depth 0 is accepted in every case, so the restore can succeed
        // even when every switch was refused.
        modes.accepted.push_back({1024, 768, 0});
        DisplaySwitch d(modes);
        d.offerAtStart(nullptr);
        EXPECT_EQ(modes.calls, c.calls);
        // When all three depths are refused, the width stays at the starting 1024.
        EXPECT_EQ(modes.size.width, c.finalWidth);
        EXPECT_TRUE(d.resolutionChanged());
        // The restore brings back width and height only (depth 0 keeps the depth as switched), once.
        modes.calls.clear();
        d.restore();
        // Calling restore a second time adds no call, so only one restore call is recorded.
        d.restore();
        EXPECT_EQ(modes.calls, (std::vector<Call>{{1024, 768, 0}}));
        EXPECT_EQ(modes.size, (platform::ScreenSize{1024, 768}));
    }
}

// The starting size is 1280x1024 at 24 bits. The switch lands on 800x600 at 16 bits, and then a
// hand change sets 640x480. Restore must still return to the 1280x1024 saved at the start.
TEST(DisplaySwitch, RestoreUsesTheSizeMeasuredAtStartEvenAfterAHandChange) {
    platform::ScopedPrompts prompts;
    prompts.script.answers = {platform::kYes};
    FakeDisplayModes modes(1280, 1024, 24);
    modes.accepted = {{800, 600, 16}, {1280, 1024, 0}, {640, 480, 0}};
    DisplaySwitch d(modes);
    d.offerAtStart(nullptr);
    modes.setMode(640, 480, 0); // the user changes the display by hand meanwhile
    d.restore();
    EXPECT_EQ(modes.size, (platform::ScreenSize{1280, 1024}));
    // The depth is 16, not the starting 24, because the restore passes depth 0, which leaves the
    // depth as switched.
    EXPECT_EQ(modes.depth, 16);
}

// No answers are scripted, and the accepted list lacks 800x600, so asking would be wrong. The
// starting size is still saved.
TEST(DisplaySwitch, NoQuestionWhereTheDisplayCannotShow800x600) {
    platform::ScopedPrompts prompts;
    FakeDisplayModes modes(1024, 768, 32);
    modes.accepted = {{640, 480, 32}};
    DisplaySwitch d(modes);
    d.offerAtStart(nullptr);
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(d.savedScreenWidth(), 1024);
    EXPECT_EQ(d.savedScreenHeight(), 768);
}
