// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "tests/support/scoped_locale.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::ProgramFolder;

namespace {

// Fixture that points ProgramFolder at a fresh temporary tree for each test: a resources root
// holding one shipped score file and one sound, and an empty user root. The previous roots are put
// back afterwards, so tests sharing the process see no change.
class ProgramFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // Stop at once if the temporary folder could not be made, since every path below lies in
        // it.
        ASSERT_TRUE(tmp.isValid());
        res = fs::path(tmp.path().toStdString()) / "resources";
        user = fs::path(tmp.path().toStdString()) / "user";
        // The shipped folders are spelled with capitals ("Tumble", "Music", "Quintet"), so lookups
        // in other cases test matching against the disk's own spelling.
        fs::create_directories(res / "data" / "Tumble");
        fs::create_directories(res / "Music" / "Quintet");
        ASSERT_TRUE(platform::writeFileAtomically(res / "data" / "Tumble" / "Recordes.dat", "shipped"));
        ASSERT_TRUE(platform::writeFileAtomically(res / "Music" / "Quintet" / "clap.wav", "RIFF"));
        // Taken before setRoots because the roots are static state shared by the whole process;
        // TearDown hands them back.
        saved = {ProgramFolder::resourceRoot(), ProgramFolder::dataRoot()};
        ProgramFolder::setRoots(res, user);
    }
    // gtest runs TearDown even after a failed assertion, so the roots are restored in every case.
    void TearDown() override { ProgramFolder::setRoots(saved.first, saved.second); }
    QTemporaryDir tmp;
    fs::path res, user;
    std::pair<fs::path, fs::path> saved;
};

} // namespace

// Backslashes and slashes both separate steps, and leading, trailing and doubled separators give
// no empty step: "music\\pyramid\\" yields two parts, and "Box\\\\Level.box" two steps rather than
// three.
TEST_F(ProgramFolderTest, SplitsWindowsStylePaths) {
    EXPECT_EQ(platform::splitProgramPath("\\data\\vermes\\Recordes.dat"),
              (std::vector<std::string>{"data", "vermes", "Recordes.dat"}));
    EXPECT_EQ(platform::splitProgramPath("music\\pyramid\\"), (std::vector<std::string>{"music", "pyramid"}));
    EXPECT_EQ(platform::splitProgramPath("Data/Box\\\\Level.box"),
              (std::vector<std::string>{"Data", "Box", "Level.box"}));
}

// A file found only under resources comes back in the disk's spelling, whatever case the caller
// used.
TEST_F(ProgramFolderTest, ReadOnlyFilesComeFromResourcesInAnySpelling) {
    const fs::path expected = res / "Music" / "Quintet" / "clap.wav";
    EXPECT_EQ(ProgramFolder::locate("\\music\\quintet\\clap.wav"), expected);
    EXPECT_EQ(ProgramFolder::locate("MUSIC\\QUINTET\\CLAP.WAV"), expected);
}

// The spellings match by ASCII letter case under every locale (under a Turkish one the C library's tolower keeps
// 'I', so "QUINTET" was no spelling of "Quintet").
TEST_F(ProgramFolderTest, SpellingsMatchUnderEveryLocale) {
    // The user copy is made first, so each locale turn checks both a resource lookup and a
    // user-folder lookup.
    const fs::path written = ProgramFolder::locateForWrite("\\data\\Quintet\\Recordes.dat");
    ASSERT_TRUE(platform::writeFileAtomically(written, "scores"));
    // Each locale is set for one turn only and undone when the guard leaves scope.
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        EXPECT_EQ(ProgramFolder::locate("MUSIC\\QUINTET\\CLAP.WAV"), res / "Music" / "Quintet" / "clap.wav") << name;
        EXPECT_EQ(ProgramFolder::locateForWrite("\\DATA\\QUINTET\\RECORDES.DAT"), written) << name;
    }
}

