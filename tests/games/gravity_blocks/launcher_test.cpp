// SPDX-License-Identifier: GPL-3.0-or-later
// The gravity blocks window inside the launcher: opened for its strip button, and closed together with its boxes
// when another game starts, also while a box is open or a move is playing.

#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/gravity_blocks/gravity_blocks_info.h"
#include "games/gravity_blocks/gravity_board_view.h"

#include "platform/display_modes.h"
#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "tests/support/child.h"
#include "tests/support/game_rows.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace gb = gravity_blocks;

namespace {

class GravityInLauncherTest : public testing::Test {
protected:
    GravityInLauncherTest()
        : modes(800, 600, 24),
          launcher(modes, {test_support::opening(gb::gameInfo(), [this] { return new gb::frmGravityPuzzle(rng); }),
                           test_support::otherGame(11, 3, 2, "mnuPicPuzzle")}),
          rng(3) {
        shell::setBoxOwner(&launcher); // as the program does
        launcher.startUp();
    }
    ~GravityInLauncherTest() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &launcher && w->isVisible())
                w->close();
    }
    gb::frmGravityPuzzle* open() {
        launcher.LaunchGame(3, 3);
        return qobject_cast<gb::frmGravityPuzzle*>(launcher.findWindow("frmGravityPuzzle"));
    }
    // The open top-level box of this name.
    static QDialog* box(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }
    // Another game's strip button: the launcher unloads the gravity windows first.
    void startAnotherGame() { launcher.LaunchGame(3, 2); }
    // Lets the launcher's closed windows go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    platform::FakeDisplayModes modes;
    frmMain launcher;
    platform::Random rng;
};

} // namespace

TEST_F(GravityInLauncherTest, OpensMaximisedAndClosesWhenAnotherGameStarts) {
    QPointer<gb::frmGravityPuzzle> w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Gravity Puzzle");
    EXPECT_EQ(launcher.currentGame(), gb::kGameCode);
    EXPECT_TRUE(test_support::child<QMdiArea>(&launcher, "mdi")->activeSubWindow()->isMaximized());
    startAnotherGame();
    settle();
    EXPECT_FALSE(w);
}

TEST_F(GravityInLauncherTest, TheNewGameDialogBelongsToTheLauncherAndClosesWithTheGame) {
    QPointer<gb::frmGravityPuzzle> w = open();
    ASSERT_TRUE(w);
    const gb::Settings before = w->engine().settings();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QDialog* d = box("frmGravityNewGame");
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->parentWidget(), &launcher);
        EXPECT_TRUE(d->isModal());
        startAnotherGame(); // closes the window and the dialog by their names
    });
    QTest::keyClick(test_support::child(w, "picBoard"), Qt::Key_F2);
    EXPECT_TRUE(seen);
    EXPECT_EQ(box("frmGravityNewGame"), nullptr);
    if (w) {
        EXPECT_EQ(w->engine().settings(), before); // the closed dialog started nothing
    }
    settle();
    EXPECT_FALSE(w);
}

TEST_F(GravityInLauncherTest, TheSummaryBoxClosesWithTheGame) {
    QPointer<gb::frmGravityPuzzle> w = open();
    ASSERT_TRUE(w);
    w->startBoard(4, 2, 2, 2, {0, 0, 0, 0});
    QTest::mouseClick(test_support::child(w, "picBoard"), Qt::LeftButton, Qt::NoModifier, QPoint(26, 26));
    QPointer<QTimer> tmrMove = test_support::child<QTimer>(w, "tmrMove"); // runs while the move plays
    ASSERT_TRUE(tmrMove->isActive());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QDialog* d = box("frmGravityGameOver");
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), "Gravity Blocks");
        startAnotherGame();
    });
    while (w && tmrMove->isActive())
        w->tmrMove_Timer(); // the last step opens the box, modally
    EXPECT_TRUE(seen);
    EXPECT_EQ(box("frmGravityGameOver"), nullptr);
    settle();
    EXPECT_FALSE(w);
}

TEST_F(GravityInLauncherTest, AMoveStillPlayingEndsWithTheWindow) {
    QPointer<gb::frmGravityPuzzle> w = open();
    ASSERT_TRUE(w);
    w->startBoard(4, 2, 2, 2, {0, 0, 0, 0});
    QTest::mouseClick(test_support::child(w, "picBoard"), Qt::LeftButton, Qt::NoModifier, QPoint(26, 26));
    QPointer<QTimer> tmrMove = test_support::child<QTimer>(w, "tmrMove"); // runs while the move plays
    ASSERT_TRUE(tmrMove->isActive());
    startAnotherGame();
    ASSERT_TRUE(w); // closed, not yet deleted
    EXPECT_FALSE(tmrMove->isActive());
    w->tmrMove_Timer();
    EXPECT_EQ(box("frmGravityGameOver"), nullptr);
    settle();
    EXPECT_FALSE(w);
}
