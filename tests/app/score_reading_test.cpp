// SPDX-License-Identifier: GPL-3.0-or-later
// Every place that reads a score table, with the file missing, damaged and whole: reading writes nothing (no score
// file, folder, lock file or setting comes or changes), a missing file shows its default entries, a damaged one is
// told by its path and left as it is. A file is written only by the entry of a score.

#include "games/blackjack/blackjack_score_table.h"
#include "games/dice_game/dice_game_score_table.h"
#include "games/falling_blocks/falling_blocks_score_table.h"
#include "games/maze_chase/frm_gobble.h"
#include "games/maze_chase/maze_chase_score_table.h"
#include "games/solitaire/solitaire_score_table.h"
#include "games/worm/worm_score_table.h"
#include "scores/frm_send_hiscore.h"
#include "scores/hiscore_table.h"
#include "scores/score_file.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "tests/support/child.h"

#include <QCheckBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::ProgramFolder;

namespace {

const scores::ScoreTableInfo* const kTables[] = {&falling_blocks::kScoreTable, &worm::kScoreTable,
                                                 &solitaire::kScoreTable,      &maze_chase::kScoreTable,
                                                 &dice_game::kScoreTable,      &blackjack::kScoreTable};

// Every file and folder below a root, with a file's bytes and a link's target: what a write would change.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec)))
        return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        std::string what;
        if (it->is_symlink())
            what = "link to " + fs::read_symlink(p).string();
        else if (it->is_directory())
            what = "folder";
        else
            platform::readWholeFile(p, what);
        out[fs::relative(p, root).string()] = what;
    }
    return out;
}

// What stands where each score file belongs, for every game and the score mail's seventh row.
enum class State { Missing, MissingInItsFolder, Short, Folder, Whole };

const char* nameOf(State s) {
    switch (s) {
    case State::Missing:
        return "missing, its folder too";
    case State::MissingInItsFolder:
        return "missing in its folder";
    case State::Short:
        return "damaged: 100 bytes";
    case State::Folder:
        return "a folder in its place";
    case State::Whole:
        return "whole, Zed best with 9999";
    }
    return "?";
}

std::vector<std::string> allScoreFiles() {
    std::vector<std::string> files;
    for (const auto* t : kTables)
        files.emplace_back(t->file);
    for (const scores::SendRowConfig& row : scores::sendRowConfigs())
        files.emplace_back(row.file);
    return files;
}

void putInPlace(State s) {
    fs::remove_all(ProgramFolder::dataRoot());
    for (const std::string& file : allScoreFiles()) {
        const fs::path path = ProgramFolder::locateForWrite(file); // the folder, made for the test
        switch (s) {
        case State::Missing:
            fs::remove_all(ProgramFolder::dataRoot());
            return;
        case State::MissingInItsFolder:
            break;
        case State::Short:
            ASSERT_TRUE(platform::writeFileAtomically(path, std::string(100, 'x')));
            break;
        case State::Folder:
            fs::create_directories(path);
            break;
        case State::Whole: {
            scores::ScoreTable t = scores::defaultEntries("Old", 10);
            t[4] = {scores::fitName("Zed"), 9999};
            ASSERT_TRUE(scores::WriteScoreFile(path, t, "and bytes after the table"));
            break;
        }
        }
    }
}

QString gobbleFile() {
    return QString::fromStdString(ProgramFolder::locate(maze_chase::kScoreTable.file).string());
}

struct Reader {
    const char* what;
    // Reads the tables as the program does, and says what it shows of Gobble's: its best name and score.
    std::function<std::string()> read;
};

std::string shown(const scores::HiscoreRecord& best) {
    QString name = QString::fromStdString(scores::shownName(best));
    while (name.endsWith(' '))
        name.chop(1);
    return name.toStdString() + " " + std::to_string(best.EntryScore);
}

} // namespace

