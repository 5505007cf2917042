// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the games that goes grey or hidden while it has the focus, as a player without a mouse meets it
// in the launcher: pressed by Space, the focus goes where play goes on (the sticks, the dice, the hand's next
// action, the board), never to the next control in Tab order, whose Space would start the game over, leave it or
// open a table; a second Space there plays on.

#include "app/game_windows.h"
#include "games/blackjack/frm_bj_insur.h"
#include "games/blackjack/frm_bj_main.h"
#include "games/box_puzzle/frm_box.h"
#include "games/checkers/checkers_settings_store.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/stick_game/frm_stick_game.h"
#include "games/stick_game/stick_ai.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"

#include "platform/display_modes.h"
#include "platform/game_timer.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/fresh_game.h"
#include "tests/support/game_rows.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::child;

// The blackjack's cards, dealt as a test lays them out.
class ScriptedCards : public blackjack::CardSource {
public:
    std::deque<int> cards;
    int draw() override {
        if (cards.empty()) {
            ADD_FAILURE() << "the round drew a card the test did not lay out";
            return 2;
        }
        const int c = cards.front();
        cards.pop_front();
        return c;
    }
};

QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString("nothing");
}

class PlayGoesOn : public testing::Test {
protected:
    PlayGoesOn() : modes(800, 600, 24), launcher(modes, rows()) {
        launcher.startUp();
        QApplication::setActiveWindow(&launcher);
        QApplication::processEvents();
    }
    ~PlayGoesOn() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &launcher && w->isVisible())
                w->close();
    }

    // Every game as the program opens it, but the blackjack, which deals the cards the test lays out and shows its
    // hall of fame nowhere but in `tables`.
    std::vector<shell::GameInfo> rows() {
        std::vector<shell::GameInfo> all = app::games();
        for (shell::GameInfo& row : all) {
            if (row.windowName != "frmBJMain")
                continue;
            row = test_support::opening(row, [this] {
                auto* w = new blackjack::frmBJMain(&shoe);
                w->showScoreTable = [this](std::optional<scores::NewScore>) { ++tables; };
                return w;
            });
        }
        return all;
    }

    QWidget* open(const char* windowName) {
        for (const shell::GameInfo& row : launcher.games().games())
            if (row.windowName == windowName)
                return test_support::openGameAfresh(launcher, row);
        return nullptr;
    }

    // Space on the control that has the focus, then what the event loop runs after the press.
    static void space() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        test_support::runPosted();
    }
    static void focus(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
    }

    platform::ScopedPrompts prompts;
    platform::FakeDisplayModes modes;
    ScriptedCards shoe;
    int tables = 0;
    frmMain launcher;
};

} // namespace

namespace {

// The sticks on the table, by row and place.
std::vector<QWidget*> sticksLeft(QWidget* window) {
    std::vector<QWidget*> left;
    for (int row = 1; row <= 5; ++row)
        for (int i = 0; i < row; ++i)
            if (QWidget* s = window->findChild<QWidget*>(QString("Stick%1_%2").arg(row).arg(i)); s && s->isVisible())
                left.push_back(s);
    return left;
}

} // namespace

// Stick: End Turn greys once pressed; the focus goes to the first stick left, not to New, where a second Space
// started a new game at once (13 sticks became 15).
TEST_F(PlayGoesOn, EndTurnLeavesTheFocusOnTheFirstStickLeft) {
    QWidget* w = open("frmStickGame");
    ASSERT_NE(w, nullptr);
    const std::vector<QWidget*> before = sticksLeft(w);
    ASSERT_GE(before.size(), 3u);
    focus(before.back());
    space(); // selected
    focus(child(w, "picEndTurn"));
    space();
    EXPECT_FALSE(child(w, "picEndTurn")->isEnabled());
    const std::vector<QWidget*> left = sticksLeft(w);
    ASSERT_EQ(left.size(), before.size() - 1);
    EXPECT_EQ(QApplication::focusWidget(), left.front()) << focusName().toStdString();
    space();
    EXPECT_EQ(sticksLeft(w).size(), left.size()) << "the game started over";
    EXPECT_EQ(QApplication::focusWidget(), left.front());
}

