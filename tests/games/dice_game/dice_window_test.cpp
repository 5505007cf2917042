// SPDX-License-Identifier: GPL-3.0-or-later
// The dice window driven through its handlers on the offscreen platform, with scripted name and message boxes,
// dice chosen by the test, a recording sound backend and the score table replaced by a hook.

#include "games/dice_game/dice_game_art.h"
#include "games/dice_game/dice_game_score_table.h"
#include "games/dice_game/frm_quintet_main.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"
#include "scores/hiscore_table.h"
#include "scores/score_file.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/recording_sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <deque>

using namespace dice_game;
using test_support::child;

namespace {

// What the score table saw when the window showed it.
struct TableCall {
    bool pending;
    int score;
    QString name;
};

class DiceWindowTest : public testing::Test {
protected:
    void SetUp() override {
        QFile::remove(platform::settingsFolder() + "/settings.ini");
        test_support::RecordingSound::install(&sounds);
        makeWindow();
    }
    // A fresh window (its load reads the stored best score) with the test's dice and score table.
    void makeWindow() {
        w = std::make_unique<frmQuintetMain>(rng);
        w->nextReal = [this] {
            const int f = faces.empty() ? 1 : faces.front();
            if (!faces.empty())
                faces.pop_front();
            return (f - 0.5) / 6.0;
        };
        w->showScoreTable = [this](std::optional<scores::NewScore> score) {
            tables.push_back({score.has_value(), score ? score->score : -1, score ? score->name.value_or("") : ""});
        };
    }
    void TearDown() override {
        w.reset();
        platform::WavePlayer::instance().setBackend(nullptr);
        QFile::remove(platform::settingsFolder() + "/settings.ini");
    }

    // Chooses the number of players with these names.
    void start(std::vector<QString> names) {
        for (const QString& n : names)
            prompts.script.inputs.push_back(n);
        w->optPlayer_Click(static_cast<int>(names.size()) - 1);
        prompts.script.asked.clear();
    }
    // Rolls once; the free dice settle on `settle`, in die order.
    void roll(std::vector<int> settle) {
        int freeDice = 0;
        for (int i = 0; i < kDice; ++i)
            freeDice += !held(i);
        ASSERT_EQ(static_cast<int>(settle.size()), freeDice);
        for (int i = 0; i < 3 * freeDice; ++i)
            faces.push_back(2);
        faces.insert(faces.end(), settle.begin(), settle.end());
        w->lblRoll_Click();
        for (int step = 0; step < 4; ++step)
            w->Timer1_Timer();
        ASSERT_TRUE(faces.empty());
        ASSERT_FALSE(timer1()->enabled());
    }
    void play(Dice dice, int row) {
        roll({dice.begin(), dice.end()});
        w->lbChooseScore_Click(row);
    }
    // A one-player game whose total is 225 + `extra` (0 to 5): every row but Chance scored, then Chance.
    void playOnePlayerGame(int extra) {
        start({"Ann"});
        playAllButChance();
        play({1, 1, 1, 1, static_cast<int>(1 + extra)}, Chance);
    }
    // Takes every row but Chance for the current player: 3 x each face (63 and the bonus) and the lower rows.
    void playAllButChance() {
        const std::pair<Dice, int> takes[] = {
            {{1, 1, 1, 2, 3}, Ones},        {{2, 2, 2, 1, 3}, Twos},          {{3, 3, 3, 1, 2}, Threes},
            {{4, 4, 4, 1, 2}, Fours},       {{5, 5, 5, 1, 2}, Fives},         {{6, 6, 6, 1, 2}, Sixes},
            {{1, 1, 2, 3, 5}, Pair},        {{1, 1, 2, 2, 5}, TwoPair},       {{1, 1, 1, 2, 5}, ThreeOfAKind},
            {{1, 1, 1, 1, 5}, FourOfAKind}, {{1, 2, 3, 4, 5}, SmallStraight}, {{2, 3, 4, 5, 6}, LargeStraight},
            {{1, 1, 1, 2, 2}, FullHouse},   {{1, 1, 1, 1, 1}, Quintet},
        };
        // 63 + 50 + 2 + 6 + 3 + 4 + 15 + 20 + 7 + 50 = 220
        for (auto [dice, row] : takes)
            play(dice, row);
    }
    // The window's parts, found by their object names as a reader finds them. Many checks read them, hence the
    // short names here.
    const platform::GameTimer* timer1() const { return child<platform::GameTimer>(w.get(), "Timer1"); }
    QString text(const QString& label) const { return child<QLabel>(w.get(), label)->text(); }
    // Score(n), n = 1..72: player (n - 1) / 18, row (n - 1) % 18 + 1.
    QString score(int n) const { return text(QString("Score(%1)").arg(n)); }
    QString player(int p) const { return text(QString("lblPlayer(%1)").arg(p)); } // 1..4
    QString rowTip(int row) const { return child(w.get(), QString("lbChooseScore(%1)").arg(row))->toolTip(); }
    QWidget* rollButton() const { return child(w.get(), "lblRoll"); }
    QWidget* die(int i) const { return child(w.get(), QString("DicePic(%1)").arg(i)); } // 0..4
    // A die as it is drawn: a held die has a yellow frame; its face is drawn at (2, 2).
    bool held(int i) const { return die(i)->grab().toImage().pixelColor(1, 18) == QColor(255, 214, 64); }
    // The face whose opaque pixels the die shows; 0 for none of the six.
    int faceShown(int i) const {
        const QImage shown = die(i)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int face = 1; face <= 6; ++face) {
            const QImage f = dieFace(face).toImage().convertToFormat(QImage::Format_ARGB32);
            bool same = true;
            for (int y = 0; same && y < f.height(); ++y)
                for (int x = 0; same && x < f.width(); ++x)
                    same = qAlpha(f.pixel(x, y)) < 255 || f.pixel(x, y) == shown.pixel(x + 2, y + 2);
            if (same)
                return face;
        }
        return 0;
    }
    int count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    platform::ScopedPrompts prompts;
    platform::Random rng{5};
    std::deque<int> faces;
    std::vector<std::string> sounds;
    std::vector<TableCall> tables;
    std::unique_ptr<frmQuintetMain> w;
};

} // namespace

