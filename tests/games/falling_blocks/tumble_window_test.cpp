// SPDX-License-Identifier: GPL-3.0-or-later
// The one-player window driven through its keys, buttons and timer handlers on the offscreen platform.

#include "games/falling_blocks/frm_tumble.h"

#include "games/falling_blocks/falling_blocks_score_table.h"
#include "games/falling_blocks/tumble_art.h"
#include "games/falling_blocks/tumble_widgets.h"

#include "scores/hiscore_table.h"

#include "platform/program_folder.h"
#include "shell/picture_button.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/repaints.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fb = falling_blocks;
using test_support::child;

namespace {

class TumbleWindowTest : public testing::Test {
protected:
    // The fixture seeds the random source with 7 and gives the window a clock that reads `now`. It
    // also replaces the score table with a recorder: `tables` gets true when a new score is handed
    // over and false when the table is opened without one.
    TumbleWindowTest() : rng(7), w(rng) {
        w.clock = [this] { return now; };
        w.showScoreTable = [this](std::optional<scores::NewScore> score) { tables.push_back(score.has_value()); };
        w.show();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyPress(board, key, mods); }
    void release(Qt::Key key) { QTest::keyRelease(board, key); }
    // Press and release together, because a held arrow keeps its repeat timer running until
    // released.
    void tap(Qt::Key key) {
        press(key);
        release(key);
    }
    // Plays hard drops until the board tops out and the wipe runs.
    void playToTheEnd() {
        // Each round is a hard drop followed by a fall tick, with the clock moved on 10 ms. The
        // 400-round cap keeps the loop finite, and the ASSERT fails if the board has not topped
        // out by then.
        for (int i = 0; i < 400 && !w.game().gameOver(); ++i) {
            tap(Qt::Key_Space);
            w.tmrFall_Timer();
            now += 10;
        }
        ASSERT_TRUE(w.game().gameOver());
        ASSERT_TRUE(animateEnding->enabled());
    }

    platform::Random rng;
    fb::frmTumble w;
    QWidget* board = child(&w, "TumbleBoard");
    const platform::GameTimer* fall = child<platform::GameTimer>(&w, "tmrFall");
    const platform::GameTimer* keyPressLeft = child<platform::GameTimer>(&w, "tmrKeyPressLeft");
    const platform::GameTimer* animateEnding = child<platform::GameTimer>(&w, "tmrAnimate_Ending");
    const QLabel* scoreLabel = child<QLabel>(&w, "lblScore");
    const QLabel* speedLabel = child<QLabel>(&w, "lblSpeed");
    const shell::PictureButton* pause = child<shell::PictureButton>(&w, "cmdPause");
    fb::Millis now = 1000;
    std::vector<bool> tables;
};

} // namespace

// The window opens waiting, with its fall timer off at 400 ms and speed 3. Arrows do nothing while
// waiting. Space starts with the piece already waiting, P pauses and F3 continues.
TEST_F(TumbleWindowTest, OpensWaitingAndStartsWithThePauseKeys) {
    EXPECT_EQ(w.windowTitle(), "Tumble(1 player)");
    EXPECT_FALSE(fall->enabled());
    EXPECT_EQ(fall->interval(), 400);
    EXPECT_EQ(scoreLabel->text(), "0");
    EXPECT_EQ(speedLabel->text(), "3");
    const fb::Falling_Piece waiting = w.game().board().piece();
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
        tap(k);
    EXPECT_EQ(w.game().board().piece(), waiting);
    EXPECT_FALSE(keyPressLeft->enabled());

    tap(Qt::Key_Space);
    EXPECT_TRUE(fall->enabled());
    EXPECT_EQ(pause->caption(), "Pause");
    EXPECT_EQ(w.game().board().piece(), waiting); // it starts with the waiting piece
    tap(Qt::Key_P);
    EXPECT_FALSE(fall->enabled());
    EXPECT_EQ(pause->caption(), "Continue");
    tap(Qt::Key_F3);
    EXPECT_TRUE(fall->enabled());
    EXPECT_EQ(pause->caption(), "Pause");
}

