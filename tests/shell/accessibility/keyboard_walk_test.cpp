// SPDX-License-Identifier: GPL-3.0-or-later
// Every game window as a player without a mouse meets it in the launcher: from where the window puts the focus, Tab
// goes round the launcher window and must reach every control of the game that a click works, none keeping the Tab
// key to itself; a card or square of a board is reached with its board, whose cursor the arrow keys move. While a
// control has the focus a screen reader reads it as focused, and a control of the games' own making carries the
// mark; on a board, the mark is around the place its cursor stands on, which a reader reads as the focus.

#include "app/game_windows.h"
#include "games/falling_blocks/frm_tumble_input_time.h"
#include "shell/access/board_cursor.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/pressable.h"
#include "shell/button_strip.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"

#include "platform/display_modes.h"
#include "platform/game_timer.h"
#include "platform/prompts.h"
#include "tests/shell/accessibility/tab_stops.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/program_launcher.h"
#include "tests/support/reader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::string nameOf(const QWidget* w) {
    return QString("%1 (%2)").arg(w->objectName(), w->metaObject()->className()).toStdString();
}

// A control a click works: one of the games' own making (picture buttons among them) or one of Qt's controls a
// player operates. The edit of a drop-down list or a number box is the list's or the box's.
bool takesAClick(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent))
        return false;
    return shell::isPressable(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// An option of an exclusive group that Qt leaves out of the Tab order: Tab reaches its group at the selected
// option, and the arrow keys move within the group.
bool reachedThroughItsGroup(const QWidget* w) {
    const auto* option = qobject_cast<const QRadioButton*>(w);
    return option && option->autoExclusive() && !(option->focusPolicy() & Qt::TabFocus);
}

bool readsFocused(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface && iface->state().focused;
}

// A card or a square of a board with a cursor, which the board reaches: one of its places now, or a widget of the
// board that Tab does not reach (a card a click cannot use). The board is its stop of the Tab key.
QWidget* boardOf(const QWidget* w) {
    QWidget* board = w->parentWidget();
    shell::BoardCursor* cursor = board ? shell::BoardCursor::of(board) : nullptr;
    return cursor && (cursor->keyOf(w) || !(w->focusPolicy() & Qt::TabFocus)) ? board : nullptr;
}

// On a board with a cursor that has the focus: the mark is drawn around the place the cursor stands on, and a reader
// reads that place as the board's focus, focused.
void expectCursorShown(QWidget* board) {
    shell::BoardCursor* cursor = shell::BoardCursor::of(board);
    const std::optional<shell::BoardCursor::Key> at = cursor->at();
    ASSERT_TRUE(at.has_value()) << nameOf(board) << " has no place for its cursor";
    QAccessibleInterface* place = QAccessible::queryAccessibleInterface(board)->focusChild();
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->state().focused) << nameOf(board) << ": " << place->text(QAccessible::Name).toStdString();
    const QRect around(board->mapFromGlobal(place->rect().topLeft()), place->rect().size());
    EXPECT_TRUE(cursor->mark()->isVisible()) << nameOf(board) << " has the focus but no mark";
    EXPECT_EQ(cursor->mark()->geometry(), shell::focusMarkAround(around) & board->rect()) << nameOf(board);
}

