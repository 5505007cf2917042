// SPDX-License-Identifier: GPL-3.0-or-later
// The blackjack table driven through its controls and timer handlers on the offscreen platform, with scripted
// cards, scripted message boxes and a sound backend that records what is played.

#include "games/blackjack/frm_bj_insur.h"
#include "games/blackjack/frm_bj_main.h"

#include "platform/prompts.h"
#include "platform/wave_player.h"
#include "scores/hiscore_table.h"
#include "shell/picture_button.h"
#include "tests/support/child.h"
#include "tests/support/recording_sound.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace bj = blackjack;
using platform::GameTimer;
using test_support::child;

namespace {

// Encodes a card as block * 13 + rank, so card(10, 3) is 49 and card(7, 1) is 20; the round test
// expects block 3 to be named spades and block 1 diamonds.
constexpr int card(int rank, int block = 0) {
    return block * 13 + rank;
}
// Rank values for card(). A king scores 10: the dealer's 16 becomes 26 with card(K). A face-up
// dealer ace shows as 1.
constexpr int A = 1, K = 13;

// Hands the round its cards in the order scripted. The deal takes the dealer's up card first and
// then the player's two cards. That is why every deal() lists the dealer's card before the
// player's.
class ScriptedCards : public bj::CardSource {
public:
    std::deque<int> cards;
    int draw() override {
        // An unscripted draw records a non-fatal failure and returns a 2, so the round goes on and
        // the test reports the extra draw instead of crashing.
        if (cards.empty()) {
            ADD_FAILURE() << "the round drew a card the test did not script";
            return card(2);
        }
        const int c = cards.front();
        cards.pop_front();
        return c;
    }
};

class BlackjackTable : public testing::Test {
protected:
    // The recording backend is installed before the window is built, so any sound the window plays
    // is captured. Both hooks replace real dialogs. The insurance hook records what PicCom2 shows
    // at the moment of the question. The score-table hook records whether the dealer's timer is
    // running while the table would be open.
    BlackjackTable() {
        test_support::RecordingSound::install(&sounds);
        w = new bj::frmBJMain(&shoe);
        w->askInsurance = [this] {
            asked.push_back(child(w, "PicCom2")->accessibleName());
            return insuranceAnswer;
        };
        tmrShow = child<GameTimer>(w, "tmrShow");
        tmrDealer = child<GameTimer>(w, "tmrDealer");
        txtBet = child<QLineEdit>(w, "txtBet");
        w->showScoreTable = [this](std::optional<scores::NewScore>) { tables.push_back(tmrDealer->enabled()); };
        w->show();
    }
    // w is a QPointer, so a test that already destroyed the window leaves it null here and the
    // delete does nothing. The sound backend is reset only after the window is gone.
    ~BlackjackTable() override {
        delete w;
        platform::WavePlayer::instance().setBackend(nullptr);
    }

    QString text(const char* label) { return child<QLabel>(w, label)->text(); }
    // The point (20, 10) lies inside each picture button, so the press and release land on the
    // button itself.
    void click(const char* name) { QTest::mouseClick(child(w, name), Qt::LeftButton, {}, QPoint(20, 10)); }
    // Selecting everything first makes the typed keys replace the box's text instead of adding to
    // it.
    void type(const QString& keys) {
        txtBet->selectAll();
        QTest::keyClicks(txtBet, keys);
    }
    // Cards are appended, not assigned, so cards a test scripted earlier are drawn first. Example:
    // deal("10", {d, p1, p2}) bets 10, then gives d to the dealer and p1, p2 to the player.
    void deal(const char* bet, std::initializer_list<int> cards) {
        type(bet);
        shoe.cards.insert(shoe.cards.end(), cards);
        click("lblStart");
    }
    // Swapping empties the recorded list, so each check sees only the sounds played since the
    // previous call.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> out;
        out.swap(sounds);
        return out;
    }
    // Which round buttons are on: Start, Hit, Stand, Double, the $5 chip, the bet box.
    std::string onOff() {
        // "100011" means only Start, the $5 chip and the bet box are enabled. "011000" means only
        // Hit and Stand are enabled.
        std::string s;
        for (const char* n : {"lblStart", "lblHit", "lblStand", "lblDouble", "lblBet5", "txtBet"})
            s += child(w, n)->isEnabled() ? '1' : '0';
        return s;
    }

