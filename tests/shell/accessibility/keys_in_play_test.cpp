// SPDX-License-Identifier: GPL-3.0-or-later
// The games played by keys in the launcher, as a player without a mouse meets them: while a round is in play, every
// key the game's help names acts on the game wherever Tab has put the focus in the launcher window (the strip, the
// game's own buttons and options), press and release, and no key closes, restarts or leaves the game by pressing
// the control the focus is on. Between rounds the strip and the buttons take their keys as before.

#include "app/game_windows.h"
#include "games/box_puzzle/frm_box.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/falling_blocks/frm_tumble_2player.h"
#include "games/falling_blocks/frm_tumble_input_time.h"
#include "games/maze_chase/frm_gobble.h"
#include "games/worm/frm_vermes.h"
#include "shell/button_strip.h"
#include "shell/frm_main.h"

#include "platform/game_timer.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/program_launcher.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::child;

std::string nameOf(const QWidget* w) {
    return QString("%1 (%2)").arg(w->objectName(), w->accessibleName()).toStdString();
}

// The keys that reach a widget, as "press 32", "release 32", "press 16777234 held".
class KeysReaching : public QObject {
public:
    explicit KeysReaching(QWidget* board) : board_(board) { board->installEventFilter(this); }
    ~KeysReaching() override {
        if (board_)
            board_->removeEventFilter(this);
    }
    QStringList keys;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            const auto* k = static_cast<QKeyEvent*>(e);
            keys << QString("%1 %2%3")
                        .arg(e->type() == QEvent::KeyPress ? "press" : "release")
                        .arg(k->key())
                        .arg(k->isAutoRepeat() ? " held" : "");
        }
        return false;
    }

private:
    QPointer<QWidget> board_;
};

// A key as the keyboard gives it, to the widget that has the focus.
void keyToFocus(QEvent::Type type, Qt::Key key, bool held = false) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const QString text = key == Qt::Key_Space ? " " : key < 0x80 ? QString(QChar(key)).toLower() : QString();
    QKeyEvent e(type, key, Qt::NoModifier, text, held);
    QApplication::sendEvent(focus, &e);
}

void stopTimers(QWidget* window) {
    for (platform::GameTimer* t : window->findChildren<platform::GameTimer*>())
        t->setEnabled(false);
    for (QTimer* t : window->findChildren<QTimer*>())
        t->stop();
}

// A game played by keys: how it is opened, how a round of it is put in play (afresh), whether one is, the keys of
// its help that may be pressed at any moment of a round without ending it, and whether its board takes the focus
// back from where Tab put it as they play (the box puzzle, where a reader hears the man's cell as the focus).
struct KeyGame {
    const char* name;
    const char* window;
    std::function<void(QWidget*)> play;
    std::function<bool(QWidget*)> inPlay;
    std::vector<Qt::Key> keys;
    bool boardTakesFocus = false;
};

const std::vector<KeyGame>& keyGames() {
    static const std::vector<KeyGame> games = {
        {"Box",
         "frmBox",
         [](QWidget*) {},
         [](QWidget*) { return true; },
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down},
         true},
        {"Gobble",
         "frmGobble",
         [](QWidget* w) {
             auto* gobble = static_cast<maze_chase::frmGobble*>(w);
             if (!gobble->game().running)
                 gobble->keyDown('1');
         },
         [](QWidget* w) { return static_cast<maze_chase::frmGobble*>(w)->game().running; },
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_S, Qt::Key_E, Qt::Key_1,
          Qt::Key_2}},
        {"Tumble",
         "frmTumble",
         [](QWidget* w) { static_cast<falling_blocks::frmTumble*>(w)->cmdNewGame_Click(); },
         [](QWidget* w) { return static_cast<falling_blocks::frmTumble*>(w)->game().inPlay(); },
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space, Qt::Key_P, Qt::Key_P,
          Qt::Key_F3, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_Period, Qt::Key_Comma}},
        {"Tumble for two",
         "frmTumble_2Player",
         [](QWidget* w) { static_cast<falling_blocks::frmTumble_2Player*>(w)->cmdNewGame_Click(); },
         [](QWidget* w) { return static_cast<falling_blocks::frmTumble_2Player*>(w)->match().matchStarted(); },
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_A, Qt::Key_D, Qt::Key_W,
          Qt::Key_S, Qt::Key_Q, Qt::Key_Space, Qt::Key_P, Qt::Key_Period, Qt::Key_Comma}},
        {"Worm",
         "frmVermes",
         [](QWidget* w) { static_cast<worm::frmVermes*>(w)->WormNewGame(); },
         [](QWidget* w) {
             const int state = static_cast<worm::frmVermes*>(w)->game().WormState();
             return state == worm::kRunning || state == worm::kPaused;
         },
         {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Space, Qt::Key_P, Qt::Key_C}},
    };
    return games;
}

