// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of the focus in the games as the players meet them in the launcher. A game opened with the mouse shows
// no mark, and the keyboard's first move of the focus shows it. Where it shows, it hides no state a game marks (a
// held die, a chosen stick, a picked piece, a square that can be taken, a held card): the pixels that tell the
// state from its absence stay as the game draws them, with the mark on the control or place the state is on, and
// with it on the one beside it.

#include "app/game_windows.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/stick_game/frm_stick_game.h"
#include "shell/access/board_cursor.h"
#include "shell/access/keyboard_focus.h"
#include "shell/button_strip.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"

#include "platform/game_timer.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/focus_marks.h"
#include "tests/support/fresh_game.h"
#include "tests/support/program_launcher.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string nameOf(const QWidget* w) {
    return w ? QString("%1 (%2)").arg(w->objectName(), w->metaObject()->className()).toStdString() : "(none)";
}

// The place the cursor of `board` stands on, as a reader meets it; none while the board has not the focus.
QAccessibleInterface* focusedPlace(QWidget* board) {
    QAccessibleInterface* place = QAccessible::queryAccessibleInterface(board)->focusChild();
    return place && place->object() != board ? place : nullptr;
}

// Where the state is: a control, or a place of a board (found by the name a reader hears).
struct Target {
    QWidget* control = nullptr;
    QWidget* board = nullptr;
    QString place = {};
};

// A state a game marks. `ready` makes the game ready for it (by the window's handlers, as its tests do) and names
// where it will be; `on` puts it on, by default with Space on the control or the place, as a player without a mouse
// does; the mark then goes to each neighbour in turn: a control by the keys (`keysTo`), or on a board by an arrow
// from the target.
struct StateMark {
    const char* what;
    QString window;
    std::function<Target(QWidget* window)> ready;
    std::function<void(QWidget* window)> on = {};
    std::vector<QString> neighbours = {}; // controls, by object name
    std::vector<Qt::Key> arrows = {};     // a board's places, by the arrow from the target
};

// The state marks of the games, each with the neighbours its mark may lie beside. The other games mark no state on
// a control or a place the focus can be on: Black Jack's chips, Gravity Blocks' cells and PicPuzzle's tiles look
// alike whatever the game does with them, and the games played by keys draw their state on their boards.
std::vector<StateMark> stateMarks() {
    return {
        {"a held die",
         "frmQuintetMain",
         [](QWidget* w) {
             auto* quintet = static_cast<dice_game::frmQuintetMain*>(w);
             quintet->optPlayer_Click(0); // the player's name is asked
             quintet->lblRoll_Click();
             auto* roll = test_support::child<platform::GameTimer>(w, "Timer1");
             for (int tick = 0; tick < 100 && roll->enabled(); ++tick)
                 quintet->Timer1_Timer();
             return Target{test_support::child<QWidget>(w, "DicePic(0)")};
         },
         {},
         {"DicePic(1)", "DicePic(3)"}},
        {"a chosen stick",
         "frmStickGame",
         [](QWidget* w) {
             static_cast<stick::frmStickGame*>(w)->optPvsP_Click();
             return Target{test_support::child<QWidget>(w, "Stick3_1")};
         },
         {},
         {"Stick3_0", "Stick3_2", "Stick2_0", "Stick2_1", "Stick4_1", "Stick4_2"}},
        {"a picked chess piece",
         "frmChess3Offline",
         [](QWidget* w) {
             static_cast<chess::frmChess3Offline*>(w)->lblNew_Click();
             return Target{nullptr, test_support::child<QWidget>(w, "picFrontBuffer"), "White pawn on E7"};
         },
         {},
         {},
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up}},
        {"a chess piece that can be taken",
         "frmChess3Offline",
         [](QWidget* w) {
             static_cast<chess::frmChess3Offline*>(w)->lblNew_Click();
             return Target{nullptr, test_support::child<QWidget>(w, "picFrontBuffer"), "White pawn on E7.*"};
         },
         [](QWidget* w) {
             // A black knight comes where it attacks the pawn.
             auto* chess = static_cast<chess::frmChess3Offline*>(w);
             chess->game().ChessBoard(3, 4) = chess::kKnight;
             chess->DrawChessBoard();
         },
         {},
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up}},
        {"a picked checkers man",
         "frmCheckersMain",
         [](QWidget* w) {
             static_cast<checkers::frmCheckersMain*>(w)->lblNew_Click();
             return Target{nullptr, test_support::child<QWidget>(w, "picBoard"), "Square 61, column 2, row 7, .* man"};
         },
         {},
         {},
         {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}},
        {"a held pyramid card",
         "frmPyramid",
         [](QWidget* w) {
             // A card of the pyramid's foot that a press lifts: any but a king, which a press takes away.
             for (QAccessibleInterface* card : test_support::Reader(w).all(QAccessible::Button, ".*, free"))
                 if (!test_support::readerName(card).startsWith("King"))
                     return Target{nullptr, w, QRegularExpression::escape(test_support::readerName(card))};
             return Target{nullptr, w, "(no free card)"};
         },
         {},
         {},
         {Qt::Key_Left, Qt::Key_Right}},
        {"a held solitaire card",
         "frmSolitaireMain",
         [](QWidget* w) {
             return Target{nullptr, w, "Tableau pile 7, .*"};
         },
         {},
         {},
         {Qt::Key_Left, Qt::Key_Up}},
    };
}

