// SPDX-License-Identifier: GPL-3.0-or-later
// Every board of the games as a player without a mouse meets it in the launcher: the boards are found in the games'
// windows as the game table opens them, so a game added to the table is walked with the others. Tab reaches the
// board once and goes on past it; the arrow keys move its cursor each way across the board and stop at its edges;
// the mark is drawn around the place the cursor stands on; a screen reader reads that place as the focus and is
// told each place the cursor comes to; and Space or Enter on a place do what a click on it does, in a second window
// opened the same way.

#include "app/game_windows.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "shell/access/board_cursor.h"
#include "shell/access/keyboard_focus.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/picture_button.h"

#include "tests/shell/accessibility/tab_stops.h"
#include "tests/support/event_loop.h"
#include "tests/support/focus_marks.h"
#include "tests/support/fresh_game.h"
#include "tests/support/mouse_events.h"
#include "tests/support/program_launcher.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What the walk knows of a game's board beyond what it finds in the game's window: what the player does first, and
// a place whose press does something, by the name a reader hears. A board without a line here is walked from the
// place its cursor stands on first, as the window opens.
struct BoardFacts {
    QString place;
    std::function<void(QWidget*)> ready = {};
    QString holds = {}; // a place whose press holds a card until the next press, on a card table
};
const std::map<QString, BoardFacts> kBoardFacts = {
    {"frmChess3Offline",
     {"White pawn on E7", [](QWidget* w) { static_cast<chess::frmChess3Offline*>(w)->lblNew_Click(); }}},
    {"frmCheckersMain",
     {"Square 61, column 2, row 7, .* man",
      [](QWidget* w) { static_cast<checkers::frmCheckersMain*>(w)->lblNew_Click(); }}},
    {"frmGravityPuzzle", {".*, group of [2-9]"}},
    {"frmSolitaireMain", {"Stock, .*", {}, "Tableau pile 7, .*"}},
    {"frmPyramid", {"Stock, .*", {}, ".*, free"}},
};

// The games whose window holds a board the walk leaves, by their window, each with the reason the run prints; none
// now. Every other board found in a game's window is walked, and a board the walk cannot play fails it, naming its
// game's window.
const std::map<QString, const char*> kBoardsNotWalked = {};

// One board of a game's window, as the walk finds it.
struct BoardCase {
    QString window; // the game's window, by its object name
    QString board;  // the board's object name (the window itself for a card table)
    BoardFacts facts;
};

std::string nameOf(QAccessibleInterface* place) {
    return place ? place->text(QAccessible::Name).toStdString() : std::string("(none)");
}

// Where the place the board's reader gives as its focus lies, in the board's coordinates.
QRect placeRect(QWidget* board, QAccessibleInterface* place) {
    const QRect global = place->rect();
    return {board->mapFromGlobal(global.topLeft()), global.size()};
}

class BoardKeys : public test_support::ProgramLauncher {
protected:
    // The boards of the game table: every widget with a cursor in a game's window (the window itself, or a widget in
    // it), as each row opens its window, but those of kBoardsNotWalked. Fails naming a game whose board the walk
    // could not find again (it has no name), and a line of kBoardFacts or kBoardsNotWalked that names no such board.
    std::vector<BoardCase> boards() {
        std::vector<BoardCase> found;
        std::set<QString> withBoards;
        for (const shell::GameInfo& row : launcher.games().games()) {
            QWidget* window = test_support::openGameAfresh(launcher, row);
            if (!window) {
                ADD_FAILURE() << row.windowName.toStdString() << " did not open";
                continue;
            }
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets.prepend(window);
            for (const QWidget* w : widgets) {
                if (!shell::BoardCursor::of(w))
                    continue;
                withBoards.insert(row.windowName);
                if (w->objectName().isEmpty())
                    ADD_FAILURE() << row.windowName.toStdString() << " holds a board without a name to find it by";
                else if (kBoardsNotWalked.count(row.windowName))
                    std::printf("The board walk leaves %s: %s\n", qPrintable(row.windowName),
                                kBoardsNotWalked.at(row.windowName));
                else
                    found.push_back(
                        {row.windowName, w->objectName(),
                         kBoardFacts.count(row.windowName) ? kBoardFacts.at(row.windowName) : BoardFacts{}});
            }
        }
        for (const auto& [window, facts] : kBoardFacts)
            EXPECT_TRUE(withBoards.count(window)) << "facts of a board for " << window.toStdString()
                                                  << ", a window of no game of the table that holds a board";
        for (const auto& [window, reason] : kBoardsNotWalked)
            EXPECT_TRUE(withBoards.count(window)) << window.toStdString() << " is left out of the walk (" << reason
                                                  << "), but no game of the table has it and a board in it";
        return found;
    }