// Every third tick shifts the piece left with a tap; the others let it fall one step.
TEST_F(TumbleWindowTest, AFallOrAShiftRepaintsOnlyThePiecesCells) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.cmdNewGame_Click();
    test_support::runPosted();
    test_support::PaintRecorder recorder(board);
    for (int tick = 0; tick < 30; ++tick) {
        SCOPED_TRACE(tick);
        recorder.painted = QRegion();
        if (tick % 3 == 0)
            tap(Qt::Key_Left);
        else
            w.tmrFall_Timer();
        test_support::runPosted();
        // At most a locked piece's four cells, the next piece's four and their four before; the board is 59 432.
        ASSERT_LE(recorder.pixels(), 12 * 13 * 13);
        // The pixel bound works out to 2 028 pixels, the same as for one player of the match.
        ASSERT_TRUE(test_support::showsAFullRepaint(board));
    }
}

// Holding Left moves one column at once and starts a 60 ms repeat. Only a real release of Left
// stops the repeat, so a tick after that leaves the piece at x0 - 2.
TEST_F(TumbleWindowTest, HeldLeftMovesAtOnceThenRepeatsUntilReleased) {
    tap(Qt::Key_Space);
    for (int i = 0; i < 4; ++i)
        w.tmrFall_Timer();
    const int x0 = w.game().board().piece().blocks[0].x;
    press(Qt::Key_Left);
    EXPECT_EQ(w.game().board().piece().blocks[0].x, x0 - 1);
    EXPECT_TRUE(keyPressLeft->enabled());
    EXPECT_EQ(keyPressLeft->interval(), 60);
    w.tmrKeyPressLeft_Timer();
    EXPECT_EQ(w.game().board().piece().blocks[0].x, x0 - 2);
    // An autorepeated release (the keyboard's own repeat) does not stop the repeat.
    QKeyEvent autoRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    // The final `true` marks the release as autorepeated.
    QApplication::sendEvent(board, &autoRelease);
    EXPECT_TRUE(keyPressLeft->enabled());
    release(Qt::Key_Right); // releasing the other key does not stop it either
    EXPECT_TRUE(keyPressLeft->enabled());
    release(Qt::Key_Left);
    EXPECT_FALSE(keyPressLeft->enabled());
    w.tmrKeyPressLeft_Timer();
    EXPECT_EQ(w.game().board().piece().blocks[0].x, x0 - 2);
}

// F5, > and . raise the speed; F6, < and , lower it. From 3 that gives 4, 5, 6, then 5, 4, 3.
// Changing speed while waiting does not start the fall timer. The speed clamps at 9 (50 ms) after
// ten raises and at 1 (600 ms) after ten lowers.
TEST_F(TumbleWindowTest, SpeedKeysAndArrowsWorkInEveryState) {
    struct Step {
        Qt::Key key;
        const char* text;
        const char* speed;
    };
    const Step steps[] = {{Qt::Key_F5, "", "4"}, {Qt::Key_Greater, ">", "5"}, {Qt::Key_Period, ".", "6"},
                          {Qt::Key_F6, "", "5"}, {Qt::Key_Less, "<", "4"},    {Qt::Key_Comma, ",", "3"}};
    for (const Step& s : steps) {
        // Each event carries its character as text, as a keyboard would send it.
        QKeyEvent e(QEvent::KeyPress, s.key, Qt::NoModifier, QString::fromLatin1(s.text));
        QApplication::sendEvent(board, &e);
        EXPECT_EQ(speedLabel->text(), s.speed) << s.text;
    }
    EXPECT_FALSE(fall->enabled());
    EXPECT_EQ(fall->interval(), 400);
    for (int i = 0; i < 10; ++i)
        w.imgSpeedUp_Click();
    EXPECT_EQ(speedLabel->text(), "9");
    EXPECT_EQ(fall->interval(), 50);
    for (int i = 0; i < 10; ++i)
        w.imgSpeedDown_Click();
    EXPECT_EQ(speedLabel->text(), "1");
    EXPECT_EQ(fall->interval(), 600);
}

