// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of a game the program opens, with a folder, a FIFO, a socket, a link to a device or a FIFO, and a link
// that leads nowhere in its place: nothing waits on any of them, the game does with each what it does with the folder
// (says it cannot read it, or takes its defaults), and each is left where it is. And with a plain file far larger
// than the program writes there: refused as a damaged file is, without being read. The platform's own files
// (settings, INI files, locks, sounds, the card deck) have their table in tests/platform/.

#include "games/box_puzzle/box_puzzle_replay.h"
#include "games/box_puzzle/box_puzzle_rules.h"
#include "games/checkers/checkers_board_file.h"
#include "games/chess/chess_board_file.h"
#include "games/maze_chase/maze_chase_score_table.h"
#include "games/pyramid/pyramid_settings.h"
#include "games/worm/worm_settings.h"
#include "scores/frm_send_hiscore.h"
#include "scores/hiscore_table.h"
#include "shell/help_window.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "tests/support/child.h"
#include "tests/support/not_a_file.h"
#include "tests/support/temporary_roots.h"

#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::ProgramFolder;
using test_support::NotAFile;
using test_support::NotAFileInPlace;

namespace {

struct Opener {
    const char* file;
    fs::path place;                   // where the file belongs
    std::function<std::string()> use; // opens it the ways the game does, and says what came of it
    std::string expected;             // what comes of it with anything but a plain file there
    std::string huge;                 // what comes of it with a gigabyte there
};

class GameFilesTest : public testing::Test {
protected:
    std::vector<Opener> openers();
    test_support::TemporaryRoots roots;
    const fs::path& root = roots.root();
};

std::vector<Opener> GameFilesTest::openers() {
    const fs::path scores = ProgramFolder::locateForWrite(maze_chase::kScoreTable.file);
    const fs::path file = root / "data" / "chosen.dat"; // a file the player chose in a file box
    const fs::path help = root / "resources" / "help";
    return {
        {"a score file", scores,
         [=, this] {
             platform::ScopedPrompts prompts;
             const scores::EntryResult r = scores::offerScore(maze_chase::kScoreTable, nullptr);
             std::string told;
             for (const auto& asked : prompts.script.asked)
                 told += asked.text.toStdString();
             return std::string(r.created ? "made, " : "") + told;
         },
         "The score file " + scores.string() + " cannot be read. It has been left as it is.",
         "The score file " + scores.string() + " cannot be read. It has been left as it is."},
        {"a score file the send dialog reads", scores,
         [=, this] {
             platform::ScopedPrompts prompts;
             scores::frmSendHiScore dialog;
             std::string told;
             for (const auto& asked : prompts.script.asked)
                 told += asked.text.section('\n', 2, 2).toStdString();
             return told + " " + test_support::child<QLabel>(&dialog, "StatusTxt")->text().toStdString() + ", mails " +
                    dialog.rows()[1].name.toStdString();
         },
         "Gobble: " + scores.string() + " cannot be read. Damaged score file: Gobble, mails Nobody",
         "Gobble: " + scores.string() + " cannot be read. Damaged score file: Gobble, mails Nobody"},
        {"a chess board file", file, [=, this] { return chess::readNiFile(file).error; },
         "The file \"" + file.string() + "\" could not be read.",
         // The chess board file has a bound of its own, and says so.
         "\"" + file.string() + "\" is too large to be a chess board file."},
        {"a checkers board file", file,
         [=, this] {
             std::string error;
             return std::string(checkers::LoadBoardFile(file, &error) ? "loaded" : error);
         },
         // A checkers board file has one size, and a file of another is refused before it is read.
         "The board file cannot be read.", "The board file is damaged: it holds 1073741824 bytes instead of 728."},
        {"a box puzzle level set", file,
         [=, this] {
             box_puzzle::Game game;
             const box_puzzle::Outcome o = game.load(file, 1);
             return std::string(o.load == box_puzzle::LoadStatus::FileError ? "not read" : "read") +
                    (game.levelFile().empty() ? ", the game's file kept" : ", taken");
         },
         "not read, the game's file kept", "not read, the game's file kept"},
        {"a box puzzle position", file,
         [=, this] {
             box_puzzle::Game game;
             const box_puzzle::Outcome o = game.openPosition(file, 1, root / "levels.box");
             return std::string(o.load == box_puzzle::LoadStatus::FileError ? "not read" : "read");
         },
         "not read", "not read"},
        {"a box puzzle solution", file,
         [=, this] {
             box_puzzle::Game game;
             box_puzzle::SolutionReplay replay;
             const box_puzzle::Outcome o = replay.start(game, file, std::chrono::milliseconds(0));
             return std::string(o.load == box_puzzle::LoadStatus::FileError ? "not read" : "read") +
                    (replay.running() ? ", running" : "");
         },
         "not read", "not read"},
        {"the worm's settings", file,
         [=, this] {
             platform::SaveResult completed;
             const worm::GameSettings s = worm::readGameSettings(file, &completed);
             return std::to_string(s.width) + "x" + std::to_string(s.height) + " level " + std::to_string(s.level) +
                    (completed ? "" : ", " + platform::whyNotSaved(completed).toStdString());
         },
         "20x15 level 2, The settings file is damaged and has been left as it is.",
         "20x15 level 2, The settings file is damaged and has been left as it is."},
        {"pyramid's settings", file,
         [=, this] {
             const pyramid::LoadedSettings l = pyramid::loadSettings(file);
             return std::string(platform::isDamagedIniFile(file) ? "damaged" : "sound") + ", take " +
                    std::to_string(l.settings.take);
         },
         "damaged, take 3", "damaged, take 3"},
        {"a help page a link leads to", help / "1009.html",
         [=, this] {
             // The contents page is there and links to the page; the page itself is not a file.
             EXPECT_TRUE(platform::writeFileAtomically(help / "1001.html",
                                                       "<html><body><p>Contents</p><a href=\"1009.html\">Gobble</a>"
                                                       "</body></html>"));
             shell::HelpWindow window;
             window.showTopic(1009);
             const std::string direct = window.browser()->toPlainText().toStdString();
             window.showTopic(1001);
             window.browser()->setSource(QUrl("1009.html")); // as a click on the link does
             return direct + " / " + window.browser()->toPlainText().toStdString();
         },
         // The link shows an empty page, as a link to a page that is missing does.
         "There is no help page for topic 1009. / ",
         // A page there but refused shows empty, as a link to a missing page does.
         " / "},
    };
}

} // namespace

