// SPDX-License-Identifier: GPL-3.0-or-later
// The two-player window and its time-limit box, driven through keys, buttons and timer handlers.

#include "games/falling_blocks/frm_tumble_2player.h"
#include "games/falling_blocks/frm_tumble_input_time.h"
#include "games/falling_blocks/tumble_widgets.h"

#include "platform/prompts.h"
#include "shell/picture_button.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/repaints.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace fb = falling_blocks;
using platform::GameTimer;
using test_support::child;

namespace {

// Before each test body, the fixture seeds the window's random source with 5 and fixes its clock
// at zero. It also swaps the time-limit box for a lambda that counts calls and answers with
// `limit`, then shows the window so the load-time request has already run once.
class MatchWindowTest : public testing::Test {
protected:
    MatchWindowTest() : rng(5), w(rng) {
        // A frozen clock makes the time shown depend only on how many times Timer_Timer is called.
        w.clock = [] { return fb::Millis(0); };
        // The answer is read when asked, so a test can change `limit` and then click the time
        // label to get a different limit.
        w.askTimeLimit = [this] {
            ++asked;
            return limit;
        };
        w.show();
        QApplication::processEvents(); // the box asked at load
    }
    // Both players' keys go to board1; the key itself, not the widget, decides which player it
    // moves.
    void press(Qt::Key k) { QTest::keyPress(board1, k); }
    void release(Qt::Key k) { QTest::keyRelease(board1, k); }
    // Reads the column of the first block of player n's falling piece; the tests compare it before
    // and after a move.
    int x(int n) const { return w.match().player(n).board.piece().blocks[0].x; }
    // Lets both pieces fall onto the board.
    void fallIn() {
        // Five ticks for each player.
        for (int i = 0; i < 5; ++i) {
            w.tmrFall_Timer(1);
            w.tmrFall_Timer(2);
        }
    }

    platform::Random rng;
    fb::frmTumble_2Player w;
    // These lookups run in member-initializer order after `w`, which is declared above them, so
    // the window and its children already exist.
    QWidget* board1 = child(&w, "TumbleBoard"); // every key arrives here
    const GameTimer* clockTimer = child<GameTimer>(&w, "Timer");
    const GameTimer* fall1 = child<GameTimer>(&w, "tmrFall_1");
    const GameTimer* fall2 = child<GameTimer>(&w, "tmrFall_2");
    const GameTimer* keyPressLeft1 = child<GameTimer>(&w, "tmrKeyPressLeft_1");
    const GameTimer* keyPressLeft2 = child<GameTimer>(&w, "tmrKeyPressLeft_2");
    const QLabel* timeLeft = child<QLabel>(&w, "lblTimeLeft");
    const QLabel* scoreLabel1 = child<QLabel>(&w, "lblScore_1");
    const shell::PictureButton* pause = child<shell::PictureButton>(&w, "cmdPause");
    int asked = 0;
    std::optional<std::int32_t> limit = 60;
};

} // namespace

// Load only asks for the time. The clock and both fall timers stay off until New Game, which
// starts all three and shows the 60 answered at load and a score of 0.
TEST_F(MatchWindowTest, LoadAsksTheTimeAndWaitsForNew) {
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.windowTitle(), "Tumble(2 player)");
    EXPECT_FALSE(clockTimer->enabled());
    EXPECT_FALSE(fall1->enabled());
    EXPECT_FALSE(fall2->enabled());
    w.cmdNewGame_Click();
    EXPECT_TRUE(clockTimer->enabled());
    EXPECT_TRUE(fall1->enabled());
    EXPECT_TRUE(fall2->enabled());
    EXPECT_EQ(timeLeft->text(), "60");
    EXPECT_EQ(scoreLabel1->text(), "0");
}