TEST_F(DiceWindowTest, OpensWithoutASheetAndShowsTheStoredBestScore) {
    EXPECT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Score", "212"));
    EXPECT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Name", "Bea"));
    frmQuintetMain other(rng);
    EXPECT_EQ(other.objectName(), "frmQuintetMain");
    EXPECT_EQ(other.windowTitle(), "Quintet");
    EXPECT_EQ(child<QLabel>(&other, "lblHighscore")->text(), "212");
    EXPECT_EQ(child<QLabel>(&other, "lblHighscoreName")->text(), "Bea");
    // Nothing stored: the defaults.
    EXPECT_EQ(text("lblHighscore"), "0");
    EXPECT_EQ(text("lblHighscoreName"), "Nobody");

    EXPECT_FALSE(rollButton()->isEnabled());
    EXPECT_EQ(text("lblPlayerTurn"), "");
    EXPECT_EQ(rowTip(1), "If you want to take this score click the label");
    EXPECT_EQ(rowTip(7), "The sum of score 1 to 6");
    EXPECT_EQ(rowTip(8), "You get a 50 point bonus if sum is 63 or above");
    EXPECT_EQ(rowTip(18), "The final sum of all scores");
    // Clicks on rows, dice, Roll Dice and Restart do nothing before a number of players is chosen.
    w->DicePic_Click(0);
    w->lbChooseScore_Click(17);
    w->lblRoll_Click();
    w->lblRestart_Click();
    EXPECT_FALSE(held(0));
    EXPECT_FALSE(timer1()->enabled());
    EXPECT_FALSE(rollButton()->isEnabled());
    EXPECT_TRUE(prompts.script.asked.empty());
    for (int n = 1; n <= 72; ++n)
        EXPECT_EQ(score(n), "");
}

// A best name an older version (or a hand) stored is shown as a name is kept now: one line of printable characters
// without blanks at its ends; "Nobody" when nothing of it is left. The settings keep it as it was.
TEST_F(DiceWindowTest, AStoredBestNameIsShownAsOneTrimmedLine) {
    const std::pair<QString, QString> cases[] = {
        {"  Ann\nLee ", "Ann Lee"}, {"\u00a0Bea\t\u0007", "Bea"}, {"\u2028Cy\u2029Do", "Cy Do"},
        {"   ", "Nobody"},          {"\u200b\ufeff", "Nobody"},   {"[Ed]", "[Ed]"},
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored.toStdString());
        ASSERT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Name", stored));
        frmQuintetMain other(rng);
        EXPECT_EQ(child<QLabel>(&other, "lblHighscoreName")->text(), shown);
        EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Name"), stored);
    }
}

TEST_F(DiceWindowTest, ChoosingPlayersAsksEachNameAndStartsTheSheet) {
    prompts.script.inputs = {QString("Ann"), QString("Bo"), QString("<b>Cy</b>")};
    w->optPlayer_Click(2);
    ASSERT_EQ(prompts.script.asked.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(prompts.script.asked[n - 1].isInput);
        EXPECT_EQ(prompts.script.asked[n - 1].text, QString("What is the name of Player %1 ?").arg(n));
        EXPECT_EQ(prompts.script.asked[n - 1].title, "Quintet");
    }
    EXPECT_EQ(player(1), "Ann");
    EXPECT_EQ(player(2), "Bo");
    EXPECT_EQ(player(3), "<b>Cy</b>");
    EXPECT_EQ(text("lblPlayerTurn"), "Ann");
    EXPECT_TRUE(rollButton()->isEnabled());
    EXPECT_EQ(rollButton()->toolTip(), "Ann Has rolled 0 times of 3");
    for (int p = 0; p < 4; ++p)
        for (int row = 1; row <= 18; ++row) {
            const bool zero = p < 3 && (row == 7 || row == 8 || row == 18);
            EXPECT_EQ(score(18 * p + row), zero ? "0" : "") << p << ' ' << row;
        }
    // Restart asks the same number of names again and empties the sheet.
    play({6, 6, 6, 6, 6}, Quintet);
    EXPECT_EQ(score(16), "50");
    prompts.script.asked.clear();
    prompts.script.inputs = {QString("<b>Dee</b>"), QString("Eve"), QString("Fay")};
    w->lblRestart_Click();
    EXPECT_EQ(prompts.script.asked.size(), 3u);
    EXPECT_EQ(score(16), "");
    // A name is shown as typed, never read as markup: the labels are plain text and the tooltip is escaped.
    EXPECT_EQ(text("lblPlayerTurn"), "<b>Dee</b>");
    EXPECT_TRUE(rollButton()->toolTip().contains("&lt;b&gt;Dee&lt;/b&gt; Has rolled 0 times of 3"));
}