// Rule: reading a score table writes nothing; a file is written only by the entry of a score into it.
TEST(ScoreReading, ReadingAScoreTableWritesNothingWhereverItIsRead) {
    const Reader readers[] = {
        {"the table from a HiScore button",
         [] {
             std::string gobble;
             for (const auto* t : kTables) {
                 const scores::EntryResult r = scores::offerScore(*t, nullptr);
                 EXPECT_FALSE(r.created || r.entered);
                 if (t == &maze_chase::kScoreTable)
                     gobble = shown(r.table[0]);
             }
             return gobble;
         }},
        {"the table offered a score it does not keep (0)",
         [] {
             return shown(scores::offerScore(maze_chase::kScoreTable, nullptr, scores::NewScore{0, {}}).table[0]);
         }},
        {"the table offered a best score whose name is declined",
         [] {
             const scores::ScopedNameBox declined([] { return std::nullopt; });
             const scores::EntryResult r =
                 scores::offerScore(maze_chase::kScoreTable, nullptr, scores::NewScore{99999, {}});
             EXPECT_FALSE(r.entered);
             return shown(r.table[0]);
         }},
        {"the score mail opening",
         [] {
             scores::frmSendHiScore dialog;
             const scores::ScoreMailRow row = dialog.rows()[scores::kMailGobble];
             return (row.name + " " + row.score).toStdString();
         }},
        {"the score mail's rows switched off and on",
         [] {
             scores::frmSendHiScore dialog;
             for (int r = 0; r < scores::kScoreMailRowCount; ++r) {
                 auto* box = test_support::child<QCheckBox>(&dialog, QString("chk") + scores::sendRowConfigs()[r].key);
                 box->click();
                 box->click();
             }
             const scores::ScoreMailRow row = dialog.rows()[scores::kMailGobble];
             return (row.name + " " + row.score).toStdString();
         }},
        {"Gobble opening",
         [] {
             maze_chase::MazeGame game;
             platform::Random rng(1);
             maze_chase::frmGobble gobble(game, rng);
             return "best " + std::to_string(gobble.game().bestScore);
         }},
    };
    const fs::path settings = platform::settingsFolder().toStdString();
    for (const State state : {State::Missing, State::MissingInItsFolder, State::Short, State::Folder, State::Whole}) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.what) + ", " + nameOf(state));
            putInPlace(state);
            // A best score the maze chase stored with an earlier table.
            ASSERT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "9000"));
            const auto data = snapshot(ProgramFolder::dataRoot());
            const auto settingsBefore = snapshot(settings);
            platform::ScopedPrompts prompts;

            const std::string what = reader.read();

            EXPECT_EQ(snapshot(ProgramFolder::dataRoot()), data) << "reading wrote";
            EXPECT_EQ(snapshot(settings), settingsBefore) << "reading wrote a setting";
            const bool damaged = state == State::Short || state == State::Folder;
            if (damaged) {
                EXPECT_TRUE(std::any_of(prompts.script.asked.begin(), prompts.script.asked.end(),
                                        [](const auto& asked) { return asked.text.contains(gobbleFile()); }))
                    << "Gobble's damaged file went untold";
            } else {
                EXPECT_TRUE(prompts.script.asked.empty()) << prompts.script.asked[0].text.toStdString();
            }
            const bool gobble = std::string(reader.what) == "Gobble opening";
            const bool mail = std::string(reader.what).find("score mail") != std::string::npos;
            // A missing file shows the default entries, whose best both the table and the mail show as Gobble 10
            // with 4500, and the maze chase's best score is theirs. A damaged file is switched off in the mail.
            std::string expected;
            if (state == State::Whole)
                expected = gobble ? "best 9000" : "Zed 9999";
            else if (!damaged)
                expected = gobble ? "best 4500" : "Gobble 10 4500";
            else if (mail)
                expected = "Nobody 0";
            else if (gobble)
                expected = "best 9000";
            if (!expected.empty()) {
                EXPECT_EQ(what, expected);
            }
        }
    }
}

// Entering a score is what writes a missing file: made from the table's default entries with the new entry, and for
// the maze chase its stored best score set back to theirs with it, before the new score is compared.
TEST(ScoreReading, EnteringAScoreMakesAMissingFileFromItsDefaults) {
    putInPlace(State::Missing);
    ASSERT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "9000"));
    const scores::ScopedNameBox ann([] { return std::optional<QString>("Ann"); });
    const scores::EntryResult r = scores::offerScore(maze_chase::kScoreTable, nullptr, scores::NewScore{100, {}});
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.entered);
    const scores::ReadResult read = scores::ReadScoreFile(ProgramFolder::locate(maze_chase::kScoreTable.file));
    ASSERT_EQ(read.status, scores::ReadStatus::Ok);
    scores::ScoreTable expected = scores::defaultEntries(maze_chase::kScoreTable);
    scores::SortScores(expected);
    expected[9] = {scores::fitName("Ann"), 100};
    scores::ScoreTable onDisk = read.table;
    scores::SortScores(onDisk);
    EXPECT_EQ(onDisk, expected);
    EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), "4500");
}