class FocusMarks : public test_support::ProgramLauncher {
protected:
    QWidget* open(const QString& windowName) {
        for (const shell::GameInfo& row : launcher.games().games())
            if (row.windowName == windowName)
                return test_support::openGameAfresh(launcher, row);
        return nullptr;
    }

    // The focus brought to `control` by the keys: Backtab from it, then Tab back, as a player goes.
    static void keysTo(QWidget* control) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus()) << "the keys do not reach " << nameOf(control) << " but "
                                         << nameOf(QApplication::focusWidget());
    }

    // The board given the focus by the keys, and its cursor brought to the place named `place` by the arrows.
    static void keysTo(QWidget* board, const QString& place) {
        keysTo(board);
        QAccessibleInterface* target = test_support::Reader(board->window()).find(QAccessible::Button, place);
        ASSERT_NE(target, nullptr) << place.toStdString();
        for (int step = 0; step < 40 && focusedPlace(board) != target; ++step) {
            const QRect here = focusedPlace(board)->rect(), there = target->rect();
            if (there.center().y() > here.bottom() || there.center().y() < here.top()) {
                QAccessibleInterface* from = focusedPlace(board);
                QTest::keyClick(board, there.center().y() > here.bottom() ? Qt::Key_Down : Qt::Key_Up);
                if (focusedPlace(board) != from)
                    continue;
            }
            QTest::keyClick(board, there.center().x() > here.center().x() ? Qt::Key_Right : Qt::Key_Left);
        }
        ASSERT_EQ(focusedPlace(board), target) << "the arrows do not reach " << place.toStdString();
    }

    // Where the control or the place the focus is on lies in the launcher.
    QRect focusedRect(const Target& t) {
        if (!t.board)
            return {t.control->mapTo(&launcher, QPoint(0, 0)), t.control->size()};
        const QRect global = focusedPlace(t.board)->rect();
        return {launcher.mapFromGlobal(global.topLeft()), global.size()};
    }
};

// The pixels of `area` that differ between two pictures.
std::vector<QPoint> differing(const QImage& a, const QImage& b, const QRect& area) {
    std::vector<QPoint> out;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.emplace_back(x, y);
    return out;
}

// How many of `pixels` differ between two pictures.
std::size_t changedOf(const std::vector<QPoint>& pixels, const QImage& a, const QImage& b) {
    std::size_t n = 0;
    for (const QPoint& p : pixels)
        n += a.pixel(p) != b.pixel(p);
    return n;
}

} // namespace

