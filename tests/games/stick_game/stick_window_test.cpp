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

namespace {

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
    ~StickWindowTest() override {
        w.reset();
        // Every override the window pushed is gone with it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    void click(QWidget* target) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
        test_support::runPosted();
    }
    void clickStick(int row, int i) { click(w->stick(row, i)); }
    // Selects every stick of the row on the table and ends the turn with the End Turn button.
    void takeRow(int row) {
        for (int i = 0; i < row; ++i)
            if (w->stick(row, i)->state() == kOnTable)
                clickStick(row, i);
        click(w->endTurnButton());
    }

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
    EXPECT_EQ(w->playerText(), "Player's Turn");
    EXPECT_FALSE(w->endTurnButton()->isEnabled());
    int shown[kRowCount + 1] = {};
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i)
            shown[row] += w->stick(row, i)->isVisible();
    EXPECT_EQ(std::vector<int>(shown + 1, shown + 6), (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_TRUE(w->rowOption(5)->isChecked());
    EXPECT_FALSE(w->rowOption(3)->isChecked());
    EXPECT_TRUE(w->optPvsC()->isChecked());
    EXPECT_TRUE(w->optExpert()->isChecked());
    EXPECT_FALSE(w->optBeginner()->isChecked());
    EXPECT_TRUE(w->chkComputerThink()->isChecked());
    EXPECT_TRUE(w->chkMsgError()->isChecked());
    // Every control a player uses can be found by its name.
    EXPECT_EQ(w->endTurnButton()->accessibleName(), "End Turn");
    EXPECT_EQ(w->newButton()->accessibleName(), "New");
    EXPECT_EQ(w->resetButton()->accessibleName(), "Reset Score");
    EXPECT_EQ(w->stick(3, 1)->accessibleName(), "Row 3, stick 2");
}

TEST_F(StickWindowTest, ClickingSticksSelectsThemAndEndTurnHandsOverToTheComputer) {
    clickStick(4, 0);
    clickStick(4, 3);
    EXPECT_EQ(w->stick(4, 0)->state(), kSelected);
    EXPECT_TRUE(w->endTurnButton()->isEnabled());
    // A right click is no click.
    QTest::mouseClick(w->stick(4, 1), Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(w->stick(4, 1)->state(), kOnTable);

    click(w->endTurnButton());
    EXPECT_FALSE(w->stick(4, 0)->isVisible());
    EXPECT_FALSE(w->stick(4, 3)->isVisible());
    EXPECT_EQ(w->playerText(), "Computer's Turn");
    EXPECT_FALSE(w->endTurnButton()->isEnabled());
    EXPECT_TRUE(w->tmrAI().enabled());
    EXPECT_GE(w->tmrAI().interval(), kThinkMin);
    EXPECT_LE(w->tmrAI().interval(), kThinkMax);
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);

    // Sticks ignore clicks while the computer thinks.
    clickStick(1, 0);
    EXPECT_EQ(w->stick(1, 0)->state(), kOnTable);

    w->tmrAI_Timer();
    EXPECT_FALSE(w->tmrAI().enabled());
    EXPECT_EQ(w->playerText(), "Player's Turn");
    EXPECT_EQ(overrideShape(), Qt::UpArrowCursor);
    EXPECT_EQ(w->game().board().position()[3] - '0', 2);
}

TEST_F(StickWindowTest, EachComputerTurnStartsAFreshCount) {
    w->chkComputerThink()->setChecked(false);
    test_support::runPosted();
    takeRow(1);
    ASSERT_TRUE(w->tmrAI().enabled());
    EXPECT_EQ(w->tmrAI().interval(), kQuickAnswer);
    const int starts = w->tmrAI().countsStarted();
    // Four rows in an even game: the new game stops the turn and starts the computer's next one in the same
    // click; the count begins again.
    click(w->rowOption(4));
    EXPECT_EQ(w->playerText(), "Computer's Turn");
    EXPECT_TRUE(w->tmrAI().enabled());
    EXPECT_GT(w->tmrAI().countsStarted(), starts);
    // The check box is read when the next turn starts.
    w->chkComputerThink()->setChecked(true);
    test_support::runPosted();
    w->tmrAI_Timer();
    takeRow(1);
    EXPECT_GE(w->tmrAI().interval(), kThinkMin);
}

TEST_F(StickWindowTest, ADifferentRowIsRefusedWithAMessageOnlyWhenErrorMessagesIsChecked) {
    clickStick(2, 0);
    clickStick(3, 0);
    EXPECT_EQ(w->stick(3, 0)->state(), kOnTable);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "You can't pick up sticks from different rows.");
    EXPECT_EQ(prompts.script.asked[0].title, "Splinto - Error");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly | platform::kCritical);
    click(w->chkMsgError());
    test_support::runPosted();
    EXPECT_FALSE(w->chkMsgError()->isChecked());
    clickStick(3, 0);
    EXPECT_EQ(prompts.script.asked.size(), 1u);
    // Deselecting the only selected stick disables End Turn.
    clickStick(2, 0);
    EXPECT_FALSE(w->endTurnButton()->isEnabled());
}

