// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"

#include "tests/support/file_writes.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/text_styles.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "Verme.ini";
    }
    void TearDown() override { fs::remove_all(dir); }
    void put(const std::string& text) { ASSERT_TRUE(writeFileAtomically(file, text)); }
    std::string content() {
        std::string s;
        readWholeFile(file, s);
        return s;
    }
    fs::path dir, file;
};

} // namespace

TEST_F(IniFileTest, ReadsValuesIgnoringCaseBlanksAndQuotes) {
    put("; settings\r\n[Matriz]\r\nLargura = 30\r\nAltura=\"20\"\r\nNome='x y'\r\n[Other]\r\nLargura=99\r\n");
    struct Case {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
        {"Matriz", "Largura", "30"},    {"MATRIZ", "largura", "30"}, {" matriz ", "ALTURA", "20"},
        {"Matriz", "Nome", "x y"},      {"Other", "Largura", "99"},  {"Matriz", "Missing", "dflt"},
        {"Nowhere", "Largura", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readIniString(file, c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
}

// Names match by ASCII letter case under every locale: under a Turkish one the C library's tolower keeps 'I', so
// "WINS" did not match "Wins", the count read as missing and a write added a second key. A letter outside ASCII
// (the dotless 'ı') is no spelling of 'i'.
TEST_F(IniFileTest, NamesMatchByAsciiCaseUnderEveryLocale) {
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        put("[PYRAMID]\r\nWINS=9\r\nW\xC4\xB1ns=5\r\n[Vermes]\r\nnivel=3\r\n");
        EXPECT_EQ(readIniString(file, "Pyramid", "Wins", "0"), "9") << name;
        EXPECT_EQ(readIniString(file, "pyramid", "wins", "0"), "9") << name;
        EXPECT_EQ(readIniString(file, "VERMES", "NIVEL", "0"), "3") << name;
        EXPECT_EQ(readIniString(file, "Pyramid", "W\xC4\xB0NS", "0"), "0") << name;
        ASSERT_TRUE(writeIniString(file, "Pyramid", "Wins", std::string_view("10")));
        ASSERT_TRUE(writeIniStrings(file, "vermes", {{"NIVEL", "4"}, {"Info", "x"}}));
        EXPECT_EQ(content(), "[PYRAMID]\r\nWINS=10\r\nW\xC4\xB1ns=5\r\n[Vermes]\r\nnivel=4\r\nInfo=x\r\n") << name;
        ASSERT_TRUE(deleteIniSection(file, "VERMES"));
        EXPECT_EQ(content(), "[PYRAMID]\r\nWINS=10\r\nW\xC4\xB1ns=5\r\n") << name;
    }
}

// A write reads the file, changes its lines and writes it whole: two copies of the program writing two keys at once
// would each write the file as they read it, and one key would be lost. A write holds the lock between copies from
// its reading to its writing: while another copy holds it, the write waits, then keeps that copy's change.
TEST_F(IniFileTest, AWriteWaitsForAnotherCopysLockAndKeepsWhatItWroteMeanwhile) {
    put("[Matriz]\r\nNivel=2\r\n");
    auto other = std::make_unique<FileLock>(file);
    ASSERT_TRUE(other->held());
    auto write = std::async(std::launch::async,
                            [this] { return writeIniString(file, "Matriz", "Largura", std::string_view("30")); });
    // What the other copy writes while it holds the lock.
    ASSERT_TRUE(writeFileAtomically(file, "[Matriz]\r\nNivel=5\r\n"));
    other.reset();
    EXPECT_EQ(write.get(), SaveResult(SaveStatus::Saved));
    EXPECT_EQ(content(), "[Matriz]\r\nNivel=5\r\nLargura=30\r\n");
}

// A copy that keeps the lock (stopped, in a debugger, on a stalled network home) is waited for only the usual
// while: every kind of write then gives up as busy, writes nothing and changes nothing.
TEST_F(IniFileTest, EveryWriteGivesUpAsBusyWhenAnotherCopyKeepsTheLock) {
    const std::string before = "[Matriz]\r\nNivel=2\r\n";
    put(before);
    bool changeCalled = false;
    const std::pair<const char*, std::function<SaveResult()>> writes[] = {
        {"one key", [&] { return writeIniString(file, "Matriz", "Nivel", std::string_view("3")); }},
        {"a removal", [&] { return writeIniString(file, "Matriz", "Nivel", std::nullopt); }},
        {"several keys",
         [&] {
             return writeIniStrings(file, "Matriz", {{"Nivel", "3"}});
         }},
        {"a section removed", [&] { return deleteIniSection(file, "Matriz"); }},
        {"an update",
         [&] {
             return updateIniSection(file, "Matriz", [&](IniSection& values) {
                 changeCalled = true;
                 values.set("Nivel", "3");
             });
         }},
    };
    const test_support::OtherCopyLock other(file);
    ASSERT_TRUE(other.held());
    for (const auto& [what, write] : writes) {
        EXPECT_EQ(write(), SaveResult(SaveStatus::Busy)) << what;
        EXPECT_EQ(content(), before) << what;
    }
    EXPECT_FALSE(changeCalled);
}

// An update reads the section and writes what the change made of it, in one step: only the keys it changed, in the
// order it changed them, and nothing at all when it changed nothing.
TEST_F(IniFileTest, AnUpdateWritesOnlyWhatItsChangeChanged) {
    struct Case {
        const char* what;
        std::string before;
        std::function<void(IniSection&)> change;
        std::string after; // empty: the file stays as it was (or missing)
    };
    const Case cases[] = {
        {"reads keys by name in any case, changes one in place",
         "; note\r\n[MATRIZ]\r\nnivel=\"2\"\r\nLargura=30\r\n[Other]\r\nNivel=9\r\n",
         [](IniSection& v) {
             EXPECT_EQ(v.get("Nivel"), "2");
             EXPECT_EQ(v.get("LARGURA"), "30");
             EXPECT_EQ(v.get("Altura"), std::nullopt);
             v.set("Nivel", "4");
         },
         "; note\r\n[MATRIZ]\r\nnivel=4\r\nLargura=30\r\n[Other]\r\nNivel=9\r\n"},
        {"new keys in the order they were set, a removal", "[Matriz]\r\nNivel=2\r\nOld=1\r\n",
         [](IniSection& v) {
             v.set("Zeta", "1");
             v.set("Alfa", "2");
             v.remove("old");
             EXPECT_EQ(v.get("Old"), std::nullopt);
             EXPECT_EQ(v.get("Alfa"), "2");
         },
         "[Matriz]\r\nNivel=2\r\nZeta=1\r\nAlfa=2\r\n"},
        {"values set as they read keep their lines", "[Matriz]\r\nNivel = \"2\"\r\n",
         [](IniSection& v) {
             v.set("Nivel", "2");
             v.remove("Missing");
         },
         ""},
        {"a missing section is added", "[Other]\r\nA=1\r\n", [](IniSection& v) { v.set("Nivel", "2"); },
         "[Other]\r\nA=1\r\n[Matriz]\r\nNivel=2\r\n"},
        {"a missing file is made only for a change", "", [](IniSection&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (!c.before.empty())
            put(c.before);
        testsupport::FileWrites writes(file);
        EXPECT_EQ(updateIniSection(file, "Matriz", c.change), SaveResult(SaveStatus::Saved));
        if (c.after.empty()) {
            EXPECT_EQ(fs::exists(file), !c.before.empty());
            EXPECT_EQ(content(), c.before);
            EXPECT_EQ(writes.take(), 0);
        } else {
            EXPECT_EQ(content(), c.after);
        }
    }
}

// Two copies changing one key at once, each from the value it reads: no change of either is lost.
TEST_F(IniFileTest, TwoCopiesUpdatingAtOnceLoseNoChange) {
    constexpr int kEach = 60;
    auto count = [this](const char* key) {
        for (int i = 0; i < kEach; ++i) {
            const SaveResult r = updateIniSection(file, "Matriz", [&](IniSection& v) {
                v.set("Total", std::to_string(std::stoi(v.get("Total").value_or("0")) + 1));
                v.set(key, std::to_string(i + 1));
            });
            if (!r)
                return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(count("Child") ? 0 : 1);
    const bool parent = count("Parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parent);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readIniString(file, "Matriz", "Total", ""), std::to_string(2 * kEach));
    EXPECT_EQ(readIniString(file, "Matriz", "Child", ""), std::to_string(kEach));
    EXPECT_EQ(readIniString(file, "Matriz", "Parent", ""), std::to_string(kEach));
}

TEST_F(IniFileTest, MissingFileReadsDefaultAndIsNotCreated) {
    EXPECT_EQ(readIniString(file, "Matriz", "Nivel", "3"), "3");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(IniFileTest, WriteReplacesKeyInPlaceAndKeepsOtherLines) {
    put("; keep me\r\n[Matriz]\r\nLargura=30\r\n  odd line\r\nAltura=20\r\n\r\n[Pyramid]\r\nWins=1\r\n");
    ASSERT_TRUE(writeIniString(file, "matriz", "LARGURA", std::string_view("45")));
    EXPECT_EQ(content(),
              "; keep me\r\n[Matriz]\r\nLargura=45\r\n  odd line\r\nAltura=20\r\n\r\n[Pyramid]\r\nWins=1\r\n");
}

TEST_F(IniFileTest, WriteAddsMissingKeyAtEndOfItsSection) {
    put("[Matriz]\r\nLargura=30\r\n\r\n[Pyramid]\r\nWins=1\r\n");
    ASSERT_TRUE(writeIniString(file, "Matriz", "Nivel", std::string_view("2")));
    EXPECT_EQ(content(), "[Matriz]\r\nLargura=30\r\nNivel=2\r\n\r\n[Pyramid]\r\nWins=1\r\n");
}

TEST_F(IniFileTest, WriteCreatesMissingSectionFileAndFolder) {
    file = dir / "sub" / "deeper" / "new.ini";
    ASSERT_TRUE(writeIniString(file, "Pyramid", "Wins", std::string_view("0")));
    ASSERT_TRUE(writeIniString(file, "Stats", "Games", std::string_view("4")));
    EXPECT_EQ(content(), "[Pyramid]\r\nWins=0\r\n[Stats]\r\nGames=4\r\n");
    EXPECT_EQ(readIniString(file, "stats", "games", ""), "4");
}

TEST_F(IniFileTest, KeepsUnixLineEndingsOfAnExistingFile) {
    put("[A]\nx=1\n");
    ASSERT_TRUE(writeIniString(file, "A", "y", std::string_view("2")));
    EXPECT_EQ(content(), "[A]\nx=1\ny=2\n");
}

TEST_F(IniFileTest, DeletesKeysAndSections) {
    put("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    ASSERT_TRUE(writeIniString(file, "A", "x", std::nullopt));
    ASSERT_TRUE(deleteIniSection(file, "b"));
    EXPECT_EQ(content(), "[A]\r\ny=2\r\n");
}

// Several keys in one write give the file that writing them one by one gives, from any starting file.
TEST_F(IniFileTest, SeveralKeysInOneWriteAsKeyByKey) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Take", "1"}, {"New Key", "x y"}, {"cardback", "61"}, {"Take", "3"}};
    const char* const starts[] = {
        nullptr, // no file
        "",
        "; notes\n[Other]\na=1\n",
        "[Pyramid]\r\nTake=2\r\nCardBack=58\r\n\r\n[Other]\r\na=1\r\n",
    };
    for (const char* start : starts) {
        SCOPED_TRACE(start ? start : "(no file)");
        const fs::path oneByOne = dir / "one.ini";
        fs::remove(file);
        fs::remove(oneByOne);
        if (start) {
            put(start);
            ASSERT_TRUE(writeFileAtomically(oneByOne, start));
        }
        for (const auto& [key, value] : values)
            ASSERT_TRUE(writeIniString(oneByOne, "Pyramid", key, std::string_view(value)));
        testsupport::FileWrites writes(file);
        ASSERT_TRUE(writes.watching());
        ASSERT_TRUE(writeIniStrings(file, "Pyramid", values));
        EXPECT_EQ(writes.take(), 1);
        std::string expected;
        ASSERT_TRUE(readWholeFile(oneByOne, expected));
        EXPECT_EQ(content(), expected);
    }
    put(std::string("[Pyramid]\r\nTake=2\r\n\0", 20));
    EXPECT_FALSE(writeIniStrings(file, "Pyramid", values)) << "a damaged file is not rewritten";
}

TEST_F(IniFileTest, FirstOfDuplicateSectionsWins) {
    put("[A]\r\nx=1\r\n[a]\r\nx=2\r\n");
    EXPECT_EQ(readIniString(file, "A", "x", ""), "1");
}

TEST_F(IniFileTest, ADamagedFileIsNeverRewritten) {
    using namespace std::string_literals;
    // Each holds a key a write would change; none may be touched.
    const std::string damaged[] = {
        "[Matriz]\r\nNivel=2\r\n\0\0\0\0"s,             // NULs, as a file cut off by a crash leaves
        "[Matriz]\r\nNivel=2\r\n\x01\x9c\x1b\xff\r\n"s, // binary bytes
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        put(bytes);
        EXPECT_TRUE(isDamagedIniFile(file));
        EXPECT_FALSE(writeIniString(file, "Matriz", "Nivel", std::string_view("5")));
        EXPECT_FALSE(writeIniString(file, "Other", "Key", std::string_view("1")));
        EXPECT_FALSE(writeIniString(file, "Matriz", "Nivel", std::nullopt));
        EXPECT_FALSE(deleteIniSection(file, "Matriz"));
        EXPECT_EQ(content(), bytes);
        // What its lines still hold can be read.
        EXPECT_EQ(readIniString(file, "Matriz", "Nivel", "d"), "2");
    }
    // A folder in the file's place.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_TRUE(isDamagedIniFile(file));
    EXPECT_FALSE(writeIniString(file, "Matriz", "Nivel", std::string_view("5")));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
    // Nothing was left beside the file but the lock between copies, which stays for good.
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_TRUE(e.path() == file || e.path() == FileLock::lockFileOf(file)) << e.path();
}

TEST_F(IniFileTest, TextFilesAreNotDamaged) {
    EXPECT_FALSE(isDamagedIniFile(file)); // missing
    put("; caf\xe9 \t tabs\r\n[A]\nx=1\r\n");
    EXPECT_FALSE(isDamagedIniFile(file));
    EXPECT_TRUE(writeIniString(file, "A", "x", std::string_view("2")));
}

// A file is read one way whatever line ends and mark an editor gave it: a UTF-8 byte-order mark is skipped, a
// carriage return, a line feed and the two together each end a line. A change rewrites only its own line: every
// other line keeps its bytes and its line end, the mark stays, and the section is found, never added a second time.
// (A mark or carriage returns alone hid the section: it read as missing and a save added a second one below it.)
TEST_F(IniFileTest, EveryLineEndAndAByteOrderMarkReadOneWay) {
    const auto replaced = [](std::string text, const std::string& what, const std::string& by) {
        return text.replace(text.find(what), what.size(), by);
    };
    for (const test_support::TextStyle& style : test_support::everyTextStyle()) {
        SCOPED_TRACE(style.what);
        // The last line has no line end.
        const std::string before =
            style.text(std::array{"[Pyramid]", "Game=100", "; note", "Wins=7", "[Other]", "a=1"}, false);
        put(before);
        EXPECT_FALSE(isDamagedIniFile(file));
        EXPECT_EQ(readIniString(file, "Pyramid", "Game", "0"), "100");
        EXPECT_EQ(readIniString(file, "Pyramid", "Wins", "0"), "7");
        EXPECT_EQ(readIniString(file, "Other", "a", "0"), "1");

        // A key changed in place: that line alone.
        ASSERT_TRUE(writeIniString(file, "Pyramid", "Wins", std::string_view("8")));
        EXPECT_EQ(content(), replaced(before, "Wins=7", "Wins=8"));
        ASSERT_TRUE(updateIniSection(file, "PYRAMID", [](IniSection& v) { v.set("Game", "101"); }));
        EXPECT_EQ(content(), replaced(replaced(before, "Wins=7", "Wins=8"), "Game=100", "Game=101"));

        // A key added goes into the section after its last key, with the line end of the file's first line.
        put(before);
        ASSERT_TRUE(writeIniStrings(file, "Pyramid", {{"1-3", "2"}}));
        EXPECT_EQ(content(), replaced(before, std::string("Wins=7") + style.end(3),
                                      std::string("Wins=7") + style.end(3) + "1-3=2" + style.end(0)));
        EXPECT_EQ(readIniString(file, "Pyramid", "1-3", ""), "2");

        // A key of a new section goes at the end; the last line, which had no line end, gets one.
        put(before);
        ASSERT_TRUE(writeIniString(file, "Matriz", "Nivel", std::string_view("3")));
        EXPECT_EQ(content(), before + style.end(0) + "[Matriz]" + style.end(0) + "Nivel=3" + style.end(0));
        ASSERT_TRUE(deleteIniSection(file, "Matriz"));
        EXPECT_EQ(content(), before + style.end(0));
    }
}

// A file saved in UTF-16 is no file of ours to read line by line: its NULs refuse it as damaged, kept whole, never
// read as holding nothing and written over. (A UTF-16 mark before 8-bit text is no UTF-16 file: its first line is
// junk, as any other line, and refusing it would let a write that removes the line above it leave a file it refuses.)
TEST_F(IniFileTest, AFileInUtf16IsRefusedAndKeptWhole) {
    using namespace std::string_literals;
    const std::string files[] = {
        "\xFF\xFE[\0P\0y\0]\0\r\0\n\0W\0=\0\x37\0\r\0\n\0"s, // UTF-16, little end first
        "\xFE\xFF\0[\0P\0y\0]\0\r\0\n\0W\0=\0\x37\0\r\0\n"s, // big end first
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        put(bytes);
        EXPECT_TRUE(isDamagedIniFile(file));
        EXPECT_FALSE(isTextOnly(bytes));
        EXPECT_FALSE(writeIniString(file, "Py", "W", std::string_view("8")));
        EXPECT_FALSE(updateIniSection(file, "Py", [](IniSection& v) { v.set("W", "8"); }));
        EXPECT_EQ(content(), bytes);
    }
}
