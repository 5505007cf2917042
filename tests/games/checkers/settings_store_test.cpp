// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_settings_store.h"

#include "platform/settings_store.h"

#include "tests/support/file_writes.h"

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

TEST(CheckersSettingsStore, SavingWritesTheFileOnceWithEveryValue) {
    testsupport::FileWrites writes((platform::settingsFolder() + "/machine.ini").toStdString());
    ASSERT_TRUE(writes.watching());
    CheckersSettings s;
    s.Name2 = "Rook";
    s.CheatMode = 1;
    ASSERT_TRUE(SaveCheckersSettings(s));
    EXPECT_EQ(writes.take(), 1);
    const std::map<QString, QString> stored = platform::readMachineValues(SettingsKeyPath);
    ASSERT_EQ(stored.size(), SettingsToValues(s).size());
    for (const auto& [name, value] : SettingsToValues(s))
        EXPECT_EQ(stored.at(QString::fromStdString(name)), QString::fromStdString(value)) << name;
    EXPECT_EQ(LoadCheckersSettings(), s);
    EXPECT_EQ(writes.take(), 0) << "reading writes nothing";
}