bool markedOver(const QWidget* w) {
    const QWidget* mark = shell::focusMark();
    if (!mark || !mark->isVisible())
        return false;
    const QRect over(mark->mapToGlobal(QPoint(0, 0)), mark->size());
    return over.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

class KeyboardWalk : public test_support::ProgramLauncher {
protected:
    // Stops the window's timers, so that nothing moves but what the keys move.
    static void stopTimers(QWidget* window) {
        for (platform::GameTimer* t : window->findChildren<platform::GameTimer*>())
            t->setEnabled(false);
        for (QTimer* t : window->findChildren<QTimer*>())
            t->stop();
        QApplication::processEvents();
    }

    // Tabs from the focus the window was given until the focus comes round to a control it reached before, then
    // checks that every control a click works was reached.
    void walk(QWidget* window) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        std::vector<QWidget*> reached;
        for (int step = 0; step < 400; ++step) {
            QTest::keyClick(at, Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            if (now == at) {
                // Round already, where the window holds the only stop of the launcher's (the strip hidden).
                ASSERT_FALSE(test_support::anotherTabStop(now)) << "Tab stays on " << nameOf(at);
                reached.push_back(now);
                break;
            }
            if (std::find(reached.begin(), reached.end(), now) != reached.end())
                break;
            reached.push_back(now);
            EXPECT_TRUE(readsFocused(now)) << nameOf(now) << " does not read as focused";
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(now)->text(QAccessible::Name).isEmpty())
                << nameOf(now) << " reads without a name";
            if (shell::takesKeyboardFocus(now)) {
                EXPECT_TRUE(markedOver(now)) << nameOf(now) << " has the focus but no mark";
            }
            if (shell::BoardCursor::of(now))
                expectCursorShown(now);
            at = now;
        }
        std::set<QWidget*> tabStops(reached.begin(), reached.end());
        QList<QWidget*> controls = window->findChildren<QWidget*>();
        controls.prepend(window);
        for (QWidget* w : controls) {
            if (!w->isVisibleTo(window) || !w->isEnabled() || w->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                !takesAClick(w))
                continue;
            if (QWidget* board = boardOf(w)) {
                EXPECT_TRUE(tabStops.count(board)) << nameOf(w) << " is on a board Tab does not reach";
                EXPECT_FALSE(tabStops.count(w)) << nameOf(w) << " is a stop of its own besides its board";
                continue;
            }
            if (!reachedThroughItsGroup(w)) {
                EXPECT_TRUE(tabStops.count(w)) << nameOf(w) << " takes a click and Tab does not reach it";
                continue;
            }
            bool groupReached = false;
            for (QRadioButton* o : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                groupReached = groupReached || (o->autoExclusive() && tabStops.count(o));
            EXPECT_TRUE(groupReached) << "Tab reaches no option of the group of " << nameOf(w);
        }
    }
};

} // namespace

TEST_F(KeyboardWalk, TabReachesEveryControlThatTakesAClickInEveryGameWindow) {
    for (const shell::GameInfo& row : launcher.games().games()) {
        SCOPED_TRACE(row.windowName.toStdString());
        launcher.menuItem(row.menuName);
        test_support::runPosted();
        QWidget* window = launcher.findWindow(row.windowName);
        ASSERT_NE(window, nullptr);
        stopTimers(window);
        walk(window);
    }
    // The falling blocks' match for two players, which the one-player window opens in its place. It asks the
    // match's time limit as it opens.
    SCOPED_TRACE("frmTumble_2Player");
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* limit = qobject_cast<falling_blocks::frmTumbleInputTime*>(QApplication::activeModalWidget())) {
            // Inside the event loop a missing part fails the test here, without an exception through Qt.
            auto* time = limit->findChild<QLineEdit*>("txtLeftTime");
            if (!time) {
                ADD_FAILURE() << "no QLineEdit named \"txtLeftTime\" in the time limit box";
                limit->reject();
                return;
            }
            time->setText("60");
            limit->cmdCertain_Click();
        }
    });
    answer.start();
    launcher.menuItem("mnuTumble");
    test_support::child<QRadioButton>(launcher.findWindow("frmTumble"), "opt2Player")->setChecked(true);
    test_support::runPosted();
    QApplication::processEvents();
    answer.stop();
    QWidget* match = launcher.findWindow("frmTumble_2Player");
    ASSERT_NE(match, nullptr);
    // What the window system does as the box closes: the launcher is active again, the match's board in focus.
    QApplication::setActiveWindow(&launcher);
    match->setFocus();
    stopTimers(match);
    walk(match);
}