TEST_F(StickWindowTest, TheLastStickEndsTheGameWithTheScoresBoxAndTheWinsSurviveReopening) {
    click(w->optPvsP());
    test_support::runPosted();
    click(w->rowOption(3));
    ASSERT_EQ(w->playerText(), "Player1's Turn");
    takeRow(1);
    takeRow(2);
    takeRow(3); // Player1 takes the last stick: Player2 wins
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].title, "Splinto - Scores");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly | platform::kInformation);
    EXPECT_EQ(prompts.script.asked[0].text, "Winner:\t\tPlayer2\n\nPlayer1's Wins:\t0\nPlayer2's Wins:\t\t1");
    EXPECT_EQ(w->playerText(), "Player1's Turn");
    EXPECT_TRUE(w->stick(3, 2)->isVisible());
    EXPECT_EQ(wins.Wins2, 1);

    // Closed and opened again: the wins stay, the options and names start as designed.
    w->close();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    w = std::make_unique<frmStickGame>(&rng, &wins);
    w->show();
    EXPECT_EQ(w->game().Wins2(), 1);
    EXPECT_EQ(w->game().GamesPlayed(), 0);
    EXPECT_TRUE(w->optPvsC()->isChecked());
    EXPECT_EQ(w->playerText(), "Player's Turn");
}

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

TEST_F(StickWindowTest, ModeOptionsEnableTheLevelsAndResetAsksBeforeClearing) {
    takeRow(5);
    w->tmrAI_Timer();
    click(w->optPvsP());
    test_support::runPosted();
    EXPECT_FALSE(w->optBeginner()->isEnabled());
    EXPECT_FALSE(w->optExpert()->isEnabled());
    EXPECT_FALSE(w->optBeginner()->isChecked());
    EXPECT_FALSE(w->optExpert()->isChecked());
    EXPECT_FALSE(w->optPvsC()->isChecked());
    EXPECT_EQ(w->playerText(), "Player1's Turn");
    EXPECT_FALSE(w->tmrAI().enabled());

    // Clicking the selected option leaves it selected and the game as it is.
    clickStick(2, 1);
    click(w->optPvsP());
    test_support::runPosted();
    EXPECT_TRUE(w->optPvsP()->isChecked());
    EXPECT_EQ(w->stick(2, 1)->state(), kSelected);

    click(w->optPvsC());
    test_support::runPosted();
    EXPECT_TRUE(w->optExpert()->isEnabled());
    EXPECT_TRUE(w->optExpert()->isChecked());
    click(w->optBeginner());
    test_support::runPosted();
    EXPECT_TRUE(w->optBeginner()->isChecked());
    EXPECT_FALSE(w->optExpert()->isChecked());

    wins = {4, 5};
    prompts.script.answers = {platform::kNo};
    click(w->resetButton());
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo | platform::kQuestion | platform::kDefaultButton2);
    EXPECT_EQ(prompts.script.asked[0].title, "Re-set the Scores");
    EXPECT_EQ(wins.Wins1, 4);
    prompts.script.answers = {platform::kYes};
    click(w->resetButton());
    EXPECT_EQ(wins.Wins1, 0);
    EXPECT_EQ(wins.Wins2, 0);
}

