// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program writes, kept elsewhere and reached through a symbolic link in its place (absolute,
// relative, or a chain of two): a save writes the file the link leads to, in that file's folder, and every link
// stays; and through a link that leads nowhere nothing is written and the player is told. Each row saves the way its
// window does.

#include "games/box_puzzle/box_puzzle_position.h"
#include "games/box_puzzle/frm_box.h"
#include "games/checkers/checkers_board_file.h"
#include "games/checkers/checkers_settings_store.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/chess/chess_board_file.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/falling_blocks/falling_blocks_score_table.h"
#include "games/pyramid/pyramid_settings.h"
#include "games/worm/worm_settings.h"
#include "scores/hiscore_table.h"
#include "scores/mail/mail_settings.h"
#include "scores/score_file.h"

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/temporary_roots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::ProgramFolder;

namespace {

std::string bytesOf(const fs::path& file) {
    std::string bytes;
    return platform::readWholeFile(file, bytes) ? bytes : "<unreadable>";
}

std::string outcome(platform::SaveResult r) {
    return r ? "saved" : platform::whyNotSaved(r).toStdString();
}

// What the boxes the program showed said, one after another, but for the question a save asks every time (`usual`);
// "saved" when it said nothing else.
std::string told(const platform::ScriptedPrompts& script, const QString& usual = {}) {
    std::string all;
    for (const auto& asked : script.asked)
        if (usual.isEmpty() || !asked.text.contains(usual))
            all += (all.empty() ? "" : " | ") + asked.text.toStdString();
    return all.empty() ? "saved" : all;
}

struct Writer {
    const char* file;
    std::function<fs::path()> place; // where the program keeps it, or where the player saves it
    std::string before;              // what the file kept elsewhere holds before the save
    // Saves a change as the window does, and says how it went: "saved", or what the player was told.
    std::function<std::string()> save;
    // What the file kept elsewhere holds, as the program reads it.
    std::function<std::string(const fs::path& kept)> read;
    std::string after;   // what `read` gives once the save went through a link
    std::string refused; // what `save` says through a link that leads nowhere
    // What `save` says through a link while another copy keeps the lock of the file it leads to; empty for a file
    // the program does not lock (one the player chose in a file box).
    std::string busy = {};
};

class LinkedFilesTest : public testing::Test {
protected:
    LinkedFilesTest() {
        // The box window opens on the shipped levels.
        fs::create_directories(root / "resources" / "data" / "Box" / "Level");
        fs::copy_file(shipped / "data" / "Box" / "Level" / "Level.box",
                      root / "resources" / "data" / "Box" / "Level" / "Level.box");
    }
    ~LinkedFilesTest() override {
        std::error_code ec;
        fs::remove(settings, ec);
        fs::remove(machine, ec);
    }

    const fs::path shipped = ProgramFolder::resourceRoot();
    test_support::TemporaryRoots roots;
    const fs::path& root = roots.root();
    const fs::path settings = (platform::settingsFolder() + "/settings.ini").toStdString();
    const fs::path machine = (platform::settingsFolder() + "/machine.ini").toStdString();
    platform::ScopedPrompts prompts;
};

// One way a link can stand in a file's place: the links it makes, each with what it holds.
struct Shape {
    const char* what;
    std::function<std::vector<std::pair<fs::path, fs::path>>(const fs::path& place, const fs::path& kept,
                                                             const fs::path& between)>
        links;
};

} // namespace

