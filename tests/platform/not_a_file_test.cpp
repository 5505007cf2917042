// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the platform layer opens, with a folder, a FIFO, a socket, a link to a device or a FIFO, and a link that
// leads nowhere in its place: nothing waits on any of them, the program does with each what it does with the folder,
// and each is left where it is. And with a plain file far larger than the program writes there: it is refused as a
// damaged file is, without being read.

#include "platform/atomic_file.h"
#include "platform/card_faces.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"
#include "tests/support/not_a_file.h"
#include "tests/support/temporary_roots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;
using test_support::NotAFile;
using test_support::NotAFileInPlace;

namespace {

std::string statusText(SaveResult r) {
    switch (r.status) {
    case SaveStatus::Saved:
        return "saved";
    case SaveStatus::Busy:
        return "busy";
    case SaveStatus::Damaged:
        return "damaged";
    case SaveStatus::Failed:
        return "failed";
    }
    return "?";
}

struct Opener {
    const char* file;
    std::function<fs::path()> place;  // where the file belongs
    std::function<std::string()> use; // opens it the ways the program does, and says what came of it
    std::string expected;             // what comes of it with anything but a plain file there
    // What comes of it with a gigabyte there; nothing where a file that large is no fault (a lock file, which is
    // never read, and the program's own temporary, which is removed).
    std::optional<std::string> huge;
};

class NotAFileTest : public testing::Test {
protected:
    void TearDown() override { CardFaces::instance().setDeckFile({}); }
    std::vector<Opener> openers();
    test_support::TemporaryRoots roots;
    const fs::path& root = roots.root();
};

std::vector<Opener> NotAFileTest::openers() {
    const QString settings = settingsFolder() + "/settings.ini", machine = settingsFolder() + "/machine.ini";
    const fs::path ini = root / "data" / "game.ini";
    return {
        {"settings.ini", [=, this] { return fs::path(settings.toStdString()); },
         [=, this] {
             return std::string(damagedSettingsFiles().contains(settings) ? "listed as damaged" : "not listed") +
                    ", reads " + getSetting("Gobble", "GobbleHighscore", "Score", "the default").toStdString() +
                    ", a save " + statusText(saveSetting("Gobble", "GobbleHighscore", "Score", "1")) + ", an update " +
                    statusText(updateSettings("Quorrel", "Mail", [](auto& values) { values["MailServer"] = "x"; }));
         },
         "listed as damaged, reads the default, a save damaged, an update damaged",
         "listed as damaged, reads the default, a save damaged, an update damaged"},
        {"machine.ini", [=, this] { return fs::path(machine.toStdString()); },
         [=, this] {
             return std::string(damagedSettingsFiles().contains(machine) ? "listed as damaged" : "not listed") +
                    ", reads " + readMachineValue("SOFTWARE\\Checkers", "MaxDepth").value_or("nothing").toStdString() +
                    ", a save " + statusText(writeMachineValue("SOFTWARE\\Checkers", "MaxDepth", "4"));
         },
         "listed as damaged, reads nothing, a save damaged", "listed as damaged, reads nothing, a save damaged"},
        {"a game's INI file", [=, this] { return ini; },
         [=, this] {
             return std::string(isDamagedIniFile(ini) ? "damaged" : "sound") + ", reads " +
                    readIniString(ini, "Matriz", "Nivel", "the default") + ", a save " +
                    statusText(writeIniString(ini, "Matriz", "Nivel", std::string_view("3")));
         },
         "damaged, reads the default, a save damaged", "damaged, reads the default, a save damaged"},
        {"the lock file beside a file", [=, this] { return FileLock::lockFileOf(ini); },
         [=, this] {
             // No lock is held on it, and the save goes on unlocked, as where the lock file cannot be made.
             const FileLock lock(ini, std::chrono::milliseconds(0));
             return std::string(lock.held() ? "held" : "not held") + (lock.busy() ? ", busy" : "") + ", a save " +
                    statusText(writeIniString(ini, "Matriz", "Nivel", std::string_view("3")));
         },
         "not held, a save saved", std::nullopt},
        {"a file read whole", [=, this] { return root / "data" / "level.box"; },
         [=, this] {
             std::string bytes = "old";
             const bool read = readWholeFile(root / "data" / "level.box", bytes, FileKind::Level);
             return std::string(read ? "read" : "not read") + (bytes.empty() ? ", nothing kept" : ", kept " + bytes);
         },
         "not read, nothing kept", "not read, nothing kept"},
        {"a sound", [=, this] { return root / "resources" / "music" / "clap.wav"; },
         [=, this] {
             const auto length = waveDurationMs(root / "resources" / "music" / "clap.wav");
             return length ? "lasts " + std::to_string(*length) : std::string("no sound");
         },
         "no sound", "no sound"},
        {"the card deck", [=, this] { return root / "deck.svgz"; },
         [=, this] {
             CardFaces::instance().setDeckFile(QString::fromStdString((root / "deck.svgz").string()));
             return std::string(CardFaces::instance().hasDeck() ? "a deck" : "no deck");
         },
         "no deck", "no deck"},
        {"a shipped data file", [=, this] { return root / "resources" / "data" / "gobble" / "Recordes.dat"; },
         [=, this] {
             const fs::path found = ProgramFolder::locate("\\data\\gobble\\Recordes.dat");
             return std::string(fs::exists(root / "data" / "gobble" / "Recordes.dat") ? "copied" : "not copied") +
                    (found == root / "data" / "gobble" / "Recordes.dat" ? ", the user's path" : ", elsewhere");
         },
         // A shipped file too large to copy is left where it is, and refused by the reader that finds it there.
         "not copied, the user's path", "not copied, elsewhere"},
        {"the user's copy of a shipped data file", [=, this] { return root / "data" / "gobble" / "Recordes.dat"; },
         [=, this] {
             // The shipped file is there: only what stands in the user's place keeps it from being copied there.
             EXPECT_TRUE(writeFileAtomically(root / "resources" / "data" / "gobble" / "Recordes.dat", "shipped"));
             const fs::path found = ProgramFolder::locate("\\data\\gobble\\Recordes.dat");
             return std::string(found == root / "data" / "gobble" / "Recordes.dat" ? "the user's path" : "elsewhere");
         },
         "the user's path", "the user's path"},
        {"a temporary left by a killed write", [=, this] { return root / "data" / ".t.dat.quorrel-tmp-aB3dE9aB3dE9"; },
         [=, this] {
             // Old enough to be taken for stale, as a killed write's temporary is.
             std::error_code ec;
             fs::last_write_time(root / "data" / ".t.dat.quorrel-tmp-aB3dE9aB3dE9",
                                 fs::file_time_type::clock::now() - std::chrono::hours(1), ec);
             return std::string(writeFileAtomically(root / "data" / "t.dat", "x") ? "written" : "not written");
         },
         "written", std::nullopt},
    };
}

} // namespace

