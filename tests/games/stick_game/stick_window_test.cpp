// SPDX-License-Identifier: GPL-3.0-or-later
// The stick window on the offscreen platform: its controls mirror the game, clicks reach the rules, message boxes
// go through the prompts, and the mouse pointer follows the game and comes back when the window goes.

#include "games/stick_game/frm_stick_game.h"
#include "games/stick_game/stick_game_info.h"
#include "games/stick_game/stick_widgets.h"

#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"

#include "platform/display_modes.h"
#include "platform/prompts.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"

#include "tests/support/game_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace stick;
using test_support::child;

namespace {

// Tests build a frmStickGame around a seeded Random and a StickWins record, show it, and drive it
// either with mouse clicks or by calling its handler slots directly, finding its child widgets by
// object name. Message boxes go through the platform prompts, which the fixture replaces with a
// script; checks read the boxes asked for and set the answers. The pointer is checked through the
// application's override cursor: the window pushes one while shown and must have removed it once
// closed or destroyed. Each helper click is followed by runPosted, so posted work reaches the game
// before the next check.
std::optional<Qt::CursorShape> overrideShape() {
    if (const QCursor* c = QApplication::overrideCursor())
        return c->shape();
    return std::nullopt;
}

class StickWindowTest : public testing::Test {
protected:
    StickWindowTest() : rng(21) {
        w = std::make_unique<frmStickGame>(&rng, &wins);
        w->show();
    }
    // Destroying the window first lets the check below confirm that it removed its override cursor
    // while the prompts and the wins still exist.
    ~StickWindowTest() override {
        w.reset();
        // Every override the window pushed is gone with it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    void click(QWidget* target) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
        test_support::runPosted();
    }
    // Stick `i` (from 0) of row `row` (from 1).
    StickView* stick(int row, int i) const {
        // Sticks are found by the object name "Stick<row>_<index>"; for example, Stick3_1 is the
        // second stick of row 3.
        return dynamic_cast<StickView*>(child(w.get(), QString("Stick%1_%2").arg(row).arg(i)));
    }
    platform::GameTimer* tmrAI() const { return child<platform::GameTimer>(w.get(), "tmrAI"); }
    QRadioButton* option(const char* name) const { return child<QRadioButton>(w.get(), name); }
    QString turnText() const { return child<QLabel>(w.get(), "lblPlayer")->text(); }
    void clickStick(int row, int i) { click(stick(row, i)); }
    // Selects every stick of the row on the table and ends the turn with the End Turn button.
    void takeRow(int row) {
        // Selects every stick left in the row by clicking it, then ends the turn with the End Turn
        // surface.
        for (int i = 0; i < row; ++i)
            if (stick(row, i)->state() == kOnTable)
                clickStick(row, i);
        click(child(w.get(), "picEndTurn"));
    }

    // prompts is declared first, so the scripted prompts are in place before the window is built
    // and are destroyed after every other member.
    platform::ScopedPrompts prompts;
    platform::Random rng;
    StickWins wins;
    std::unique_ptr<frmStickGame> w;
};

} // namespace

TEST_F(StickWindowTest, OpensAsDesignedWithTheComputersOpeningMade) {
    EXPECT_EQ(w->objectName(), "frmStickGame");
    EXPECT_EQ(w->windowTitle(), "Splinto");
    EXPECT_EQ(w->cursor().shape(), Qt::UpArrowCursor);
    EXPECT_EQ(overrideShape(), Qt::UpArrowCursor);
    EXPECT_EQ(turnText(), "Player's Turn");
    EXPECT_FALSE(child(w.get(), "picEndTurn")->isEnabled());
    // Index 0 is left unused so rows can index the array directly. Removed sticks are hidden, so
    // the visible counts 1, 2, 3, 4, 4 match the position "12344".
    int shown[kRowCount + 1] = {};
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i)
            shown[row] += stick(row, i)->isVisible();
    EXPECT_EQ(std::vector<int>(shown + 1, shown + 6), (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_TRUE(option("optRow5")->isChecked());
    EXPECT_FALSE(option("optRow3")->isChecked());
    EXPECT_TRUE(option("optPvsC")->isChecked());
    EXPECT_TRUE(option("optExpert")->isChecked());
    EXPECT_FALSE(option("optBeginner")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w.get(), "chkComputerThink")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w.get(), "chkMsgError")->isChecked());
    // Every control a player uses can be found by its name.
    EXPECT_EQ(child(w.get(), "picEndTurn")->accessibleName(), "End Turn");
    EXPECT_EQ(child(w.get(), "picNew")->accessibleName(), "New");
    EXPECT_EQ(child(w.get(), "picReset")->accessibleName(), "Reset Score");
    // Accessible names count sticks from 1, so index 1 is "Stick 2".
    EXPECT_EQ(stick(3, 1)->accessibleName(), "Stick 2 in row 3");
}