// Each player's held key moves only their own piece, one column at once and one more per tick of
// their own repeat timer. Releasing A stops player 2's repeat while player 1's goes on, so the
// third tick moves player 1 to x1 - 3.
TEST_F(MatchWindowTest, BothPlayersHeldKeysWorkAtTheSameTime) {
    w.cmdNewGame_Click();
    fallIn();
    const int x1 = x(1), x2 = x(2);
    press(Qt::Key_Left); // player 1 holds Left
    press(Qt::Key_A);    // player 2 holds A meanwhile
    EXPECT_EQ(x(1), x1 - 1);
    EXPECT_EQ(x(2), x2 - 1);
    EXPECT_TRUE(keyPressLeft1->enabled());
    EXPECT_TRUE(keyPressLeft2->enabled());
    w.tmrKeyPressLeft_Timer(1);
    w.tmrKeyPressLeft_Timer(2);
    EXPECT_EQ(x(1), x1 - 2);
    EXPECT_EQ(x(2), x2 - 2);
    release(Qt::Key_A); // one player's release leaves the other's repeat alone
    EXPECT_FALSE(keyPressLeft2->enabled());
    EXPECT_TRUE(keyPressLeft1->enabled());
    w.tmrKeyPressLeft_Timer(1);
    EXPECT_EQ(x(1), x1 - 3);
    release(Qt::Key_Left);
    EXPECT_FALSE(keyPressLeft1->enabled());
}

// Each player's Next box names the piece that player gets next, by the letter of its shape.
TEST_F(MatchWindowTest, EachPlayersPreviewNamesTheirNextPiece) {
    // The accessible name is checked for four rounds. Each round, Return and Q are sent and a fall
    // tick is run for each player, so new pieces keep coming in and the Next type can change.
    w.cmdNewGame_Click();
    for (int drop = 0; drop < 4; ++drop) {
        SCOPED_TRACE(drop);
        for (const int n : {1, 2}) {
            // Both previews carry the name Next_Picture, so each is found inside its own player's
            // frame rather than from the window.
            QWidget* preview = child(child(&w, n == 1 ? "framePlayer" : "framePlayer2"), "Next_Picture");
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(preview)->text(QAccessible::Name),
                      "Next piece: " + fb::pieceLetter(w.match().player(n).board.Next_Type()));
        }
        QTest::keyClick(board1, Qt::Key_Return);
        QTest::keyClick(board1, Qt::Key_Q);
        w.tmrFall_Timer(1);
        w.tmrFall_Timer(2);
    }
}

// Return must change only player 1's board and Q only leave player 1's board as it was.
TEST_F(MatchWindowTest, EachPlayersDropReachesOnlyTheirBoard) {
    w.cmdNewGame_Click();
    fallIn();
    const auto before2 = w.match().player(2).board.grid();
    QTest::keyClick(board1, Qt::Key_Return);
    EXPECT_EQ(w.match().player(2).board.grid(), before2);
    bool filled1 = false;
    // Any filled cell in the bottom row (row kRows) counts, because the test does not fix which
    // column player 1's piece lands in.
    for (int c = 1; c <= fb::kColumns; ++c)
        filled1 |= w.match().player(1).board.grid().filled(c, fb::kRows);
    EXPECT_TRUE(filled1);
    const auto before1 = w.match().player(1).board.grid();
    QTest::keyClick(board1, Qt::Key_Q);
    EXPECT_EQ(w.match().player(1).board.grid(), before1);
}

TEST_F(MatchWindowTest, AFallRepaintsOnlyThePiecesCellsOnItsOwnBoard) {
    // The window must be exposed, or no paint events arrive and the recorders would see nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.cmdNewGame_Click();
    fallIn();
    // Flushes the paints left over from starting the match, so they are not counted against the
    // first tick.
    test_support::runPosted();
    QWidget* board2 = child(&w, "TumbleBoard_2");
    ASSERT_TRUE(board1 && board2);
    test_support::PaintRecorder one(board1), two(board2);
    // Player 1's piece falls row by row, locks, and the next one comes in.
    for (int tick = 0; tick < 30; ++tick) {
        // Both recorders are cleared each tick, so the bound below applies to one fall alone.
        SCOPED_TRACE(tick);
        one.painted = QRegion();
        two.painted = QRegion();
        w.tmrFall_Timer(1);
        test_support::runPosted();
        // A tick of player 1's fall timer must never paint player 2's board.
        EXPECT_TRUE(two.painted.isEmpty());
        // At most a locked piece's four cells, the next piece's four and their four before; the board is 59 432.
        ASSERT_LE(one.pixels(), 12 * 13 * 13);
        // The bound above works out to 12 * 13 * 13 = 2 028 pixels per tick.
        ASSERT_TRUE(test_support::showsAFullRepaint(board1));
    }
}