    ScriptedCards shoe;
    platform::ScopedPrompts prompts;
    std::vector<std::string> sounds;
    // A QPointer, so tests that destroy the window from inside a handler can check with isNull
    // that it is gone.
    QPointer<bj::frmBJMain> w;
    const GameTimer* tmrShow = nullptr;   // blinks the result
    const GameTimer* tmrDealer = nullptr; // the dealer's pause between cards
    QLineEdit* txtBet = nullptr;
    // What the insurance hook answers; false unless a test sets it.
    bool insuranceAnswer = false;
    std::vector<QString> asked;
    std::vector<bool> tables;
};

} // namespace

// The state of a fresh window: 500 money, both scores at 0, three face-down cards, and no running
// timer.
TEST_F(BlackjackTable, OpensWithCardBacksAndOffersAScoreOfZero) {
    EXPECT_EQ(w->objectName(), "frmBJMain");
    EXPECT_EQ(w->windowTitle(), "Black Jack");
    EXPECT_EQ(text("lblmoney"), "500");
    EXPECT_EQ(text("lblCom"), "0");
    EXPECT_EQ(text("lblPlay"), "0");
    EXPECT_EQ(txtBet->text(), "0");
    EXPECT_FALSE(child(w, "lblShow")->isVisible());
    EXPECT_EQ(onOff(), "100011");
    EXPECT_TRUE(child(w, "lblHiscore")->isEnabled());
    for (const char* face : {"PicCom1", "PicPlay1", "PicPlay2"}) {
        EXPECT_TRUE(child(w, face)->isVisible()) << face;
        EXPECT_TRUE(child(w, face)->accessibleName().endsWith("face down")) << face;
    }
    for (const char* hidden : {"PicCom2", "PicCom7", "PicPlay3", "PicPlay7"})
        EXPECT_FALSE(child(w, hidden)->isVisible()) << hidden;
    EXPECT_FALSE(tmrShow->enabled());
    EXPECT_FALSE(tmrDealer->enabled());
}

TEST_F(BlackjackTable, ARoundPlayedWithTheMouseAndTheDealersTimer) {
    // Bet 10 leaves 490. The dealer shows 10, and the player holds 9 + 7 = 16.
    deal("10", {card(10, 3), card(9, 2), card(7, 1)});
    EXPECT_EQ(text("lblmoney"), "490");
    EXPECT_EQ(text("lblCom"), "10");
    EXPECT_EQ(text("lblPlay"), "16");
    EXPECT_EQ(child(w, "PicCom1")->accessibleName(), "Dealer card 1: 10 of spades");
    EXPECT_EQ(child(w, "PicPlay2")->accessibleName(), "Your card 2: 7 of diamonds");
    EXPECT_EQ(onOff(), "011000");
    EXPECT_TRUE(takeSounds().empty());

    // Hitting with a 2 makes 18 and plays one whoosh.
    shoe.cards.push_back(card(2));
    click("lblHit");
    EXPECT_TRUE(child(w, "PicPlay3")->isVisible());
    EXPECT_EQ(text("lblPlay"), "18");
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"whoosh.wav"});

    // Standing disables every button and starts the dealer's one-second timer.
    click("lblStand");
    EXPECT_EQ(onOff(), "000000");
    EXPECT_TRUE(tmrDealer->enabled());
    EXPECT_EQ(tmrDealer->interval(), 1000);
    // The dealer's turn refuses the buttons.
    click("lblHit");
    click("lblStart");
    EXPECT_FALSE(child(w, "PicPlay4")->isVisible());

    // Assigning replaces any leftover cards. Each direct call to the handler plays one tick
    // without waiting. The 6 makes 16, so the dealer keeps drawing. The king makes 26, a bust, so
    // the timer stops.
    shoe.cards = {card(6), card(K)};
    w->tmrDealer_Timer();
    EXPECT_EQ(text("lblCom"), "16");
    EXPECT_TRUE(tmrDealer->enabled());
    w->tmrDealer_Timer();
    EXPECT_EQ(text("lblCom"), "26");
    EXPECT_FALSE(tmrDealer->enabled());
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"whoosh.wav", "whoosh.wav", "Explode.wav"}));
    // 490 + 20 returned for the won bet of 10 gives 510. The bet box is reset to 0 and the start
    // buttons come back.
    EXPECT_EQ(text("lblmoney"), "510");
    EXPECT_EQ(txtBet->text(), "0");
    EXPECT_EQ(onOff(), "100011");
    EXPECT_EQ(text("lblShow"), "You have won!");
    EXPECT_TRUE(tmrShow->enabled());
}

