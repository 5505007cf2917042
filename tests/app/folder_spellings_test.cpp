// SPDX-License-Identifier: GPL-3.0-or-later
// Every scored game with its data folder there in two spellings ("tumble" and "Tumble"): the game's table and the
// send dialog, which spell the folder differently, show and write the same file, and the mail sends what the table
// shows. The spelling that holds a score file wins; where both do, the first in byte order (the capital one).

#include "games/blackjack/blackjack_score_table.h"
#include "games/dice_game/dice_game_score_table.h"
#include "games/falling_blocks/falling_blocks_score_table.h"
#include "games/maze_chase/maze_chase_score_table.h"
#include "games/solitaire/solitaire_score_table.h"
#include "games/worm/worm_score_table.h"
#include "scores/frm_send_hiscore.h"
#include "scores/hiscore_table.h"
#include "scores/mail/mail_message.h"
#include "scores/score_file.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "tests/support/temporary_roots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// One scored game, with the second spelling of its folder. The test creates that spelling beside
// the one its table's file path names.
struct Game {
    const scores::ScoreTableInfo* table;
    int row;              // in the send dialog and its mail
    const char* spelling; // of its folder, besides the one its table names
};

// A score file whose best entry is `name` with `score`.
std::string scoreFile(const char* name, std::int32_t score) {
    // Starts from the default entries and puts `name` with `score` in the first place; the test
    // expects that entry to show as the table's best.
    scores::ScoreTable t = scores::defaultEntries("Someone", 10);
    t[0] = {scores::fitName(name), score};
    return scores::encodeScoreFile(t, {});
}

std::string bytesOf(const fs::path& file) {
    std::string bytes;
    return platform::readWholeFile(file, bytes) ? bytes : "<none>";
}

QString best(const scores::EntryResult& r) {
    // Trimmed, so any blank padding in the shown name is kept out of the comparison with the
    // expected "name score".
    return QString::fromStdString(scores::shownName(r.table[0])).trimmed() + " " +
           QString::number(r.table[0].EntryScore);
}

QString mailed(int row) {
    // Each call makes a new dialog, so what it shows reflects the files as they stand at that
    // moment.
    const scores::frmSendHiScore dialog;
    const scores::ScoreMailRow r = dialog.rows()[static_cast<std::size_t>(row)];
    return r.name + " " + r.score;
}

} // namespace

TEST(FolderSpellings, EveryCallerOfAScoreFileReachesTheSameSpellingOfItsFolder) {
    const test_support::TemporaryRoots roots;
    const platform::ScopedPrompts prompts;
    const Game games[] = {
        {&dice_game::kScoreTable, scores::kMailQuintet, "quintet"},
        {&maze_chase::kScoreTable, scores::kMailGobble, "Gobble"},
        {&falling_blocks::kScoreTable, scores::kMailTumble, "Tumble"},
        {&worm::kScoreTable, scores::kMailVermes, "Vermes"},
        {&blackjack::kScoreTable, scores::kMailBlackJack, "blackjack"},
        {&solitaire::kScoreTable, scores::kMailSolitaire, "Solitaire"},
    };
    struct Layout {
        const char* what;
        bool capitalHolds, smallHolds;
        const char* wins;
    };
    const Layout layouts[] = {
        {"both spellings hold a file", true, true, "Capital"},
        {"only the small spelling holds one", false, true, "Small"},
        {"only the capital spelling holds one", true, false, "Capital"},
    };
    for (const Game& g : games) {
        // The folder as the table spells it is the second part of its split path.
        const std::string named = platform::splitProgramPath(g.table->file)[1];
        std::string capital = named, small = g.spelling;
        // After the swap, `capital` is the spelling first in byte order. For "tumble" and
        // "Tumble", 'T' sorts before 't', so `capital` becomes "Tumble" whichever way the table
        // spells it.
        if (capital > small)
            std::swap(capital, small);
        for (const Layout& l : layouts) {
            SCOPED_TRACE(std::string(g.table->caption) + " in " + capital + "/ and " + small + "/: " + l.what);
            const fs::path data = roots.root() / "data";
            // The data folder is cleared each round, so the files of one layout never decide the
            // next.
            fs::remove_all(data);
            fs::create_directories(data / capital);
            fs::create_directories(data / small);
            if (l.capitalHolds) {
                ASSERT_TRUE(platform::writeFileAtomically(data / capital / "Recordes.dat", scoreFile("Capital", 7000)));
            }
            if (l.smallHolds) {
                ASSERT_TRUE(platform::writeFileAtomically(data / small / "Recordes.dat", scoreFile("Small", 6000)));
            }
            const fs::path winner = data / (l.wins == std::string("Capital") ? capital : small) / "Recordes.dat";
            const fs::path loser = data / (l.wins == std::string("Capital") ? small : capital) / "Recordes.dat";
            const std::string loserBefore = bytesOf(loser);
            // The winner's best entry as best() and mailed() render it, for example "Small 6000".
            const QString shown = QString(l.wins) + (l.wins == std::string("Capital") ? " 7000" : " 6000");

            EXPECT_EQ(best(scores::offerScore(*g.table, nullptr)), shown) << "the table";
            EXPECT_EQ(mailed(g.row), shown) << "the send dialog";
            // A score of 30000 is offered under the name "Newest". It must be entered and then
            // mailed, it must go only to the winner's file, and it must lead that file once
            // sorted.
            const scores::EntryResult entered =
                scores::offerScore(*g.table, nullptr, scores::NewScore{30000, QString("Newest")});
            EXPECT_TRUE(entered.entered);
            EXPECT_EQ(mailed(g.row), "Newest 30000") << "the send dialog after a new score";
            EXPECT_EQ(bytesOf(loser), loserBefore) << "the other spelling was written";
            scores::ReadResult read = scores::ReadScoreFile(winner);
            // Sorted first, because the order of entries in the file need not be their ranking.
            scores::SortScores(read.table);
            EXPECT_EQ(read.table[0].EntryScore, 30000);
        }
    }
}
