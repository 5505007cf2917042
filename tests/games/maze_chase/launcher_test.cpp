// SPDX-License-Identifier: GPL-3.0-or-later
// The maze chase window inside the launcher: opened for its strip button, closed when another game starts, also
// while a game runs; its state stays with the program for the next opening.

#include "games/maze_chase/frm_gobble.h"
#include "games/maze_chase/maze_chase_info.h"
#include "games/maze_chase/maze_chase_score_table.h"

#include "platform/display_modes.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "scores/hiscore_table.h"
#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/picture_box.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"
#include "tests/support/game_rows.h"
#include "tests/support/ghost_catch.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace maze_chase;
using test_support::child;

namespace {

class GobbleInLauncher : public testing::Test {
protected:
    GobbleInLauncher()
        : modes(800, 600, 24),
          launcher(modes,
                   {test_support::opening(gameInfo(), [this] { return new frmGobble(game, rng); }),
                    test_support::otherGame(3, 1, 3, "mnuWorm"), test_support::otherGame(12, 3, 3, "mnuGravity")}),
          rng(9) {
        shell::setBoxOwner(&launcher); // as the program does
        launcher.startUp();
    }
    frmGobble* open() {
        launcher.LaunchGame(1, 1);
        return qobject_cast<frmGobble*>(launcher.findWindow("frmGobble"));
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    platform::FakeDisplayModes modes;
    frmMain launcher;
    platform::Random rng;
    MazeGame game;
};

} // namespace

TEST_F(GobbleInLauncher, OpensMaximisedAndClosesWhenAnotherGameStartsEvenDuringPlay) {
    QPointer<frmGobble> w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Gobble");
    EXPECT_EQ(launcher.currentGame(), kGameCode);
    EXPECT_EQ(launcher.helpContext(), 1009);
    EXPECT_TRUE(child<QMdiArea>(&launcher, "mdi")->activeSubWindow()->isMaximized());
    w->keyDown(49);
    for (int i = 0; i < 9; ++i)
        w->tmrReady_Timer();
    ASSERT_TRUE(child<platform::GameTimer>(w, "tmrKeyBoard")->enabled());
    launcher.LaunchGame(3, 3);
    settle();
    EXPECT_FALSE(w);

    // Reopened, the window resets what its load sets; the game itself is found as it was left.
    QPointer<frmGobble> again = open();
    ASSERT_TRUE(again);
    EXPECT_FALSE(game.running);
    EXPECT_FALSE(child<platform::GameTimer>(again, "tmrKeyBoard")->enabled());
    EXPECT_EQ(child<PictureBox>(again, "picScore")->shownText(), "0");
    again->keyDown(49);
    EXPECT_TRUE(game.running);
}

// Another game chosen from the menu while one of the window's boxes is open closes the window under the box; when
// the box returns, the window's code touches nothing of it, and the program goes on.
TEST_F(GobbleInLauncher, ChoosingAnotherGameWhileABoxIsOpenLeavesTheWindowAlone) {
    enum class Box { NameBox, ScoreTable, MapError, BestNotSaved };
    const struct {
        Box box;
        const char* name;
    } cases[] = {{Box::NameBox, "name box"},
                 {Box::ScoreTable, "score table"},
                 {Box::MapError, "map error"},
                 {Box::BestNotSaved, "best score not saved"}};
    const std::filesystem::path settings = (platform::settingsFolder() + "/settings.ini").toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(platform::ProgramFolder::locateForWrite("\\data\\gobble\\Recordes.dat"));
        EXPECT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "4500"));
        QPointer<frmGobble> w = open();
        ASSERT_TRUE(w);
        auto leave = [this] {
            launcher.menuItem("mnuWorm");
            settle();
        };
        platform::ScopedPrompts prompts;
        scores::ScopedNameBox asker([&]() -> std::optional<QString> {
            if (c.box == Box::NameBox)
                leave();
            return QString("Ann");
        });
        // The score table as the window shows it, less the wait for OK.
        w->showScoreTable = [&](std::optional<scores::NewScore> score) {
            // Read first: the window, and this function with it, may go while the table is made.
            const bool closeUnderTable = c.box == Box::ScoreTable;
            const auto leaveNow = leave;
            scores::offerScore(maze_chase::kScoreTable, &launcher, score);
            if (closeUnderTable)
                leaveNow();
        };
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { leave(); };
        if (c.box == Box::MapError) {
            w->mazePictureSource = [] { return QImage(); };
            w->keyDown(49);
        } else {
            if (c.box == Box::BestNotSaved) {
                // A settings file with a damaged line: the store refuses to rewrite it.
                std::ofstream out(settings, std::ios::binary);
                out << "[Gobble]\nGobbleHighscore\\Score=4500\n\x01\x02 not a key line\n";
            }
            w->keyDown(49);
            for (int i = 0; i < 9 && child<platform::GameTimer>(w, "tmrReady")->enabled(); ++i)
                w->tmrReady_Timer();
            game.player.Lives = 1;
            game.player.Score = 5000;
            game.bestScore = 5000;
            test_support::putGhostOnPlayer(game);
            w->tmrKeyBoard_Timer();
            ASSERT_TRUE(child<QTimer>(w, "killedTimer")->isActive()); // the game stands still for the sound
            w->killedSoundEnded();
        }
        std::filesystem::remove(settings);
        EXPECT_FALSE(w);
        EXPECT_EQ(launcher.currentGame(), 3);
        EXPECT_EQ(prompts.script.asked.size(), c.box == Box::MapError || c.box == Box::BestNotSaved ? 1u : 0u);
        game.running = false;
    }
}