// A game opened from the launcher, by its menu item or by Space on its strip button, in place of the game before:
// the focus goes straight to the game window's first stop (its board, or the window where the game reads its keys
// itself), never to a window's frame, and a reader is told it come there without passing through a strip button,
// another control of the new window or one of the window that closed (Qt's frame tells the control that had the
// focus once more as it closes it: that one is no other control).
TEST_F(KeyboardWalk, AGameOpenedTakesTheFocusStraightToItsFirstStop) {
    struct Way {
        const char* name;
        std::function<QWidget*(const shell::GameInfo&)> open; // opens the game; the control pressed, if any
    };
    const Way ways[] = {
        {"its menu item",
         [this](const shell::GameInfo& row) -> QWidget* {
             QAction* item = launcher.findChild<QAction*>(row.menuName);
             EXPECT_NE(item, nullptr) << row.menuName.toStdString();
             if (item)
                 item->trigger();
             return nullptr;
         }},
        {"Space on its strip button",
         [this](const shell::GameInfo& row) -> QWidget* {
             // The strip shown at the game's page, its button in focus, as Tab and the arrows leave them.
             auto* strip = test_support::child<ButtonStrip>(&launcher, "asxStrip");
             strip->parentWidget()->show();
             QWidget* button = nullptr;
             for (QWidget* w : strip->findChildren<QWidget*>("stripButton"))
                 if (w->accessibleName() == row.caption)
                     button = w;
             EXPECT_NE(button, nullptr) << row.caption.toStdString();
             if (!button)
                 return nullptr;
             strip->setCurrentPage(row.page);
             button->setFocus(Qt::TabFocusReason);
             QTest::keyClick(button, Qt::Key_Space);
             return button;
         }},
    };
    for (const Way& way : ways) {
        for (const shell::GameInfo& row : launcher.games().games()) {
            SCOPED_TRACE(row.windowName.toStdString() + " by " + way.name);
            const QPointer<QWidget> before = QApplication::focusWidget();
            test_support::ReaderEvents told;
            const QPointer<QWidget> pressed = way.open(row);
            // The item acts from the event loop, and the board tells its place from there once it has the focus.
            test_support::runPosted();
            test_support::runPosted();
            QWidget* window = launcher.findWindow(row.windowName);
            ASSERT_NE(window, nullptr);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            EXPECT_TRUE(now == window || window->isAncestorOf(now)) << nameOf(now) << " has the focus";
            EXPECT_TRUE(now->focusPolicy() & Qt::TabFocus) << nameOf(now) << " is no stop of Tab";
            EXPECT_FALSE(qobject_cast<QMdiSubWindow*>(now)) << "the focus is on the window's frame";
            // The focus now, or on a board the place its cursor stands on.
            QAccessibleInterface* place = QAccessible::queryAccessibleInterface(now)->focusChild();
            const QAccessible::Id placeId = place ? QAccessible::uniqueId(place) : 0;
            const auto isNow = [now, placeId](const test_support::ReaderEvents::Event& e) {
                return e.object == now || (placeId && e.id == placeId);
            };
            const std::vector<test_support::ReaderEvents::Event> focus = told.of(QAccessible::Focus);
            ASSERT_FALSE(focus.empty()) << "a reader is not told where the focus went";
            for (const test_support::ReaderEvents::Event& e : focus)
                EXPECT_TRUE(isNow(e) || e.object == before || (pressed && e.object == pressed))
                    << "the focus passed through \"" << e.name.toStdString() << "\" (" << e.objectName.toStdString()
                    << "); told:\n"
                    << told.list();
            EXPECT_TRUE(isNow(focus.back())) << told.list();
        }
    }
}

// The launcher as it starts, its background shown: the focus is on its first control, which reads with its name and
// which Tab goes on from, not on the background picture or the frame that holds it, which a reader hears as a
// nameless part and where Space does nothing.
TEST_F(KeyboardWalk, AtStartTheFocusIsOnTheLaunchersFirstControl) {
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->focusPolicy() & Qt::TabFocus) << nameOf(now) << " is no stop of Tab";
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(now)->text(QAccessible::Name).isEmpty())
        << nameOf(now) << " reads without a name";
    QWidget* background = launcher.findWindow("frmBackGround");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(now == background || background->isAncestorOf(now) || now->isAncestorOf(background))
        << nameOf(now) << " has the focus";
}