// A data file asked for by reading is copied from resources into the user folder, so its path lies
// under the user root and holds the shipped bytes.
TEST_F(ProgramFolderTest, DataFilesAreSeededIntoTheUserFolderOnce) {
    const fs::path a = ProgramFolder::locate("\\data\\tumble\\Recordes.dat");
    EXPECT_TRUE(a.string().starts_with(user.string()));
    std::string bytes;
    ASSERT_TRUE(platform::readWholeFile(a, bytes));
    EXPECT_EQ(bytes, "shipped");
    // The user's copy now wins, and another spelling reaches the same file.
    ASSERT_TRUE(platform::writeFileAtomically(a, "mine"));
    const fs::path b = ProgramFolder::locate("\\Data\\TUMBLE\\recordes.DAT");
    EXPECT_EQ(b, a);
    ASSERT_TRUE(platform::readWholeFile(b, bytes));
    EXPECT_EQ(bytes, "mine");
}

TEST_F(ProgramFolderTest, TwoSpellingsOfANewFileReachOneFile) {
    const fs::path w = ProgramFolder::locateForWrite("\\data\\Quintet\\Recordes.dat");
    // locateForWrite makes the parent folders of the file it names, though nothing is written yet.
    EXPECT_TRUE(fs::is_directory(w.parent_path()));
    ASSERT_TRUE(platform::writeFileAtomically(w, "x"));
    EXPECT_EQ(ProgramFolder::locate("\\Data\\quintet\\RECORDES.dat"), w);
    EXPECT_EQ(ProgramFolder::locateForWrite("\\DATA\\QUINTET\\recordes.dat"), w);
}

// With no shipped file to copy, locate returns a path but leaves the user folder untouched.
TEST_F(ProgramFolderTest, LocatingAMissingDataFileCreatesNothing) {
    const fs::path p = ProgramFolder::locate("\\data\\gobble\\Recordes.dat");
    EXPECT_FALSE(fs::exists(p));
    EXPECT_FALSE(fs::exists(user / "gobble"));
}

TEST_F(ProgramFolderTest, PathsNeverClimbOutOfTheRoot) {
    // Joined as they stand, the '..' steps would lead above the user root; the result must still
    // lie under it.
    const fs::path p = ProgramFolder::locate("\\data\\..\\..\\..\\etc\\passwd");
    EXPECT_TRUE(p.string().starts_with(user.string())) << p;
}

TEST_F(ProgramFolderTest, AppFolderEndsWithSeparator) {
    // appFolder is the resource root as a string with a trailing '/', ready for names to be
    // appended.
    EXPECT_EQ(ProgramFolder::appFolder(), res.string() + "/");
}