TEST_F(MatchWindowTest, TheClockEndsTheMatchWithItsResultAndStartsTheNext) {
    // While prompts is in scope, message boxes are recorded in prompts.script.asked instead of
    // being shown.
    platform::ScopedPrompts prompts;
    limit = 10;
    // The time label asks again, so the counter goes from the load's 1 to 2 and the clock shows
    // the new 10.
    w.lblChangeTime_Click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(timeLeft->text(), "10");
    w.match().player(1).score = 1200;
    w.match().player(2).score = 800;
    for (int i = 0; i < 9; ++i)
        w.Timer_Timer();
    // Nine ticks bring 10 down to 1 with no message; only the tenth tick ends the match.
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(timeLeft->text(), "1");
    w.Timer_Timer();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    // The scores set above make player 1 the winner, and the message shows both scores in player
    // order.
    EXPECT_EQ(prompts.script.asked[0].text, "Player 1 Wins ! 1200 - 800");
    EXPECT_EQ(prompts.script.asked[0].title, "Tumble(2 player)");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kExclamation);
    // The next match runs at once with the same limit.
    EXPECT_EQ(timeLeft->text(), "10");
    // The restart resets the score to 0 and leaves the clock running.
    EXPECT_EQ(scoreLabel1->text(), "0");
    EXPECT_TRUE(clockTimer->enabled());
}

// The pause button can pause but never continue: a second click while paused keeps the caption
// "Continue". P then continues, turning player 2's fall timer and the clock back on.
TEST_F(MatchWindowTest, PauseButtonOnlyPausesAndSpaceOrPContinues) {
    w.cmdNewGame_Click();
    w.cmdPause_Click();
    EXPECT_EQ(pause->caption(), "Continue");
    EXPECT_FALSE(clockTimer->enabled());
    w.cmdPause_Click(); // does nothing while paused
    EXPECT_EQ(pause->caption(), "Continue");
    QTest::keyClick(board1, Qt::Key_P);
    EXPECT_EQ(pause->caption(), "Pause");
    EXPECT_TRUE(fall2->enabled());
    EXPECT_TRUE(clockTimer->enabled());
}

TEST_F(MatchWindowTest, EscClosesTheProgramNormallyAndF5OrOneGoBackToOnePlayer) {
    int ended = 0, back = 0;
    {
        // Each window lives in its own block or loop pass, so it is destroyed before the next is
        // made. Its askTimeLimit returns an empty optional, as a box closed without a value would.
        fb::frmTumble_2Player a(rng);
        a.endProgram = [&] { ++ended; };
        a.askTimeLimit = [] { return std::optional<std::int32_t>(); };
        a.show();
        QTest::keyClick(child(&a, "TumbleBoard"), Qt::Key_Escape);
        EXPECT_EQ(ended, 1);
    }
    // The counter `back` is shared across both passes. The keypad 1 is sent first each time and
    // must never count.
    for (auto [key, mods] : {std::pair{Qt::Key_F5, Qt::NoModifier}, {Qt::Key_1, Qt::NoModifier}}) {
        fb::frmTumble_2Player b(rng);
        b.openOnePlayer = [&] { ++back; };
        b.askTimeLimit = [] { return std::optional<std::int32_t>(); };
        b.show();
        QWidget* board = child(&b, "TumbleBoard");
        QTest::keyClick(board, Qt::Key_1, Qt::KeypadModifier); // the numeric pad's 1 is not it
        // Before the real key is sent, `back` is 0 in the F5 pass and 1 in the plain-1 pass,
        // because F5 has already counted once.
        EXPECT_EQ(back, key == Qt::Key_F5 ? 0 : 1);
        QTest::keyClick(board, key, mods);
    }
    EXPECT_EQ(back, 2);
}

// The time-limit box itself: what it accepts and what it refuses.
TEST(TimeLimitBox, AcceptsAndRefusesEntries) {
    // Each entry is typed into the real box and submitted with Return, then checked against the
    // parsing table above. A refused entry must raise exactly one message, leave the limit empty
    // and keep the box open. An accepted one must raise none and close the box as Accepted.
    struct Case {
        const char* typed;
        std::optional<std::int32_t> limit;
        const char* message;
    };
    const Case cases[] = {
        {"", 180, nullptr},  {"0", 180, nullptr},   {"9", std::nullopt, "A bigger Number!"},
        {"10", 10, nullptr}, {"0015", 15, nullptr},
    };
    for (const Case& c : cases) {
        platform::ScopedPrompts prompts;
        // A fresh box and prompt recorder per case keep one case's messages out of the next.
        fb::frmTumbleInputTime box(nullptr);
        box.show();
        QLineEdit* seconds = child<QLineEdit>(&box, "txtLeftTime");
        QTest::keyClicks(seconds, c.typed);
        QTest::keyClick(seconds, Qt::Key_Return);
        EXPECT_EQ(box.limit(), c.limit) << c.typed;
        if (c.message) {
            ASSERT_EQ(prompts.script.asked.size(), 1u);
            EXPECT_EQ(prompts.script.asked[0].text, c.message);
            EXPECT_TRUE(box.isVisible());
        } else {
            EXPECT_TRUE(prompts.script.asked.empty()) << c.typed;
            EXPECT_EQ(box.result(), QDialog::Accepted);
        }
    }
}