TEST_F(DiceWindowTest, ARollAnimatesFourStepsThenShowsTheHints) {
    start({"Ann", "Bo"});
    faces = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 2, 2, 5, 5, 5};
    w->lblRoll_Click();
    EXPECT_EQ(sounds, std::vector<std::string>{"Roll.wav"});
    EXPECT_TRUE(timer1()->enabled());
    EXPECT_EQ(timer1()->interval(), 100);
    EXPECT_EQ(rollButton()->toolTip(), "Ann Has rolled 1 times of 3");
    for (int step = 1; step <= 3; ++step) {
        w->Timer1_Timer();
        EXPECT_EQ(faceShown(0), step);
        EXPECT_EQ(rowTip(1), "If you want to take this score click the label");
        w->DicePic_Click(0); // no holding while the dice roll
        EXPECT_FALSE(held(0));
    }
    w->Timer1_Timer();
    EXPECT_FALSE(timer1()->enabled());
    const int shown[] = {2, 2, 5, 5, 5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(faceShown(i), shown[i]);
    const std::pair<int, const char*> hints[] = {
        {1, "Ones = 0"},
        {2, "Twos = 4"},
        {3, "Threes = 0"},
        {4, "Fours = 0"},
        {5, "Fives = 15"},
        {6, "Sixs = 0"},
        {9, "Pair = 10"},
        {10, "Two Pair = 14"},
        {11, "3 Of a Kind = 15"},
        {12, "4 Of a kind = 0"},
        {13, "Small Straight = 0"},
        {14, "Large Straight = 0"},
        {15, "Full House = 19"},
        {16, "Quintet = 0"},
        {17, "Chance = 19"},
        {7, "The sum of score 1 to 6"},
        {8, "You get a 50 point bonus if sum is 63 or above"},
        {18, "The final sum of all scores"},
    };
    for (auto [row, tip] : hints)
        EXPECT_EQ(rowTip(row), tip);
    // A take writes the entry, restores the standard tips and hands the turn on with fresh dice that keep their
    // faces on screen.
    w->lbChooseScore_Click(15);
    EXPECT_EQ(score(15), "19");
    EXPECT_EQ(score(18), "19");
    EXPECT_EQ(rowTip(15), "If you want to take this score click the label");
    EXPECT_EQ(text("lblPlayerTurn"), "Bo");
    EXPECT_EQ(rollButton()->toolTip(), "Bo Has rolled 0 times of 3");
    EXPECT_EQ(faceShown(4), 5);
    // The next player's hints show for rows already taken too.
    roll({1, 1, 1, 1, 1});
    EXPECT_EQ(rowTip(15), "Full House = 0");
    EXPECT_EQ(rowTip(16), "Quintet = 50");
}

TEST_F(DiceWindowTest, TheThirdRollDisablesRollDiceAndAFurtherClickDoesNotRestartTheAnimation) {
    start({"Ann"});
    roll({1, 2, 3, 4, 6});
    w->lblRoll_Click();
    w->Timer1_Timer();
    w->Timer1_Timer();
    w->lblRoll_Click(); // during the animation: counts as the third roll
    EXPECT_EQ(rollButton()->toolTip(), "Ann Has rolled 3 times of 3");
    EXPECT_FALSE(rollButton()->isEnabled());
    EXPECT_EQ(count("Roll.wav"), 3);
    w->Timer1_Timer();
    EXPECT_TRUE(timer1()->enabled());
    w->Timer1_Timer();
    EXPECT_FALSE(timer1()->enabled()); // four steps in all
    w->lblRoll_Click();                // disabled: nothing happens
    EXPECT_EQ(count("Roll.wav"), 3);
    EXPECT_FALSE(timer1()->enabled());
    // Only a take moves the game on.
    w->lbChooseScore_Click(Chance);
    EXPECT_TRUE(rollButton()->isEnabled());
    EXPECT_EQ(rollButton()->toolTip(), "Ann Has rolled 0 times of 3");
}