    // Opens the game afresh, the same way each time, its timers stopped; its board, found by name.
    QWidget* open(const BoardCase& c) {
        QWidget* window = nullptr;
        for (const shell::GameInfo& row : launcher.games().games())
            if (row.windowName == c.window)
                window = test_support::openGameAfresh(launcher, row);
        if (!window)
            return nullptr;
        if (c.facts.ready)
            c.facts.ready(window);
        test_support::runPosted();
        return window->objectName() == c.board ? window : window->findChild<QWidget*>(c.board);
    }

    static QAccessibleInterface* focusedPlace(QWidget* board) {
        QAccessibleInterface* place = QAccessible::queryAccessibleInterface(board)->focusChild();
        return place && place->object() != board ? place : nullptr;
    }

    // The place the walk presses: the one its facts name, else the one the cursor stands on first (the board given
    // the focus in its active window to show it, and then keeping the focus it had).
    static QAccessibleInterface* placeToPress(const BoardCase& c, QWidget* board) {
        if (!c.facts.place.isEmpty())
            return test_support::Reader(board->window()).find(QAccessible::Button, c.facts.place);
        const bool hadFocus = board->hasFocus();
        QApplication::setActiveWindow(board->window());
        board->setFocus(Qt::OtherFocusReason);
        QAccessibleInterface* first = focusedPlace(board);
        if (!hadFocus)
            board->clearFocus();
        EXPECT_NE(first, nullptr) << "the cursor stands on no place";
        return first;
    }

    // Arrow keys towards `target` until the cursor stands on it: up or down while it lies above or below, else (or
    // where that way the cursor is at an edge) sideways.
    static void walkTo(QWidget* board, QAccessibleInterface* target) {
        for (int step = 0; step < 40 && focusedPlace(board) != target; ++step) {
            QAccessibleInterface* from = focusedPlace(board);
            const QPoint here = placeRect(board, from).center();
            const QPoint there = placeRect(board, target).center();
            if (there.y() > here.y() + 8 || there.y() < here.y() - 8) {
                QTest::keyClick(board, there.y() > here.y() ? Qt::Key_Down : Qt::Key_Up);
                if (focusedPlace(board) != from)
                    continue;
            }
            QTest::keyClick(board, there.x() > here.x() ? Qt::Key_Right : Qt::Key_Left);
        }
        ASSERT_EQ(focusedPlace(board), target)
            << "the arrows do not reach " << nameOf(target) << " but " << nameOf(focusedPlace(board));
    }

    // What a window shows and reads: its picture and every accessible node's role, name and state.
    static QStringList reading(QWidget* window) {
        QStringList out;
        for (QAccessibleInterface* node : test_support::Reader(window).nodes())
            out << QString("%1 \"%2\" %3%4")
                       .arg(static_cast<int>(node->role()))
                       .arg(node->text(QAccessible::Name))
                       .arg(node->state().invisible ? "invisible " : "")
                       .arg(node->state().selected ? "selected" : "");
        return out;
    }
    // Where two readings part: the first line that differs.
    static std::string firstDifference(const QStringList& keyed, const QStringList& clicked) {
        for (qsizetype i = 0; i < std::max(keyed.size(), clicked.size()); ++i) {
            const QString k = i < keyed.size() ? keyed[i] : "(none)";
            const QString c = i < clicked.size() ? clicked[i] : "(none)";
            if (k != c)
                return QString("line %1: keyed %2, clicked %3").arg(i).arg(k, c).toStdString();
        }
        return {};
    }
    static QImage picture(QWidget* window) {
        for (shell::PictureButton* b : window->findChildren<shell::PictureButton*>())
            b->resetFace();
        // Without the cursor's mark, which a key leaves shown and a click hides.
        return test_support::grabWithoutMarks(window);
    }