// Each refused key adds its own message and leaves "12" as it was. Backspace edits silently,
// taking "12" to "1". Escape does not close the box. The caption stays empty until an entry is
// accepted.
TEST(TimeLimitBox, NonDigitsAreRefusedAndLeaveTheTextAsItWas) {
    platform::ScopedPrompts prompts;
    fb::frmTumbleInputTime box(nullptr);
    box.show();
    QLineEdit* seconds = child<QLineEdit>(&box, "txtLeftTime");
    QTest::keyClicks(seconds, "12");
    for (const char* bad : {"a", "-", ".", "+"})
        QTest::keyClicks(seconds, bad);
    EXPECT_EQ(seconds->text(), "12");
    ASSERT_EQ(prompts.script.asked.size(), 4u);
    EXPECT_EQ(prompts.script.asked[0].text, "Must be numeric!");
    QTest::keyClick(seconds, Qt::Key_Backspace);
    EXPECT_EQ(seconds->text(), "1");
    EXPECT_EQ(prompts.script.asked.size(), 4u);
    QTest::keyClick(&box, Qt::Key_Escape); // no Cancel
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.caption().toStdString(), "");
    box.cmdCertain_Click();
    // Clicking OK with "1" gives the fifth message, and the box stays open for another try.
    EXPECT_EQ(prompts.script.asked.size(), 5u); // 1 is below 10
    // The typed digits are appended to the remaining "1", giving "180", which is accepted with its
    // caption.
    QTest::keyClicks(seconds, "80");
    box.cmdCertain_Click();
    EXPECT_EQ(box.limit(), 180);
    EXPECT_EQ(box.caption(), "Time Left :  180");
}

// The window closed while one of its boxes is open (another game chosen meanwhile): when the box returns, nothing of
// the window is touched.
TEST(MatchWindowClosedDuringABox, NothingOfTheWindowIsTouchedAfterwards) {
    // In each case the window is deleted while a box is open. QPointer w becomes null once the
    // window is destroyed, so the final check shows it really was deleted and the code that ran
    // after the box did not need it.
    enum class Box { TimeAtLoad, TimeButton, MatchResult };
    const struct {
        Box box;
        const char* name;
    } cases[] = {{Box::TimeAtLoad, "time box at load"},
                 {Box::TimeButton, "Time button's box"},
                 {Box::MatchResult, "match result"}};
    platform::Random rng(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<fb::frmTumble_2Player> w = new fb::frmTumble_2Player(rng);
        w->clock = [] { return fb::Millis(0); };
        bool loaded = false;
        // `loaded` tells the load-time request from the button's, so the TimeButton case closes
        // the window only on the second request.
        w->askTimeLimit = [&]() -> std::optional<std::int32_t> {
            if (c.box == Box::TimeAtLoad || (c.box == Box::TimeButton && loaded))
                testsupport::closeNow(w);
            return 10;
        };
        w->show();
        QApplication::processEvents(); // the box asked at load
        loaded = true;
        // The recorder is created after load, so the load-time request is not counted. Its
        // whileOpen hook closes the window while the match result is showing.
        platform::ScopedPrompts prompts;
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { testsupport::closeNow(w); };
        if (c.box == Box::TimeButton) {
            w->lblChangeTime_Click();
        } else if (c.box == Box::MatchResult) {
            // The button sets a 10-second limit first, so ten clock ticks are enough to reach the
            // result message.
            w->lblChangeTime_Click();
            // `&& w` stops the ticks once the window is gone, because w is then null and must not
            // be called.
            for (int i = 0; i < 10 && w; ++i)
                w->Timer_Timer();
            EXPECT_EQ(prompts.script.asked.size(), 1u);
        }
        EXPECT_FALSE(w);
    }
}