TEST_F(DiceWindowTest, HeldDiceAreFramedAndKeptByTheNextRoll) {
    start({"Ann"});
    w->DicePic_Click(1); // before the first roll
    EXPECT_FALSE(held(1));
    EXPECT_EQ(die(1)->toolTip(), "Hold/release die by clicking it");
    roll({4, 4, 1, 2, 4});
    for (int die : {0, 1, 4, 3, 3})
        w->DicePic_Click(die);
    EXPECT_TRUE(held(0));
    EXPECT_EQ(die(0)->toolTip(), "Die is hold");
    EXPECT_FALSE(held(3));
    EXPECT_EQ(die(3)->toolTip(), "Hold/release die by clicking it");
    roll({4, 6});
    EXPECT_EQ(rowTip(12), "4 Of a kind = 16");
    EXPECT_TRUE(held(0)); // still held after the roll
    w->lbChooseScore_Click(FourOfAKind);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(held(i));
        EXPECT_EQ(die(i)->toolTip(), "Hold/release die by clicking it");
    }
}

TEST_F(DiceWindowTest, AZeroAsksForTheSacrificeAndCancelKeepsTheTurn) {
    start({"Ann", "Bo"});
    roll({1, 1, 2, 3, 4});
    roll({2, 2, 3, 4, 6});
    const int before[] = {faceShown(0), faceShown(2)};
    prompts.script.answers = {platform::kCancel};
    w->lbChooseScore_Click(Quintet);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    // The click labels have no caption, so two blanks stand between the words.
    EXPECT_EQ(prompts.script.asked[0].text, "Do you want to sacrifice  ?");
    EXPECT_EQ(prompts.script.asked[0].title, "Quintet");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkCancel);
    EXPECT_EQ(score(Quintet), "");
    EXPECT_EQ(text("lblPlayerTurn"), "Ann");
    EXPECT_EQ(faceShown(0), before[0]);
    EXPECT_EQ(faceShown(2), before[1]);
    EXPECT_EQ(rollButton()->toolTip(), "Ann Has rolled 2 times of 3");
    EXPECT_EQ(count("glass.wav"), 0);
    // The turn goes on: one more roll is left, then OK scores the zero.
    w->DicePic_Click(0);
    EXPECT_TRUE(held(0));
    roll({3, 3, 3, 3});
    EXPECT_EQ(rollButton()->toolTip(), "Ann Has rolled 3 times of 3");
    prompts.script.answers = {platform::kOk};
    w->lbChooseScore_Click(LargeStraight);
    EXPECT_EQ(score(LargeStraight), "0");
    EXPECT_EQ(score(FinalSum), "0");
    EXPECT_EQ(count("glass.wav"), 1);
    EXPECT_EQ(text("lblPlayerTurn"), "Bo");
    // A non-zero take asks nothing.
    prompts.script.asked.clear();
    play({5, 5, 5, 5, 5}, Quintet);
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(score(18 + Quintet), "50");
    EXPECT_EQ(score(18 + FinalSum), "50");
}

TEST_F(DiceWindowTest, TakenRowsAndSumRowsCannotBeTaken) {
    start({"Ann"});
    play({6, 6, 6, 6, 6}, Sixes);
    roll({6, 6, 6, 6, 6});
    for (int row : {Sixes, UpperSum, Bonus, FinalSum})
        w->lbChooseScore_Click(row);
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(score(Sixes), "30");
    EXPECT_EQ(score(UpperSum), "30");
    EXPECT_EQ(score(Bonus), "0");
    EXPECT_EQ(rollButton()->toolTip(), "Ann Has rolled 1 times of 3"); // still the same turn
}

TEST_F(DiceWindowTest, TheBonusShowsAsSoonAsTheUpperSumReaches63) {
    start({"Ann"});
    play({6, 6, 6, 6, 6}, Sixes);
    play({5, 5, 5, 5, 5}, Fives);
    play({4, 4, 1, 2, 1}, Fours);
    EXPECT_EQ(score(UpperSum), "63");
    EXPECT_EQ(score(Bonus), "50");
    EXPECT_EQ(score(FinalSum), "113");
}

TEST_F(DiceWindowTest, TheLastTakeAnnouncesTheWinnerAndHandsTheScoreOver) {
    EXPECT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Score", "219"));
    EXPECT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Name", "Old"));
    makeWindow();
    playOnePlayerGame(1);
    ASSERT_FALSE(prompts.script.asked.empty());
    const auto& box = prompts.script.asked.back();
    EXPECT_EQ(box.text, "Winner is Ann\nWith the score: 226");
    EXPECT_EQ(box.title, "Winner");
    EXPECT_EQ(box.style, platform::kOkOnly);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0].pending);
    EXPECT_EQ(tables[0].score, 226);
    EXPECT_EQ(tables[0].name, "Ann");
    EXPECT_EQ(text("lblPlayerTurn"), "Game Over");
    EXPECT_FALSE(rollButton()->isEnabled());
    // A new best: stored, shown, and the applause plays again.
    EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Score"), "226");
    EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Name"), "Ann");
    EXPECT_EQ(text("lblHighscore"), "226");
    EXPECT_EQ(text("lblHighscoreName"), "Ann");
    EXPECT_EQ(count("clap.wav"), 2);
    // Nothing more happens until a new sheet.
    w->lblRoll_Click();
    w->lbChooseScore_Click(Chance);
    EXPECT_FALSE(timer1()->enabled());
    EXPECT_EQ(tables.size(), 1u);
}