// While Down is held the fall interval is 1 ms, and release restores speed 3's 400 ms. Shift+Z
// also gives the fast interval.
TEST_F(TumbleWindowTest, DownFallsFastUntilReleased) {
    tap(Qt::Key_Space);
    press(Qt::Key_Down);
    EXPECT_EQ(fall->interval(), 1);
    release(Qt::Key_Down);
    EXPECT_EQ(fall->interval(), 400);
    press(Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(fall->interval(), 1);
}

// Each of the first 25 ending ticks clears row `tick` across every column, without handing over a
// score. The 26th tick hands the score over once and stops the ending timer.
TEST_F(TumbleWindowTest, AFinishedGameWipesTheBoardAndHandsItsScoreOverOnce) {
    tap(Qt::Key_Space);
    playToTheEnd();
    for (int tick = 1; tick <= 25; ++tick) {
        w.tmrAnimate_Ending_Timer();
        for (int x = 1; x <= fb::kColumns; ++x)
            EXPECT_EQ(w.game().board().grid().tile(x, tick), 0) << tick;
        EXPECT_TRUE(tables.empty());
    }
    w.tmrAnimate_Ending_Timer();
    EXPECT_EQ(tables, std::vector<bool>{true});
    EXPECT_FALSE(animateEnding->enabled());
    EXPECT_FALSE(fall->enabled());
    // The pause keys do not revive a finished game.
    tap(Qt::Key_P);
    // Space, which started the first game, no longer restarts a finished one.
    tap(Qt::Key_Space);
    EXPECT_FALSE(fall->enabled());
    // F2 starts the next one.
    tap(Qt::Key_F2);
    // F2 restarts the fall timer and resets the score label to 0.
    EXPECT_TRUE(fall->enabled());
    EXPECT_EQ(scoreLabel->text(), "0");
}

// Opening the table from the HiScore button records false. The 26 ending ticks run while it is
// open and hand the score over only after that call, so the order is false, then true.
TEST_F(TumbleWindowTest, AGameEndingWhileTheHiScoreTableIsOpenHandsItsScoreOverAfterwards) {
    tap(Qt::Key_Space);
    playToTheEnd();
    w.showScoreTable = [this](std::optional<scores::NewScore> score) {
        tables.push_back(score.has_value());
        if (!score) // the wipe goes on while the table is open
            for (int i = 0; i < 26; ++i)
                w.tmrAnimate_Ending_Timer();
    };
    w.cmdHiscore_Click();
    EXPECT_EQ(tables, (std::vector<bool>{false, true}));
}

// F9 pressed while paused opens the two-player window once and leaves the fall timer off. On a
// second window the keypad 2 is ignored and only the plain 2 opens it.
TEST_F(TumbleWindowTest, F9AndTwoSwitchToTheTwoPlayerWindow) {
    int opened = 0;
    w.openTwoPlayer = [&] { ++opened; };
    tap(Qt::Key_P);
    tap(Qt::Key_F9);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(fall->enabled());
    fb::frmTumble other(rng);
    other.openTwoPlayer = [&] { ++opened; };
    other.show();
    QWidget* otherBoard = child(&other, "TumbleBoard");
    QTest::keyClick(otherBoard, Qt::Key_2, Qt::KeypadModifier); // the numeric pad's 2 is not it
    EXPECT_EQ(opened, 1);
    QTest::keyClick(otherBoard, Qt::Key_2);
    EXPECT_EQ(opened, 2);
}

// A reader hears the next piece by the letter its shape makes. Each letter is checked against the preview's own
// picture, so a name that does not fit the shape shown fails: the letter's blocks are drawn, its gaps are not.
TEST(TumbleNextPreview, NamesThePieceByTheLetterOfTheShapeItShows) {
    // For each type, the test checks the preview's accessible name, then samples the middle of
    // every cell of the expected shape in the preview picture. Each X must be drawn and each dot
    // must be transparent.
    const struct {
        int type;
        const char* name;
        std::vector<std::string> shape; // rows from the top, as the preview draws the type
    } cases[] = {
        {1, "Next piece: I", {"XXXX"}},           {2, "Next piece: J", {"X..", "XXX"}},
        {3, "Next piece: L", {"..X", "XXX"}},     {4, "Next piece: Z", {".X", "XX", "X."}},
        {5, "Next piece: S", {"X.", "XX", ".X"}}, {6, "Next piece: T", {".X.", "XXX"}},
        {7, "Next piece: O", {"XX", "XX"}},
    };
    fb::NextPreview preview(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preview.setType(c.type);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&preview);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);

        const QImage picture = fb::tumblePreview(c.type).toImage();
        const int rows = static_cast<int>(c.shape.size()), cols = static_cast<int>(c.shape[0].size());
        const int cell = std::min({24, picture.width() / cols, picture.height() / rows});
        const QPoint origin((picture.width() - cols * cell) / 2, (picture.height() - rows * cell) / 2);
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < cols; ++col) {
                const QPoint middle = origin + QPoint(col * cell + cell / 2, r * cell + cell / 2);
                EXPECT_EQ(qAlpha(picture.pixel(middle)) != 0, c.shape[r][col] == 'X')
                    << "row " << r << " column " << col;
            }
    }
    // Type 0 has no letter, so the name is just "Next piece".
    preview.setType(0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&preview)->text(QAccessible::Name), "Next piece");
}