TEST_F(GameFilesTest, EveryGameFileIsOpenedOnlyWhenItIsAPlainFile) {
    for (const Opener& o : openers()) {
        for (const NotAFile kind : test_support::kEveryNotAFile) {
            SCOPED_TRACE(std::string(o.file) + " as " + test_support::nameOf(kind));
            const NotAFileInPlace there(o.place, kind);
            ASSERT_TRUE(there.made());
            EXPECT_EQ(o.use(), o.expected);
            EXPECT_FALSE(there.waitedOn()) << "the game waited on the FIFO";
            EXPECT_TRUE(there.stillThere());
        }
    }
}

// A gigabyte where a game's file belongs is refused as a damaged file is, at once and unread, and left as it is.
TEST_F(GameFilesTest, AGameFileFarLargerThanTheProgramWritesIsRefusedUnread) {
    for (const Opener& o : openers()) {
        SCOPED_TRACE(std::string(o.file) + " as a gigabyte");
        const test_support::HugeFileInPlace there(o.place);
        ASSERT_TRUE(there.made());
        const std::uint64_t before = test_support::bytesReadSoFar();
        EXPECT_EQ(o.use(), o.huge);
        EXPECT_LT(test_support::bytesReadSoFar() - before, test_support::HugeFileInPlace::kGigabyte / 16)
            << "the file was read";
        EXPECT_TRUE(there.stillThere());
    }
}
