// SPDX-License-Identifier: GPL-3.0-or-later
// The worm's settings file: numbers in texts, the key accessor, the game's and the dialog's reading, the dialog's
// checks and writing, and damaged files.

#include "games/worm/worm_settings.h"

#include "platform/atomic_file.h"
#include "tests/support/file_writes.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/text_styles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace worm;
namespace fs = std::filesystem;

namespace {

class SettingsFile : public testing::Test {
protected:
    SettingsFile() {
        dir = fs::temp_directory_path() /
              ("worm_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "Verme.ini";
    }
    ~SettingsFile() override { fs::remove_all(dir); }

    void write(std::string_view text) { ASSERT_TRUE(platform::writeFileAtomically(file, text)); }
    std::string contents() const {
        std::string s;
        platform::readWholeFile(file, s);
        return s;
    }

    fs::path dir;
    fs::path file;
};

} // namespace

TEST(WormNumbers, LeadingNumberOfATextTable) {
    const std::pair<const char*, double> table[] = {
        {"20", 20},   {"  12abc", 12}, {"-3.5e1x", -35}, {"+.5", 0.5},   {"1e", 1},   {"1e+", 1},
        {"abc", 0},   {"", 0},         {" - 3", 0},      {"1.2.3", 1.2}, {"2E1", 20}, {"1e999", 0},
        {"\t7 8", 7}, {"25.5", 25.5},  {"1e1", 10},      {".", 0},       {"0x10", 0},
    };
    for (auto [text, value] : table)
        EXPECT_EQ(leadingNumber(text), value) << '"' << text << '"';
}

TEST(WormNumbers, NumericTextTable) {
    const std::pair<const char*, bool> table[] = {
        {"30", true},  {" 30 ", true},   {"25.5", true}, {"1e1", true},  {"-4", true}, {"+.5", true},    {"", false},
        {"  ", false}, {"30abc", false}, {"1e", false},  {"3 0", false}, {".", false}, {"1e999", false},
    };
    for (auto [text, numeric] : table)
        EXPECT_EQ(isNumericText(text), numeric) << '"' << text << '"';
}

TEST(WormNumbers, NumberTextAndRounding) {
    EXPECT_EQ(numberText(20), "20");
    EXPECT_EQ(numberText(25.5), "25.5");
    EXPECT_EQ(numberText(-0.0), "0");
    EXPECT_EQ(numberText(-7), "-7");
    EXPECT_EQ(numberText(1e20), "1E+20");
    const std::pair<double, int> rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {25.5, 26}, {24.5, 24}, {7.49, 7}};
    for (auto [v, r] : rounds)
        EXPECT_EQ(roundHalfEven(v), r) << v;
    EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(roundHalfEven(-1e300), std::numeric_limits<int>::min());
}

TEST(WormNumbers, LevelAndSizeFromNumbers) {
    const std::pair<double, int> levels[] = {{1, 1}, {7, 7},   {0.99, 2}, {7.01, 2}, {9, 2},  {-1, 2},
                                             {0, 2}, {3.5, 4}, {4.5, 4},  {6.6, 7},  {1.4, 1}};
    for (auto [v, level] : levels)
        EXPECT_EQ(levelFromNumber(v), level) << v;
    EXPECT_EQ(sizeFromNumber(25.5, 7, 60), 26);
    EXPECT_EQ(sizeFromNumber(3, 7, 60), 7);
    EXPECT_EQ(sizeFromNumber(6.6, 7, 60), 7);
    EXPECT_EQ(sizeFromNumber(1e12, 7, 60), 60);
    EXPECT_EQ(sizeFromNumber(-1e12, 1, 60), 1);
}

TEST_F(SettingsFile, AccessorReadsWritesAndCleansValues) {
    VermesCArquivoINI ini;
    ini.Nome = file;
    ini.Secao = "Matriz";
    ini.Chave = "Nivel";
    EXPECT_EQ(ini.Valor(), ""); // no file
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(ini.setValor(std::string_view("4\0\0"
                                              "2",
                                              4)));
    EXPECT_EQ(ini.Valor(), "42");
    ini.Chave = "Other";
    EXPECT_TRUE(ini.setValor("a\r\n[Matriz]\nNivel=7"));
    ini.Chave = "nivel"; // names are matched without regard to case
    EXPECT_EQ(ini.Valor(), "42");
    ini.Chave = "Other";
    EXPECT_EQ(ini.Valor(), "a[Matriz]Nivel=7");
    ini.setValor(std::string(300, 'x'));
    EXPECT_EQ(ini.Valor(), std::string(254, 'x'));
}

