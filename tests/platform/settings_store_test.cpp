#include "platform/atomic_file.h"
#include "platform/settings_store.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(SettingsStore, RoundTripsAndDefaults) {
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "0");
    ASSERT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", "4500"));
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4500");
    // Another application keeps its own values.
    EXPECT_EQ(getSetting("Quintet", "GobbleHighscore", "Score", "none"), "none");
    ASSERT_TRUE(deleteSetting("Gobble", "GobbleHighscore", "Score"));
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "0");
}

TEST(MachineSettings, KeepsValuesUnderKeyPaths) {
    const QString key = "SOFTWARE\\Quorrel\\Checkers";
    EXPECT_FALSE(readMachineValue(key, "MaxDepth").has_value());
    ASSERT_TRUE(writeMachineValue(key, "MaxDepth", "4"));
    EXPECT_EQ(readMachineValue(key, "MaxDepth").value_or(""), "4");
    EXPECT_FALSE(readMachineValue("SOFTWARE\\Other", "MaxDepth").has_value());
}

TEST(SettingsStore, DamagedFileIsNeitherUsedNorOverwritten) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    std::string old;
    readWholeFile(path, old);
    const std::string junk = "[Gobble\\GobbleHighscore]\nScore=\"unterminated\n[\x01\x02";
    ASSERT_TRUE(writeFileAtomically(path, junk));
    EXPECT_FALSE(saveSetting("Gobble", "GobbleHighscore", "Score", "1"));
    std::string after;
    readWholeFile(path, after);
    EXPECT_EQ(after, junk);
    ASSERT_TRUE(writeFileAtomically(path, old));
}