// Stick: a stick the computer takes while it has the focus goes from the table; the focus goes to the first stick
// left. The computer's move is foreseen on a copy of its board and its generator.
TEST_F(PlayGoesOn, AStickTakenWithTheFocusOnItLeavesTheFocusOnTheFirstStickLeft) {
    auto* w = static_cast<stick::frmStickGame*>(open("frmStickGame"));
    ASSERT_NE(w, nullptr);
    if (w->game().aiTimerEnabled())
        w->tmrAI_Timer(); // the computer began
    const std::vector<QWidget*> before = sticksLeft(w);
    ASSERT_GE(before.size(), 3u);
    focus(before.back());
    space();
    focus(child(w, "picEndTurn"));
    space();
    ASSERT_TRUE(w->game().aiTimerEnabled());

    stick::StickBoard foreseen = w->game().board();
    platform::Random generator = platform::programRandom();
    stick::StickComputerMove(foreseen, w->game().options().level == stick::Level::Expert, generator);
    QWidget* taken = nullptr;
    for (QWidget* s : sticksLeft(w)) {
        const int row = s->objectName().mid(5, 1).toInt(), i = s->objectName().mid(7).toInt();
        if (!taken && foreseen.state(row, i) == stick::kRemoved)
            taken = s;
    }
    ASSERT_NE(taken, nullptr);
    focus(taken);
    w->tmrAI_Timer();
    test_support::runPosted();
    ASSERT_FALSE(taken->isVisible()) << "the computer took another stick";
    const std::vector<QWidget*> left = sticksLeft(w);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(QApplication::focusWidget(), left.front()) << focusName().toStdString();
}

// Quintet: the third roll greys Roll Dice; the focus goes to the dice, not to One Player, whose Space opened the
// name box of a new sheet.
TEST_F(PlayGoesOn, TheThirdRollLeavesTheFocusOnTheDice) {
    auto* w = static_cast<dice_game::frmQuintetMain*>(open("frmQuintetMain"));
    ASSERT_NE(w, nullptr);
    // The first player's name; a name box opened later is cancelled.
    prompts.script.inputs = {QString("Ann"), std::nullopt, std::nullopt};
    w->optPlayer_Click(0);
    test_support::runPosted();
    ASSERT_EQ(child<QLabel>(w, "lblPlayer(1)")->text(), "Ann");
    focus(child(w, "lblRoll"));
    for (int roll = 1; roll <= 3; ++roll) {
        SCOPED_TRACE(roll);
        space();
        EXPECT_EQ(focusName(), roll < 3 ? "lblRoll" : "DicePic(0)");
        for (int tick = 0; tick < 100 && w->game().rolling(); ++tick)
            w->Timer1_Timer();
    }
    EXPECT_FALSE(child(w, "lblRoll")->isEnabled());
    const std::size_t asked = prompts.script.asked.size();
    space();
    EXPECT_EQ(prompts.script.asked.size(), asked) << "a box was opened";
    EXPECT_FALSE(w->game().dieFree(0)); // the die is kept
    EXPECT_EQ(child<QLabel>(w, "lblPlayer(1)")->text(), "Ann");
}

