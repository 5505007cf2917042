// The maze chase window inside the launcher: opened for its strip button, closed when another game starts, also
// while a game runs; its state stays with the program for the next opening.

#include "games/maze_chase/frm_gobble.h"

#include "platform/display_modes.h"
#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

using namespace maze_chase;

namespace {

class GobbleInLauncher : public testing::Test {
protected:
    GobbleInLauncher() : modes(800, 600, 24), launcher(modes), rng(9) {
        launcher.setGameWindow(shell::game::Gobble, [this] { return new frmGobble(game, rng); });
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
    EXPECT_EQ(launcher.currentGame(), shell::game::Gobble);
    EXPECT_EQ(launcher.helpContext(), 1009);
    EXPECT_TRUE(launcher.mdiArea()->activeSubWindow()->isMaximized());
    w->keyDown(49);
    for (int i = 0; i < 9; ++i)
        w->tmrReady_Timer();
    ASSERT_TRUE(w->tmrKeyBoard().enabled());
    launcher.LaunchGame(3, 3);
    settle();
    EXPECT_FALSE(w);

    // Reopened, the window resets what its load sets; the game itself is found as it was left.
    QPointer<frmGobble> again = open();
    ASSERT_TRUE(again);
    EXPECT_FALSE(game.running);
    EXPECT_FALSE(again->tmrKeyBoard().enabled());
    EXPECT_EQ(again->scoreShown(), "0");
    again->keyDown(49);
    EXPECT_TRUE(game.running);
}
