// SPDX-License-Identifier: GPL-3.0-or-later
// The worm window driven through its keys, buttons and timer handler on the offscreen platform.

#include "games/worm/frm_vermes.h"
#include "games/worm/frm_vermes_game_config.h"
#include "games/worm/worm_art.h"
#include "games/worm/worm_board_view.h"
#include "games/worm/worm_score_table.h"
#include "games/worm/worm_settings.h"

#include "platform/atomic_file.h"
#include "platform/prompts.h"
#include "scores/hiscore_table.h"
#include "shell/picture_box.h"
#include "shell/picture_button.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/repaints.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace worm;
using test_support::child;

namespace {

struct TableShown {
    bool withScore;
    std::int32_t score;
    QString display;
};

class WormWindowTest : public testing::Test {
protected:
    WormWindowTest() : file(std::filesystem::path(dir.path().toStdString()) / "Verme.ini"), rng(7) {
        w = std::make_unique<frmVermes>(rng);
        board = child<WormBoardView>(w.get(), "picFrontBuffer");
        timer1 = child<platform::GameTimer>(w.get(), "Timer1");
        scoreDisplay = child<PictureBox>(w.get(), "picScore");
        w->settingsFile = [this] { return file; };
        w->showScoreTable = [this](std::optional<scores::NewScore> score) {
            tables.push_back({score.has_value(), score ? score->score : -1, scoreDisplay->shownText()});
            if (duringTable)
                duringTable();
        };
        w->show();
    }
    void settings(std::string_view text) { ASSERT_TRUE(platform::writeFileAtomically(file, text)); }
    std::string contents() const {
        std::string s;
        platform::readWholeFile(file, s);
        return s;
    }
    void press(Qt::Key key, QWidget* to = nullptr) { QTest::keyClick(to ? to : board, key); }

    QTemporaryDir dir;
    std::filesystem::path file;
    platform::Random rng;
    std::unique_ptr<frmVermes> w;
    WormBoardView* board = nullptr;
    const platform::GameTimer* timer1 = nullptr;
    const PictureBox* scoreDisplay = nullptr; // the seven-segment score display
    std::vector<TableShown> tables;
    std::function<void()> duringTable;
};

} // namespace

TEST_F(WormWindowTest, OpensIdleWithAZeroScore) {
    EXPECT_EQ(w->objectName(), "frmVermes");
    EXPECT_EQ(w->windowTitle(), "Worm");
    EXPECT_FALSE(timer1->enabled());
    EXPECT_EQ(w->game().WormState(), kIdle);
    EXPECT_EQ(scoreDisplay->shownText(), "0");
    EXPECT_EQ(scoreDisplay->image().pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(file)); // nothing is read before the first game
    // The board shows its background picture only.
    EXPECT_EQ(board->grab().toImage(), boardBackground().toImage());
    for (const char* name : {"lblVermesNew", "lblVermesOption", "lblVermesHiscore"})
        EXPECT_FALSE(child(w.get(), name)->accessibleName().isEmpty()) << name;
    EXPECT_EQ(board->accessibleName(), "Board");
}

TEST_F(WormWindowTest, NewGameReadsTheSettingsAndDrawsTheFieldCentred) {
    QTest::mouseClick(child(w.get(), "lblVermesNew"), Qt::LeftButton);
    EXPECT_EQ(contents(), "[Matriz]\r\nDimensao_Matriz_X=20\r\nDimensao_Matriz_Y=15\r\nNivel=2\r\n");
    EXPECT_EQ(w->game().WormState(), kRunning);
    EXPECT_TRUE(timer1->enabled());
    EXPECT_EQ(timer1->interval(), 120);
    EXPECT_EQ(w->focusWidget(), board);

    // The field lies at 203, 216: the head at column 5 of the bottom row, the cell left of the field is board.
    const QImage shot = board->grab().toImage();
    const QRgb wormColour = wormTile(kWormCell).pixel(5, 5), emptyColour = wormTile(kEmpty).pixel(5, 5);
    EXPECT_EQ(shot.pixel(203 + 5 * 8 + 5, 216 + 14 * 8 + 5), wormColour);
    if (w->game().food() != Point{6, 14}) {
        EXPECT_EQ(shot.pixel(203 + 6 * 8 + 5, 216 + 14 * 8 + 5), emptyColour);
    }
    EXPECT_EQ(shot.pixel(202, 216 + 14 * 8 + 5), boardBackground().toImage().pixel(202, 216 + 14 * 8 + 5));
    const Point food = *w->game().food();
    EXPECT_EQ(shot.pixel(203 + food.x * 8 + 4, 216 + food.y * 8 + 4), wormTile(kFood).pixel(4, 4));

    w->Timer1_Timer();
    EXPECT_EQ(board->grab().toImage().pixel(203 + 6 * 8 + 5, 216 + 14 * 8 + 5), wormColour);
}