class KeysInPlay : public test_support::ProgramLauncher {
protected:
    // Opens the game's window in the launcher, its timers stopped, its board in focus.
    QWidget* open(const KeyGame& game) {
        if (std::string(game.window) == "frmTumble_2Player")
            return openMatch();
        launcher.menuItem(QString("mnu") + (std::string(game.window) == "frmVermes" ? "Worm" : game.name));
        test_support::runPosted();
        QWidget* window = launcher.findWindow(game.window);
        if (window)
            stopTimers(window);
        return window;
    }

    // The falling blocks' match for two, which the one-player window opens in its place, asking its length.
    QWidget* openMatch() {
        QTimer answer;
        answer.setInterval(0);
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<falling_blocks::frmTumbleInputTime*>(QApplication::activeModalWidget())) {
                if (auto* time = box->findChild<QLineEdit*>("txtLeftTime"))
                    time->setText("60");
                box->cmdCertain_Click();
            }
        });
        answer.start();
        launcher.menuItem("mnuTumble");
        test_support::runPosted();
        child<QRadioButton>(launcher.findWindow("frmTumble"), "opt2Player")->setChecked(true);
        test_support::runPosted();
        QApplication::processEvents();
        answer.stop();
        QApplication::setActiveWindow(&launcher);
        QWidget* match = launcher.findWindow("frmTumble_2Player");
        if (match) {
            match->setFocus();
            stopTimers(match);
        }
        return match;
    }

    // Every stop of Tab in the launcher window, from the game's board round to it again.
    static std::vector<QWidget*> stops(QWidget* board) {
        std::vector<QWidget*> reached;
        board->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 200; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || now == board || std::find(reached.begin(), reached.end(), now) != reached.end())
                break;
            reached.push_back(now);
        }
        return reached;
    }
};

} // namespace

// At every stop of Tab in the launcher window, every key of the game's help reaches its board, press and release,
// and the focus, the game and its round stay where they were: no Space or Enter presses a strip button (which would
// close the game) or one of the game's buttons or options (New, Pause, Player Select).
TEST_F(KeysInPlay, EveryKeyOfAGameInPlayReachesItsBoardWhereverTheFocusIs) {
    for (const KeyGame& game : keyGames()) {
        SCOPED_TRACE(game.name);
        const QPointer<QWidget> window = open(game);
        ASSERT_NE(window, nullptr);
        QWidget* board = window->focusProxy() ? window->focusProxy() : window.data();
        const std::vector<QWidget*> places = stops(board);
        // The strip's page headers and buttons at least, and the game's own buttons where it has them.
        ASSERT_GE(places.size(), 5u);
        KeysReaching reaching(board);
        for (QWidget* place : places) {
            SCOPED_TRACE(nameOf(place));
            game.play(window);
            stopTimers(window);
            ASSERT_TRUE(game.inPlay(window));
            place->setFocus(Qt::TabFocusReason);
            for (const Qt::Key key : game.keys) {
                SCOPED_TRACE(QKeySequence(key).toString().toStdString());
                reaching.keys.clear();
                keyToFocus(QEvent::KeyPress, key);
                keyToFocus(QEvent::KeyPress, key, true);
                keyToFocus(QEvent::KeyRelease, key);
                test_support::runPosted();
                ASSERT_TRUE(window && window->isVisible()) << "the game was closed";
                EXPECT_EQ(reaching.keys, (QStringList{QString("press %1").arg(key), QString("press %1 held").arg(key),
                                                      QString("release %1").arg(key)}));
                EXPECT_EQ(QApplication::focusWidget(), game.boardTakesFocus ? board : place);
                EXPECT_TRUE(game.inPlay(window));
            }
        }
    }
}