    // What a window shows and reads that differs from what it showed and read before: its picture with every pixel
    // that stayed as it was blacked out, and each line of its reading that changed, by its number.
    struct Change {
        QImage picture;
        QStringList reading;
    };
    static Change changeSince(QWidget* window, const QImage& before, const QStringList& readBefore) {
        const QStringList readAfter = reading(window);
        Change changed{picture(window), {}};
        for (int y = 0; y < changed.picture.height(); ++y)
            for (int x = 0; x < changed.picture.width(); ++x)
                if (changed.picture.pixel(x, y) == before.pixel(x, y))
                    changed.picture.setPixel(x, y, 0);
        for (qsizetype i = 0; i < readAfter.size(); ++i)
            if (i >= readBefore.size() || readBefore[i] != readAfter[i])
                changed.reading << QString("%1: %2").arg(i).arg(readAfter[i]);
        return changed;
    }

    // A click of the left button on a place: on its widget, or on the board where the board draws it.
    static void clickOn(QWidget* board, QAccessibleInterface* place) {
        auto* target = qobject_cast<QWidget*>(place->object());
        const QPoint at = target ? target->rect().center() : placeRect(board, place).center();
        QTest::mouseClick(target ? target : board, Qt::LeftButton, {}, at);
    }
};

} // namespace

// Tab comes to the board once in a round of the launcher window, never to a card or square of it, and goes on past
// it; the cursor stays where it was.
TEST_F(BoardKeys, TabReachesTheBoardOnceAndLeavesIt) {
    for (const BoardCase& c : boards()) {
        SCOPED_TRACE(c.window.toStdString());
        QWidget* board = open(c);
        ASSERT_NE(board, nullptr);
        board->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(board->hasFocus());
        QTest::keyClick(board, Qt::Key_Right);
        const std::string at = nameOf(focusedPlace(board));
        // The kinds of widget the board's places are (a card, a square), where they are widgets.
        std::set<QString> placeKinds;
        for (QWidget* w : board->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (shell::BoardCursor::of(board)->keyOf(w))
                placeKinds.insert(w->metaObject()->className());
        std::vector<QWidget*> round;
        for (int step = 0; step < 400; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            if (now == board)
                break;
            EXPECT_FALSE(placeKinds.count(now->metaObject()->className()))
                << now->objectName().toStdString() << " is a stop inside the board";
            ASSERT_TRUE(std::find(round.begin(), round.end(), now) == round.end()) << "Tab never comes back";
            round.push_back(now);
        }
        EXPECT_TRUE(board->hasFocus());
        EXPECT_EQ(nameOf(focusedPlace(board)), at);
        // Where the board is the launcher's only stop (gravity blocks hide the strip), Tab stays on it.
        EXPECT_EQ(round.empty(), !test_support::anotherTabStop(board)) << "Tab does not leave the board";
    }
}

// Each arrow moves the cursor that way, one place at a time, and at the board's edge it stays: no further place,
// nothing told. At each place the mark is drawn around it, and a reader reads it as the focus, told once as it
// comes.
TEST_F(BoardKeys, TheArrowsMoveTheCursorEachWayToTheEdgeShownAndTold) {
    struct Way {
        Qt::Key key;
        const char* name;
        std::function<bool(QPoint from, QPoint to)> goes;
    };
    const Way ways[] = {
        {Qt::Key_Right, "right", [](QPoint a, QPoint b) { return b.x() > a.x(); }},
        {Qt::Key_Down, "down", [](QPoint a, QPoint b) { return b.y() > a.y(); }},
        {Qt::Key_Left, "left", [](QPoint a, QPoint b) { return b.x() < a.x(); }},
        {Qt::Key_Up, "up", [](QPoint a, QPoint b) { return b.y() < a.y(); }},
    };
    for (const BoardCase& c : boards()) {
        SCOPED_TRACE(c.window.toStdString());
        QWidget* board = open(c);
        ASSERT_NE(board, nullptr);
        board->setFocus(Qt::TabFocusReason);
        test_support::runPosted();
        shell::BoardCursor* cursor = shell::BoardCursor::of(board);
        ASSERT_NE(cursor, nullptr);
        QAccessibleInterface* target = placeToPress(c, board);
        ASSERT_NE(target, nullptr);
        walkTo(board, target);
        int sideways = 0, upOrDown = 0;
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            walkTo(board, target);
            int moves = 0;
            for (; moves < 30; ++moves) {
                QAccessibleInterface* from = focusedPlace(board);
                test_support::ReaderEvents told;
                QTest::keyClick(board, way.key);
                QAccessibleInterface* to = focusedPlace(board);
                ASSERT_NE(to, nullptr);
                if (to == from) {
                    EXPECT_TRUE(told.of(QAccessible::Focus).empty()) << "told a focus at the edge: " << told.list();
                    break;
                }
                EXPECT_TRUE(way.goes(placeRect(board, from).center(), placeRect(board, to).center()))
                    << nameOf(from) << " to " << nameOf(to);
                EXPECT_TRUE(to->state().focused) << nameOf(to);
                EXPECT_FALSE(from->state().focused) << nameOf(from);
                const std::vector<test_support::ReaderEvents::Event> focus = told.of(QAccessible::Focus);
                ASSERT_EQ(focus.size(), 1u) << told.list();
                EXPECT_EQ(focus.front().id, QAccessible::uniqueId(to));
                // The mark around the place: from outside in black, white, black, at the middle of its top edge
                // (inside the board, at the board's edge).
                QWidget* mark = cursor->mark();
                ASSERT_TRUE(mark->isVisible());
                const QRect around = shell::focusMarkAround(placeRect(board, to)) & board->rect();
                EXPECT_EQ(mark->geometry(), around);
                const QImage shot = board->grab().toImage();
                QList<QRgb> across;
                for (int y = around.top(); y < around.top() + 3; ++y)
                    across << shot.pixel(around.center().x(), y);
                const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
                EXPECT_EQ(across, (QList<QRgb>{black, white, black})) << nameOf(to);
            }
            EXPECT_LT(moves, 30) << "the cursor never comes to an edge";
            (way.key == Qt::Key_Left || way.key == Qt::Key_Right ? sideways : upOrDown) += moves;
        }
        EXPECT_GT(sideways, 0) << "the cursor never went sideways";
        EXPECT_GT(upOrDown, 0) << "the cursor never went up or down";
    }
}