TEST_F(LinkedFilesTest, EverySaveThroughALinkWritesTheFileItLeadsToAndKeepsTheLink) {
    const fs::path scores = ProgramFolder::locateForWrite(falling_blocks::kScoreTable.file);
    const fs::path worm = ProgramFolder::locateForWrite(worm::kSettingsFile);
    const fs::path pyramid = ProgramFolder::locateForWrite(pyramid::kSettingsFile);
    const fs::path chosen = root / "data" / "saved";
    std::string boxPosition;
    const std::string settingsBusy = outcome(platform::SaveStatus::Busy);
    const Writer writers[] = {
        {"settings.ini, by Mail Settings' OK", [&] { return settings; }, "[Other]\nkept=1\n",
         [] {
             scores::MailSettings mail;
             mail.server = "mail.example.org";
             mail.heloName = "linked";
             return outcome(scores::saveMailSettings(mail));
         },
         [](const fs::path& kept) {
             const std::string b = bytesOf(kept);
             return std::string(b.find("kept=1") != std::string::npos ? "kept=1" : "lost") +
                    (b.find("MailHeloName=linked") != std::string::npos ? ", MailHeloName=linked" : "");
         },
         "kept=1, MailHeloName=linked", "The settings file is damaged and has been left as it is.", settingsBusy},
        {"machine.ini, by a checkers option", [&] { return machine; }, "",
         [] {
             platform::SaveResult completed;
             const checkers::CheckersSettings read = checkers::LoadAndCompleteCheckersSettings(completed);
             if (!completed)
                 return outcome(completed);
             checkers::CheckersSettings mine = read;
             mine.Name1 = "Linked";
             return outcome(checkers::SaveChangedCheckersSettings(read, mine));
         },
         [](const fs::path& kept) {
             const std::string b = bytesOf(kept);
             return std::string(b.find("Linked") != std::string::npos ? "Name 1 Linked" : "lost");
         },
         "Name 1 Linked", "The settings file is damaged and has been left as it is.", settingsBusy},
        {"a score file, by a new score", [&] { return scores; },
         scores::encodeScoreFile(scores::defaultEntries("Tumble", 800), {}),
         [&] {
             const scores::EntryResult r =
                 scores::offerScore(falling_blocks::kScoreTable, nullptr, scores::NewScore{30000, QString("Linked")});
             return r.entered ? told(prompts.script) : "not entered: " + told(prompts.script);
         },
         [](const fs::path& kept) {
             scores::ReadResult r = scores::ReadScoreFile(kept);
             scores::SortScores(r.table);
             return scores::shownName(r.table[0]).substr(0, 6) + " " + std::to_string(r.table[0].EntryScore);
         },
         // As for any file that cannot be read, the player is offered to replace it; then he hears why that failed.
         "Linked 30000",
         "not entered: The score file " + scores.string() +
             " cannot be read. It has been left as it is. | The score file is damaged. Replace it with this table and "
             "your new score? | The high scores could not be saved.\n" +
             scores.string() + " is a link that leads to no file: No such file or directory",
         "not entered: Another copy of the program is using the score file " + scores.string() +
             " and does not let go of it (it may be stopped or waiting). Your score has not been entered yet.\n\n"
             "Retry once that copy goes on, or Cancel to give up this score."},
        {"the worm's Verme.ini, by its dialog's OK", [&] { return worm; }, "[Matriz]\nNivel=2\n",
         [&] {
             const worm::DialogValues shown = worm::readDialogValues(worm);
             return outcome(worm::writeDialogValues(worm, shown, "30", shown.vert, shown.levelIndex));
         },
         [](const fs::path& kept) { return std::to_string(worm::readGameSettings(kept).width) + " wide"; }, "30 wide",
         "The settings file is damaged and has been left as it is.", settingsBusy},
        {"Pyramid.ini, as its window closes", [&] { return pyramid; }, "[Pyramid]\nGame=5\n",
         [&] {
             const pyramid::Settings read = pyramid::loadSettings(pyramid).settings;
             pyramid::Settings now = read;
             now.gameNumber += 1;
             return outcome(pyramid::saveSettings(pyramid, read, now));
         },
         [](const fs::path& kept) { return "Game " + platform::readIniString(kept, "Pyramid", "Game", "-"); }, "Game 6",
         "The settings file is damaged and has been left as it is.", settingsBusy},
        {"a chess board, by its Save", [&] { return chosen; }, "old",
         [&] {
             chess::frmChess3Offline w;
             w.chooseFile = [&](chess::frmChess3Offline::FileDialog) {
                 return QString::fromStdString(chosen.string());
             };
             w.lblSave_Click();
             return told(prompts.script);
         },
         [](const fs::path& kept) {
             const chess::NiFileRead r = chess::readNiFile(kept);
             return r.error.empty() ? std::string("a board") : r.error;
         },
         "a board",
         "The board could not be saved to \"" + chosen.string() + "\": " + chosen.string() +
             " is a link that leads to no file: No such file or directory"},
        {"a checkers board, by its Save", [&] { return chosen; }, "old",
         [&] {
             checkers::frmCheckersMain w;
             w.chooseFile = [&](checkers::frmCheckersMain::FileDialog) {
                 return QString::fromStdString(chosen.string());
             };
             w.lblSave_Click();
             // Something stands where the player saves, so he is asked first; the answer is yes.
             return told(prompts.script, "already exists, overwrite?");
         },
         [](const fs::path& kept) {
             std::string error;
             return checkers::LoadBoardFile(kept, &error) ? std::string("a board") : error;
         },
         "a board",
         "Error: Unable to save saved\n" + chosen.string() +
             " is a link that leads to no file: No such file or directory"},
        {"a box position, by its Save", [&] { return chosen; }, "old",
         [&] {
             box_puzzle::BoxModule module;
             box_puzzle::frmBox w(module);
             w.chooseFile = [&](box_puzzle::frmBox::FileDialog) { return QString::fromStdString(chosen.string()); };
             boxPosition = box_puzzle::positionFileText(w.game());
             w.BoxGameSaveLabel_MouseDown(Qt::LeftButton);
             return told(prompts.script, "This will save the screen");
         },
         [&](const fs::path& kept) {
             return bytesOf(kept) == boxPosition ? std::string("the board shown") : bytesOf(kept);
         },
         "the board shown", "Error: Unable to save saved"},
    };
    const Shape shapes[] = {
        {"an absolute link",
         [](const fs::path& place, const fs::path& kept, const fs::path&) {
             return std::vector<std::pair<fs::path, fs::path>>{{place, kept}};
         }},
        {"a relative link",
         [](const fs::path& place, const fs::path& kept, const fs::path&) {
             return std::vector<std::pair<fs::path, fs::path>>{{place, kept.lexically_relative(place.parent_path())}};
         }},
        {"a chain of two links",
         [](const fs::path& place, const fs::path& kept, const fs::path& between) {
             return std::vector<std::pair<fs::path, fs::path>>{
                 {place, between}, {between, kept.lexically_relative(between.parent_path())}};
         }},
    };
    for (const Writer& w : writers) {
        const fs::path place = w.place();
        const fs::path elsewhere = root / "kept";
        const fs::path kept = elsewhere / place.filename();
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(w.file) + " through " + s.what);
            fs::remove_all(elsewhere);
            fs::remove_all(root / "between");
            fs::remove(place);
            fs::create_directories(elsewhere);
            fs::create_directories(root / "between");
            fs::create_directories(place.parent_path());
            ASSERT_TRUE(platform::writeFileAtomically(kept, w.before));
            const auto links = s.links(place, kept, root / "between" / "link");
            for (const auto& [link, target] : links)
                fs::create_symlink(target, link);
            prompts.script.asked.clear();

            EXPECT_EQ(w.save(), "saved");
            EXPECT_EQ(w.read(kept), w.after);
            for (const auto& [link, target] : links) {
                EXPECT_TRUE(fs::is_symlink(link)) << link << " was replaced";
                std::error_code ec;
                EXPECT_EQ(fs::read_symlink(link, ec), target) << link;
            }
            // The save was made beside the kept file, and left nothing but its lock there; beside the link, nothing.
            for (const fs::directory_entry& e : fs::directory_iterator(elsewhere))
                EXPECT_TRUE(e.path() == kept || e.path() == platform::FileLock::lockFileOf(kept)) << e.path();
            for (const fs::directory_entry& e : fs::directory_iterator(place.parent_path()))
                EXPECT_FALSE(e.path().filename().string().starts_with("." + place.filename().string())) << e.path();
        }

        if (!w.busy.empty()) {
            // Another copy that reaches the file directly keeps this copy, which reaches it through the link, out.
            SCOPED_TRACE(std::string(w.file) + " through a link while another copy keeps the file it leads to");
            fs::remove(place);
            fs::create_symlink(kept, place);
            ASSERT_TRUE(platform::writeFileAtomically(kept, w.before));
            const test_support::OtherCopyLock other(kept);
            ASSERT_TRUE(other.held());
            prompts.script.asked.clear();
            prompts.script.answers = {platform::kCancel}; // a score entry offers to try again
            EXPECT_EQ(w.save(), w.busy);
            prompts.script.answers.clear();
            EXPECT_EQ(bytesOf(kept), w.before);
        }

        SCOPED_TRACE(std::string(w.file) + " through a link that leads nowhere");
        fs::remove_all(elsewhere);
        fs::remove(place);
        fs::create_symlink(elsewhere / "gone" / place.filename(), place);
        prompts.script.asked.clear();
        EXPECT_EQ(w.save(), w.refused);
        EXPECT_TRUE(fs::is_symlink(place));
        EXPECT_FALSE(fs::exists(elsewhere)) << "a folder was made where the link points";
        fs::remove(place);
    }
}