TEST_F(SettingsFile, FirstNewGameWritesTheDefaultsInOrder) {
    EXPECT_EQ(readGameSettings(file), (GameSettings{20, 15, 2}));
    EXPECT_EQ(contents(), "[Matriz]\r\nDimensao_Matriz_X=20\r\nDimensao_Matriz_Y=15\r\nNivel=2\r\n");
    // A second read finds them and writes nothing new.
    EXPECT_EQ(readGameSettings(file), (GameSettings{20, 15, 2}));
    EXPECT_EQ(contents(), "[Matriz]\r\nDimensao_Matriz_X=20\r\nDimensao_Matriz_Y=15\r\nNivel=2\r\n");
}

TEST_F(SettingsFile, GameSettingsAreRoundedAndHeldToTheirRanges) {
    struct Row {
        const char* w;
        const char* h;
        const char* level;
        GameSettings expected;
    };
    const Row rows[] = {
        {"30", "25", "5", {30, 25, 5}},
        {"25.5", "24.5", "3.5", {26, 24, 4}},
        {"10", "3", "7", {10, 3, 7}},       // small fields play as they are
        {"3", "0", "0", {7, 1, 2}},         // too small for the start position
        {"1000", "61", "9", {60, 60, 2}},   // larger than the board shows
        {"-20", "abc", "x", {7, 1, 2}},     // no number reads 0
        {"1e999", "2e1", "-3", {7, 20, 2}}, // too large for a number
        {" 40 ;c", "\"35\"", "'6'", {40, 35, 6}},
    };
    for (const Row& r : rows) {
        write(std::string("[Matriz]\nDimensao_Matriz_X=") + r.w + "\nDimensao_Matriz_Y=" + r.h + "\nNivel=" + r.level +
              "\n");
        const std::string before = contents();
        EXPECT_EQ(readGameSettings(file), r.expected) << r.w << " " << r.h << " " << r.level;
        EXPECT_EQ(contents(), before) << "the file keeps its values";
    }
}

TEST_F(SettingsFile, EmptyValuesCountAsMissingAndOtherLinesStay) {
    write("; worm settings\n[Other]\nNivel=5\n[MATRIZ]\nDimensao_Matriz_X=\nNivel=6\n");
    EXPECT_EQ(readGameSettings(file), (GameSettings{20, 15, 6}));
    EXPECT_EQ(contents(),
              "; worm settings\n[Other]\nNivel=5\n[MATRIZ]\nDimensao_Matriz_X=20\nNivel=6\nDimensao_Matriz_Y=15\n");
}

// The file reads the same under every locale: under a Turkish one "NIVEL" and "MATRIZ" did not match "Nivel" and
// "Matriz" (the C library's tolower keeps 'I'), so the defaults were played and written as second keys.
TEST_F(SettingsFile, ReadsTheSameUnderEveryLocale) {
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        EXPECT_EQ(leadingNumber(" 25.5x"), 25.5) << name;
        EXPECT_TRUE(isNumericText("2.5E1")) << name;
        EXPECT_FALSE(isNumericText("25,5")) << name;
        EXPECT_EQ(numberText(25.5), "25.5") << name;
        const std::string text = "[MATRIZ]\nDIMENSAO_MATRIZ_X=30.4\nDIMENSAO_MATRIZ_Y=25\nNIVEL=4\n";
        write(text);
        const worm::GameSettings s = readGameSettings(file);
        EXPECT_EQ(s.width, 30) << name;
        EXPECT_EQ(s.height, 25) << name;
        EXPECT_EQ(s.level, 4) << name;
        EXPECT_EQ(contents(), text) << name << ": nothing is added";
        ASSERT_TRUE(writeDialogValues(file, readDialogValues(file), "40", "30.5", 2));
        EXPECT_EQ(contents(), "[MATRIZ]\nDIMENSAO_MATRIZ_X=40\nDIMENSAO_MATRIZ_Y=30.5\nNIVEL=3\n") << name;
    }
}