TEST_F(DiceWindowTest, OnlyATotalAboveTheStoredBestReplacesIt) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        int extra;          // the total is 225 + extra
        bool replaced;
    };
    const Case cases[] = {
        {nullptr, 0, true},
        {"225", 0, false}, // equal: nothing stored
        {"224", 0, true},  // one point more
        {"226", 0, false},
        // Damaged values read as their leading number; nothing crashes.
        {"abc", 0, true},
        {"225xyz", 0, false},
        {"  224 points", 0, true},
        {"-5", 0, true},
        {"99999999999999999999999", 5, false},
    };
    for (const Case& c : cases) {
        QFile::remove(platform::settingsFolder() + "/settings.ini");
        if (c.stored) {
            EXPECT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Score", c.stored));
            EXPECT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Name", "Old"));
        }
        makeWindow();
        sounds.clear();
        playOnePlayerGame(c.extra);
        const QString total = QString::number(225 + c.extra);
        const QString stored = c.stored ? c.stored : "0";
        EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Score", "0"), c.replaced ? total : stored)
            << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(text("lblHighscore"), c.replaced ? total : stored);
        EXPECT_EQ(text("lblHighscoreName"), c.replaced ? "Ann" : (c.stored ? "Old" : "Nobody"));
        EXPECT_EQ(count("clap.wav"), c.replaced ? 2 : 1);
    }
}

// Another copy of the program stores its best score while this game is played or its score table is open: the
// total is compared with the best stored then, not with the one read when the window opened.
TEST_F(DiceWindowTest, ABestScoreStoredMeanwhileByAnotherCopyIsComparedAndKept) {
    struct Case {
        const char* otherBest;
        bool replaced; // the total, 225, is stored
    };
    for (const Case c : {Case{"230", false}, Case{"224", true}}) {
        SCOPED_TRACE(c.otherBest);
        QFile::remove(platform::settingsFolder() + "/settings.ini");
        EXPECT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Score", "200"));
        makeWindow();
        w->showScoreTable = [&](std::optional<scores::NewScore>) {
            ASSERT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Score", c.otherBest));
            ASSERT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Name", "Other"));
        };
        sounds.clear();
        playOnePlayerGame(0);
        const QString score = c.replaced ? "225" : c.otherBest, name = c.replaced ? "Ann" : "Other";
        EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Score"), score);
        EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Name"), name);
        EXPECT_EQ(text("lblHighscore"), score);
        EXPECT_EQ(text("lblHighscoreName"), name);
        EXPECT_EQ(count("clap.wav"), c.replaced ? 2 : 1);
    }
}

TEST_F(DiceWindowTest, ABestScoreThatCannotBeStoredIsReportedAndTheFileLeftAlone) {
    const QString path = platform::settingsFolder() + "/settings.ini";
    QDir().mkpath(platform::settingsFolder());
    const QByteArray damaged("[Quintet\x01\x02garbage", 18);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    makeWindow();
    EXPECT_EQ(text("lblHighscore"), "0");
    EXPECT_EQ(text("lblHighscoreName"), "Nobody");
    playOnePlayerGame(0);
    ASSERT_EQ(tables.size(), 1u);
    const auto& last = prompts.script.asked.back();
    EXPECT_EQ(last.title, "Quintet");
    EXPECT_TRUE(last.text.startsWith("The best score could not be saved"));
    EXPECT_TRUE(last.text.contains("damaged")) << last.text.toStdString();
    EXPECT_EQ(count("clap.wav"), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}

// Another copy keeping the settings file locked past the usual wait: the best score is not kept, and the player is
// told that another copy holds the file, not that it is damaged.
TEST_F(DiceWindowTest, ABestScoreAnotherCopyKeepsLockedOutIsReportedAsSuch) {
    QFile::remove(platform::settingsFolder() + "/settings.ini");
    ASSERT_TRUE(platform::saveSetting("Quintet", "QuintetHighscore", "Score", "200"));
    const std::string path = (platform::settingsFolder() + "/settings.ini").toStdString();
    makeWindow();
    std::optional<test_support::OtherCopyLock> other;
    // The other copy takes the file while the table is open, as the best score is stored after it.
    w->showScoreTable = [&](std::optional<scores::NewScore>) {
        other.emplace(path);
        ASSERT_TRUE(other->held());
    };
    playOnePlayerGame(0);
    const auto& last = prompts.script.asked.back();
    EXPECT_TRUE(last.text.startsWith("The best score could not be saved")) << last.text.toStdString();
    EXPECT_TRUE(last.text.contains("Another copy")) << last.text.toStdString();
    EXPECT_FALSE(last.text.contains("damaged")) << last.text.toStdString();
    other.reset();
    EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Score"), "200");
}

TEST_F(DiceWindowTest, ATieGoesToTheLowerNumberedPlayerAndSacrificesCanEndTheGame) {
    start({"Ann", "Bo", "Cy"});
    const Dice chances[] = {{4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}, {2, 2, 2, 2, 2}};
    for (const Dice& d : chances)
        play(d, Chance);
    // Every other row is given up (the script answers OK), column after column.
    for (int row = 1; row <= 16; ++row) {
        if (!isCategory(row))
            continue;
        // Dice that score 0 in this row: five of another face for the upper rows, else no repeat and no straight.
        const int other = row % 6 + 1;
        const Dice zero = row <= Sixes ? Dice{other, other, other, other, other} : Dice{1, 2, 3, 4, 6};
        for (int p = 0; p < 3; ++p) {
            ASSERT_TRUE(tables.empty()) << "ended early at row " << row;
            play(zero, row);
        }
    }
    EXPECT_EQ(count("glass.wav"), 14 * 3);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].name, "Ann");
    EXPECT_EQ(tables[0].score, 20);
    EXPECT_EQ(prompts.script.asked.back().text, "Winner is Ann\nWith the score: 20");
    EXPECT_EQ(score(36), "20");
    EXPECT_EQ(score(54), "10");
    EXPECT_EQ(text("lblHighscoreName"), "Ann");
}