TEST_F(BlackjackTable, TheBetBoxKeepsANumberWithinTheMoney) {
    // Letters read as 0, 600 is cut to the 500 available, and a decimal bet is kept as typed.
    const std::pair<const char*, const char*> rows[] = {{"abc", "0"}, {"600", "500"}, {"4.5", "4.5"}};
    for (auto [typed, shown] : rows) {
        type(typed);
        EXPECT_EQ(txtBet->text(), shown) << typed;
    }
    type("12345678901234");
    EXPECT_EQ(txtBet->text(), "500"); // ten characters typed, then cut to the money
    EXPECT_EQ(w->table().bet(), 500);
    // Backspace at the end of "500" removes the last digit.
    QTest::keyClick(txtBet, Qt::Key_Backspace);
    EXPECT_EQ(txtBet->text(), "50");
}

TEST_F(BlackjackTable, ChipsAndTheirMessage) {
    // The chips add up in the box: 50 + 10 + 5 = 65.
    click("lblBet50");
    click("lblBet10");
    click("lblBet5");
    EXPECT_EQ(txtBet->text(), "65");
    // deal() replaces the 65 with 495.5. The player's 10 + 6 plus the king busts, leaving 500 −
    // 495.5 = 4.5.
    deal("495.5", {card(9), card(10), card(6)});
    shoe.cards.push_back(card(K));
    click("lblHit"); // bust: 4.5 left
    EXPECT_EQ(text("lblmoney"), "4.5");
    // A $10 chip over 4.5 raises one OK-only alert. The $5 chip then puts the whole 4.5 in the
    // box.
    click("lblBet10");
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "You have not enough money!!");
    EXPECT_EQ(prompts.script.asked[0].title, "Vingtor Alert");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly);
    click("lblBet5");
    EXPECT_EQ(txtBet->text(), "4.5");
}

TEST_F(BlackjackTable, ABetOfZeroAsksForABet) {
    // A zero bet only raises the alert; the buttons keep their starting state.
    click("lblStart");
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Please bet first!!");
    EXPECT_EQ(prompts.script.asked[0].title, "Vingtor Alert");
    EXPECT_EQ(onOff(), "100011");
}

TEST_F(BlackjackTable, TheResultBlinksUntilTheBetBoxIsPressed) {
    // The dealer shows 9, and the player's 10 + 6 plus the king busts. The loss plays whoosh then
    // hung-01.
    deal("10", {card(9), card(10), card(6)});
    shoe.cards.push_back(card(K));
    click("lblHit");
    EXPECT_EQ(text("lblShow"), "You loss!");
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"whoosh.wav", "hung-01.wav"}));
    QWidget* show = child(w, "lblShow");
    const bool shown[] = {true, false, true, false};
    // Each tick flips lblShow, starting from hidden: shown, hidden, shown, hidden.
    for (bool s : shown) {
        w->tmrShow_Timer();
        EXPECT_EQ(show->isVisible(), s);
    }
    // The fifth tick leaves the result shown. A Shift press in the bet box still hides it and
    // stops the blink timer.
    w->tmrShow_Timer();
    QTest::keyClick(txtBet, Qt::Key_Shift);
    EXPECT_FALSE(show->isVisible());
    EXPECT_FALSE(tmrShow->enabled());
}

