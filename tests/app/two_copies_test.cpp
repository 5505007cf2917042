// SPDX-License-Identifier: GPL-3.0-or-later
// Every save of what a window reads, keeps in memory and writes later, with another copy of the program saving the
// same file between this copy's reading and its save: each save stores only what this copy changed, counts as the
// differences it made, and what the other copy saved stays. Each row goes through the calls its window makes. The
// best scores Gobble and Quintet keep are compared and written in one step with the reading when a game ends (their
// window tests store a better score meanwhile), and score tables merge their entries (tests/scores/tables/).

#include "games/checkers/checkers_settings_store.h"
#include "games/pyramid/pyramid_settings.h"
#include "games/worm/worm_settings.h"
#include "scores/mail/mail_settings.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "tests/support/temporary_roots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using platform::ProgramFolder;

namespace {

// One row of the table: a label for failure messages, the steps of one read–other save–own save
// sequence, and the text those steps must produce.
struct Save {
    const char* what;
    // The returned text starts with the reason from notSaved when this copy's save fails, so a
    // failed save can never equal the expected text.
    std::function<std::string()> run; // this copy reads, the other copy saves, this copy saves: what is stored then
    std::string expected;
};

class TwoCopiesTest : public testing::Test {
protected:
    test_support::TemporaryRoots roots;
    // Bound after roots because members are initialised in declaration order; putting it first
    // would read roots before it exists.
    const fs::path& root = roots.root();
};

// Gives an empty string on success and a readable reason otherwise, so each row can prefix it to
// the values it read back.
std::string notSaved(platform::SaveResult r) {
    return r ? "" : "not saved: " + platform::whyNotSaved(r).toStdString();
}

} // namespace

