// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher as the program opens it, for the tests that walk every game in it: every row of app::games(), a
// display of 800 x 600 that switches nothing, its message and input boxes scripted (answered with their defaults
// unless a test scripts them), started and made the active window, as the player's is. When the test ends, every
// other window it left open is closed, so that the next test starts from the launcher alone.

#include "app/game_windows.h"
#include "shell/frm_main.h"

#include "platform/display_modes.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace test_support {

class ProgramLauncher : public testing::Test {
protected:
    ProgramLauncher() : modes(800, 600, 24), launcher(modes, app::games()) {
        launcher.startUp();
        QApplication::setActiveWindow(&launcher);
        QApplication::processEvents();
    }
    ~ProgramLauncher() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &launcher && w->isVisible())
                w->close();
    }

    platform::ScopedPrompts prompts;
    platform::FakeDisplayModes modes;
    frmMain launcher;
};

} // namespace test_support