TEST_F(StickWindowTest, ClickingSticksSelectsThemAndEndTurnHandsOverToTheComputer) {
    clickStick(4, 0);
    clickStick(4, 3);
    EXPECT_EQ(stick(4, 0)->state(), kSelected);
    EXPECT_TRUE(child(w.get(), "picEndTurn")->isEnabled());
    // A right click is no click.
    QTest::mouseClick(stick(4, 1), Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(stick(4, 1)->state(), kOnTable);

    click(child(w.get(), "picEndTurn"));
    // Sticks taken at End Turn are hidden.
    EXPECT_FALSE(stick(4, 0)->isVisible());
    EXPECT_FALSE(stick(4, 3)->isVisible());
    EXPECT_EQ(turnText(), "Computer's Turn");
    EXPECT_FALSE(child(w.get(), "picEndTurn")->isEnabled());
    EXPECT_TRUE(tmrAI()->enabled());
    EXPECT_GE(tmrAI()->interval(), kThinkMin);
    EXPECT_LE(tmrAI()->interval(), kThinkMax);
    // While the computer thinks, the window shows a wait cursor through the override stack.
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);

    // Sticks ignore clicks while the computer thinks.
    clickStick(1, 0);
    EXPECT_EQ(stick(1, 0)->state(), kOnTable);

    // Calling the timer slot directly plays the computer's turn without waiting for the interval.
    w->tmrAI_Timer();
    EXPECT_FALSE(tmrAI()->enabled());
    EXPECT_EQ(turnText(), "Player's Turn");
    EXPECT_EQ(overrideShape(), Qt::UpArrowCursor);
    // Character 3 of the position is row 4, so the computer's reply left the two sticks the player
    // kept in that row.
    EXPECT_EQ(w->game().board().position()[3] - '0', 2);
}

// With the think box cleared the computer answers after kQuickAnswer. Choosing 4 rows in an even
// game starts a new game in which the computer opens, so the timer count is started again.
TEST_F(StickWindowTest, EachComputerTurnStartsAFreshCount) {
    child<QCheckBox>(w.get(), "chkComputerThink")->setChecked(false);
    test_support::runPosted();
    takeRow(1);
    ASSERT_TRUE(tmrAI()->enabled());
    EXPECT_EQ(tmrAI()->interval(), kQuickAnswer);
    const int starts = tmrAI()->countsStarted();
    // Four rows in an even game: the new game stops the turn and starts the computer's next one in the same
    // click; the count begins again.
    click(option("optRow4"));
    EXPECT_EQ(turnText(), "Computer's Turn");
    EXPECT_TRUE(tmrAI()->enabled());
    EXPECT_GT(tmrAI()->countsStarted(), starts);
    // The check box is read when the next turn starts.
    child<QCheckBox>(w.get(), "chkComputerThink")->setChecked(true);
    test_support::runPosted();
    w->tmrAI_Timer();
    takeRow(1);
    EXPECT_GE(tmrAI()->interval(), kThinkMin);
}