// Where the disk holds a folder or file in more than one spelling, every spelling asked, for reading or for writing,
// reaches the same one: the spelling that holds the file, as that is the file the player has; where several hold it
// or none does, the first in byte order (capitals first), which is the same on every run.
TEST_F(ProgramFolderTest, EverySpellingAskedReachesOneFileWhereTheDiskHoldsSeveral) {
    // One layout under the user root, the spellings asked for it, and the single path every asked
    // spelling must reach.
    struct Case {
        const char* what;
        std::vector<std::string> made; // below the user's data folder; a name ending in '/' is a folder
        std::vector<std::string> asked;
        std::string wins; // below the user's data folder
    };
    const std::vector<std::string> tumble = {"\\data\\tumble\\Recordes.dat", "\\Data\\Tumble\\Recordes.dat",
                                             "\\DATA\\TUMBLE\\RECORDES.DAT", "data/tUmBlE/recordes.dat"};
    const std::vector<std::string> gobble = {"\\data\\gobble\\Recordes.dat", "\\data\\Gobble\\Recordes.dat"};
    const std::vector<std::string> vermes = {"\\data\\vermes\\Recordes.dat", "\\data\\Vermes\\Recordes.dat"};
    // Byte order puts capitals first: "Tumble" sorts before "tumble", so where both or neither
    // hold the file the capital one wins. "BLACKJACK" < "BlackJack" < "blackjack", yet only the
    // last holds the file, so it wins. The plain file "pyramid" cannot serve as a folder, which
    // leaves "Pyramid/".
    const Case cases[] = {
        {"the small spelling holds the file", {"tumble/Recordes.dat", "Tumble/"}, tumble, "tumble/Recordes.dat"},
        {"the capital spelling holds it", {"gobble/", "Gobble/Recordes.dat"}, gobble, "Gobble/Recordes.dat"},
        {"both hold it", {"tumble/Recordes.dat", "Tumble/Recordes.dat"}, tumble, "Tumble/Recordes.dat"},
        {"neither holds it", {"vermes/", "Vermes/"}, vermes, "Vermes/Recordes.dat"},
        {"three spellings, the last in byte order holds it",
         {"BLACKJACK/", "BlackJack/", "blackjack/Recordes.dat"},
         {"\\data\\BlackJack\\Recordes.dat", "\\data\\blackjack\\Recordes.dat", "\\data\\BLACKJACK\\Recordes.dat"},
         "blackjack/Recordes.dat"},
        {"the file itself in two spellings",
         {"Quintet/Recordes.dat", "Quintet/RECORDES.DAT"},
         {"\\data\\Quintet\\Recordes.dat", "\\data\\quintet\\recordes.dat"},
         "Quintet/RECORDES.DAT"},
        {"two folders deep, the file in the last spelling of each",
         {"Box/Level/", "Box/level/", "box/Level/", "box/level/Level.box"},
         {"Data\\Box\\Level\\Level.box", "data\\box\\level\\level.box", "DATA\\BOX\\LEVEL\\LEVEL.BOX"},
         "box/level/Level.box"},
        {"a plain file in the place of one folder",
         {"pyramid", "Pyramid/Pyramid.ini"},
         {"\\data\\pyramid\\Pyramid.ini", "\\data\\Pyramid\\Pyramid.ini"},
         "Pyramid/Pyramid.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty user root, so earlier layouts cannot sway which spelling
        // wins.
        fs::remove_all(user);
        for (const std::string& made : c.made) {
            // A trailing '/' marks a folder to create; any other entry is written as a file
            // holding its own name.
            if (made.ends_with('/'))
                fs::create_directories(user / made);
            else
                ASSERT_TRUE(platform::writeFileAtomically(user / made, made));
        }
        for (const std::string& asked : c.asked) {
            EXPECT_EQ(ProgramFolder::locate(asked), user / c.wins) << asked;
            // Reading and writing must agree, so the same expected path is checked for both calls.
            EXPECT_EQ(ProgramFolder::locateForWrite(asked), user / c.wins) << asked;
        }
    }
    // The program's own folders alike: a sound is found in the spelling that holds it.
    fs::create_directories(res / "music" / "quintet");
    // These spellings add no clap.wav: "music/quintet" is empty and "MUSIC" holds no Quintet. The
    // lookup must still reach "Music/Quintet" even though "MUSIC" sorts first.
    fs::create_directories(res / "MUSIC");
    for (const char* asked : {"\\music\\quintet\\clap.wav", "\\Music\\Quintet\\clap.wav", "MUSIC\\QUINTET\\clap.wav"})
        EXPECT_EQ(ProgramFolder::locate(asked), res / "Music" / "Quintet" / "clap.wav") << asked;
}

// What the program ships lies far below the bound of its kind, so that no shipped file is ever refused as too large.
TEST(ProgramFiles, EveryShippedFileLiesFarBelowTheBoundOfItsKind) {
    // Maps each extension to the kind whose size bound applies; files with any other extension are
    // not checked.
    const std::pair<const char*, platform::FileKind> kinds[] = {
        {".wav", platform::FileKind::Sound},    {".html", platform::FileKind::HelpPage},
        {".jpg", platform::FileKind::Picture},  {".png", platform::FileKind::Picture},
        {".box", platform::FileKind::Level},    {".dat", platform::FileKind::ScoreFile},
        {".ini", platform::FileKind::Settings},
    };
    int checked = 0;
    // Not a fixture test, so this walks the resource root as it stands rather than a temporary
    // tree.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(ProgramFolder::resourceRoot())) {
        if (!e.is_regular_file())
            continue;
        // Lower-cased byte by byte through unsigned char, so ".WAV" matches ".wav" and no negative
        // char reaches tolower.
        std::string extension = e.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& [ending, kind] : kinds)
            if (extension == ending) {
                // Multiplying by 16 requires each file to be at most a sixteenth of its bound: a 1
                // MiB sound needs a bound of 16 MiB or more.
                EXPECT_LE(e.file_size() * 16, platform::largestFile(kind)) << e.path();
                ++checked;
            }
    }
    // Keeps the test from passing with nothing checked when the root is empty or holds no listed
    // kind.
    EXPECT_GT(checked, 0) << "no shipped file found in " << ProgramFolder::resourceRoot();
}