// A game's window that closes itself with the focus in it and no window in its place (as Pyramid's does when
// another copy runs): the focus goes on to a control of the launcher, from the event loop, rather than stay nowhere,
// where the keys reach nothing.
TEST_F(KeyboardWalk, AGameWindowClosedLeavesTheFocusOnALauncherControl) {
    for (const shell::GameInfo& row : launcher.games().games()) {
        SCOPED_TRACE(row.windowName.toStdString());
        launcher.menuItem(row.menuName);
        test_support::runPosted();
        // The window is deleted once its frame has closed.
        const QPointer<QWidget> window = launcher.findWindow(row.windowName);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isAncestorOf(QApplication::focusWidget()) || window->hasFocus());
        window->parentWidget()->close();
        test_support::runPosted();
        // Gravity blocks hide the strip, and the launcher then has no control left: the focus is nowhere, and F10
        // still opens the menus.
        if (row.hidesStrip) {
            EXPECT_EQ(QApplication::focusWidget(), nullptr);
            continue;
        }
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr) << "the focus is nowhere";
        EXPECT_TRUE(now->isVisible() && (now->focusPolicy() & Qt::TabFocus)) << nameOf(now) << " has the focus";
        EXPECT_FALSE(window && window->isAncestorOf(now)) << "the focus stayed in the closed window";
    }
}

// The falling blocks open their other window in place of their own: the one-player window the match, when the
// player chooses "2 Players" by the arrow keys, and the match the one-player window, by Space on its "1 Player".
// The focus goes from the control pressed straight to the new window's board; a reader hears it pass through no
// control of the launcher or of either window on the way (the match's question about its length is a box of its
// own, left out).
TEST_F(KeyboardWalk, AWindowOpenedInPlaceOfAnotherTakesTheFocusStraightToItsBoard) {
    QTimer answer; // answers the match's question about its length
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* limit = qobject_cast<falling_blocks::frmTumbleInputTime*>(QApplication::activeModalWidget())) {
            limit->findChild<QLineEdit*>("txtLeftTime")->setText("60");
            limit->cmdCertain_Click();
        }
    });
    answer.start();
    struct Swap {
        const char* from;
        const char* to;
        const char* control; // the control in `from` the player is on
        Qt::Key key;         // and the key pressed there
        const char* pressed; // the control that takes the key
    };
    const Swap swaps[] = {
        {"frmTumble", "frmTumble_2Player", "opt1Player", Qt::Key_Down, "opt2Player"},
        {"frmTumble_2Player", "frmTumble", "lbl1Player", Qt::Key_Space, "lbl1Player"},
    };
    launcher.menuItem("mnuTumble");
    test_support::runPosted();
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(std::string(swap.from) + " to " + swap.to);
        QWidget* from = launcher.findWindow(swap.from);
        ASSERT_NE(from, nullptr);
        QWidget* control = test_support::child(from, swap.control);
        control->setFocus(Qt::TabFocusReason);
        test_support::ReaderEvents told;
        QTest::keyClick(control, swap.key);
        test_support::runPosted();
        QApplication::processEvents();
        test_support::runPosted();
        // What the window system does as the match's question closes: the launcher is active again.
        QApplication::setActiveWindow(&launcher);
        QWidget* to = launcher.findWindow(swap.to);
        ASSERT_NE(to, nullptr);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now, to->focusProxy()) << nameOf(now) << " has the focus, not the board";
        for (const test_support::ReaderEvents::Event& e : told.of(QAccessible::Focus)) {
            // The question's box: a window of its own, gone once answered (the windows closed stay until the event
            // loop deletes them).
            const auto* w = qobject_cast<const QWidget*>(e.object.data());
            if (!w || w->window() != &launcher)
                continue;
            EXPECT_TRUE(e.object == now || e.objectName == swap.pressed)
                << "the focus passed through \"" << e.name.toStdString() << "\" (" << e.objectName.toStdString()
                << "); told:\n"
                << told.list();
        }
    }
    answer.stop();
}