TEST_F(TwoCopiesTest, EverySaveOfWhatAWindowKeepsKeepsWhatAnotherCopySavedMeanwhile) {
    const fs::path pyramidFile = ProgramFolder::locateForWrite(pyramid::kSettingsFile);
    const fs::path wormFile = ProgramFolder::locateForWrite(worm::kSettingsFile);
    // A key missing from the file reads as "-", so a key that was never written shows up in the
    // compared text.
    const auto pyramidValue = [&](const char* key) {
        return platform::readIniString(pyramidFile, pyramid::kSettingsSection, key, "-");
    };
    // Reads each value back from the machine-wide settings store rather than through the checkers
    // loader, so the check sees exactly what was stored; a missing name gives "-".
    const auto checkersValue = [](const char* name) {
        return platform::readMachineValue(checkers::SettingsKeyPath, name).value_or("-").toStdString();
    };
    // The rows run in order and share the same temporary roots, so the second row removes the
    // Pyramid file that the first row left behind.
    const Save saves[] = {
        {"Pyramid's options and statistics, as its window closes",
         [&] {
             EXPECT_TRUE(platform::writeFileAtomically(pyramidFile, "[Pyramid]\nGame=5\nWins=5\nTake=3\n"));
             const pyramid::Settings read = pyramid::loadSettings(pyramidFile).settings;
             // read is kept unchanged as the base against which each save compares, so only the
             // fields that differ from it are stored.
             pyramid::Settings mine = read, theirs = read;
             theirs.gameNumber += 2;
             theirs.stats.wins += 2;
             theirs.take = 1;
             EXPECT_TRUE(pyramid::saveSettings(pyramidFile, read, theirs));
             // Counters are stored as differences: the other copy has already raised Game and Wins
             // from 5 to 7, so this +1 gives 8, while Take stays at the other copy's 1 because
             // this copy left it alone.
             mine.gameNumber += 1;
             mine.stats.wins += 1;
             mine.showCards = true;
             const std::string result = notSaved(pyramid::saveSettings(pyramidFile, read, mine));
             return result + "Game " + pyramidValue("Game") + ", Wins " + pyramidValue("Wins") + ", Take " +
                    pyramidValue("Take") + ", Show Cards " + pyramidValue("Show Cards");
         },
         "Game 8, Wins 8, Take 1, Show Cards True"},
        {"Pyramid's defaults, as its window finds no file",
         [&] {
             fs::remove(pyramidFile);
             EXPECT_FALSE(pyramid::fileExists(pyramidFile));
             // The other copy creates the file after this window has seen that none exists;
             // writeDefaults must keep these three keys and only add what is missing, such as
             // Cardback.
             EXPECT_TRUE(platform::writeIniStrings(pyramidFile, pyramid::kSettingsSection,
                                                   {{"Game", "3"}, {"Wins", "2"}, {"Take", "1"}}));
             const std::string result = notSaved(pyramid::writeDefaults(pyramidFile, true));
             return result + "Game " + pyramidValue("Game") + ", Wins " + pyramidValue("Wins") + ", Take " +
                    pyramidValue("Take") + ", Cardback " + pyramidValue("Cardback");
         },
         "Game 3, Wins 2, Take 1, Cardback 58"},
        {"the worm's options, as its dialog's Ok is pressed",
         [&] {
             fs::remove(wormFile);
             const worm::DialogValues shown = worm::readDialogValues(wormFile);
             const worm::DialogValues theirs = worm::readDialogValues(wormFile);
             EXPECT_TRUE(worm::writeDialogValues(wormFile, theirs, theirs.horz, theirs.vert, 4));
             // The width is the only field changed from what was shown, so the level index 4 saved
             // by the other copy survives and reads back as level 5.
             const std::string result =
                 notSaved(worm::writeDialogValues(wormFile, shown, "30", shown.vert, shown.levelIndex));
             const worm::GameSettings now = worm::readGameSettings(wormFile);
             return result + std::to_string(now.width) + "x" + std::to_string(now.height) + " level " +
                    std::to_string(now.level);
         },
         "30x15 level 5"},
        {"the checkers options, as one is clicked",
         [&] {
             platform::SaveResult completed;
             // completed reports whether filling in the missing settings on load was itself saved,
             // which is why it is checked before the rows' own saves.
             const checkers::CheckersSettings read = checkers::LoadAndCompleteCheckersSettings(completed);
             EXPECT_TRUE(completed);
             checkers::CheckersSettings mine = read, theirs = read;
             theirs.Name1 = "Other";
             theirs.MaxDepth = 7;
             EXPECT_TRUE(checkers::SaveChangedCheckersSettings(read, theirs));
             mine.MoveSpeed = 1000;
             const std::string result = notSaved(checkers::SaveChangedCheckersSettings(read, mine));
             return result + "Move Speed " + checkersValue("Move Speed") + ", Name 1 " + checkersValue("Name 1") +
                    ", MaxDepth " + checkersValue("MaxDepth");
         },
         "Move Speed 1000, Name 1 Other, MaxDepth 7"},
        {"the mail settings, as their dialog's Ok is pressed",
         [&] {
             // The single-argument save seeds every field, so each later field has a known value
             // before the two copies diverge.
             EXPECT_TRUE(scores::saveMailSettings(
                 scores::MailSettings{"mail.example.org", "here", "ann", "a@example.org", "b@example.org", "Bee"}));
             const scores::MailSettings shown = scores::loadMailSettings();
             scores::MailSettings mine = shown, theirs = shown;
             theirs.recipient = "elsewhere@example.org";
             // Each save passes shown as its base: the other copy changes only the recipient and
             // this copy only the helo name, so both changes and the untouched server remain.
             EXPECT_TRUE(scores::saveMailSettings(theirs, shown));
             mine.heloName = "there";
             const std::string result = notSaved(scores::saveMailSettings(mine, shown));
             const scores::MailSettings now = scores::loadMailSettings();
             return result + (now.heloName + ", " + now.recipient + ", " + now.server).toStdString();
         },
         "there, elsewhere@example.org, mail.example.org"},
    };
    for (const Save& s : saves) {
        // Labels any failure inside s.run() or the comparison with the row's description.
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.run(), s.expected);
    }
}