TEST_F(DiceWindowTest, ANewSheetDuringTheAnimationStopsIt) {
    start({"Ann"});
    w->lblRoll_Click();
    w->Timer1_Timer();
    ASSERT_TRUE(timer1()->enabled());
    prompts.script.inputs = {QString("Bo"), QString("Cy")};
    w->optPlayer_Click(1);
    EXPECT_FALSE(timer1()->enabled());
    w->lbChooseScore_Click(Chance); // the new first player has not rolled
    w->DicePic_Click(0);
    EXPECT_EQ(score(Chance), "");
    EXPECT_FALSE(held(0));
    EXPECT_EQ(rollButton()->toolTip(), "Bo Has rolled 0 times of 3");
}

// The whole way to the real score table: the winner's name and total land in the dice game's score file.
TEST_F(DiceWindowTest, TheScoreTableEntersTheWinnerWithoutAskingAName) {
    w->showScoreTable = [](std::optional<scores::NewScore> score) {
        // The table is modal; close it as soon as it shows.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        scores::showScoreTable(kScoreTable, nullptr, score);
    };
    bool asked = false;
    scores::ScopedNameBox box([&]() -> std::optional<QString> {
        asked = true;
        return QString("typed");
    });
    prompts.script.inputs = {QString("Winifred")};
    w->optPlayer_Click(0);
    playAllButChance();
    play({6, 6, 6, 6, 6}, Chance);
    EXPECT_FALSE(asked);
    scores::ReadResult read = scores::ReadScoreFile(platform::ProgramFolder::locate("\\data\\Quintet\\Recordes.dat"));
    ASSERT_EQ(read.status, scores::ReadStatus::Ok);
    scores::SortScores(read.table);
    EXPECT_EQ(read.table[0].EntryScore, 250);
    EXPECT_EQ(scores::shownName(read.table[0]).substr(0, 8), "Winifred");
}