// Every game opened with the mouse shows no mark (the keys had shown it on the strip before the click), and the
// first Tab that reaches a control or board of the program's own making (the game's, or the strip's where the game
// leaves the focus to the launcher) shows it there.
TEST_F(FocusMarks, AGameOpenedWithTheMouseShowsNoMarkUntilTheKeysMoveTheFocus) {
    auto* strip = test_support::child<ButtonStrip>(&launcher, "asxStrip");
    for (const shell::GameInfo& row : launcher.games().games()) {
        SCOPED_TRACE(row.windowName.toStdString());
        QApplication::setActiveWindow(&launcher);
        // The page opened with the mouse, then Tab down the strip to the game's button. (A game before may have
        // hidden the strip, which a menu item shows again.)
        strip->parentWidget()->show();
        QPushButton* header = strip->pageHeader(row.page);
        QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
        QToolButton* button = strip->button(row.page, row.button);
        for (int step = 0; step < 20 && !button->hasFocus(); ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus()) << "Tab does not reach the game's button but "
                                        << nameOf(QApplication::focusWidget());
        ASSERT_TRUE(test_support::focusMarkShown(&launcher)) << "the keys show no mark on the strip";

        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        test_support::runPosted();
        QWidget* window = launcher.findWindow(row.windowName);
        ASSERT_NE(window, nullptr);
        for (platform::GameTimer* t : window->findChildren<platform::GameTimer*>())
            t->setEnabled(false);
        QApplication::setActiveWindow(&launcher);
        QApplication::processEvents();
        EXPECT_FALSE(test_support::focusMarkShown(&launcher))
            << "opened with the mouse, the focus on " << nameOf(QApplication::focusWidget());

        // Tab on to the first control of the program's own making, or board with a place for its cursor.
        QWidget* at = nullptr;
        for (int step = 0; step < 60 && !at; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            shell::BoardCursor* cursor = shell::BoardCursor::of(now);
            if (shell::takesKeyboardFocus(now) || (cursor && cursor->at()))
                at = now;
        }
        ASSERT_NE(at, nullptr) << "Tab reaches no control of the program's own making";
        EXPECT_TRUE(test_support::focusMarkShown(&launcher)) << "Tab reached " << nameOf(at) << ", and no mark shows";
    }
}

// Where the mark shows, every state a game marks stays seen: on the control or place the state is on, the mark
// leaves every pixel that tells the state from its absence as the game draws it; on a control beside it, it leaves
// them all too (the controls lie apart); on a place beside it on a board, where the places adjoin and the mark
// around one lies over the edge of the next, it leaves nine tenths of them.
TEST_F(FocusMarks, NoMarkHidesAStateAGameMarks) {
    for (const StateMark& s : stateMarks()) {
        SCOPED_TRACE(s.what);
        QWidget* window = open(s.window);
        ASSERT_NE(window, nullptr);
        prompts.script.inputs = {QString("Keys")};
        const Target t = s.ready(window);
        test_support::runPosted();
        if (t.board)
            keysTo(t.board, t.place);
        else
            keysTo(t.control);
        if (HasFatalFailure())
            return;
        QWidget* taker = t.board ? t.board : t.control;
        shell::BoardCursor* cursor = t.board ? shell::BoardCursor::of(t.board) : nullptr;
        const std::optional<shell::BoardCursor::Key> place = cursor ? cursor->at() : std::nullopt;
        const QRect area = focusedRect(t);
        ASSERT_TRUE(test_support::focusMarkShown(&launcher));
        const QImage off = test_support::grabWithoutMarks(&launcher);

        if (s.on)
            s.on(window);
        else
            QTest::keyClick(taker, Qt::Key_Space);
        test_support::runPosted();
        ASSERT_TRUE(test_support::focusMarkShown(&launcher));
        const QImage onMarked = launcher.grab().toImage();
        const QImage on = test_support::grabWithoutMarks(&launcher);
        const std::vector<QPoint> state = differing(on, off, area);
        ASSERT_FALSE(state.empty()) << "the state shows nothing on its control or place";
        EXPECT_EQ(changedOf(state, onMarked, on), 0u) << "the mark hides the state of what it marks";

        for (const QString& name : s.neighbours) {
            SCOPED_TRACE(name.toStdString());
            keysTo(test_support::child<QWidget>(window, name));
            ASSERT_TRUE(test_support::focusMarkShown(&launcher));
            EXPECT_EQ(changedOf(state, launcher.grab().toImage(), on), 0u) << "the mark beside it hides some of it";
        }
        // The places beside it on a board, but at the board's edge.
        int besides = 0;
        for (const Qt::Key arrow : s.arrows) {
            SCOPED_TRACE(QKeySequence(arrow).toString().toStdString());
            cursor->moveTo(*place);
            QAccessibleInterface* from = focusedPlace(t.board);
            QTest::keyClick(t.board, arrow);
            if (focusedPlace(t.board) == from)
                continue;
            ++besides;
            ASSERT_TRUE(test_support::focusMarkShown(&launcher));
            EXPECT_LE(changedOf(state, launcher.grab().toImage(), on) * 10, state.size())
                << "the mark beside it hides more than a tenth of it";
        }
        EXPECT_TRUE(s.arrows.empty() || besides > 0) << "no place beside it";
    }
}