TEST_F(StickWindowTest, ResetDuringTheComputersTurnHoldsItsTimerUntilTheBoxCloses) {
    takeRow(1);
    ASSERT_TRUE(w->tmrAI().enabled());
    bool timerRanDuringBox = true;
    struct Watching : platform::Prompts {
        const frmStickGame* w;
        bool* running;
        int message(QWidget*, const QString&, int, const QString&) override {
            *running = w->tmrAI().enabled();
            return platform::kNo;
        }
        std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override {
            return std::nullopt;
        }
    } watching;
    watching.w = w.get();
    watching.running = &timerRanDuringBox;
    platform::setPrompts(&watching);
    click(w->resetButton());
    platform::setPrompts(&prompts.script);
    EXPECT_FALSE(timerRanDuringBox);
    EXPECT_TRUE(w->tmrAI().enabled());
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
}

TEST_F(StickWindowTest, MovesOverTheSurfacesRestoreTheButtonFaces) {
    clickStick(5, 0);
    QTest::mousePress(w->newButton(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(w->endTurnButton(), QPoint(5, 5));
    ASSERT_NE(w->newButton()->face(), shell::Face::Normal);
    ASSERT_NE(w->endTurnButton()->face(), shell::Face::Normal);
    QMouseEvent overImage(QEvent::MouseMove, QPointF(100, 120), QPointF(100, 120), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w->optionImage(), &overImage);
    EXPECT_EQ(w->newButton()->face(), shell::Face::Normal);
    EXPECT_NE(w->endTurnButton()->face(), shell::Face::Normal);
    QMouseEvent overFrame(QEvent::MouseMove, QPointF(5, 240), QPointF(5, 240), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w->gameFrame(), &overFrame);
    EXPECT_EQ(w->endTurnButton()->face(), shell::Face::Normal);
}

TEST_F(StickWindowTest, ClosingMidTurnStopsTheComputerAndGivesThePointerBack) {
    takeRow(1);
    ASSERT_TRUE(w->tmrAI().enabled());
    ASSERT_EQ(overrideShape(), Qt::WaitCursor);
    w->close();
    EXPECT_FALSE(w->tmrAI().enabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Shown again, it loads afresh.
    w->show();
    EXPECT_EQ(overrideShape(), Qt::UpArrowCursor);
    EXPECT_EQ(w->game().board().position(), "12344");
}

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
        for (int row = 1; row <= 3; ++row) {
            for (int i = 0; i < row; ++i)
                w->Stick_Click(row, i);
            w->lblEndTurn_Click();
        }
        ASSERT_EQ(session.Wins2, 1);
        QPointer<frmStickGame> watch(w);
        launcher.LaunchGame(1, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        launcher.LaunchGame(4, 3);
        w = qobject_cast<frmStickGame*>(launcher.findWindow("frmStickGame"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->game().Wins2(), 1);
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
        w = std::make_unique<frmStickGame>(&rng, &wins);
        w->show();
        wins = {4, 5};
        prompts.script.asked.clear();
        prompts.script.answers = {platform::kYes};
        prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { w.reset(); };
        switch (c.box) {
        case Box::DifferentRows:
            clickStick(2, 0);
            clickStick(3, 0);
            break;
        case Box::Scores:
            prompts.script.whileOpen = nullptr;
            click(w->optPvsP());
            test_support::runPosted();
            click(w->rowOption(3));
            takeRow(1);
            takeRow(2);
            wins = {4, 5}; // a change of mode starts the count afresh
            prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { w.reset(); };
            takeRow(3);
            break;
        case Box::Reset:
            click(w->resetButton());
            break;
        }
        prompts.script.whileOpen = nullptr;
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_EQ(wins.Wins1, c.box == Box::Reset ? 0 : 4);
        EXPECT_EQ(wins.Wins2, c.box == Box::Reset ? 0 : c.box == Box::Scores ? 6 : 5);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    w = std::make_unique<frmStickGame>(&rng, &wins);
}