// Each player's name takes the rule of a name (scores::fitEntryName) before it reaches the sheet, the hall of fame or
// the best score: one trimmed line, composed as typed, only what the score file's code page keeps, cut at 30, and
// the player told at once what was left out or cut. A name left blank, or of nothing the file can keep, is asked
// again.
TEST_F(DiceWindowTest, EachPlayersNameTakesTheRuleOfANameAndABlankOneIsAskedAgain) {
    const QString k29(29, 'a');
    const struct {
        const char* what;
        std::vector<std::optional<QString>> typed; // the answers to the prompt, in turn
        QString kept;
        std::vector<QString> told; // what each message says, in turn
    } cases[] = {
        {"Western letters", {QString("Zo\u00eb \u00dcnal")}, "Zo\u00eb \u00dcnal", {}},
        {"blanks at both ends", {QString("  Ann Lee \u00a0")}, "Ann Lee", {}},
        {"a letter and its accent typed apart", {QString("Rene\u0301")}, "Ren\u00e9", {}},
        {"a letter the page lacks", {QString("Ay\u015fe")}, "Aye", {"\u015f"}},
        {"Cyrillic and one Latin letter", {QString("\u0416\u0430\u043d\u043d\u0430 Z")}, "Z", {"\u0416"}},
        {"a tab and a line break inside", {QString("tab\tname\nLee")}, "tab name Lee", {}},
        {"a bracket", {QString("Bob][Evil")}, "Bob][Evil", {}},
        {"29 letters, e and a combining acute", {k29 + "e\u0301"}, k29 + "\u00e9", {}},
        {"30 letters", {QString(30, 'W')}, QString(30, 'W'), {}},
        {"31 letters", {QString(31, 'W')}, QString(30, 'W'), {"keeps 30 characters"}},
        {"empty, then a name", {QString(), QString("Li")}, "Li", {"The name is blank. Type a name."}},
        {"spaces, then no-break spaces, then a name",
         {QString("   "), QString("\u00a0\u00a0\u00a0"), QString("Li")},
         "Li",
         {"The name is blank. Type a name.", "The name is blank. Type a name."}},
        {"Cyrillic between blanks, then a name",
         {QString("  \u0416\u0430\u043d\u043d\u0430  "), QString("Li")},
         "Li",
         {"Type a name it can keep."}},
        {"nothing the page holds, then a name", {QString("\u5f20\u4e09"), QString("Li")}, "Li", {"\u5f20 \u4e09"}},
    };
    for (const auto& c : cases) {
        for (int p = 1; p <= kMaxPlayers; ++p) {
            SCOPED_TRACE(std::string(c.what) + ", player " + std::to_string(p));
            prompts.script.asked.clear();
            prompts.script.inputs.clear();
            for (int n = 1; n <= kMaxPlayers; ++n) {
                if (n == p)
                    prompts.script.inputs.insert(prompts.script.inputs.end(), c.typed.begin(), c.typed.end());
                else
                    prompts.script.inputs.push_back(QString("P%1").arg(n));
            }
            w->optPlayer_Click(kMaxPlayers - 1);
            EXPECT_TRUE(prompts.script.inputs.empty());
            for (int n = 1; n <= kMaxPlayers; ++n)
                EXPECT_EQ(player(n), n == p ? c.kept : QString("P%1").arg(n));
            std::vector<platform::ScriptedPrompts::Asked> messages;
            for (const auto& a : prompts.script.asked)
                if (!a.isInput)
                    messages.push_back(a);
            ASSERT_EQ(messages.size(), c.told.size());
            for (std::size_t i = 0; i < messages.size(); ++i) {
                EXPECT_TRUE(messages[i].text.contains(c.told[i])) << messages[i].text.toStdString();
                EXPECT_EQ(messages[i].title, "Quintet");
            }
        }
    }

    // The kept name is the one the hall of fame and the best score get, and the winner's message says.
    QFile::remove(platform::settingsFolder() + "/settings.ini");
    makeWindow();
    prompts.script.inputs = {QString("  Ay\u015fe\t")};
    w->optPlayer_Click(0);
    playAllButChance();
    play({1, 1, 1, 1, 1}, Chance);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].name, "Aye");
    EXPECT_EQ(platform::getSetting("Quintet", "QuintetHighscore", "Name"), "Aye");
    EXPECT_TRUE(prompts.script.asked.back().text.startsWith("Winner is Aye\n"))
        << prompts.script.asked.back().text.toStdString();
}

// Cancel at any player's name gives up the new sheet: the players, their names, the sheet in play and the option
// chosen stay as they were, whether players were chosen before or not, and whether the sheet was asked for by an
// option or by Restart. Nothing is asked after the Cancel.
TEST_F(DiceWindowTest, CancelAtANameLeavesThePlayersAndTheirSheetAsTheyWere) {
    const auto checked = [this] {
        int on = 0;
        for (int i = 0; i < kMaxPlayers; ++i)
            if (child<QRadioButton>(w.get(), QString("optPlayer(%1)").arg(i).toUtf8().constData())->isChecked())
                on = i + 1;
        return on;
    };
    for (const bool chosenBefore : {false, true}) {
        for (int count = 1; count <= kMaxPlayers; ++count) {
            for (int cancelAt = 1; cancelAt <= count; ++cancelAt) {
                for (const bool restart : {false, true}) {
                    if (restart && (!chosenBefore || count != 2))
                        continue; // Restart asks again for the players chosen: two, below
                    SCOPED_TRACE(std::string(chosenBefore ? "two players chosen before" : "no players before") + ", " +
                                 std::to_string(count) + " asked, Cancel at " + std::to_string(cancelAt) +
                                 (restart ? ", by Restart" : ""));
                    makeWindow();
                    if (chosenBefore) {
                        start({"Ann", "Bo"});
                        roll({1, 2, 3, 4, 5});
                        w->lbChooseScore_Click(Chance); // Ann's Chance scored: Bo to roll
                    }
                    const QString sheet = score(Chance);
                    prompts.script.asked.clear();
                    prompts.script.inputs.clear();
                    for (int n = 1; n < cancelAt; ++n)
                        prompts.script.inputs.push_back(QString("New%1").arg(n));
                    prompts.script.inputs.push_back(std::nullopt);
                    prompts.script.inputs.push_back(QString("never asked"));
                    if (restart)
                        w->lblRestart_Click();
                    else
                        w->optPlayer_Click(count - 1);
                    EXPECT_EQ(prompts.script.asked.size(), static_cast<std::size_t>(cancelAt));
                    EXPECT_EQ(prompts.script.inputs.size(), 1u);
                    EXPECT_EQ(checked(), chosenBefore ? 2 : 0);
                    EXPECT_EQ(player(1), chosenBefore ? "Ann" : "");
                    EXPECT_EQ(player(2), chosenBefore ? "Bo" : "");
                    EXPECT_EQ(score(Chance), sheet);
                    EXPECT_EQ(w->game().currentPlayer(), chosenBefore ? 1 : 0);
                    // Restart and the options go on working after a Cancel.
                    prompts.script.inputs = {QString("Cy")};
                    w->optPlayer_Click(0);
                    EXPECT_EQ(checked(), 1);
                    EXPECT_EQ(player(1), "Cy");
                }
            }
        }
    }
}

