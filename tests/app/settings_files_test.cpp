// SPDX-License-Identifier: GPL-3.0-or-later
// Every INI file the program reads and writes, as a player may have edited it by hand, through the calls its window
// makes: read one way whatever line ends and mark an editor gave it, a save changing only its own lines in the
// player's one section, and a dialog, a close or an opening with nothing changed writing nothing. (Each file's own
// tests hold the cases of its values: tests/platform/ for the INI file and the settings store, tests/games/ for the
// games.)

#include "games/checkers/checkers_settings_store.h"
#include "games/pyramid/pyramid_settings.h"
#include "games/solitaire/solitaire_rules.h"
#include "games/worm/worm_settings.h"
#include "scores/mail/mail_settings.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "tests/support/file_writes.h"
#include "tests/support/temporary_roots.h"
#include "tests/support/text_styles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using platform::ProgramFolder;

namespace {

class SettingsFilesTest : public testing::Test {
protected:
    test_support::TemporaryRoots roots;
    const fs::path pyramidFile = ProgramFolder::locateForWrite(pyramid::kSettingsFile);
    const fs::path wormFile = ProgramFolder::locateForWrite(worm::kSettingsFile);
    const fs::path settingsFile = (platform::settingsFolder() + "/settings.ini").toStdString();
    const fs::path machineFile = (platform::settingsFolder() + "/machine.ini").toStdString();
};

std::string contents(const fs::path& file) {
    std::string s;
    platform::readWholeFile(file, s);
    return s;
}

std::string saved(platform::SaveResult r) {
    return r ? "saved" : "not saved: " + platform::whyNotSaved(r).toStdString();
}

// The checkers' thirteen values as the game writes them, one "name=value" line each below their section line.
std::vector<std::string> checkersLines(const fs::path& machineFile) {
    QFile::remove(QString::fromStdString(machineFile.string()));
    EXPECT_TRUE(checkers::SaveCheckersSettings(checkers::CheckersSettings{}));
    std::vector<std::string> lines;
    std::string text = contents(machineFile);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

// Each file with each line end (a line feed, a carriage return and a line feed, a carriage return alone, mixed),
// with and without a byte-order mark: what the game reads is the player's, and its save changes its own lines in
// the player's section alone. (A mark or carriage returns alone made Pyramid.ini and Verme.ini read as empty and
// the next save add a second section; they made settings.ini and machine.ini damaged.)
TEST_F(SettingsFilesTest, EveryIniFileIsReadOneWayAndASaveChangesOnlyItsOwnLines) {
    struct File {
        const char* what;
        fs::path file;
        std::vector<std::string> lines;
        std::function<std::string()> read;
        std::function<platform::SaveResult()> save;
        std::vector<std::pair<std::string, std::string>> changed; // lines the save sets, from and to
    };
    std::vector<std::string> checkers = checkersLines(machineFile);
    const File files[] = {
        {"Pyramid.ini, as the window deals and closes",
         pyramidFile,
         {"[Pyramid]", "Show Cards=False", "Take=3", "Cardback=54", "Random Deck=False", "Game=100", "Sound=True",
          "Wins=7", "1-3=0", "4-9=1", "10-18=0", "19-28=2"},
         [&] {
             const pyramid::Settings s = pyramid::loadSettings(pyramidFile).settings;
             return "game " + std::to_string(s.gameNumber) + ", wins " + std::to_string(s.stats.wins);
         },
         [&] {
             const pyramid::Settings read = pyramid::loadSettings(pyramidFile).settings;
             pyramid::Settings now = read;
             now.gameNumber += 1;
             return pyramid::saveSettings(pyramidFile, read, now);
         },
         {{"Game=100", "Game=101"}}},
        {"Verme.ini, as a new game reads it and the dialog's Ok sets the level",
         wormFile,
         {"[Matriz]", "Dimensao_Matriz_X=30", "Dimensao_Matriz_Y=25", "Nivel=4"},
         [&] {
             const worm::GameSettings s = worm::readGameSettings(wormFile);
             return std::to_string(s.width) + "x" + std::to_string(s.height) + " level " + std::to_string(s.level);
         },
         [&] {
             const worm::DialogValues shown = worm::readDialogValues(wormFile);
             return worm::writeDialogValues(wormFile, shown, shown.horz, shown.vert, 5);
         },
         {{"Nivel=4", "Nivel=6"}}},
        {"settings.ini, Quintet's best score beaten",
         settingsFile,
         {"[Quintet]", "QuintetHighscore\\Name=Zed", "QuintetHighscore\\Score=200"},
         [] {
             return (platform::getSetting("Quintet", "QuintetHighscore", "Name") + " " +
                     platform::getSetting("Quintet", "QuintetHighscore", "Score"))
                 .toStdString();
         },
         [] {
             return platform::updateSettings("Quintet", "QuintetHighscore", [](auto& values) {
                 values["Score"] = "250";
                 values["Name"] = "Bea";
             });
         },
         {{"Name=Zed", "Name=Bea"}, {"Score=200", "Score=250"}}},
        {"settings.ini, Gobble's best score beaten",
         settingsFile,
         {"[Gobble]", "GobbleHighscore\\Score=4500"},
         [] { return platform::getSetting("Gobble", "GobbleHighscore", "Score").toStdString(); },
         [] {
             return platform::updateSettings("Gobble", "GobbleHighscore",
                                             [](auto& values) { values["Score"] = "4600"; });
         },
         {{"Score=4500", "Score=4600"}}},
        {"settings.ini, the solitaire's options, which it only reads",
         settingsFile,
         {"[OrvoSol]", "Ann\\Front=2", "Ann\\Deck=3"},
         [] {
             solitaire::Settings s;
             solitaire::loadSettings(s, [](const char* key, const char* def) {
                 return platform::getSetting("OrvoSol", "Ann", key, def).toStdString();
             });
             return "front " + std::to_string(s.front) + ", deck " + std::to_string(s.back);
         },
         nullptr,
         {}},
        {"settings.ini, the mail settings' Ok",
         settingsFile,
         {"[Quorrel]", "Mail\\MailServer=mail.example.org", "Mail\\MailHeloName=here", "Mail\\MailLogin=ann"},
         [] { return (scores::loadMailSettings().server + " " + scores::loadMailSettings().heloName).toStdString(); },
         [] {
             const scores::MailSettings shown = scores::loadMailSettings();
             scores::MailSettings mine = shown;
             mine.heloName = "there";
             return scores::saveMailSettings(mine, shown);
         },
         {{"MailHeloName=here", "MailHeloName=there"}}},
        {"machine.ini, the checkers opening and an option",
         machineFile,
         checkers,
         [] {
             platform::SaveResult completed;
             const checkers::CheckersSettings s = checkers::LoadAndCompleteCheckersSettings(completed);
             return saved(completed) + ", " + s.Name1 + ", depth " + std::to_string(s.MaxDepth);
         },
         [] {
             const checkers::CheckersSettings read = checkers::LoadCheckersSettings();
             checkers::CheckersSettings now = read;
             now.MoveSpeed = 1000;
             return checkers::SaveChangedCheckersSettings(read, now);
         },
         {{"Move%20Speed=500", "Move%20Speed=1000"}}},
    };
    const std::string expectedReads[] = {
        "game 100, wins 7",      "30x25 level 4",           "Zed 200", "4500", "front 2, deck 3",
        "mail.example.org here", "saved, Attacker, depth 5"};
    for (std::size_t f = 0; f < std::size(files); ++f) {
        const File& file = files[f];
        for (const test_support::TextStyle& style : test_support::everyTextStyle()) {
            SCOPED_TRACE(std::string(file.what) + ", " + style.what);
            std::vector<std::string> lines = file.lines;
            lines.insert(lines.end(), {"[Other]", "; kept"});
            const std::string before = style.text(lines);
            ASSERT_TRUE(platform::writeFileAtomically(file.file, before));
            testsupport::FileWrites writes(file.file);
            ASSERT_TRUE(writes.watching());
            EXPECT_EQ(file.read(), expectedReads[f]);
            EXPECT_EQ(contents(file.file), before) << "reading writes nothing";
            EXPECT_EQ(writes.take(), 0);
            EXPECT_TRUE(platform::damagedSettingsFiles().isEmpty());
            if (!file.save)
                continue;
            EXPECT_EQ(saved(file.save()), "saved");
            std::string expected = before;
            for (const auto& [from, to] : file.changed) {
                ASSERT_NE(expected.find(from), std::string::npos) << from;
                expected.replace(expected.find(from), from.size(), to);
            }
            EXPECT_EQ(contents(file.file), expected);
            EXPECT_EQ(writes.take(), 1);
        }
        fs::remove(file.file);
    }
}

// Every dialog, close or opening that saves an INI file, on a file the player spelt his own way (quotes, comments,
// blanks, a value the game reads by its leading number, a line the settings store cannot use): with nothing changed
// it writes nothing, and the file stays byte for byte. (The worm's Game Settings Ok rewrote its three lines, the
// pyramid's close its eleven, the checkers' opening every value spelt otherwise than the game writes it.)
TEST_F(SettingsFilesTest, EveryDialogOrCloseWithNothingChangedWritesNothing) {
    const std::string settings = "\xEF\xBB\xBF; by hand\r\n[Quorrel]\r\nMail\\MailServer = mail.example.org ; work\r\n"
                                 "Mail\\MailHeloName=\"here\"\r\n[Notes/]\r\nmine=1\r\n[Gobble]\r\n"
                                 "GobbleHighscore\\Score=4500 ; mine\r\n[Quintet]\r\nQuintetHighscore\\Name=\"Zed\"\r\n"
                                 "QuintetHighscore\\Score=200\r\n[OrvoSol]\r\nAnn\\Front= 2\r\n";
    std::string machine;
    for (const std::string& line : checkersLines(machineFile))
        machine += (line.find("MaxDepth=") != std::string::npos ? line + " plies" : line) + "\r";
    struct Case {
        const char* what;
        fs::path file;
        std::string before;
        std::function<platform::SaveResult()> act;
    };
    const Case cases[] = {
        {"the worm's Game Settings Ok", wormFile,
         "; mine\r\n[Matriz]\r\nDimensao_Matriz_X = \"30\"\r\nDimensao_Matriz_Y=25 ; tall\r\nNivel='3.0'\r\n",
         [&] {
             const worm::DialogValues shown = worm::readDialogValues(wormFile);
             return worm::writeDialogValues(wormFile, shown, shown.horz, shown.vert, shown.levelIndex);
         }},
        {"the pyramid's close", pyramidFile,
         "[Pyramid]\r\nShow Cards = \"True\"\r\nTake=1.0\r\nCardback=60 ; blue\r\nRandom Deck=0\r\nGame=100\r\n"
         "Sound=-1\r\nWins=7\r\n1-3=1\r\n4-9=2\r\n10-18=3\r\n19-28=4\r\n",
         [&] {
             const pyramid::Settings read = pyramid::loadSettings(pyramidFile).settings;
             return pyramid::saveSettings(pyramidFile, read, read);
         }},
        {"the checkers' opening", machineFile, machine,
         [] {
             platform::SaveResult completed;
             checkers::LoadAndCompleteCheckersSettings(completed);
             return completed;
         }},
        {"a checkers option set as it was", machineFile, machine,
         [] {
             const checkers::CheckersSettings read = checkers::LoadCheckersSettings();
             return checkers::SaveChangedCheckersSettings(read, read);
         }},
        {"the mail settings' Ok", settingsFile, settings,
         [] {
             const scores::MailSettings shown = scores::loadMailSettings();
             return scores::saveMailSettings(shown, shown);
         }},
        {"Gobble's game ended below the best", settingsFile, settings,
         [] {
             return platform::updateSettings("Gobble", "GobbleHighscore", [](auto& values) {
                 if (values["Score"].toInt() < 100)
                     values["Score"] = "100";
             });
         }},
        {"Quintet's game ended below the best", settingsFile, settings,
         [] {
             return platform::updateSettings("Quintet", "QuintetHighscore", [](auto& values) {
                 if (values["Score"].toInt() < 150)
                     values["Score"] = "150";
             });
         }},
        {"the solitaire's window reading its options", settingsFile, settings,
         [] {
             solitaire::Settings s;
             solitaire::loadSettings(s, [](const char* key, const char* def) {
                 return platform::getSetting("OrvoSol", "Ann", key, def).toStdString();
             });
             return s.front == 2 ? platform::SaveResult(platform::SaveStatus::Saved)
                                 : platform::SaveResult(platform::SaveStatus::Failed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::writeFileAtomically(c.file, c.before));
        testsupport::FileWrites writes(c.file);
        ASSERT_TRUE(writes.watching());
        EXPECT_EQ(saved(c.act()), "saved");
        EXPECT_EQ(writes.take(), 0);
        EXPECT_EQ(contents(c.file), c.before);
        EXPECT_TRUE(platform::damagedSettingsFiles().isEmpty());
    }
}