// Space and Enter on the place the cursor stands on do what a click on that place does: two windows opened the same
// way, the cursor brought to the place in each, one clicked there and one keyed, change the same pixels and lines
// of their reading (a window that counts its games reads its own number in each).
TEST_F(BoardKeys, SpaceAndEnterOnAPlaceDoWhatAClickOnItDoes) {
    // Opens the game, brings the cursor to the place, and does `act` there: what changed.
    const auto change = [this](const BoardCase& c,
                               const std::function<void(QWidget*, QAccessibleInterface*)>& act) -> Change {
        QWidget* board = open(c);
        EXPECT_NE(board, nullptr);
        if (!board)
            return {};
        board->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* place = placeToPress(c, board);
        EXPECT_NE(place, nullptr);
        if (!place)
            return {};
        walkTo(board, place);
        const QStringList readBefore = reading(board->window());
        const QImage before = picture(board->window());
        act(board, place);
        test_support::runPosted();
        return changeSince(board->window(), before, readBefore);
    };
    for (const BoardCase& c : boards()) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(c.window.toStdString() + (key == Qt::Key_Space ? ", Space" : ", Enter"));
            const Change clicked = change(c, clickOn);
            ASSERT_FALSE(clicked.reading.isEmpty()) << "the click changed nothing";
            const Change keyed =
                change(c, [key](QWidget* board, QAccessibleInterface*) { QTest::keyClick(board, key); });
            EXPECT_EQ(firstDifference(keyed.reading, clicked.reading), "");
            EXPECT_TRUE(keyed.picture == clicked.picture) << "shows otherwise keyed than clicked";
        }
    }
}