TEST_F(NotAFileTest, EveryFileIsOpenedOnlyWhenItIsAPlainFile) {
    for (const Opener& o : openers()) {
        for (const NotAFile kind : test_support::kEveryNotAFile) {
            SCOPED_TRACE(std::string(o.file) + " as " + test_support::nameOf(kind));
            const NotAFileInPlace there(o.place(), kind);
            ASSERT_TRUE(there.made());
            EXPECT_EQ(o.use(), o.expected);
            EXPECT_FALSE(there.waitedOn()) << "the program waited on the FIFO";
            EXPECT_TRUE(there.stillThere());
        }
        fs::remove_all(root / "data");
    }
}

// A gigabyte where a file belongs is refused as a damaged file is, at once and unread, and left as it is.
TEST_F(NotAFileTest, AFileFarLargerThanTheProgramWritesIsRefusedUnread) {
    for (const Opener& o : openers()) {
        if (!o.huge)
            continue;
        SCOPED_TRACE(std::string(o.file) + " as a gigabyte");
        const test_support::HugeFileInPlace there(o.place());
        ASSERT_TRUE(there.made());
        const std::uint64_t before = test_support::bytesReadSoFar();
        EXPECT_EQ(o.use(), *o.huge);
        EXPECT_LT(test_support::bytesReadSoFar() - before, test_support::HugeFileInPlace::kGigabyte / 16)
            << "the file was read";
        EXPECT_TRUE(there.stillThere());
        fs::remove_all(root / "data");
    }
}