// The defaults a new game writes into a settings file that lacks them: when they cannot be written (another copy
// keeps the file locked, the file is damaged) the player hears why once, before the worm moves, and the game plays
// with the defaults all the same; the next new game says nothing more.
TEST_F(WormWindowTest, DefaultsThatCannotBeWrittenAreToldOnceBeforeTheGame) {
    struct Case {
        const char* what;
        std::string text; // the file; nothing written when empty
        bool locked;
        const char* told;
    };
    const Case cases[] = {
        {"another copy keeps the file locked", "", true, "Another copy of the program is using the file "},
        {"the file is damaged", std::string("[Matriz]\r\nNivel=3\r\n") + '\0', false, "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w = std::make_unique<frmVermes>(rng);
        w->settingsFile = [this] { return file; };
        w->show();
        std::filesystem::remove(file);
        if (!c.text.empty())
            settings(c.text);
        platform::ScopedPrompts prompts;
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) {
            EXPECT_NE(w->game().WormState(), kRunning) << "the worm moves while the box is open";
        };
        std::optional<test_support::OtherCopyLock> other;
        if (c.locked)
            other.emplace(file);
        w->lblVermesNew_Click();
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        const QString told = prompts.script.asked[0].text;
        EXPECT_TRUE(told.startsWith("The worm settings could not be saved.")) << told.toStdString();
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        EXPECT_EQ(w->game().WormState(), kRunning);
        w->lblVermesNew_Click();
        EXPECT_EQ(prompts.script.asked.size(), 1u) << "told once";
        other.reset();
        EXPECT_EQ(contents(), c.text);
    }
}

TEST_F(WormWindowTest, ATickRepaintsOnlyTheCellsThatChanged) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QTest::mouseClick(child(w.get(), "lblVermesNew"), Qt::LeftButton);
    test_support::runPosted();
    test_support::PaintRecorder recorder(board);
    // Along the bottom row of the 20 x 15 field, from column 5 towards the wall.
    for (int tick = 0; tick < 12; ++tick) {
        SCOPED_TRACE(tick);
        recorder.painted = QRegion();
        w->Timer1_Timer();
        test_support::runPosted();
        // The head's new cell and the tail's old one, or the head's and the new food's; the field is 19 200.
        EXPECT_GT(recorder.pixels(), 0);
        ASSERT_LE(recorder.pixels(), 2 * 8 * 8);
        ASSERT_TRUE(test_support::showsAFullRepaint(board));
    }
}

TEST_F(WormWindowTest, ArrowKeysSteerAndOtherKeysAreStored) {
    settings("[Matriz]\nDimensao_Matriz_X=30\nDimensao_Matriz_Y=30\nNivel=5\n");
    press(Qt::Key_F2);
    EXPECT_EQ(timer1->interval(), 40);
    press(Qt::Key_Up);
    EXPECT_EQ(w->game().WormLastKey(), vk::Up);
    w->Timer1_Timer();
    EXPECT_EQ(w->game().head(), (Point{5, 28}));
    press(Qt::Key_Left);
    press(Qt::Key_Percent); // a character whose own code is the Left arrow's is some other key
    EXPECT_EQ(w->game().WormLastKey(), 0);
    w->Timer1_Timer();
    EXPECT_EQ(w->game().head(), (Point{5, 27}));
    // Keys reach the game whichever control has the focus.
    press(Qt::Key_Right, w.get());
    w->Timer1_Timer();
    EXPECT_EQ(w->game().head(), (Point{6, 27}));
}

TEST_F(WormWindowTest, CrashHandsTheScoreToTheTableAndShowsZeroAfterwards) {
    // Seven cells in one row at level 5: the first step eats the food and fills the field.
    settings("[Matriz]\nDimensao_Matriz_X=7\nDimensao_Matriz_Y=1\nNivel=5\n");
    press(Qt::Key_F2);
    const QImage before = board->backBuffer();
    w->Timer1_Timer();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0].withScore);
    EXPECT_EQ(tables[0].score, 5);
    EXPECT_EQ(tables[0].display, "5");
    EXPECT_EQ(scoreDisplay->shownText(), "0");
    EXPECT_FALSE(timer1->enabled());
    EXPECT_EQ(w->game().WormState(), kIdle);
    // The board keeps the last step's picture.
    EXPECT_NE(board->backBuffer(), before);
    EXPECT_EQ(board->backBuffer().pixel(6 * 8 + 5, 5), wormTile(kWormCell).pixel(5, 5));
}