TEST_F(SettingsFile, DamagedOrUnreadableFilesGiveTheDefaults) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    write(garbage);
    EXPECT_EQ(readGameSettings(file), (GameSettings{20, 15, 2}));
    EXPECT_EQ(readDialogValues(file), (DialogValues{"20", "15", 1}));

    // A folder where the file should be: nothing can be read or written, and the game still plays.
    fs::remove(file);
    fs::create_directories(file);
    EXPECT_EQ(readGameSettings(file), (GameSettings{20, 15, 2}));
    EXPECT_FALSE(writeDialogValues(file, readDialogValues(file), "30", "30", 3));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(SettingsFile, DialogShowsTheFileAndTheLevelTheGamePlays) {
    EXPECT_EQ(readDialogValues(file), (DialogValues{"20", "15", 1}));
    EXPECT_EQ(contents(), "[Matriz]\r\nDimensao_Matriz_X=20\r\nDimensao_Matriz_Y=15\r\nNivel=2\r\n");

    const std::pair<const char*, int> levels[] = {{"9", 1}, {"3", 2}, {"7", 6}, {"2.5", 1}, {"3.5", 3}, {"x", 1}};
    for (auto [level, index] : levels) {
        write(std::string("[Matriz]\nDimensao_Matriz_X= 25.5\nDimensao_Matriz_Y=1e1\nNivel=") + level + "\n");
        const DialogValues d = readDialogValues(file);
        EXPECT_EQ(d.horz, "25.5");
        EXPECT_EQ(d.vert, "10");
        EXPECT_EQ(d.levelIndex, index) << level;
        EXPECT_EQ(d.levelIndex + 1, readGameSettings(file).level) << level;
    }
}