// Black Jack: Start, Hit, Stand and Double grey themselves as the hand goes on. The focus goes to the hand's next
// action, or waits on the grey control while the dealer draws (where Space does nothing), then goes to the bet as the
// round ends; never to Hiscore, where a second Space opened the hall of fame in the middle of a hand.
TEST_F(PlayGoesOn, TheBlackjackButtonsLeaveTheFocusOnTheHandsNextAction) {
    struct Case {
        const char* what;
        std::vector<int> cards;         // the dealer's first, the player's two, then whatever is drawn
        std::vector<const char*> press; // pressed by Space in turn, each with the focus moved there first
        const char* focusAfter;         // where the focus is after the last press
        const char* focusOnceSettled;   // and once the dealer has drawn
    };
    const Case cases[] = {
        {"Start", {5, 9, 7}, {"lblStart"}, "lblHit", "lblHit"},
        {"Hit to 21 or less", {5, 9, 7, 2}, {"lblStart", "lblHit"}, "lblHit", "lblHit"},
        {"Hit over 21", {5, 9, 7, 10}, {"lblStart", "lblHit"}, "txtBet", "txtBet"},
        {"Stand", {5, 10, 8, 13, 13}, {"lblStart", "lblStand"}, "lblStand", "txtBet"},
        {"Double", {5, 5, 6, 9, 13, 13}, {"lblStart", "lblDouble"}, "lblDouble", "txtBet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables = 0;
        shoe.cards.assign(c.cards.begin(), c.cards.end());
        auto* w = static_cast<blackjack::frmBJMain*>(open("frmBJMain"));
        ASSERT_NE(w, nullptr);
        w->lblBet_Click(10);
        for (const char* name : c.press) {
            focus(child(w, name));
            space();
        }
        EXPECT_EQ(focusName().toStdString(), c.focusAfter);
        if (!QApplication::focusWidget()->isEnabled()) {
            // The dealer draws: Space on the grey control does nothing.
            space();
            EXPECT_EQ(tables, 0);
            EXPECT_EQ(focusName().toStdString(), c.focusAfter);
        }
        for (int step = 0; step < 10 && w->table().phase() == blackjack::Phase::Dealer; ++step)
            w->tmrDealer_Timer();
        test_support::runPosted();
        EXPECT_EQ(focusName().toStdString(), c.focusOnceSettled);
        EXPECT_EQ(tables, 0) << "the hall of fame was opened";
        EXPECT_TRUE(shoe.cards.empty());
        shoe.cards.clear();
    }
}

// Black Jack: the dealer's ace asks for insurance in a box while Start is grey and the hand has no action yet; the
// focus waits, and goes to Hit once the box is answered.
TEST_F(PlayGoesOn, TheFocusWaitsForTheInsuranceAnswerThenGoesToHit) {
    shoe.cards = {1, 9, 7, 5};
    auto* w = static_cast<blackjack::frmBJMain*>(open("frmBJMain"));
    ASSERT_NE(w, nullptr);
    QString duringTheBox;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<blackjack::frmBJInsur*>(QApplication::activeModalWidget())) {
            test_support::runPosted();
            duringTheBox = launcher.focusWidget() ? launcher.focusWidget()->objectName() : QString("nothing");
            child<QPushButton>(box, "CmdNo")->click();
        }
    });
    answer.start();
    w->lblBet_Click(10);
    focus(child(w, "lblStart"));
    space();
    answer.stop();
    QApplication::setActiveWindow(&launcher);
    test_support::runPosted();
    EXPECT_EQ(duringTheBox, "lblStart");
    EXPECT_EQ(focusName(), "lblHit");
    EXPECT_EQ(tables, 0);
}

// Solitaire: Undo greys once used; the focus goes to the table, not to HiScore, whose Space opened the hall of fame.
TEST_F(PlayGoesOn, UndoLeavesTheFocusOnTheTable) {
    auto* w = static_cast<solitaire::frmSolitaireMain*>(open("frmSolitaireMain"));
    ASSERT_NE(w, nullptr);
    int shown = 0;
    w->showScoreTable = [&](std::optional<scores::NewScore>) { ++shown; };
    // The top card of the second pile back onto the first.
    solitaire::Table& t = w->tableForTest();
    t.undoCount = 1;
    t.undoFrom = 1;
    t.undoTo = 2;
    t.undoAvailable = true;
    w->tableChanged();
    focus(child(w, "cmdUndo"));
    space();
    EXPECT_FALSE(child(w, "cmdUndo")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w);
    space();
    EXPECT_EQ(shown, 0) << "the hall of fame was opened";
    EXPECT_EQ(QApplication::focusWidget(), w);
}