// The one-player window's preview names the piece the game holds next, piece after piece.
TEST_F(TumbleWindowTest, ThePreviewNamesTheNextPieceAsTheGameGoesOn) {
    // After each hard drop and fall tick, the name must follow the game's new Next_Type.
    QWidget* preview = child(&w, "Next_Picture");
    tap(Qt::Key_Space);
    for (int drop = 0; drop < 6; ++drop) {
        SCOPED_TRACE(drop);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(preview)->text(QAccessible::Name),
                  "Next piece: " + fb::pieceLetter(w.game().board().Next_Type()));
        tap(Qt::Key_Space);
        w.tmrFall_Timer();
    }
}

TEST(TumbleWindowScore, TheRealTableEntersTheFinishedGamesScore) {
    // Clearing the data folder means the score file starts empty, so the top entry can only come
    // from this game.
    std::filesystem::remove_all(platform::ProgramFolder::dataRoot());
    scores::ScopedNameBox box([] { return std::optional<QString>("Tester"); });
    platform::Random rng(3);
    fb::frmTumble w(rng);
    w.clock = [] { return fb::Millis(0); };
    w.show();
    QWidget* board = child(&w, "TumbleBoard");
    QTest::keyClick(board, Qt::Key_Space);
    for (int i = 0; i < 400 && !w.game().gameOver(); ++i) {
        QTest::keyClick(board, Qt::Key_Space);
        w.tmrFall_Timer();
    }
    // The score is set after the game ends and before the wipe hands it over, so the expected
    // record is known.
    w.game().score().gGameScore = 40000;
    // This zero-delay timer runs inside the modal table's own event loop and accepts it, so the
    // table does not block the test.
    QTimer::singleShot(0, [] {
        if (auto* t = qobject_cast<scores::HiscoreTable*>(QApplication::activeModalWidget()))
            t->accept();
    });
    for (int i = 0; i < 26; ++i)
        w.tmrAnimate_Ending_Timer();
    const auto read = scores::ReadScoreFile(platform::ProgramFolder::locate("\\data\\tumble\\Recordes.dat"));
    scores::ScoreTable t = read.table;
    scores::SortScores(t);
    // The name is expected to pass through fitName, as the table stores it.
    EXPECT_EQ(t[0], (scores::HiscoreRecord{scores::fitName("Tester"), 40000}));
}

// The window closed while its score table is open (another game chosen meanwhile): when the table returns, nothing
// of the window is touched.
TEST(TumbleWindowClosedDuringABox, NothingOfTheWindowIsTouchedAfterwards) {
    // In every case the window is closed while a box is open. The final EXPECT_FALSE(w) checks
    // through the QPointer that the window was really destroyed.
    enum class Box { GameOverTable, NameBox, HiScoreTable };
    const struct {
        Box box;
        const char* name;
    } cases[] = {{Box::GameOverTable, "score table at game over"},
                 {Box::NameBox, "name box at game over"},
                 {Box::HiScoreTable, "HiScore button's table"}};
    platform::Random rng(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<fb::frmTumble> w = new fb::frmTumble(rng);
        w->show();
        // The name box closes the window before answering "Ann".
        scores::ScopedNameBox asker([&]() -> std::optional<QString> {
            testsupport::closeNow(w);
            return QString("Ann");
        });
        w->showScoreTable = [&](std::optional<scores::NewScore>) {
            // A score of 1000000 is offered so the name box is asked for a name. In the other
            // cases the table closes the window directly.
            if (c.box == Box::NameBox) {
                scores::offerScore(fb::kScoreTable, nullptr, scores::NewScore{1000000, {}});
            } else {
                testsupport::closeNow(w);
            }
        };
        if (c.box == Box::HiScoreTable) {
            w->cmdHiscore_Click();
        } else {
            QWidget* board = child(w, "TumbleBoard");
            QTest::keyClick(board, Qt::Key_Space);
            for (int i = 0; i < 400 && !w->game().gameOver(); ++i) {
                QTest::keyClick(board, Qt::Key_Space);
                w->tmrFall_Timer();
            }
            ASSERT_TRUE(w->game().gameOver());
            // `&& w` stops the ending ticks once the window has been deleted, since w is then
            // null.
            for (int i = 0; i < 26 && w; ++i)
                w->tmrAnimate_Ending_Timer();
        }
        EXPECT_FALSE(w);
    }
}