// What the keys do there, as the player sees it: with the focus moved away from the board by Tab, the arrows still
// move the box puzzle's man (and give its board the focus back), Space on Gobble's own strip button pauses Gobble,
// Space on Tumble's Pause button drops the piece, Shift+Z on its Player Select makes it fall fast, Space on Worm's New
// button pauses the worm, and Space on the strip pauses the match for two.
TEST_F(KeysInPlay, TheGamesKeyActsOnTheGameAndNotOnTheControlTabReached) {
    struct Case {
        const char* game;
        std::function<QWidget*(QWidget* window, frmMain& host)> place;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<std::string(QWidget* window)> state; // what the key changes
    };
    const auto stripButton = [](const QString& caption) {
        return [caption](QWidget*, frmMain& host) -> QWidget* {
            for (QWidget* b : host.findChildren<QWidget*>("stripButton"))
                if (b->accessibleName() == caption && b->isVisible())
                    return b;
            return nullptr;
        };
    };
    const auto named = [](const char* name) {
        return [name](QWidget* window, frmMain&) { return child(window, name); };
    };
    const Case cases[] = {
        {"Box", named("BoxGameOpenPicture"), Qt::Key_Left, Qt::NoModifier,
         [](QWidget* w) {
             // Where the man stands and which way he faces.
             const box_puzzle::Board& b = static_cast<box_puzzle::frmBox*>(w)->game().board();
             return std::to_string(b.man.col) + "," + std::to_string(b.man.row) + b.letter(b.man.col, b.man.row);
         }},
        {"Gobble", stripButton("Gobble"), Qt::Key_Space, Qt::NoModifier,
         [](QWidget* w) { return child<QLabel>(w, "lblReady")->text().toStdString(); }},
        {"Tumble", named("cmdPause"), Qt::Key_Space, Qt::NoModifier,
         [](QWidget* w) {
             const auto& grid = static_cast<falling_blocks::frmTumble*>(w)->game().board().grid();
             std::string filled;
             for (int y = 1; y <= 25; ++y)
                 for (int x = 1; x <= 14; ++x)
                     filled += grid.filled(x, y) ? '#' : '.';
             return filled;
         }},
        {"Tumble", named("opt1Player"), Qt::Key_Z, Qt::ShiftModifier,
         [](QWidget* w) { return std::to_string(static_cast<falling_blocks::frmTumble*>(w)->game().fallInterval()); }},
        {"Worm", named("lblVermesNew"), Qt::Key_Space, Qt::NoModifier,
         [](QWidget* w) { return std::to_string(static_cast<worm::frmVermes*>(w)->game().WormState()); }},
        {"Tumble for two", stripButton("Worm"), Qt::Key_Space, Qt::NoModifier,
         [](QWidget* w) { return static_cast<falling_blocks::frmTumble_2Player*>(w)->match().pauseCaption(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        const KeyGame& game =
            *std::find_if(keyGames().begin(), keyGames().end(), [&](const KeyGame& g) { return g.name == c.game; });
        const QPointer<QWidget> window = open(game);
        ASSERT_NE(window, nullptr);
        game.play(window);
        stopTimers(window);
        QWidget* place = c.place(window, launcher);
        ASSERT_NE(place, nullptr);
        place->setFocus(Qt::TabFocusReason);
        const std::string before = c.state(window);
        QTest::keyPress(place, c.key, c.modifiers);
        test_support::runPosted();
        ASSERT_TRUE(window && window->isVisible()) << "the game was closed";
        EXPECT_NE(c.state(window), before) << "the key did nothing to the game";
        QTest::keyRelease(place, c.key, c.modifiers);
        EXPECT_TRUE(game.inPlay(window));
        QWidget* board = window->focusProxy() ? window->focusProxy() : window.data();
        EXPECT_TRUE((game.boardTakesFocus ? board : place)->hasFocus());
    }
}

// Between rounds the keys are the controls' again: Space on a strip button opens its game, and Space on the game's
// own button presses it.
TEST_F(KeysInPlay, BetweenRoundsSpacePressesTheControlTabReached) {
    struct Case {
        const char* game;
        const char* control;                   // a strip button's caption, or the name of the game's control
        const char* opens;                     // the window open after Space
        std::function<bool(QWidget*)> started; // whether Space started a round
    };
    const Case cases[] = {
        {"Gobble", "Worm", "frmVermes", {}},
        {"Tumble", "cmdPause", "frmTumble",
         [](QWidget* w) { return static_cast<falling_blocks::frmTumble*>(w)->game().inPlay(); }},
        {"Tumble for two", "cmdNewGame", "frmTumble_2Player",
         [](QWidget* w) { return static_cast<falling_blocks::frmTumble_2Player*>(w)->match().matchStarted(); }},
        {"Worm", "lblVermesNew", "frmVermes",
         [](QWidget* w) { return static_cast<worm::frmVermes*>(w)->game().WormState() == worm::kRunning; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        const KeyGame& game =
            *std::find_if(keyGames().begin(), keyGames().end(), [&](const KeyGame& g) { return g.name == c.game; });
        QWidget* window = open(game);
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(game.inPlay(window));
        QWidget* control = window->findChild<QWidget*>(c.control);
        for (QWidget* b : launcher.findChildren<QWidget*>("stripButton")) {
            if (!control && b->accessibleName() == c.control && b->isVisible())
                control = b;
        }
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Space);
        test_support::runPosted();
        QWidget* now = launcher.findWindow(c.opens);
        ASSERT_NE(now, nullptr);
        if (c.started) {
            EXPECT_TRUE(c.started(now));
        }
        stopTimers(now);
    }
}

// A round that has ended keeps its keys until its score has been offered to the table: Tumble's board is wiped row by
// row first, and the player dropping pieces with Space as it tops out does not press the strip button Tab left the
// focus on (which would close the game and lose its score). The match for two plays on while a board topples.
TEST_F(KeysInPlay, ARoundThatEndsKeepsItsKeysUntilItsScoreIsOffered) {
    int offered = 0; // scores offered to the table
    const auto tumble = [](QWidget* w) { return static_cast<falling_blocks::frmTumble*>(w); };
    const auto match = [](QWidget* w) { return static_cast<falling_blocks::frmTumble_2Player*>(w); };
    struct Case {
        const char* game;
        std::function<void(QWidget*)> end;        // the round run to its end, which the window then shows
        std::function<bool(QWidget*)> ending;     // whether it still shows the end
        std::function<void(QWidget*)> endingStep; // one tick of what shows it
        int offered;                              // the scores offered to the table after it
    };
    const Case cases[] = {
        {"Tumble",
         [&](QWidget* w) {
             tumble(w)->showScoreTable = [&offered](std::optional<scores::NewScore> s) { offered += s.has_value(); };
             for (int i = 0; i < 100000 && !tumble(w)->game().gameOver(); ++i)
                 tumble(w)->tmrFall_Timer();
         },
         [&](QWidget* w) { return tumble(w)->game().wipeEnabled(); },
         [&](QWidget* w) { tumble(w)->tmrAnimate_Ending_Timer(); }, 1},
        {"Tumble for two",
         [&](QWidget* w) {
             for (int i = 0; i < 100000 && !match(w)->match().player(1).toppleEnabled; ++i)
                 match(w)->tmrFall_Timer(1);
         },
         [&](QWidget* w) { return match(w)->match().player(1).toppleEnabled; },
         [&](QWidget* w) { match(w)->tmrAnimate_Ending_Timer(1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        offered = 0;
        const KeyGame& game =
            *std::find_if(keyGames().begin(), keyGames().end(), [&](const KeyGame& g) { return g.name == c.game; });
        const QPointer<QWidget> window = open(game);
        ASSERT_NE(window, nullptr);
        game.play(window);
        stopTimers(window);
        QWidget* strip = nullptr;
        for (QWidget* b : launcher.findChildren<QWidget*>("stripButton"))
            if (b->accessibleName() == "Worm" && b->isVisible())
                strip = b;
        ASSERT_NE(strip, nullptr);
        strip->setFocus(Qt::TabFocusReason);
        c.end(window);
        stopTimers(window);
        ASSERT_TRUE(c.ending(window));
        for (int i = 0; i < 1000 && window && c.ending(window); ++i) {
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
                keyToFocus(QEvent::KeyPress, key);
                keyToFocus(QEvent::KeyRelease, key);
            }
            test_support::runPosted();
            ASSERT_TRUE(window && window->isVisible()) << "the game was closed as its round ended";
            EXPECT_EQ(QApplication::focusWidget(), strip);
            c.endingStep(window);
            stopTimers(window);
        }
        EXPECT_FALSE(c.ending(window));
        EXPECT_EQ(offered, c.offered);
    }
}

// The box puzzle is played by ear: an arrow pressed with the focus on one of its buttons or on the launcher's strip
// moves the man and gives the board the focus back, so that a reader hears the man's cell, where he went, as it
// hears it with the focus on the board. The buttons are still reached by Tab, and pressed by Space.
TEST_F(KeysInPlay, AnArrowAwayFromTheBoxPuzzlesBoardIsHeardWhereTheManWent) {
    const KeyGame& game = keyGames().front();
    ASSERT_EQ(std::string(game.name), "Box");
    const auto stripButton = [this](const QString& caption) -> QWidget* {
        for (QWidget* b : launcher.findChildren<QWidget*>("stripButton"))
            if (b->accessibleName() == caption && b->isVisible())
                return b;
        return nullptr;
    };
    const struct {
        const char* what;
        std::function<QWidget*(QWidget* window)> place;
    } cases[] = {
        {"the board", [](QWidget* w) { return w->focusProxy(); }},
        {"its Open button", [](QWidget* w) { return child(w, "BoxGameOpenPicture"); }},
        {"its Restart Level button", [](QWidget* w) { return child(w, "BoxGameRestartLevelPicture"); }},
        {"the strip's Box button", [&](QWidget*) { return stripButton("Box"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointer<QWidget> window = open(game); // level 1 afresh: the man at row 13 column 2, facing right
        ASSERT_NE(window, nullptr);
        QWidget* place = c.place(window);
        ASSERT_NE(place, nullptr);
        place->setFocus(Qt::TabFocusReason);
        test_support::runPosted();
        test_support::ReaderEvents told;
        keyToFocus(QEvent::KeyPress, Qt::Key_Right);
        keyToFocus(QEvent::KeyRelease, Qt::Key_Right);
        test_support::runPosted();
        EXPECT_EQ(QApplication::focusWidget(), window->focusProxy());
        QStringList heard;
        for (const test_support::ReaderEvents::Event& e : told.of(QAccessible::Focus))
            heard << e.name;
        // The last the reader hears is the man's new cell.
        EXPECT_TRUE(!heard.isEmpty() && heard.last() == "Man facing right, row 13 column 3")
            << heard.join(" | ").toStdString();
        launcher.menuItem("mnuBox"); // the level afresh for the next case
        test_support::runPosted();
    }
}
