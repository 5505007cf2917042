// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_settings_store.h"

#include "platform/atomic_file.h"
#include "platform/settings_store.h"

#include "tests/support/file_writes.h"
#include "tests/support/other_copy_lock.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>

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

// Opening the game completes the stored settings in one locked step with their reading: the defaults of a first
// start and values brought into range are written, only where the file does not hold them already, and values a
// second copy stored are kept as they are. (The window read the settings, then wrote every value it had read under a
// later lock, so a value another copy stored in between was overwritten.)
TEST(CheckersSettingsStore, CompletingWritesOnlyWhatTheFileDoesNotHold) {
    const std::string path = (platform::settingsFolder() + "/machine.ini").toStdString();
    testsupport::FileWrites writes(path);
    ASSERT_TRUE(writes.watching());
    platform::SaveResult saved;
    EXPECT_EQ(LoadAndCompleteCheckersSettings(saved), CheckersSettings{});
    EXPECT_TRUE(saved);
    EXPECT_EQ(writes.take(), 1);
    EXPECT_EQ(LoadCheckersSettings(), CheckersSettings{});

    EXPECT_EQ(LoadAndCompleteCheckersSettings(saved), CheckersSettings{});
    EXPECT_TRUE(saved);
    EXPECT_EQ(writes.take(), 0) << "a complete file is not written";

    ASSERT_TRUE(platform::writeMachineValues(SettingsKeyPath, {{"Name 2", "Rook"}, {"MaxDepth", " 12 plies"}}));
    writes.take();
    const CheckersSettings completed = LoadAndCompleteCheckersSettings(saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(writes.take(), 0) << "values that read as they stand are not written";
    EXPECT_EQ(completed.Name2, "Rook");
    EXPECT_EQ(completed.MaxDepth, 12);
    EXPECT_EQ(platform::readMachineValue(SettingsKeyPath, "MaxDepth"), QString(" 12 plies"));
    EXPECT_EQ(platform::readMachineValue(SettingsKeyPath, "Name 2"), QString("Rook"));
    QFile::remove(QString::fromStdString(path));
}

// Another copy keeping the file locked past the usual wait: the settings are read as the file holds them and nothing
// is written; a changed option gives up as busy, which the player is told as such.
TEST(CheckersSettingsStore, AFileAnotherCopyKeepsLockedIsReadAndNotWritten) {
    CheckersSettings s;
    s.MaxDepth = 6;
    ASSERT_TRUE(SaveCheckersSettings(s));
    const std::string path = (platform::settingsFolder() + "/machine.ini").toStdString();
    std::string before;
    ASSERT_TRUE(platform::readWholeFile(path, before));
    const test_support::OtherCopyLock other(path);
    ASSERT_TRUE(other.held());
    platform::SaveResult saved;
    EXPECT_EQ(LoadAndCompleteCheckersSettings(saved), s);
    EXPECT_TRUE(saved.busy());
    CheckersSettings changed = s;
    changed.MaxDepth = 4;
    EXPECT_TRUE(SaveChangedCheckersSettings(s, changed).busy());
    std::string after;
    ASSERT_TRUE(platform::readWholeFile(path, after));
    EXPECT_EQ(after, before);
    QFile::remove(QString::fromStdString(path));
}

// Opening the game writes a value only where the file lacks it or where the game reads it otherwise than it stands
// (the defaults of a first start, a value brought into range): a value spelt the player's way that reads as it
// stands keeps its line, and a file the game reads whole is not written at all. (Every value was written back in
// the game's spelling, so " 12 plies" or "04" was rewritten at every open.)
TEST(CheckersSettingsStore, CompletingKeepsTheLinesOfValuesThatReadAsTheyStand) {
    const std::string path = (platform::settingsFolder() + "/machine.ini").toStdString();
    struct Case {
        const char* name;
        std::optional<const char*> stored; // nothing: the file lacks it
        const char* after;                 // what the file holds after the opening
    };
    const Case cases[] = {
        {"MaxDepth", " 12 plies", " 12 plies"}, {"MaxDepth", "04", "04"},       {"MaxDepth", "+7", "+7"},
        {"Max Thought Time", "2.5", "2.5"},     {"Name 2", " Rook ", " Rook "}, {"MaxDepth", "99", "64"},
        {"Move Speed", "750", "500"},           {"Cheat", "-3", "0"},           {"Cheat", std::nullopt, "0"},
        {"Name 2", std::nullopt, "Nemesis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.stored.value_or("(missing)"));
        QFile::remove(QString::fromStdString(path));
        ASSERT_TRUE(SaveCheckersSettings(CheckersSettings{}));
        if (c.stored) {
            ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, c.name, *c.stored));
        } else {
            ASSERT_TRUE(platform::updateMachineValues(SettingsKeyPath, [&](auto& values) { values.erase(c.name); }));
        }
        std::string before;
        ASSERT_TRUE(platform::readWholeFile(path, before));
        testsupport::FileWrites writes(path);
        ASSERT_TRUE(writes.watching());
        platform::SaveResult saved;
        const CheckersSettings loaded = LoadAndCompleteCheckersSettings(saved);
        EXPECT_TRUE(saved);
        EXPECT_EQ(platform::readMachineValue(SettingsKeyPath, c.name).value_or("(missing)"), QString(c.after));
        EXPECT_EQ(LoadCheckersSettings(), loaded);
        const bool kept = c.stored && std::string_view(*c.stored) == c.after;
        EXPECT_EQ(writes.take(), kept ? 0 : 1);
        if (kept) {
            std::string after;
            ASSERT_TRUE(platform::readWholeFile(path, after));
            EXPECT_EQ(after, before);
        }
    }
    QFile::remove(QString::fromStdString(path));
}
