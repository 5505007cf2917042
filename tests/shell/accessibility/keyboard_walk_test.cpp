// SPDX-License-Identifier: GPL-3.0-or-later
// Every game window as a player without a mouse meets it in the launcher: from where the window puts the focus, Tab
// goes round the launcher window and must reach every control of the game that a click works, none keeping the Tab
// key to itself; a card or square of a board is reached with its board, whose cursor the arrow keys move. While a
// control has the focus a screen reader reads it as focused, and a control of the games' own making carries the
// mark; on a board, the mark is around the place its cursor stands on, which a reader reads as the focus.

#include "app/game_windows.h"
#include "games/falling_blocks/frm_tumble_input_time.h"
#include "shell/board_cursor.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/keyboard_focus.h"
#include "shell/pressable.h"

#include "platform/display_modes.h"
#include "platform/game_timer.h"
#include "platform/prompts.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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

// Whether the launcher window holds a stop of the Tab key besides `w`.
bool anotherStop(const QWidget* w) {
    for (const QWidget* other : w->window()->findChildren<QWidget*>())
        if (other != w && (other->focusPolicy() & Qt::TabFocus) && other->isVisibleTo(w->window()) &&
            other->isEnabled() && !other->focusProxy())
            return true;
    return false;
}

class KeyboardWalk : public testing::Test {
protected:
    KeyboardWalk() : modes(800, 600, 24), launcher(modes, app::games()) {
        launcher.startUp();
        QApplication::setActiveWindow(&launcher);
        QApplication::processEvents();
    }
    ~KeyboardWalk() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &launcher && w->isVisible())
                w->close();
    }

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
                ASSERT_FALSE(anotherStop(now)) << "Tab stays on " << nameOf(at);
                reached.push_back(now);
                break;
            }
            if (std::find(reached.begin(), reached.end(), now) != reached.end())
                break;
            reached.push_back(now);
            EXPECT_TRUE(readsFocused(now)) << nameOf(now) << " does not read as focused";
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

    platform::ScopedPrompts prompts;
    platform::FakeDisplayModes modes;
    frmMain launcher;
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
