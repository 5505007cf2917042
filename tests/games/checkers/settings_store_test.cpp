#include "games/checkers/checkers_settings_store.h"

#include "platform/settings_store.h"

#include <gtest/gtest.h>

using namespace checkers;

TEST(CheckersSettingsStore, FirstStartThenSavedSettingsComeBack) {
    bool first = false;
    EXPECT_EQ(LoadCheckersSettings(&first), CheckersSettings{});
    EXPECT_TRUE(first);

    CheckersSettings s;
    s.Name1 = "Zoë";
    s.MaxDepth = 6;
    s.MoveSpeed = 100;
    ASSERT_TRUE(SaveCheckersSettings(s));
    EXPECT_EQ(platform::readMachineValue(SettingsKeyPath, "MaxDepth"), QString("6"));
    EXPECT_EQ(platform::readMachineValue(SettingsKeyPath, "Name 1"), QString::fromUtf8("Zoë"));
    EXPECT_EQ(LoadCheckersSettings(&first), s);
    EXPECT_FALSE(first);

    // A value edited by hand is read by its leading number and brought into range.
    ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, "MaxDepth", " 12 plies"));
    ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, "Move Speed", "750"));
    const CheckersSettings loaded = LoadCheckersSettings();
    EXPECT_EQ(loaded.MaxDepth, 12);
    EXPECT_EQ(loaded.MoveSpeed, 500);
}