TEST_F(WormWindowTest, ScoreTableAndPauseKeysAfterAGameOver) {
    settings("[Matriz]\nDimensao_Matriz_X=7\nDimensao_Matriz_Y=1\nNivel=2\n");
    press(Qt::Key_F2);
    w->Timer1_Timer();
    ASSERT_EQ(tables.size(), 1u);
    QLabel* paused = child<QLabel>(board, "VermesPausedLabel");
    QLabel* cont = child<QLabel>(board, "VermesContinueLabel");
    EXPECT_EQ(paused->text(), "Game Paused");
    EXPECT_EQ(cont->text(), "Press C To Continue");
    EXPECT_FALSE(paused->isVisible());
    press(Qt::Key_P);
    EXPECT_TRUE(paused->isVisible());
    EXPECT_TRUE(cont->isVisible());
    press(Qt::Key_C);
    EXPECT_FALSE(paused->isVisible());
    EXPECT_FALSE(cont->isVisible());
    EXPECT_FALSE(timer1->enabled()); // nothing moves until New
    w->Timer1_Timer();
    EXPECT_EQ(tables.size(), 1u);
}

TEST_F(WormWindowTest, SpaceAndPPauseAndTheTimerRestsWhilePaused) {
    press(Qt::Key_F2);
    press(Qt::Key_Space);
    EXPECT_EQ(w->game().WormState(), kPaused);
    QLabel* paused = child<QLabel>(board, "VermesPausedLabel");
    EXPECT_TRUE(paused->isVisible());
    EXPECT_FALSE(timer1->enabled());
    press(Qt::Key_Space);
    EXPECT_TRUE(timer1->enabled());
    EXPECT_FALSE(paused->isVisible());
    press(Qt::Key_P);
    EXPECT_EQ(w->game().WormState(), kPaused);
    press(Qt::Key_C);
    EXPECT_EQ(w->game().WormState(), kRunning);
    // P and C are the board's keys: pressed with the focus elsewhere they are only stored.
    press(Qt::Key_P, w.get());
    EXPECT_EQ(w->game().WormState(), kRunning);
    EXPECT_EQ(w->game().WormLastKey(), vk::P);
}

// The window reads its keys whichever control has the focus: Space and Enter on a button the keyboard reached go
// to the game while it takes them (Space pauses and resumes a game, Enter is taken as a key while one runs), and
// press the button otherwise.
TEST_F(WormWindowTest, SpaceAndEnterOnAButtonGoToTheGameWhileItTakesThem) {
    QApplication::setActiveWindow(w.get());
    QWidget* newButton = child(w.get(), "lblVermesNew");
    newButton->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(newButton->hasFocus());

    press(Qt::Key_Space, newButton); // no game: New starts one, and the board takes the keys
    EXPECT_EQ(w->game().WormState(), kRunning);
    EXPECT_TRUE(board->hasFocus());
    w->Timer1_Timer();
    const Point moved = w->game().head();
    ASSERT_NE(moved, (Point{5, 14}));

    newButton->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space, newButton); // the game's: a pause, no new game
    EXPECT_EQ(w->game().WormState(), kPaused);
    EXPECT_EQ(w->game().head(), moved);
    press(Qt::Key_Space, newButton);
    EXPECT_EQ(w->game().WormState(), kRunning);
    press(Qt::Key_Return, newButton); // taken as the last key while the game runs
    EXPECT_EQ(w->game().WormLastKey(), vk::Enter);
    EXPECT_EQ(w->game().head(), moved);

    press(Qt::Key_Space, newButton); // paused: Enter is no key of the game's, and presses New
    press(Qt::Key_Return, newButton);
    EXPECT_EQ(w->game().WormState(), kRunning);
    EXPECT_EQ(w->game().head(), (Point{5, 14}));
}

TEST_F(WormWindowTest, NewDuringAGameRestartsAtOnce) {
    settings("[Matriz]\nDimensao_Matriz_X=20\nDimensao_Matriz_Y=20\nNivel=7\n");
    press(Qt::Key_F2);
    press(Qt::Key_Up);
    for (int i = 0; i < 4; ++i)
        w->Timer1_Timer();
    press(Qt::Key_F2);
    EXPECT_EQ(w->game().head(), (Point{5, 19}));
    EXPECT_EQ(w->game().WormDirection(), kRight);
    EXPECT_EQ(scoreDisplay->shownText(), "0");
    EXPECT_EQ(timer1->interval(), 10);
}

