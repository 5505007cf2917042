// SPDX-License-Identifier: GPL-3.0-or-later
// The pyramid's settings file: reading back held to valid ranges, defaults, whole writes.

#include "games/pyramid/pyramid_settings.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

#include "tests/support/file_writes.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/text_styles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace pyramid;
namespace fs = std::filesystem;

namespace {

class PyramidSettingsFile : public testing::Test {
protected:
    PyramidSettingsFile() {
        dir = fs::temp_directory_path() / ("pyramid-settings-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "Pyramid.ini";
    }
    ~PyramidSettingsFile() override { fs::remove_all(dir); }
    void write(const std::string& text) { ASSERT_TRUE(platform::writeFileAtomically(file, text)); }
    std::string contents() {
        std::string s;
        platform::readWholeFile(file, s);
        return s;
    }
    fs::path dir, file;
};

} // namespace

TEST(PyramidSettingsValues, NumbersAndBooleans) {
    struct NumberCase {
        const char* text;
        std::optional<double> value;
    };
    const NumberCase numbers[] = {{"12", 12},  {" 7 ", 7},   {"-3", -3},         {"+4", 4},  {"2.5", 2.5},
                                  {".5", 0.5}, {"1e2", 100}, {"", std::nullopt}, {"x", {}},  {"7abc", {}},
                                  {"1e", {}},  {"-", {}},    {"1e999", {}},      {"nan", {}}};
    for (const auto& c : numbers)
        EXPECT_EQ(parseNumber(c.text), c.value) << c.text;

    EXPECT_EQ(roundHalfEven(2.5, 0, 100), 2);
    EXPECT_EQ(roundHalfEven(3.5, 0, 100), 4);
    EXPECT_EQ(roundHalfEven(-1, 0, 100), 0);
    EXPECT_EQ(roundHalfEven(1e12, 0, 32767), 32767);

    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    const BoolCase bools[] = {{"True", true}, {"tRUE", true}, {"false", false},      {"", false}, {"0", false},
                              {"-1", true},   {"2", true},    {"yes", std::nullopt}, {"Tru", {}}};
    for (const auto& c : bools)
        EXPECT_EQ(parseBoolean(c.text), c.value) << c.text;
}

TEST_F(PyramidSettingsFile, DefaultsAreWrittenInOrderAndReadBack) {
    EXPECT_FALSE(fileExists(file));
    ASSERT_TRUE(writeDefaults(file, false));
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(contents(), "[Pyramid]\r\nShow Cards=False\r\nTake=3\r\nCardback=58\r\nRandom Deck=False\r\nGame=0\r\n"
                          "Sound=False\r\nWins=0\r\n1-3=0\r\n4-9=0\r\n10-18=0\r\n19-28=0\r\n");
    const LoadedSettings l = loadSettings(file);
    EXPECT_TRUE(l.problems.empty());
    EXPECT_EQ(l.settings.take, 3);
    EXPECT_EQ(l.settings.cardBack, 58);
    EXPECT_EQ(l.settings.gameNumber, 0);
    EXPECT_FALSE(l.settings.showCards);
    EXPECT_TRUE(l.settings.sound); // the flag is on at every load, whatever the file says
    fs::remove(file);
    ASSERT_TRUE(writeDefaults(file, true));
    EXPECT_EQ(platform::readIniString(file, "Pyramid", "Sound", ""), "True");
}

TEST_F(PyramidSettingsFile, ValuesReadBackAreHeldToTheirRanges) {
    struct Case {
        const char* key;
        const char* value;
        int Settings::*field;
        int expected;
    };
    const Case cases[] = {
        {"Cardback", "70", &Settings::cardBack, 54},
        {"Cardback", "abc", &Settings::cardBack, 54},
        {"Cardback", "53", &Settings::cardBack, 54},
        {"Cardback", "65", &Settings::cardBack, 65},
        {"Cardback", "", &Settings::cardBack, 54},
        {"Cardback", "99999999999", &Settings::cardBack, 54},
        {"Take", "2", &Settings::take, 3},
        {"Take", "1", &Settings::take, 1},
        {"Take", "one", &Settings::take, 3},
        {"Take", "", &Settings::take, 3},
        {"Game", "x", &Settings::gameNumber, 1},
        {"Game", "", &Settings::gameNumber, 0},
        {"Game", "41", &Settings::gameNumber, 41},
        {"Game", "-5", &Settings::gameNumber, 0},
        {"Game", "40000", &Settings::gameNumber, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        write(std::string("[Pyramid]\n") + c.key + "=" + c.value + "\n");
        const std::string before = contents();
        const LoadedSettings l = loadSettings(file);
        EXPECT_EQ(l.settings.*c.field, c.expected);
        EXPECT_TRUE(l.problems.empty());
        EXPECT_EQ(contents(), before); // reading never writes
    }
    write("[pyramid]\nWINS = 12 \n1-3=x\n4-9=-4\n10-18=2.5\n19-28=1e9\n");
    const Statistics s = loadSettings(file).settings.stats;
    EXPECT_EQ(s, (Statistics{12, 0, 0, 2, 32767}));
}

// The file reads the same under every locale: under a Turkish one "WINS" did not match "Wins" (the C library's
// tolower keeps 'I'), so the count restarted and the next save added a second key; under a German one "7.6" read
// as 7.
TEST_F(PyramidSettingsFile, ReadsTheSameUnderEveryLocale) {
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        EXPECT_EQ(parseNumber("7.6"), 7.6) << name;
        EXPECT_EQ(parseNumber("-2.5E1"), -25.0) << name;
        EXPECT_EQ(parseNumber("7,6"), std::nullopt) << name;
        EXPECT_EQ(parseBoolean("TRUE"), true) << name;
        write("[PYRAMID]\nWINS=9\nGAME=7.6\nSHOW CARDS=TRUE\nRANDOM DECK=0.4\n");
        const LoadedSettings l = loadSettings(file);
        EXPECT_TRUE(l.problems.empty()) << name;
        EXPECT_EQ(l.settings.stats.wins, 9) << name;
        EXPECT_EQ(l.settings.gameNumber, 8) << name;
        EXPECT_TRUE(l.settings.showCards) << name;
        EXPECT_TRUE(l.settings.randomDeck) << name;
        // A save finds every key the file holds, in whatever case: it adds only those it lacks, and no second "WINS".
        ASSERT_TRUE(saveSettings(file, l.settings, l.settings));
        EXPECT_EQ(contents(), "[PYRAMID]\nWINS=9\nGAME=7.6\nSHOW CARDS=TRUE\nRANDOM DECK=0.4\nTake=3\nCardback=54\n"
                              "Sound=True\n1-3=0\n4-9=0\n10-18=0\n19-28=0\n")
            << name;
    }
}

TEST_F(PyramidSettingsFile, AnUnreadableFlagFallsBackAndIsReported) {
    write("[Pyramid]\nShow Cards=maybe\nRandom Deck=1\nTake=1\n");
    const LoadedSettings l = loadSettings(file);
    EXPECT_FALSE(l.settings.showCards);
    EXPECT_TRUE(l.settings.randomDeck);
    EXPECT_EQ(l.settings.take, 1);
    EXPECT_EQ(l.problems, std::vector<std::string>{"Show Cards=maybe"});

    const char damaged[] = "[Pyramid]\nShow Cards=\x01\xff\nCardback=5\0"
                           "9\n";
    write(std::string(damaged, sizeof damaged - 1)); // a control byte, a stray byte and a NUL in the values
    LoadedSettings d;
    EXPECT_NO_THROW(d = loadSettings(file));
    EXPECT_EQ(d.settings.cardBack, 54); // read up to the NUL: "5"
    EXPECT_EQ(d.problems.size(), 1u);
}

TEST_F(PyramidSettingsFile, SaveWritesAllElevenKeysAndKeepsOtherLines) {
    write("; my notes\n[Other]\na=1\n[Pyramid]\nTake=1\nCardback=60\n");
    const Settings read = loadSettings(file).settings;
    Settings s;
    s.showCards = true;
    s.take = 1;
    s.cardBack = 61;
    s.gameNumber = 9;
    s.stats = {5, 4, 3, 2, 1};
    testsupport::FileWrites writes(file);
    ASSERT_TRUE(writes.watching());
    ASSERT_TRUE(saveSettings(file, read, s));
    EXPECT_EQ(writes.take(), 1) << "every key in one write";
    EXPECT_EQ(contents(), "; my notes\n[Other]\na=1\n[Pyramid]\nTake=1\nCardback=61\nShow Cards=True\n"
                          "Random Deck=False\nGame=9\nSound=True\nWins=5\n1-3=4\n4-9=3\n10-18=2\n19-28=1\n");
    const LoadedSettings l = loadSettings(file);
    EXPECT_EQ(l.settings, s);
}

// Two copies of the program on one file: each read it, the other saved first, this one saves now. Each count gets
// what this copy added on top of what the file holds now, and each option is this copy's only where it changed it.
TEST_F(PyramidSettingsFile, ASaveKeepsWhatAnotherCopySavedSinceTheRead) {
    const std::string start = "[Pyramid]\nShow Cards=False\nTake=3\nCardback=58\nRandom Deck=False\nGame=5\n"
                              "Sound=True\nWins=5\n1-3=1\n4-9=2\n10-18=3\n19-28=4\n";
    using Values = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        Values other;                       // what the other copy saved meanwhile
        std::function<void(Settings&)> did; // what this copy changed
        Values expected;
    };
    const Case cases[] = {
        {"every count adds both copies' games",
         {{"Game", "8"}, {"Wins", "7"}, {"1-3", "2"}, {"4-9", "3"}, {"10-18", "4"}, {"19-28", "5"}},
         [](Settings& s) {
             s.gameNumber += 4;
             s.stats.wins += 1;
             s.stats.upTo3 += 1;
             s.stats.upTo9 += 2;
             s.stats.upTo18 += 3;
             s.stats.upTo28 += 4;
         },
         {{"Game", "12"}, {"Wins", "8"}, {"1-3", "3"}, {"4-9", "5"}, {"10-18", "7"}, {"19-28", "9"}}},
        {"options this copy left alone keep the other copy's",
         {{"Show Cards", "True"}, {"Take", "1"}, {"Cardback", "60"}, {"Random Deck", "True"}},
         [](Settings& s) { s.stats.wins += 1; },
         {{"Show Cards", "True"}, {"Take", "1"}, {"Cardback", "60"}, {"Random Deck", "True"}, {"Wins", "6"}}},
        {"options this copy set are its own",
         {{"Show Cards", "True"}, {"Take", "1"}, {"Cardback", "60"}},
         [](Settings& s) {
             s.showCards = true;
             s.cardBack = 62;
             s.randomDeck = true;
         },
         {{"Show Cards", "True"}, {"Take", "1"}, {"Cardback", "62"}, {"Random Deck", "True"}, {"Game", "5"}}},
        {"values the other copy left out of range stay as it wrote them; a count added to starts from what the game "
         "reads",
         {{"Take", "2"}, {"Cardback", "99"}, {"Game", "x"}, {"Wins", "-3"}, {"Show Cards", "maybe"}},
         [](Settings& s) { s.gameNumber += 1; },
         {{"Take", "2"}, {"Cardback", "99"}, {"Game", "2"}, {"Wins", "-3"}, {"Show Cards", "maybe"}}},
        {"a count stops at its limit",
         {{"Wins", "32767"}},
         [](Settings& s) { s.stats.wins += 1; },
         {{"Wins", "32767"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(start);
        const Settings read = loadSettings(file).settings;
        Settings now = read;
        c.did(now);
        ASSERT_TRUE(platform::writeIniStrings(file, kSettingsSection, c.other));
        ASSERT_TRUE(saveSettings(file, read, now));
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(platform::readIniString(file, kSettingsSection, key, "<none>"), value) << key;
        EXPECT_EQ(platform::readIniString(file, kSettingsSection, "Sound", "<none>"), "True");
    }
}

// The defaults of a first start go only where the file holds nothing: another copy may have made the file since
// this one found none.
TEST_F(PyramidSettingsFile, DefaultsKeepWhatAnotherCopyWroteMeanwhile) {
    write("; theirs\n[Pyramid]\nWins=3\nTake=1\nGame=9\n");
    ASSERT_TRUE(writeDefaults(file, false));
    EXPECT_EQ(contents(), "; theirs\n[Pyramid]\nWins=3\nTake=1\nGame=9\nShow Cards=False\nCardback=58\n"
                          "Random Deck=False\nSound=False\n1-3=0\n4-9=0\n10-18=0\n19-28=0\n");
}

TEST_F(PyramidSettingsFile, AFailedSaveLeavesTheFileAsItWas) {
    write("[Pyramid]\nGame=3\n");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Settings s;
    s.gameNumber = 8;
    const bool saved = static_cast<bool>(saveSettings(file, Settings{}, s));
    fs::permissions(dir, fs::perms::owner_all);
    if (::geteuid() != 0) { // root writes into a read-only folder
        EXPECT_FALSE(saved);
        EXPECT_EQ(contents(), "[Pyramid]\nGame=3\n");
    }
    // A folder that cannot exist: a file stands in its place.
    write("plain file");
    EXPECT_FALSE(saveSettings(file / "Pyramid.ini", Settings{}, s));
    EXPECT_FALSE(writeDefaults(file / "Pyramid.ini", true));
    EXPECT_EQ(contents(), "plain file");
}

TEST_F(PyramidSettingsFile, AFolderInPlaceOfTheFileReadsAsDefaultsAndIsNotWritten) {
    fs::create_directories(file);
    EXPECT_FALSE(fileExists(file));
    EXPECT_FALSE(writeDefaults(file, true));
    LoadedSettings l;
    EXPECT_NO_THROW(l = loadSettings(file));
    EXPECT_EQ(l.settings.take, 3);
    EXPECT_EQ(l.settings.cardBack, 54);
    EXPECT_FALSE(saveSettings(file, l.settings, l.settings));
    EXPECT_TRUE(fs::is_directory(file));
}

// The file is read one way whatever line ends and mark an editor gave it, and a save changes only the lines of the
// counts and options that changed, in the player's one section. (A file beginning with a byte-order mark, or with
// carriage returns alone, read as empty: the game started again from game 1 with every count 0, and the save added a
// second [Pyramid] section below the player's, which later reads took.)
TEST_F(PyramidSettingsFile, AMarkAndEveryLineEndReadOneWayAndASaveKeepsOneSection) {
    const char* lines[] = {"[Pyramid]", "Show Cards=True", "Take=1",  "Cardback=60", "Random Deck=False",
                           "Game=100",  "Sound=True",      "Wins=7",  "1-3=1",       "4-9=2",
                           "10-18=3",   "19-28=4",         "[Other]", "a=1"};
    for (const test_support::TextStyle& style : test_support::everyTextStyle()) {
        SCOPED_TRACE(style.what);
        const std::string before = style.text(lines);
        write(before);
        const LoadedSettings loaded = loadSettings(file);
        EXPECT_TRUE(loaded.problems.empty());
        EXPECT_EQ(loaded.settings.gameNumber, 100);
        EXPECT_EQ(loaded.settings.stats, (Statistics{7, 1, 2, 3, 4}));
        EXPECT_TRUE(loaded.settings.showCards);
        EXPECT_EQ(loaded.settings.take, 1);
        EXPECT_EQ(loaded.settings.cardBack, 60);

        Settings now = loaded.settings;
        now.gameNumber = 102;
        now.stats.wins = 8;
        ASSERT_TRUE(saveSettings(file, loaded.settings, now));
        std::string expected = before;
        expected.replace(expected.find("Game=100"), 8, "Game=102");
        expected.replace(expected.find("Wins=7"), 6, "Wins=8");
        EXPECT_EQ(contents(), expected);
        EXPECT_EQ(loadSettings(file).settings, now);
    }
}

// The save as the window closes writes only the lines of what this window changed (a count it added to, an option
// it set), a key the file lacks, and the sound flag where the file does not hold it on (the load switches it on);
// every other line keeps its spelling, quotes, blanks and comments, and a save with nothing changed writes nothing.
// (Every key was written as the game reads it back: "Take=1.0", "Random Deck=0" and "Sound=-1" were rewritten at
// every close though nothing changed.)
TEST_F(PyramidSettingsFile, ASaveRewritesOnlyTheLinesOfWhatChanged) {
    const std::string own =
        "; mine\r\n[Pyramid]\r\nShow Cards = \"True\" \r\nTake=1.0\r\nCardback=60 \r\n"
        "Random Deck=0\r\nGame=100\r\nSound=-1\r\nWins=7\r\n1-3=1\r\n4-9=2\r\n10-18=3\r\n19-28=4\r\n";
    const auto replaced = [](std::string text, const std::string& what, const std::string& by) {
        return text.replace(text.find(what), what.size(), by);
    };
    struct Case {
        const char* what;
        std::string before;
        std::function<void(Settings&)> did;
        std::string after;
    };
    const Case cases[] = {
        {"nothing changed", own, [](Settings&) {}, own},
        {"a game dealt", own, [](Settings& s) { s.gameNumber += 1; }, replaced(own, "Game=100", "Game=101")},
        {"a game won", own,
         [](Settings& s) {
             s.gameNumber += 1;
             s.stats.wins += 1;
             s.stats.upTo3 += 1;
         },
         replaced(replaced(replaced(own, "Game=100", "Game=101"), "Wins=7", "Wins=8"), "1-3=1", "1-3=2")},
        {"an option set", own, [](Settings& s) { s.take = 3; }, replaced(own, "Take=1.0", "Take=3")},
        {"an option set and set back", own,
         [](Settings& s) {
             s.showCards = false;
             s.showCards = true;
         },
         own},
        {"the back changed", own, [](Settings& s) { s.cardBack = 61; }, replaced(own, "Cardback=60 ", "Cardback=61")},
        {"the scores reset", own, [](Settings& s) { s.stats = {}; },
         replaced(replaced(replaced(replaced(replaced(own, "Wins=7", "Wins=0"), "1-3=1", "1-3=0"), "4-9=2", "4-9=0"),
                           "10-18=3", "10-18=0"),
                  "19-28=4", "19-28=0")},
        {"the sound the load switched on", replaced(own, "Sound=-1", "Sound=False"), [](Settings&) {},
         replaced(own, "Sound=-1", "Sound=True")},
        {"a key the file lacks", replaced(own, "19-28=4\r\n", ""), [](Settings&) {},
         replaced(own, "19-28=4", "19-28=0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.before);
        const LoadedSettings loaded = loadSettings(file);
        EXPECT_TRUE(loaded.problems.empty());
        Settings now = loaded.settings;
        c.did(now);
        testsupport::FileWrites writes(file);
        ASSERT_TRUE(writes.watching());
        ASSERT_TRUE(saveSettings(file, loaded.settings, now));
        EXPECT_EQ(contents(), c.after);
        EXPECT_EQ(writes.take(), c.after == c.before ? 0 : 1);
        EXPECT_EQ(loadSettings(file).settings, now);
    }
}