TEST_F(BlackjackTable, TheInsuranceQuestionSeesTheFaceDownCard) {
    // The dealer's up card is an ace, so the hook is asked while PicCom2 is still face down.
    // Insurance of half the bet takes 490 to 485.
    insuranceAnswer = true;
    deal("10", {card(A, 3), card(10), card(7)});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Dealer card 2: face down");
    EXPECT_EQ(text("lblCom"), "1");
    EXPECT_EQ(text("lblmoney"), "485");
    EXPECT_EQ(onOff(), "011000");
    // The dealer's king makes 21 in one tick, and the player's 17 loses. The insurance returns 15,
    // bringing 485 back to 500.
    click("lblStand");
    shoe.cards.push_back(card(K));
    w->tmrDealer_Timer();
    EXPECT_EQ(text("lblmoney"), "500");
    EXPECT_EQ(text("lblShow"), "You loss!");
}

TEST_F(BlackjackTable, ClosingTheWindowDuringTheQuestionAnAlertOrTheScoreTableIsSafe) {
    // The handlers are called directly: the window goes away under its own handler, not under a button's.
    w->askInsurance = [this] {
        // Deleting the window inside the hook must not crash the handler that called it; the
        // QPointer then reads null.
        delete w;
        return true;
    };
    type("10");
    shoe.cards = {card(A), card(10), card(7)};
    w->lblStart_Click();
    EXPECT_TRUE(w.isNull());

    // A new, unshown window is enough for the score-table and alert cases.
    w = new bj::frmBJMain(&shoe);
    w->showScoreTable = [this](std::optional<scores::NewScore>) { delete w; };
    w->lblHiscore_Click();
    EXPECT_TRUE(w.isNull());

    // An alert replayed from the table's effects: a bet of zero.
    w = new bj::frmBJMain(&shoe);
    // The window is deleted while the zero-bet alert is open. The alert is still recorded once.
    prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { delete w; };
    w->lblStart_Click();
    EXPECT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_TRUE(w.isNull());
}

// With the dealer's timer running, the high-score button stays enabled. The hook records false, so
// the timer is stopped while the table is open. It runs again afterwards.
TEST_F(BlackjackTable, TheDealerWaitsWhileTheScoreTableIsOpen) {
    deal("10", {card(10), card(10), card(8)});
    click("lblStand");
    ASSERT_TRUE(tmrDealer->enabled());
    EXPECT_TRUE(child(w, "lblHiscore")->isEnabled());
    click("lblHiscore");
    EXPECT_EQ(tables, std::vector<bool>{false});
    EXPECT_TRUE(tmrDealer->enabled());
}