// The refusal goes to the prompts as an OK-only critical box. After the check box is cleared, the
// same click asks nothing.
TEST_F(StickWindowTest, ADifferentRowIsRefusedWithAMessageOnlyWhenErrorMessagesIsChecked) {
    clickStick(2, 0);
    clickStick(3, 0);
    EXPECT_EQ(stick(3, 0)->state(), kOnTable);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "You can't pick up sticks from different rows.");
    EXPECT_EQ(prompts.script.asked[0].title, "Splinto - Error");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly | platform::kCritical);
    click(child<QCheckBox>(w.get(), "chkMsgError"));
    test_support::runPosted();
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkMsgError")->isChecked());
    clickStick(3, 0);
    EXPECT_EQ(prompts.script.asked.size(), 1u);
    // Deselecting the only selected stick disables End Turn.
    clickStick(2, 0);
    EXPECT_FALSE(child(w.get(), "picEndTurn")->isEnabled());
}

// In Player Vs Player with 3 rows, Player1 takes rows 1 and 3 and so takes the last stick. The
// scores box reaches the prompts with plain line feeds.
TEST_F(StickWindowTest, TheLastStickEndsTheGameWithTheScoresBoxAndTheWinsSurviveReopening) {
    click(option("optPvsP"));
    test_support::runPosted();
    click(option("optRow3"));
    ASSERT_EQ(turnText(), "Player1's Turn");
    takeRow(1);
    takeRow(2);
    takeRow(3); // Player1 takes the last stick: Player2 wins
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].title, "Splinto - Scores");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly | platform::kInformation);
    EXPECT_EQ(prompts.script.asked[0].text, "Winner:\t\tPlayer2\n\nPlayer1's Wins:\t0\nPlayer2's Wins:\t\t1");
    EXPECT_EQ(turnText(), "Player1's Turn");
    // The next game is laid out at once, so the third stick of row 3 is visible again.
    EXPECT_TRUE(stick(3, 2)->isVisible());
    EXPECT_EQ(wins.Wins2, 1);

    // Closed and opened again: the wins stay, the options and names start as designed.
    w->close();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    w = std::make_unique<frmStickGame>(&rng, &wins);
    w->show();
    EXPECT_EQ(w->game().Wins2(), 1);
    EXPECT_EQ(w->game().GamesPlayed(), 0);
    EXPECT_TRUE(option("optPvsC")->isChecked());
    EXPECT_EQ(turnText(), "Player's Turn");
}

// Windows built without arguments all share the record from sessionWins, so a value set while one
// exists is seen by the next. The record is restored at the end so other tests start from it.
TEST_F(StickWindowTest, TheSessionWinsAreSharedByEveryWindowOfTheRun) {
    StickWins& session = frmStickGame::sessionWins();
    const StickWins before = session;
    {
        frmStickGame a;
        a.lblReset_Click(); // the script answers Yes
        EXPECT_EQ(session.Wins1, 0);
        session.Wins1 = 3;
    }
    frmStickGame b;
    EXPECT_EQ(b.game().Wins1(), 3);
    session = before;
}

// Ending the player's turn and playing the computer's reply leaves the game at the player's turn
// before the mode is switched.
TEST_F(StickWindowTest, ModeOptionsEnableTheLevelsAndResetAsksBeforeClearing) {
    takeRow(5);
    w->tmrAI_Timer();
    click(option("optPvsP"));
    test_support::runPosted();
    // In Player Vs Player both levels are disabled and unchecked, and any pending computer turn is
    // stopped.
    EXPECT_FALSE(option("optBeginner")->isEnabled());
    EXPECT_FALSE(option("optExpert")->isEnabled());
    EXPECT_FALSE(option("optBeginner")->isChecked());
    EXPECT_FALSE(option("optExpert")->isChecked());
    EXPECT_FALSE(option("optPvsC")->isChecked());
    EXPECT_EQ(turnText(), "Player1's Turn");
    EXPECT_FALSE(tmrAI()->enabled());

    // Clicking the selected option leaves it selected and the game as it is.
    clickStick(2, 1);
    click(option("optPvsP"));
    test_support::runPosted();
    EXPECT_TRUE(option("optPvsP")->isChecked());
    EXPECT_EQ(stick(2, 1)->state(), kSelected);

    click(option("optPvsC"));
    test_support::runPosted();
    EXPECT_TRUE(option("optExpert")->isEnabled());
    EXPECT_TRUE(option("optExpert")->isChecked());
    click(option("optBeginner"));
    test_support::runPosted();
    EXPECT_TRUE(option("optBeginner")->isChecked());
    EXPECT_FALSE(option("optExpert")->isChecked());

    // The window reads this same object, so assigning to it sets the wins it shows.
    wins = {4, 5};
    prompts.script.answers = {platform::kNo};
    click(child(w.get(), "picReset"));
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    // The reset question is a Yes/No box with the second button, No, as the default.
    EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo | platform::kQuestion | platform::kDefaultButton2);
    EXPECT_EQ(prompts.script.asked[0].title, "Re-set the Scores");
    EXPECT_EQ(wins.Wins1, 4);
    prompts.script.answers = {platform::kYes};
    click(child(w.get(), "picReset"));
    EXPECT_EQ(wins.Wins1, 0);
    EXPECT_EQ(wins.Wins2, 0);
}