// A click, the cursor's Space and a reader's press on a place are one action: each names the place to the game's one
// function of it, and neither the key nor the reader's press sends a mouse event. Three windows opened the same way,
// the place pressed in each one way, change the same pixels and lines of their reading; on a card table a press that
// holds a card is pressed again on the same place, as the click lifts the card and lets it go there.
TEST_F(BoardKeys, AClickTheKeysAndAReadersPressOnAPlaceAreOneAction) {
    struct Seen : Change {
        int mouseEvents = 0;
        bool held = false; // the first press held a card
    };
    // A card table says which card it holds, as its description.
    const auto holding = [](QWidget* board) {
        return QAccessible::queryAccessibleInterface(board)->text(QAccessible::Description).startsWith("Holding ");
    };
    // Opens the game, brings the cursor to the place, and does `act` there: what changed.
    const auto change = [&](const BoardCase& c, const QString& name,
                            const std::function<void(QWidget*, QAccessibleInterface*)>& act) {
        Seen changed;
        QWidget* board = open(c);
        EXPECT_NE(board, nullptr);
        if (!board)
            return changed;
        board->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* place = name.isEmpty()
                                          ? placeToPress(c, board)
                                          : test_support::Reader(board->window()).find(QAccessible::Button, name);
        EXPECT_NE(place, nullptr) << name.toStdString();
        if (!place)
            return changed;
        walkTo(board, place);
        const QStringList readBefore = reading(board->window());
        const QImage before = picture(board->window());
        {
            test_support::MouseEventCount mouse;
            act(board, place);
            test_support::runPosted();
            changed.held = holding(board);
            if (changed.held) {
                act(board, place);
                test_support::runPosted();
            }
            changed.mouseEvents = mouse.events;
        }
        static_cast<Change&>(changed) = changeSince(board->window(), before, readBefore);
        return changed;
    };
    for (const BoardCase& c : boards()) {
        for (const bool holds : {false, true}) {
            const QString name = holds ? c.facts.holds : c.facts.place;
            if (holds && name.isEmpty())
                continue;
            SCOPED_TRACE(c.window.toStdString() + ", " +
                         (name.isEmpty() ? "the cursor's first place" : name.toStdString()));
            const Seen clicked = change(c, name, clickOn);
            // A card lifted and let go where it lay may change nothing.
            if (!holds) {
                ASSERT_FALSE(clicked.reading.isEmpty()) << "the click changed nothing";
            }
            const Seen keyed =
                change(c, name, [](QWidget* board, QAccessibleInterface*) { QTest::keyClick(board, Qt::Key_Space); });
            const Seen pressed = change(c, name, [](QWidget* board, QAccessibleInterface* place) {
                // A place that is a widget is found again: the first press may have renamed it.
                auto* target = qobject_cast<QWidget*>(place->object());
                test_support::readerPresses(target && target != board ? QAccessible::queryAccessibleInterface(target)
                                                                      : place);
            });
            for (const auto& [how, seen] : {std::pair{"keyed", &keyed}, std::pair{"pressed", &pressed}}) {
                SCOPED_TRACE(how);
                EXPECT_EQ(seen->mouseEvents, 0) << "a mouse event was sent";
                EXPECT_EQ(seen->held, holds);
                EXPECT_EQ(firstDifference(seen->reading, clicked.reading), "");
                EXPECT_TRUE(seen->picture == clicked.picture) << "shows otherwise than clicked";
            }
        }
    }
}

// A screen reader's request for the focus on a place of a board does what a click on the place does for the focus:
// the board takes it, its cursor on that place, which a reader reads as focused and is told last. Behind a modal box,
// where no click reaches, the request does nothing. A place offers the request as it offers its press.
TEST_F(BoardKeys, AReadersRequestForTheFocusOnAPlaceBringsTheBoardsCursorThere) {
    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    for (const BoardCase& c : boards()) {
        SCOPED_TRACE(c.window.toStdString());
        QWidget* board = open(c);
        ASSERT_NE(board, nullptr);
        QAccessibleInterface* target = placeToPress(c, board);
        ASSERT_NE(target, nullptr);
        board->clearFocus();
        ASSERT_TRUE(test_support::offersAction(target, setFocus)) << nameOf(target) << " offers no "
                                                                  << "SetFocus";
        {
            test_support::OpenModalBox box;
            test_support::ReaderEvents told;
            test_support::askAction(target, setFocus);
            test_support::runPosted();
            EXPECT_FALSE(board->hasFocus()) << "the focus went behind the box";
            EXPECT_TRUE(told.of(QAccessible::Focus).empty()) << told.list();
        }
        QApplication::setActiveWindow(board->window());
        test_support::ReaderEvents told;
        test_support::readerActs(target, setFocus);
        test_support::runPosted();
        EXPECT_TRUE(board->hasFocus());
        EXPECT_EQ(focusedPlace(board), target) << nameOf(focusedPlace(board));
        EXPECT_TRUE(target->state().focused);
        const std::vector<test_support::ReaderEvents::Event> focus = told.of(QAccessible::Focus);
        ASSERT_FALSE(focus.empty());
        EXPECT_EQ(focus.back().id, QAccessible::uniqueId(target)) << told.list();
    }
}