// This suite does not use the fixture, so it installs and removes its own sound backend.
TEST(BlackjackInsuranceBox, AnswersByButtonsKeysAndCloseBox) {
    std::vector<std::string> sounds;
    test_support::RecordingSound::install(&sounds);
    struct Row {
        const char* what;
        std::function<void(bj::frmBJInsur&)> answer;
        int result;
    };
    const Row rows[] = {
        {"Yes", [](bj::frmBJInsur& b) { QTest::mouseClick(child(&b, "CmdYes"), Qt::LeftButton); }, QDialog::Accepted},
        {"No", [](bj::frmBJInsur& b) { QTest::mouseClick(child(&b, "CmdNo"), Qt::LeftButton); }, QDialog::Rejected},
        {"Space on the focus", [](bj::frmBJInsur& b) { QTest::keyClick(b.focusWidget(), Qt::Key_Space); },
         QDialog::Accepted},
        {"close box", [](bj::frmBJInsur& b) { b.close(); }, QDialog::Rejected},
    };
    for (const Row& r : rows) {
        bj::frmBJInsur box;
        // Setting the result to -1 first shows that each answer really sets Accepted or Rejected.
        box.setResult(-1);
        box.show();
        EXPECT_EQ(box.objectName(), "frmBJInsur");
        EXPECT_EQ(box.windowTitle(), "Insurance");
        EXPECT_EQ(box.focusWidget(), child(&box, "CmdYes")) << r.what; // the focus starts on Yes
        // Space reaches Yes because the focus starts there. Closing the box counts as No.
        r.answer(box);
        EXPECT_EQ(box.result(), r.result) << r.what;
        EXPECT_FALSE(box.isVisible()) << r.what;
    }
    // Showing the box plays insurance.wav each time, once for each of the four rows.
    EXPECT_EQ(sounds, std::vector<std::string>(4, "insurance.wav"));

    // Alt+Y and Alt+N press the buttons (the click itself follows the button's press animation).
    bj::frmBJInsur box;
    box.show();
    QApplication::setActiveWindow(&box); // keyboard shortcuts reach only the active window
    const QPushButton* yes = child<QPushButton>(&box, "CmdYes");
    const QPushButton* no = child<QPushButton>(&box, "CmdNo");
    // Only the pressed state is checked, because the click itself follows the press animation.
    QTest::keyClick(&box, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(no->isDown());
    EXPECT_FALSE(yes->isDown());
    QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(yes->isDown());
    platform::WavePlayer::instance().setBackend(nullptr);
}

// The first opening in a window offers a new score of 0. Later openings offer none, recorded here
// as -1.
TEST_F(BlackjackTable, TheFirstScoreTableIsOfferedZeroAndLaterOnesNothing) {
    std::vector<std::int32_t> offered;
    w->showScoreTable = [&](std::optional<scores::NewScore> score) { offered.push_back(score ? score->score : -1); };
    click("lblHiscore");
    click("lblHiscore");
    EXPECT_EQ(offered, (std::vector<std::int32_t>{0, -1}));
    // A new window offers 0 again.
    delete w;
    w = new bj::frmBJMain(&shoe);
    w->showScoreTable = [&](std::optional<scores::NewScore> score) { offered.push_back(score ? score->score : -1); };
    w->lblHiscore_Click();
    EXPECT_EQ(offered.back(), 0);
}

TEST_F(BlackjackTable, ANewWindowStartsAgainAtFiveHundred) {
    // Betting all 500 and busting leaves 0. A $5 chip can then only put 0 in the box.
    deal("500", {card(9), card(10), card(6)});
    shoe.cards.push_back(card(K));
    click("lblHit");
    ASSERT_EQ(text("lblmoney"), "0");
    click("lblBet5");
    EXPECT_EQ(txtBet->text(), "0");
    delete w;
    // The money and the card faces belong to each window, not to anything shared.
    w = new bj::frmBJMain(&shoe);
    EXPECT_EQ(text("lblmoney"), "500");
    EXPECT_TRUE(child(w, "PicPlay1")->accessibleName().endsWith("face down"));
}

TEST_F(BlackjackTable, MovingOverTheTableRestoresTheButtonFaces) {
    auto* hiscore = child<shell::PictureButton>(w, "lblHiscore");
    auto* start = child<shell::PictureButton>(w, "lblStart");
    // Hover over the high-score button and press Start, so both show a non-normal face.
    QTest::mouseMove(hiscore, QPoint(10, 10));
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(start->face(), shell::Face::Down);
    // A move sent to the window itself at (650, 300), not to either button, returns both buttons
    // to the Normal face.
    QMouseEvent move(QEvent::MouseMove, QPointF(650, 300), QPointF(650, 300), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(start->face(), shell::Face::Normal);
    EXPECT_EQ(hiscore->face(), shell::Face::Normal);
}
