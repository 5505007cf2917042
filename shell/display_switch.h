// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's offer of an 800 x 600 display: measured and asked at start, switched by trying 16, 24 and 32
// bits per pixel while the width is not yet 800, and switched back (width and height) when the launcher closes.
// The switch lasts only while the program runs.

#include "platform/display_modes.h"

class QWidget;

namespace shell {

class DisplaySwitch {
public:
    explicit DisplaySwitch(platform::DisplayModes& modes) : modes_(modes) {}

    // Measures the screen and, when neither its width is 800 nor its height 600 and the display can show
    // 800 x 600, asks whether to switch; on Yes switches.
    void offerAtStart(QWidget* owner);
    // Switches back to the size measured at start, once, if the switch was accepted.
    void restore();

    // The tries of the switch itself (after the user said Yes).
    void switchTo800x600();
    bool resolutionChanged() const { return gResolutionChanged; }
    int savedScreenWidth() const { return SavedScreenWidth; }
    int savedScreenHeight() const { return SavedScreenHeight; }

    static bool shouldAsk(int width, int height) { return width != 800 && height != 600; }

private:
    bool ChangeResolution(int width, int height, int bitsPerPixel);
    int ScreenWidthPixels() { return modes_.screenSize().width; }

    platform::DisplayModes& modes_;
    bool gResolutionChanged = false;
    int SavedScreenWidth = 0;
    int SavedScreenHeight = 0;
};

// Text of the question asked at start.
extern const char* const kResolutionQuestion;

} // namespace shell