// Checkers: Skip Go greys while the computer thinks about the turn it was handed; the focus goes to the board, not
// to Undo, whose Space would take the moves back.
TEST_F(PlayGoesOn, SkipGoLeavesTheFocusOnTheBoardWhileTheComputerThinks) {
    checkers::CheckersSettings quick;
    quick.MaxDepth = 2;
    quick.MoveSpeed = 100;
    quick.GametypeMode = 1;
    quick.MaxThoughtTime = 600; // a limit, so that the search reads its clock as it starts (below)
    ASSERT_TRUE(checkers::SaveCheckersSettings(quick));
    auto* w = static_cast<checkers::frmCheckersMain*>(open("frmCheckersMain"));
    ASSERT_NE(w, nullptr);
    // The search waits on its own thread, where it reads the clock as it starts, until the test has looked: a quick
    // search delivered while Space's posted events run would end the thinking before the test sees it.
    std::promise<void> looked;
    const std::shared_future<void> lookedDone = looked.get_future().share();
    struct Release {
        std::promise<void>& looked;
        bool done = false;
        void operator()() {
            if (!std::exchange(done, true))
                looked.set_value();
        }
        ~Release() { (*this)(); } // before the window goes: its close waits for the search's thread
    } release{looked};
    w->computer().clock = [lookedDone] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            lookedDone.wait();
        return platform::tickCount();
    };
    focus(child(w, "picSkip"));
    space();
    ASSERT_TRUE(w->computer().searching());
    EXPECT_FALSE(child(w, "picSkip")->isEnabled());
    EXPECT_EQ(focusName(), "picBoard");
    const auto pieces = w->game().pieces;
    space();
    EXPECT_EQ(w->game().pieces, pieces) << "the moves were taken back";
    release();
    while (w->computer().searching()) {
        QSignalSpy done(w, &checkers::frmCheckersMain::searchFinished);
        ASSERT_TRUE(done.wait(120000));
    }
}

// The box puzzle: Edit, clicked with the mouse while Tab had put the focus on Open, greys Open; the focus goes to the
// board, not on along the buttons.
TEST_F(PlayGoesOn, AButtonTheEditorGreysLeavesTheFocusOnTheBoard) {
    auto* w = static_cast<box_puzzle::frmBox*>(open("frmBox"));
    ASSERT_NE(w, nullptr);
    focus(child(w, "BoxGameOpenPicture"));
    QTest::mouseClick(child(w, "BoxGameEditPicture"), Qt::LeftButton, {}, QPoint(20, 10));
    test_support::runPosted();
    ASSERT_TRUE(w->editor().active());
    EXPECT_FALSE(child(w, "BoxGameOpenPicture")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->focusProxy());
    space();
    EXPECT_TRUE(w->editor().active());
    EXPECT_TRUE(prompts.script.asked.empty());
}

// PicPuzzle: a tile pressed into the gap leaves its place hidden; the focus goes with the tile.
TEST_F(PlayGoesOn, ATileSlidIntoTheGapTakesTheFocusWithIt) {
    QWidget* w = open("frmPicPuzzle");
    ASSERT_NE(w, nullptr);
    focus(child(w, "picPicPuzzleShuffle"));
    space();
    QWidget* tile = nullptr;
    for (QWidget* t : w->findChildren<QWidget*>())
        if (t->accessibleName().endsWith("beside the gap") && t->isVisible())
            tile = t;
    ASSERT_NE(tile, nullptr) << "no tile beside the gap";
    const QString moved = tile->accessibleName().section(',', 0, 0); // "Tile 7"
    focus(tile);
    space();
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, tile);
    EXPECT_TRUE(now->isVisible());
    EXPECT_FALSE(tile->isVisible());
    EXPECT_EQ(now->accessibleName().section(',', 0, 0), moved);
}