TEST_F(StickWindowTest, ResetDuringTheComputersTurnHoldsItsTimerUntilTheBoxCloses) {
    takeRow(1);
    ASSERT_TRUE(tmrAI()->enabled());
    // The flag starts true so the check fails if the box was never asked.
    bool timerRanDuringBox = true;
    struct Watching : platform::Prompts {
        const platform::GameTimer* timer;
        bool* running;
        // The override records whether the computer's timer is running while the box is open, and
        // answers No.
        int message(QWidget*, const QString&, int, const QString&) override {
            *running = timer->enabled();
            return platform::kNo;
        }
        std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override {
            return std::nullopt;
        }
    } watching;
    watching.timer = tmrAI();
    watching.running = &timerRanDuringBox;
    platform::setPrompts(&watching);
    click(child(w.get(), "picReset"));
    // The script is reinstalled before the checks, so the global prompts never point at this local
    // object after it goes out of scope.
    platform::setPrompts(&prompts.script);
    EXPECT_FALSE(timerRanDuringBox);
    // After the box closes the timer runs again and the wait cursor is still shown.
    EXPECT_TRUE(tmrAI()->enabled());
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
}

// Pressing New and moving onto End Turn changes both button faces. A move over the option image
// restores only New, and a move over Frame2 restores End Turn.
TEST_F(StickWindowTest, MovesOverTheSurfacesRestoreTheButtonFaces) {
    clickStick(5, 0);
    auto* newButton = child<StickButton>(w.get(), "picNew");
    auto* endTurn = child<StickButton>(w.get(), "picEndTurn");
    QTest::mousePress(newButton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(endTurn, QPoint(5, 5));
    ASSERT_NE(newButton->face(), shell::Face::Normal);
    ASSERT_NE(endTurn->face(), shell::Face::Normal);
    QMouseEvent overImage(QEvent::MouseMove, QPointF(100, 120), QPointF(100, 120), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(child(w.get(), "imgOption"), &overImage);
    EXPECT_EQ(newButton->face(), shell::Face::Normal);
    EXPECT_NE(endTurn->face(), shell::Face::Normal);
    QMouseEvent overFrame(QEvent::MouseMove, QPointF(5, 240), QPointF(5, 240), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(child(w.get(), "Frame2"), &overFrame);
    EXPECT_EQ(endTurn->face(), shell::Face::Normal);
}

// Closing mid-turn stops the timer and removes the cursor. Showing the window again loads a new
// game with the computer's opening.
TEST_F(StickWindowTest, ClosingMidTurnStopsTheComputerAndGivesThePointerBack) {
    takeRow(1);
    ASSERT_TRUE(tmrAI()->enabled());
    ASSERT_EQ(overrideShape(), Qt::WaitCursor);
    w->close();
    EXPECT_FALSE(tmrAI()->enabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Shown again, it loads afresh.
    w->show();
    EXPECT_EQ(overrideShape(), Qt::UpArrowCursor);
    EXPECT_EQ(w->game().board().position(), "12344");
}

// The session wins are saved and cleared so this run starts from zero. The launcher is given the
// stick game and one other game, and launching the other game closes the stick window.
TEST(StickWindowInLauncher, ClosedByTheNextGameAndReopenedWithTheWinsOfTheRun) {
    platform::ScopedPrompts prompts;
    platform::FakeDisplayModes modes(800, 600, 24);
    StickWins& session = frmStickGame::sessionWins();
    const StickWins saved = session;
    session = {};
    {
        frmMain launcher(modes, {gameInfo(), test_support::otherGame(2, 1, 2, "mnuTumble")});
        shell::setBoxOwner(&launcher); // as the program does
        launcher.startUp();
        launcher.LaunchGame(4, 3);
        auto* w = qobject_cast<frmStickGame*>(launcher.findWindow("frmStickGame"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Splinto");
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::UpArrowCursor);
        // Two people play three rows; Player1 takes the last stick.
        w->optPvsP_Click();
        w->optRow_Click(3);
        // Each row is taken whole in turn: Player1 takes row 1, Player2 row 2, and Player1 row 3,
        // so Player2 wins.
        for (int row = 1; row <= 3; ++row) {
            for (int i = 0; i < row; ++i)
                w->Stick_Click(row, i);
            w->lblEndTurn_Click();
        }
        ASSERT_EQ(session.Wins2, 1);
        QPointer<frmStickGame> watch(w);
        launcher.LaunchGame(1, 2);
        // The closed window is deleted later, so pending deferred deletes are sent before the
        // QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        launcher.LaunchGame(4, 3);
        w = qobject_cast<frmStickGame*>(launcher.findWindow("frmStickGame"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->game().Wins2(), 1);
        // The reopened window keeps the session's wins but uses the default side names of Player
        // Vs Computer.
        EXPECT_EQ(w->game().SideName2(), "Player");
        launcher.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    session = saved;
}

// The window closed while one of its boxes is open (another game chosen meanwhile): when the box returns, nothing of
// the window or its game is touched; the wins, which outlive the window, are kept or cleared as answered.
TEST_F(StickWindowTest, ClosingTheWindowWhileABoxIsOpenLeavesItAlone) {
    enum class Box { DifferentRows, Scores, Reset };
    const struct {
        Box box;
        const char* name;
    } cases[] = {{Box::DifferentRows, "different rows"}, {Box::Scores, "scores"}, {Box::Reset, "reset question"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new window, because the hook below destroys it while the box is open.
        w = std::make_unique<frmStickGame>(&rng, &wins);
        w->show();
        wins = {4, 5};
        prompts.script.asked.clear();
        prompts.script.answers = {platform::kYes};
        // The hook runs while a box is open and destroys the window there. The script answers Yes.
        prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { w.reset(); };
        switch (c.box) {
        case Box::DifferentRows:
            clickStick(2, 0);
            clickStick(3, 0);
            break;
        case Box::Scores:
            // The hook is off while the game is set up, so only the scores box at the end of the
            // game closes the window.
            prompts.script.whileOpen = nullptr;
            click(option("optPvsP"));
            test_support::runPosted();
            click(option("optRow3"));
            takeRow(1);
            takeRow(2);
            wins = {4, 5}; // a change of mode starts the count afresh
            prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { w.reset(); };
            takeRow(3);
            break;
        case Box::Reset:
            click(child(w.get(), "picReset"));
            break;
        }
        prompts.script.whileOpen = nullptr;
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(prompts.script.asked.size(), 1u);
        // Only the Yes to the reset clears the wins. The scores case adds Player2's win to the 5,
        // giving 6, and the refusal leaves both counts unchanged.
        EXPECT_EQ(wins.Wins1, c.box == Box::Reset ? 0 : 4);
        EXPECT_EQ(wins.Wins2, c.box == Box::Reset ? 0 : c.box == Box::Scores ? 6 : 5);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // A window is built again so the fixture destructor has one to destroy and check.
    w = std::make_unique<frmStickGame>(&rng, &wins);
}
