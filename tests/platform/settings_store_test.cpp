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
    // QSettings reports the key lines it cannot read only while it writes the file, so a damaged file must be
    // refused before. To QSettings a line starting with '#' is no comment, a carriage return ends a line, and an '='
    // after a backslash, after a ';' or inside quotes does not end a key.
    const std::string damaged[] = {
        "[Gobble\\GobbleHighscore]\nScore=\"unterminated\n[\x01\x02",
        "[Gobble]\nGobbleHighscore\\Score=4500\n# a note\n",
        "[Gobble]\nGobbleHighscore\\Score=4500\n#",
        "[Gobble]\nGobbleHighscore\\Score=4500\nno equals sign\n",
        "[Gobble]\nGobble\rHighscore\\Score=4500\n",
        "[Gobble]\nGobbleHighscore\\=4500\n",
        "[Gobble]\nGobbleHighscore;Score=4500\n",
        "[Gobble]\n\"GobbleHighscore\\Score=4500\"\n",
    };
    for (const std::string& junk : damaged) {
        SCOPED_TRACE(junk);
        ASSERT_TRUE(writeFileAtomically(path, junk));
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "0");
        EXPECT_FALSE(saveSetting("Gobble", "GobbleHighscore", "Score", "1"));
        std::string after;
        readWholeFile(path, after);
        EXPECT_EQ(after, junk);
    }
    ASSERT_TRUE(writeFileAtomically(path, old));
}