TEST_F(WormWindowTest, HiScoreShowsTheTableWithoutAScoreAndAGameEndingMeanwhileWaits) {
    press(Qt::Key_F4);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_FALSE(tables[0].withScore);

    settings("[Matriz]\nDimensao_Matriz_X=7\nDimensao_Matriz_Y=1\nNivel=4\n");
    press(Qt::Key_F2);
    // The game timer goes on while the table is shown; the game ends meanwhile.
    duringTable = [this] {
        duringTable = nullptr;
        w->Timer1_Timer();
        EXPECT_EQ(tables.size(), 2u) << "no second table while one is open";
    };
    QTest::mouseClick(child(w.get(), "lblVermesHiscore"), Qt::LeftButton);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_FALSE(tables[1].withScore);
    EXPECT_TRUE(tables[2].withScore);
    EXPECT_EQ(tables[2].score, 4);
    EXPECT_EQ(scoreDisplay->shownText(), "0");
}

TEST_F(WormWindowTest, OptionOpensOneModelessSettingsDialog) {
    press(Qt::Key_F3);
    auto* dialog = child<frmVermesGameConfig>(w.get(), "frmVermesGameConfig");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Game Settings");
    auto* horzSize = child<QLineEdit>(dialog, "txtHorzSize");
    horzSize->setText("33");
    QTest::mouseClick(child(w.get(), "lblVermesOption"), Qt::LeftButton);
    // The open dialog comes forward with its edits.
    EXPECT_EQ(w->findChildren<frmVermesGameConfig*>(), QList<frmVermesGameConfig*>{dialog});
    EXPECT_EQ(horzSize->text(), "33");
    // The game goes on behind it.
    press(Qt::Key_F2);
    EXPECT_TRUE(timer1->enabled());
}

TEST_F(WormWindowTest, MovingOverTheHelpBarRestoresTheButtonFaces) {
    auto* option = child<shell::PictureButton>(w.get(), "lblVermesOption");
    QTest::mouseMove(option, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(option, &move);
    ASSERT_EQ(option->face(), shell::Face::Up);
    QWidget* help = child(w.get(), "Pic3DLabel");
    QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(help, &over);
    EXPECT_EQ(option->face(), shell::Face::Normal);
}

// The window closed while one of its boxes is open (another game chosen meanwhile): when the box returns, nothing of
// the window is touched.
TEST(WormWindowClosedDuringABox, NothingOfTheWindowIsTouchedAfterwards) {
    enum class Box { GameOverTable, NameBox, HiScoreTable, SettingsProblem };
    const struct {
        Box box;
        const char* name;
    } cases[] = {{Box::GameOverTable, "score table at game over"},
                 {Box::NameBox, "name box at game over"},
                 {Box::HiScoreTable, "HiScore button's table"},
                 {Box::SettingsProblem, "settings dialog's size message"}};
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "Verme.ini";
    platform::Random rng(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            platform::writeFileAtomically(file, "[Matriz]\nDimensao_Matriz_X=7\nDimensao_Matriz_Y=1\nNivel=4\n"));
        QPointer<frmVermes> w = new frmVermes(rng);
        w->settingsFile = [file] { return file; };
        w->show();
        scores::ScopedNameBox asker([&]() -> std::optional<QString> {
            testsupport::closeNow(w);
            return QString("Ann");
        });
        w->showScoreTable = [&](std::optional<scores::NewScore>) {
            if (c.box == Box::NameBox) {
                scores::offerScore(worm::kScoreTable, nullptr, scores::NewScore{100000, {}});
            } else {
                testsupport::closeNow(w);
            }
        };
        switch (c.box) {
        case Box::GameOverTable:
        case Box::NameBox:
            QTest::keyClick(child(w, "picFrontBuffer"), Qt::Key_F2);
            for (int i = 0; i < 100 && w; ++i)
                w->Timer1_Timer();
            break;
        case Box::HiScoreTable:
            QTest::keyClick(child(w, "picFrontBuffer"), Qt::Key_F4);
            break;
        case Box::SettingsProblem: {
            QTest::keyClick(child(w, "picFrontBuffer"), Qt::Key_F3);
            QPointer<frmVermesGameConfig> dialog = child<frmVermesGameConfig>(w, "frmVermesGameConfig");
            ASSERT_TRUE(dialog);
            testsupport::CloseDuringPrompt prompt(dialog, "");
            child<QLineEdit>(dialog, "txtHorzSize")->setText("7");
            dialog->VermesOkCommand_Click();
            EXPECT_TRUE(prompt.closed);
            EXPECT_FALSE(dialog);
            testsupport::closeNow(w);
            break;
        }
        }
        EXPECT_FALSE(w);
    }
}