TEST(WormDialogChecks, FirstFailingCheckTable) {
    using P = InputProblem;
    struct Row {
        const char* horz;
        const char* vert;
        std::optional<P> expected;
    };
    const Row rows[] = {
        {"20", "15", P{P::Vert, "Vertical size must be 20--60."}},
        {"30abc", "15", P{P::Horz, "Type a valid numeric value."}},
        {"", "20", P{P::Horz, "Type a valid numeric value."}},
        {"1e1", "20", P{P::Horz, "Horizontal size must be 20--60."}},
        {"60.5", "20", P{P::Horz, "Horizontal size must be 20--60."}},
        {"19.99", "20", P{P::Horz, "Horizontal size must be 20--60."}},
        {"30", "x", P{P::Vert, "Type a valid numeric value."}},
        {"30", "61", P{P::Vert, "Vertical size must be 20--60."}},
        {" 30 ", "20", std::nullopt},
        {"25.5", "60", std::nullopt},
        {"2e1", "6E1", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(checkDialogInput(r.horz, r.vert), r.expected) << r.horz << " / " << r.vert;
}

TEST_F(SettingsFile, DialogWritesNumbersWithoutBlanksAndKeepsFractions) {
    write("[Matriz]\nNivel=9\nDimensao_Matriz_Y=15\n");
    EXPECT_TRUE(writeDialogValues(file, readDialogValues(file), " 30 ", "25.5", 4));
    EXPECT_EQ(contents(), "[Matriz]\nNivel=5\nDimensao_Matriz_Y=25.5\nDimensao_Matriz_X=30\n");
    EXPECT_EQ(readGameSettings(file), (GameSettings{30, 26, 5}));
}

// The dialog's Ok reads the file and writes it in one step under the lock between copies: one write of the values
// that differ, none when none does. (It read the file twice and wrote it three times, each under its own lock, with
// values read before any lock: a second copy's change made in between was overwritten.)
TEST_F(SettingsFile, DialogOkWritesOnceAndOnlyWhatDiffers) {
    struct Case {
        const char* what;
        const char *horz, *vert;
        int levelIndex;
        int writes;
        const char* after;
    };
    const Case cases[] = {
        {"all three changed", "30", "25.5", 4, 1, "[Matriz]\nDimensao_Matriz_X=30\nDimensao_Matriz_Y=25.5\nNivel=5\n"},
        {"one changed", "40", "45", 2, 1, "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=3\n"},
        {"nothing changed", "40", "45", 1, 0, "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=2\n");
        const DialogValues shown = readDialogValues(file);
        testsupport::FileWrites writes(file);
        ASSERT_TRUE(writes.watching());
        EXPECT_TRUE(writeDialogValues(file, shown, c.horz, c.vert, c.levelIndex));
        EXPECT_EQ(writes.take(), c.writes);
        EXPECT_EQ(contents(), c.after);
    }
}

// Another copy that keeps the file locked is waited for only the usual while: the game's reading takes what the
// file holds without writing the defaults, and the dialog's Ok gives up as busy, writing nothing.
TEST_F(SettingsFile, AFileAnotherCopyKeepsLockedIsReadAndNotWritten) {
    write("[Matriz]\nDimensao_Matriz_X=30\n");
    const test_support::OtherCopyLock other(file);
    ASSERT_TRUE(other.held());
    EXPECT_EQ(readGameSettings(file), (GameSettings{30, 15, 2}));
    const DialogValues shown = readDialogValues(file);
    EXPECT_EQ(shown, (DialogValues{"30", "15", 1}));
    EXPECT_EQ(writeDialogValues(file, shown, "40", "25", 3), platform::SaveResult(platform::SaveStatus::Busy));
    EXPECT_EQ(contents(), "[Matriz]\nDimensao_Matriz_X=30\n");
}

// The file is read one way whatever line ends and mark an editor gave it: the game plays the player's field and
// level, nothing is added to the file, and the dialog's Ok changes only the line of the value changed. (A file
// beginning with a byte-order mark, or with carriage returns alone, read as empty: the game played the defaults and
// wrote them into a second [Matriz] section, whose height of 15 the dialog then refused.)
TEST_F(SettingsFile, AMarkAndEveryLineEndReadOneWay) {
    const char* lines[] = {"[Matriz]", "Dimensao_Matriz_X=30", "; my worm", "Dimensao_Matriz_Y=25", "Nivel=4"};
    for (const test_support::TextStyle& style : test_support::everyTextStyle()) {
        SCOPED_TRACE(style.what);
        const std::string before = style.text(lines);
        write(before);
        EXPECT_EQ(readGameSettings(file), (GameSettings{30, 25, 4}));
        const DialogValues shown = readDialogValues(file);
        EXPECT_EQ(shown, (DialogValues{"30", "25", 3}));
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(checkDialogInput(shown.horz, shown.vert), std::nullopt);
        ASSERT_TRUE(writeDialogValues(file, shown, shown.horz, shown.vert, 5));
        std::string expected = before;
        expected.replace(expected.find("Nivel=4"), 7, "Nivel=6");
        EXPECT_EQ(contents(), expected);
        EXPECT_EQ(readGameSettings(file), (GameSettings{30, 25, 6}));
    }
}

// The dialog's Ok writes only the lines of the values the player changed; a value left as shown keeps its line as
// the player wrote it, quotes, comment, a level outside 1 to 7 and all, and Ok with nothing changed writes nothing.
// (Ok wrote every value as the dialog showed it: the quotes and the comment of lines the player never set were lost.)
TEST_F(SettingsFile, DialogOkRewritesOnlyTheLinesOfWhatChanged) {
    const std::string own = "; mine\r\n[Matriz]\r\nDimensao_Matriz_X = \"30\"\r\nDimensao_Matriz_Y=25 ; tall\r\n"
                            "Nivel='3.0'\r\n";
    const std::string outside = "[Matriz]\nDimensao_Matriz_X=30.0\nDimensao_Matriz_Y=25\nNivel=9 ; too fast\n";
    const auto replaced = [](std::string text, const std::string& what, const std::string& by) {
        return text.replace(text.find(what), what.size(), by);
    };
    struct Case {
        const char* what;
        std::string before;
        const char *horz, *vert;
        int levelIndex;
        std::string after;
    };
    const Case cases[] = {
        {"nothing changed", own, "30", "25", 2, own},
        {"the same typed again", own, " 30 ", "25.0", 2, own},
        {"the width", own, "40", "25", 2, replaced(own, "Dimensao_Matriz_X = \"30\"", "Dimensao_Matriz_X=40")},
        {"the height", own, "30", "35.5", 2, replaced(own, "Dimensao_Matriz_Y=25 ; tall", "Dimensao_Matriz_Y=35.5")},
        {"the level", own, "30", "25", 4, replaced(own, "Nivel='3.0'", "Nivel=5")},
        {"nothing changed, a level outside 1 to 7", outside, "30", "25", 1, outside},
        {"the level chosen, from outside 1 to 7", outside, "30", "25", 0,
         replaced(outside, "Nivel=9 ; too fast", "Nivel=1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.before);
        const DialogValues shown = readDialogValues(file);
        EXPECT_EQ(contents(), c.before) << "opening the dialog on a whole file writes nothing";
        testsupport::FileWrites writes(file);
        ASSERT_TRUE(writes.watching());
        EXPECT_TRUE(writeDialogValues(file, shown, c.horz, c.vert, c.levelIndex));
        EXPECT_EQ(contents(), c.after);
        EXPECT_EQ(writes.take(), c.after == c.before ? 0 : 1);
    }
}
