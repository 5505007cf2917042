// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_switch.h"

#include "platform/prompts.h"

namespace shell {

const char* const kResolutionQuestion = "This game was designed for a screen resolution of 800x600 pixels,\n"
                                        "click Yes to change your screen resolution, No to cancel.\n"
                                        "You should change the screen resolution before\n"
                                        "playing this game if it's failed.";

void DisplaySwitch::offerAtStart(QWidget* owner) {
    // The size is saved before any question, and the flag is cleared, so `restore` does nothing
    // unless a switch happens this run.
    gResolutionChanged = false;
    const platform::ScreenSize size = modes_.screenSize();
    SavedScreenWidth = size.width;
    SavedScreenHeight = size.height;
    // Asks only where `shouldAsk` wants it, modes can be changed, and 800 x 600 is supported.
    if (!shouldAsk(size.width, size.height) || !modes_.available() || !modes_.supports(800, 600))
        return;
    if (platform::prompts().message(owner, kResolutionQuestion, platform::kYesNo, "Quorrel") == platform::kYes)
        switchTo800x600();
}

void DisplaySwitch::switchTo800x600() {
    // Tries 16, then 24, then 32 bits per pixel, judging each by the screen width. The flag is set
    // after the first try, even if all three fail, so `restore` still goes back to the saved size.
    ChangeResolution(800, 600, 16);
    gResolutionChanged = true;
    if (ScreenWidthPixels() != 800) {
        ChangeResolution(800, 600, 24);
        if (ScreenWidthPixels() != 800)
            ChangeResolution(800, 600, 32);
    }
}

void DisplaySwitch::restore() {
    if (!gResolutionChanged)
        return;
    // Cleared first: a second call does nothing.
    gResolutionChanged = false;
    ChangeResolution(SavedScreenWidth, SavedScreenHeight, 0);
}

// Gives `setMode`'s result; `switchTo800x600` ignores it and checks the screen width instead.
bool DisplaySwitch::ChangeResolution(int width, int height, int bitsPerPixel) {
    return modes_.setMode(width, height, bitsPerPixel);
}

} // namespace shell