// The controls under the mouse reach the handlers, and each carries a name for screen readers.
TEST_F(DiceWindowTest, MouseClicksOnTheControlsDriveTheGame) {
    w->show();
    auto* option = child<QRadioButton>(w.get(), "optPlayer(1)");
    QWidget* roll = rollButton();
    QWidget* third = die(2);
    QWidget* chance = child(w.get(), "lbChooseScore(17)");
    ASSERT_TRUE(option && roll && third && chance);
    EXPECT_EQ(option->text(), "Two Players");
    EXPECT_EQ(roll->accessibleName(), "Roll Dice");
    EXPECT_EQ(child(w.get(), "lblRestart")->accessibleName(), "Restart");
    EXPECT_EQ(third->accessibleName(), "Die 3, 3");
    EXPECT_EQ(chance->accessibleName(), "Row Chance");

    prompts.script.inputs = {QString("Ann"), QString("Bo")};
    QTest::mouseClick(option, Qt::LeftButton);
    test_support::runPosted();
    EXPECT_EQ(player(2), "Bo");
    faces = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 4, 4, 6};
    QTest::mouseClick(roll, Qt::LeftButton);
    EXPECT_TRUE(timer1()->enabled());
    for (int i = 0; i < 4; ++i)
        w->Timer1_Timer();
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_TRUE(held(2));
    QTest::mouseClick(third, Qt::RightButton); // only the left button holds and releases
    EXPECT_TRUE(held(2));
    QTest::mouseClick(chance, Qt::LeftButton);
    EXPECT_EQ(score(Chance), "20");
    EXPECT_EQ(text("lblPlayerTurn"), "Bo");
}

// The window closed while one of its boxes is open (another game chosen meanwhile): when the box returns, nothing of
// the window is touched and no further box opens.
TEST_F(DiceWindowTest, ClosingTheWindowWhileABoxIsOpenLeavesItAlone) {
    enum class Box { PlayerName, PlayerNameByToggle, Sacrifice, Winner, ScoreTable, BestNotSaved };
    const struct {
        Box box;
        const char* name;
        const char* text; // of the box the window closes under
    } cases[] = {{Box::PlayerName, "player name", "What is the name of Player 2 ?"},
                 {Box::PlayerNameByToggle, "player name, option toggled as a reader does", "What is the name of"},
                 {Box::Sacrifice, "sacrifice question", "Do you want to sacrifice"},
                 {Box::Winner, "winner message", "Winner is"},
                 {Box::ScoreTable, "score table", nullptr},
                 {Box::BestNotSaved, "best score not saved", "The best score could not be saved"}};
    const QString path = platform::settingsFolder() + "/settings.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.box == Box::BestNotSaved) {
            QDir().mkpath(platform::settingsFolder());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[Quintet\x01\x02garbage", 18));
        }
        makeWindow();
        prompts.script.asked.clear();
        std::size_t asked = 0;
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked& a) {
            if (c.text && a.text.startsWith(c.text) && w) {
                asked = prompts.script.asked.size();
                w.reset();
            }
        };
        if (c.box == Box::ScoreTable)
            w->showScoreTable = [this, &asked](std::optional<scores::NewScore>) {
                asked = prompts.script.asked.size();
                w.reset();
            };
        switch (c.box) {
        case Box::PlayerName:
            prompts.script.inputs = {QString("Ann"), QString("Bo")};
            w->optPlayer_Click(1);
            break;
        case Box::PlayerNameByToggle: {
            // A toggle that is not a click: the name box opens from the option's change, and the option itself
            // goes with the window while the box is open.
            prompts.script.inputs = {QString("Ann"), QString("Bo")};
            auto* option = child<QRadioButton>(w.get(), "optPlayer(1)");
            ASSERT_NE(option, nullptr);
            option->setChecked(true);
            test_support::runPosted();
            break;
        }
        case Box::Sacrifice:
            start({"Ann"});
            roll({1, 1, 2, 3, 4});
            w->lbChooseScore_Click(Quintet);
            break;
        case Box::Winner:
        case Box::ScoreTable:
        case Box::BestNotSaved:
            playOnePlayerGame(0);
            break;
        }
        EXPECT_EQ(w, nullptr);
        EXPECT_NE(asked, 0u);
        EXPECT_EQ(prompts.script.asked.size(), asked) << "no box after the window went";
        prompts.script.whileOpen = nullptr;
    }
    QFile::remove(path);
}
