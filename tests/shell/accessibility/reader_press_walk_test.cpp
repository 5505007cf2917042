// SPDX-License-Identifier: GPL-3.0-or-later
// Every game window as a screen reader plays it: each control that acts on a click is pressed through the
// accessibility interface alone, and does what a click of the mouse does, by its own press, sending no mouse event.
// Two fresh windows of a game, opened the same way with the same seed, take one the click and the other the reader's
// press; then the two must show the same picture, read the same to a reader and have asked the same boxes. A control
// of the games' own making that takes a click and offers no press action fails the walk.

#include "app/game_windows.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "shell/access/board_cursor.h"
#include "shell/access/pressable.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/picture_button.h"

#include "platform/display_modes.h"
#include "platform/prompts.h"
#include "tests/support/event_loop.h"
#include "tests/support/focus_marks.h"
#include "tests/support/fresh_game.h"
#include "tests/support/mouse_events.h"
#include "tests/support/program_launcher.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <vector>

namespace {

// A control of a game window, named by the window's and its own object name, with why it is excused.
struct Excused {
    const char* window;
    const char* object; // object name
    const char* reason;
};
// Widgets that take a click but need no press action of their own.
const Excused kNoPressNeeded[] = {
    {"frmPyramid", "frmPyramid", "the table takes only a right click, which turns the stock: the Stock card's press"},
    {"frmPyramid", "picCards1", "a card under the waste's top takes no click"},
    {"frmPyramid", "picCards2", "a card under the waste's top takes no click"},
    {"frmBox", "BoxGamePicture", "the board is played by keys: a click acts only in the level editor"},
};

// Controls whose click starts work in another thread (the computer's search): what it shows comes when the work
// ends, so only the boxes the press asks are compared with the click's.
const Excused kSettlesLater[] = {
    {"frmCheckersMain", "picAutoDebug", "the computer's search for the player to move runs in its own thread"},
    {"frmCheckersMain", "picSkip", "the turn goes to the computer, whose search runs in its own thread"},
};

bool settlesLater(const QString& window, const QWidget* w) {
    for (const Excused& n : kSettlesLater)
        if (window == n.window && w->objectName() == n.object)
            return true;
    return false;
}

bool noPressNeeded(const QString& window, const QWidget* w) {
    for (const Excused& n : kNoPressNeeded)
        if (window == n.window && w->objectName() == n.object)
            return true;
    return false;
}

std::string typeName(const QWidget* w) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*w).name();
    std::free(demangled);
    return name;
}

// A widget of the program's own making (its classes live in namespaces; Qt's begin with Q).
bool ownClass(const QWidget* w) {
    const std::string type = typeName(w);
    return type.find("::") != std::string::npos && type.rfind("Q", 0) != 0;
}

bool offersPress(QAccessibleInterface* iface) {
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// A press action on the widget or, for a board it draws itself, on one of the places a reader meets in it (the board
// walk presses each, board_keys_test.cpp).
bool pressReaches(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (offersPress(iface))
        return true;
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* part = iface->child(i);
        if (part && !part->object() && offersPress(part))
            return true;
    }
    return false;
}

// Whether the widget's own handlers take a left click: the press or the release is accepted by the widget itself
// (the click goes no further up).
bool takesAClick(QWidget* w) {
    QPointer<QWidget> alive(w);
    w->setAttribute(Qt::WA_NoMousePropagation);
    const QPoint centre = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setAccepted(true);
    QCoreApplication::sendEvent(w, &press);
    bool taken = press.isAccepted();
    if (alive) {
        QMouseEvent release(QEvent::MouseButtonRelease, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        release.setAccepted(true);
        QCoreApplication::sendEvent(w, &release);
        taken = taken || release.isAccepted();
    }
    return taken;
}

// Where a widget sits among its window's widgets, so that the same control is found in a fresh window.
// The children of `parent` in their order, but the marks of the focus: shown after a key and not after a click, a
// mark is raised above its siblings, which changes their order.
QList<QWidget*> childrenOf(const QWidget* parent) {
    QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    children.removeIf(test_support::isFocusMark);
    return children;
}

std::vector<int> pathOf(QWidget* root, QWidget* w) {
    std::vector<int> path;
    while (w && w != root) {
        QWidget* parent = w->parentWidget();
        path.insert(path.begin(), static_cast<int>(childrenOf(parent).indexOf(w)));
        w = parent;
    }
    return path;
}

QWidget* atPath(QWidget* root, const std::vector<int>& path) {
    QWidget* w = root;
    for (int index : path) {
        const QList<QWidget*> children = childrenOf(w);
        if (index < 0 || index >= children.size())
            return nullptr;
        w = children[index];
    }
    return w;
}

// What a window shows and reads after an action: its picture, every accessible node's role, name, value and
// state, and the boxes it asked. Where the focus lands once a box the action opened has closed is the window
// system's business, not the control's, and is left out (the focus a click gives is the pressable pictures' own
// test).
struct Snapshot {
    QImage picture;
    QStringList tree;
    QStringList asked;
};

void readTree(QAccessibleInterface* iface, int depth, QStringList& out, std::set<QAccessibleInterface*>& seen) {
    if (!iface || depth > 40 || !seen.insert(iface).second)
        return;
    const QAccessible::State st = iface->state();
    out << QString("%1%2 \"%3\" \"%4\" %5%6%7%8")
               .arg(QString(depth, ' '))
               .arg(static_cast<int>(iface->role()))
               .arg(iface->text(QAccessible::Name), iface->text(QAccessible::Value))
               .arg(st.invisible ? "invisible " : "")
               .arg(st.disabled ? "disabled " : "")
               .arg(st.checked ? "checked " : "")
               .arg(st.pressed ? "pressed" : "");
    for (int i = 0; i < iface->childCount(); ++i)
        readTree(iface->child(i), depth + 1, out, seen);
}

// What an action changed in a window: the pixels that changed, with their new colours (the others cleared), the
// lines of the reading that changed, with their new text, and the boxes asked. Compared as changes, so that a
// game that starts each window from the clock (the computer's first move in the stick game) compares as well.
Snapshot change(const Snapshot& before, const Snapshot& after) {
    Snapshot c;
    c.asked = after.asked;
    if (before.picture.size() == after.picture.size() && before.picture.format() == after.picture.format()) {
        c.picture = after.picture.convertToFormat(QImage::Format_ARGB32);
        const QImage old = before.picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < c.picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(c.picture.scanLine(y));
            const auto* oldLine = reinterpret_cast<const QRgb*>(old.constScanLine(y));
            for (int x = 0; x < c.picture.width(); ++x)
                if (line[x] == oldLine[x])
                    line[x] = 0;
        }
    } else {
        c.picture = after.picture;
    }
    for (qsizetype i = 0; i < std::max(before.tree.size(), after.tree.size()); ++i) {
        const QString now = i < after.tree.size() ? after.tree[i] : "(gone)";
        if (i >= before.tree.size() || before.tree[i] != now)
            c.tree << QString("%1: %2").arg(i).arg(now);
    }
    return c;
}

// Where two readings of a window part: the first line that differs, pressed against clicked.
std::string firstDifference(const QStringList& pressed, const QStringList& clicked) {
    for (qsizetype i = 0; i < std::max(pressed.size(), clicked.size()); ++i) {
        const QString p = i < pressed.size() ? pressed[i] : "(none)";
        const QString c = i < clicked.size() ? clicked[i] : "(none)";
        if (p != c)
            return QString("line %1: pressed %2, clicked %3").arg(i).arg(p, c).toStdString();
    }
    return {};
}

// The faces the picture buttons show follow the pointer, not the game: a click leaves the pointer over its button.
void restFaces(QWidget* window) {
    for (shell::PictureButton* b : window->findChildren<shell::PictureButton*>())
        b->resetFace();
}

// What an action changed (`got`, "pressed" or "keyed") against what the click changed: the same boxes asked and,
// unless what it shows settles later, the same reading and the same picture.
void expectSameChange(const Snapshot& got, const Snapshot& clicked, bool later, const std::string& name,
                      const char* how) {
    EXPECT_EQ(got.asked, clicked.asked) << name;
    if (later)
        return;
    EXPECT_EQ(firstDifference(got.tree, clicked.tree), "") << name << " (" << how << ")";
    EXPECT_TRUE(got.picture == clicked.picture) << name << " shows otherwise " << how << " than clicked";
}

// The control that has the focus in the window that holds `window`, or that gets it when that window is active
// again (the launcher may be inactive in a test once a box has closed).
QWidget* focusIn(QWidget* window) {
    return window ? window->window()->focusWidget() : nullptr;
}

class PressWalk : public test_support::ProgramLauncher {
protected:
    // Opens the game afresh, the same way each time: the same seed, its timers stopped so that nothing moves
    // but what the action moves, its window active.
    QWidget* open(const shell::GameInfo& row) {
        prompts.script.asked.clear();
        return test_support::openGameAfresh(launcher, row);
    }

    // Runs an action; a modal box it opens (other than the scripted message and input boxes) is closed and
    // counted in `boxesClosed`.
    void act(const std::function<void()>& action) {
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
                ++boxesClosed;
            }
        });
        closer.start();
        action();
        test_support::runPosted();
        closer.stop();
        // What the window system answers meanwhile (the focus coming back when a box closed); the window's own
        // timers are stopped.
        QApplication::processEvents();
    }

    Snapshot snapshot(QWidget* window) {
        Snapshot s;
        for (const auto& a : prompts.script.asked)
            s.asked << a.title + ": " + a.text;
        if (!window) {
            s.tree << "(the window closed)";
            return s;
        }
        restFaces(window);
        s.picture = test_support::grabWithoutMarks(window);
        std::set<QAccessibleInterface*> seen;
        readTree(QAccessible::queryAccessibleInterface(window), 0, s.tree, seen);
        return s;
    }

    // Where the focus is in the game's window, by its path there; empty when it is elsewhere or nowhere.
    std::vector<int> focusPath(const QString& windowName) {
        QWidget* window = launcher.findWindow(windowName);
        QWidget* f = focusIn(window);
        if (!window || !f || (f != window && !window->isAncestorOf(f)))
            return {-1};
        return pathOf(window, f);
    }

    // Whether no box came since `before` was taken: none the action opened and closed, none it asked.
    bool noBoxSince(const Snapshot& before) const {
        return boxesClosed == 0 && static_cast<qsizetype>(prompts.script.asked.size()) == before.asked.size();
    }

    int boxesClosed = 0;
};

// The focus after a press, as a player meets it: on a control that is shown and enabled and that a player could
// give the focus to, in the game's window, or on the window itself where the game reads its keys from it. Never on
// the window's frame, a control the press disabled or hid, or a control of the launcher.
std::string focusFault(QWidget* window, QWidget* f) {
    if (!window)
        return {};
    if (!f)
        return "no control has the focus";
    const std::string where = (f->objectName() + " (" + QString::fromStdString(typeName(f)) + ")").toStdString();
    if (f != window && !window->isAncestorOf(f))
        return "the focus left the game's window for " + where;
    if (!f->isVisible() || !f->isEnabled())
        return "the focus is on a hidden or disabled control, " + where;
    if (f == window && (f->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return "the focus is on the window's frame, " + where;
    if ((f->focusPolicy() & Qt::TabFocus) != Qt::TabFocus && f->focusProxy() == nullptr)
        return "the focus is on a control Tab never reaches, " + where;
    return {};
}

} // namespace

// The walk's own check: a picture that takes a click without a press action is found, and one made pressable
// passes.
TEST(PressWalkCheck, FindsAClickablePictureWithoutAPressAction) {
    struct Clickable : QWidget {
        int clicks = 0;
        void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
    };
    QWidget panel;
    auto* plain = new QWidget(&panel);
    auto* label = new QLabel("Caption", &panel);
    EXPECT_FALSE(takesAClick(plain));
    EXPECT_FALSE(takesAClick(label));
    auto* clickable = new Clickable;
    clickable->setParent(&panel);
    EXPECT_TRUE(takesAClick(clickable));
    EXPECT_FALSE(pressReaches(clickable));
}

TEST_F(PressWalk, EveryControlThatTakesAClickIsPressedByAReaderAsAClickDoes) {
    for (const shell::GameInfo& row : launcher.games().games()) {
        SCOPED_TRACE(row.windowName.toStdString());
        QWidget* window = open(row);
        ASSERT_NE(window, nullptr);
        const QString windowName = row.windowName;

        // The controls a reader can press now, and the widgets of the games' own making that take a click.
        std::vector<std::vector<int>> pressable;
        std::vector<std::vector<int>> candidates;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            if (!w->isVisibleTo(window) || !w->isEnabled() || w->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            if (offersPress(QAccessible::queryAccessibleInterface(w)) && ownClass(w))
                pressable.push_back(pathOf(window, w));
            else if (ownClass(w) && !pressReaches(w) && !noPressNeeded(windowName, w))
                candidates.push_back(pathOf(window, w));
        }

        // Each candidate is tried in a fresh window: one that takes a click must offer a press.
        for (const std::vector<int>& path : candidates) {
            QWidget* fresh = open(row);
            ASSERT_NE(fresh, nullptr);
            QWidget* w = atPath(fresh, path);
            ASSERT_NE(w, nullptr);
            const QString name = w->objectName() + " (" + QString::fromStdString(typeName(w)) + ")";
            bool taken = false;
            act([&] { taken = takesAClick(w); });
            EXPECT_FALSE(taken) << name.toStdString() << " takes a click and offers no press action";
        }

        // Each pressable control: clicked in one fresh window, pressed by a reader in another.
        for (const std::vector<int>& path : pressable) {
            QWidget* clickedWindow = open(row);
            ASSERT_NE(clickedWindow, nullptr);
            const Snapshot beforeClick = snapshot(clickedWindow);
            QPointer<QWidget> target = atPath(clickedWindow, path);
            ASSERT_NE(target, nullptr);
            const std::string name = (target->objectName() + " \"" + target->accessibleName() + "\"").toStdString();
            boxesClosed = 0;
            act([&] { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); });
            EXPECT_FALSE(test_support::focusMarkShown(&launcher)) << name << ": a click shows the mark of the focus";
            const Snapshot clicked = change(beforeClick, snapshot(launcher.findWindow(windowName)));
            const bool clickAskedNothing = noBoxSince(beforeClick);
            const std::vector<int> clickFocus = focusPath(windowName);

            QWidget* pressedWindow = open(row);
            ASSERT_NE(pressedWindow, nullptr);
            const Snapshot beforePress = snapshot(pressedWindow);
            target = atPath(pressedWindow, path);
            ASSERT_NE(target, nullptr);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
            ASSERT_TRUE(offersPress(iface)) << name;
            const bool later = settlesLater(windowName, target);
            boxesClosed = 0;
            std::vector<test_support::ReaderEvents::Event> focusEvents;
            {
                test_support::ReaderEvents heard;
                // The press is the control's own: it sends no mouse event.
                test_support::MouseEventCount mouse;
                act([&] { iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); });
                // A press that picks a card up holds it (the window's description says "Holding ..."), where the
                // click picks it up and lets go on the same place: the second press lets go there, and the two
                // presses together must do what the one click did.
                if (QWidget* held = launcher.findWindow(windowName);
                    held && held->accessibleDescription().startsWith("Holding ") && target) {
                    QAccessibleInterface* again = QAccessible::queryAccessibleInterface(target);
                    ASSERT_TRUE(offersPress(again)) << name << " holds a card and cannot let it go";
                    act([&] { again->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); });
                }
                focusEvents = heard.of(QAccessible::Focus);
                EXPECT_EQ(mouse.events, 0) << name << ": the reader's press sent mouse events";
            }
            // Where no box came between, the press leaves the focus where the click left it, and there a player
            // can go on.
            if (clickAskedNothing && noBoxSince(beforePress)) {
                EXPECT_EQ(focusPath(windowName), clickFocus) << name << ": the focus after a press and a click";
                QWidget* after = launcher.findWindow(windowName);
                EXPECT_EQ(focusFault(after, focusIn(after)), "") << name;
                // A reader hears the focus come to the control pressed, or to where the game then puts it (on a
                // board, the place its cursor stands on at the end), or into a window the press opened: it passes
                // through no other control on the way.
                const auto elsewhere = [after](QObject* o) {
                    return o && o->isWidgetType() && static_cast<QWidget*>(o)->window() != after->window();
                };
                QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(focusIn(after));
                QAccessibleInterface* place = focused ? focused->focusChild() : nullptr;
                QObject* const placeObject = place ? place->object() : nullptr;
                for (const auto& e : focusEvents) {
                    EXPECT_TRUE(e.object == target || e.object == focusIn(after) ||
                                (e.object && e.object == placeObject) || elsewhere(e.object))
                        << name << ": a Focus event for " << e.objectName.toStdString() << " \"" << e.name.toStdString()
                        << "\"";
                }
            }
            const Snapshot pressed = change(beforePress, snapshot(launcher.findWindow(windowName)));

            expectSameChange(pressed, clicked, later, name, "pressed");
        }
    }
}

// The keyboard presses every control that takes a click as the click does: for Space and for Enter, a fresh window
// takes the click and another the key, the pair opened the same way, as the reader's walk pairs them (what a game
// keeps between its windows, such as the checkers' session, is changed twice and comes back). A control whose press
// holds a card lets it go at the second key, as with a reader's press.
TEST_F(PressWalk, SpaceAndEnterOnEveryControlThatTakesAClickDoWhatTheClickDoes) {
    // The control is given the focus as Tab gives it, in the window clicked as in the one keyed, so that the two
    // differ in the action alone; the launcher is active again first, as the window system leaves it once a box an
    // earlier action opened has closed.
    // A place of a board (a card of a table) is reached through its board: the board has the focus, its cursor on
    // the place, and takes the key. The widget that takes the key is given back.
    const auto focusOn = [&](QWidget* control) -> QWidget* {
        QApplication::setActiveWindow(&launcher);
        QWidget* taker = control;
        if (shell::BoardCursor* cursor = shell::BoardCursor::of(control->parentWidget()))
            if (const std::optional<shell::BoardCursor::Key> place = cursor->keyOf(control)) {
                cursor->moveTo(*place);
                taker = cursor->board();
            }
        taker->setFocus(Qt::TabFocusReason);
        return taker->hasFocus() ? taker : nullptr;
    };
    // A box the action opened and closed left the launcher inactive: active again, as the window system makes it,
    // it shows its controls as it did before the box.
    const auto backFromBoxes = [&] {
        QApplication::setActiveWindow(&launcher);
        QApplication::processEvents();
    };
    for (const shell::GameInfo& row : launcher.games().games()) {
        SCOPED_TRACE(row.windowName.toStdString());
        QWidget* window = open(row);
        ASSERT_NE(window, nullptr);
        const QString windowName = row.windowName;
        std::vector<std::vector<int>> pressable;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : widgets)
            if (w->isVisibleTo(window) && w->isEnabled() && shell::isPressable(w))
                pressable.push_back(pathOf(window, w));

        for (const std::vector<int>& path : pressable) {
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
                SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
                QWidget* clickedWindow = open(row);
                ASSERT_NE(clickedWindow, nullptr);
                QPointer<QWidget> target = atPath(clickedWindow, path);
                ASSERT_NE(target, nullptr);
                const std::string name = (target->objectName() + " \"" + target->accessibleName() + "\"").toStdString();
                QWidget* const first = focusOn(target);
                ASSERT_NE(first, nullptr) << name;
                // A control the keys cannot reach (a card a click cannot use now, which is no place of its table)
                // takes no key either.
                if ((first->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
                    continue;
                const Snapshot beforeClick = snapshot(clickedWindow);
                act([&] { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); });
                backFromBoxes();
                const Snapshot clicked = change(beforeClick, snapshot(launcher.findWindow(windowName)));

                QWidget* keyedWindow = open(row);
                ASSERT_NE(keyedWindow, nullptr);
                target = atPath(keyedWindow, path);
                ASSERT_NE(target, nullptr);
                const bool later = settlesLater(windowName, target);
                const QPointer<QWidget> taker = focusOn(target);
                ASSERT_NE(taker, nullptr) << name;
                const Snapshot beforeKey = snapshot(keyedWindow);
                // The key's release goes to the control only while it is there: the press may close the window.
                const auto tap = [&] {
                    QTest::keyPress(taker, key);
                    if (taker)
                        QTest::keyRelease(taker, key);
                };
                boxesClosed = 0;
                test_support::MouseEventCount mouse;
                act(tap);
                EXPECT_EQ(mouse.events, 0) << name << ": the key sent mouse events";
                // Where no box came between, the key leaves the focus where a player can go on with the keys.
                if (noBoxSince(beforeKey)) {
                    QWidget* after = launcher.findWindow(windowName);
                    EXPECT_EQ(focusFault(after, focusIn(after)), "") << name;
                }
                if (QWidget* held = launcher.findWindow(windowName);
                    held && held->accessibleDescription().startsWith("Holding ") && taker)
                    act(tap);
                backFromBoxes();
                const Snapshot keyed = change(beforeKey, snapshot(launcher.findWindow(windowName)));

                expectSameChange(keyed, clicked, later, name, "keyed");
            }
        }
    }
}

// A reader asks for the focus (Qt's set-focus action, which a screen reader's "grab focus" runs) only where a click
// could give it: behind a modal box no control of any game takes it, and the window's focus is where it was when
// the box closes; once the box has closed, the same action gives each control the focus.
TEST_F(PressWalk, NoControlTakesAReadersFocusBehindAModalBox) {
    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    for (const shell::GameInfo& row : launcher.games().games()) {
        SCOPED_TRACE(row.windowName.toStdString());
        QWidget* window = open(row);
        ASSERT_NE(window, nullptr);
        std::vector<QPointer<QObject>> asked;
        {
            test_support::OpenModalBox box;
            QWidget* before = focusIn(window);
            std::vector<QAccessibleInterface*> nodes;
            std::set<QAccessibleInterface*> seen;
            std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
                if (!node || !seen.insert(node).second || seen.size() > 5000)
                    return;
                if (node->actionInterface() && node->actionInterface()->actionNames().contains(setFocus))
                    nodes.push_back(node);
                for (int i = 0; i < node->childCount(); ++i)
                    collect(node->child(i));
            };
            collect(QAccessible::queryAccessibleInterface(window));
            for (QAccessibleInterface* node : nodes) {
                const QString name = node->text(QAccessible::Name);
                asked.emplace_back(node->object());
                node->actionInterface()->doAction(setFocus);
                test_support::runPosted();
                ASSERT_TRUE(window);
                EXPECT_EQ(focusIn(window), before) << "took the focus behind the box: " << name.toStdString();
            }
        }
        // Once the box has closed, a reader's set-focus works as before: on each control that still offers it, in
        // the active window.
        for (const QPointer<QObject>& object : asked) {
            QApplication::setActiveWindow(window->window());
            auto* control = qobject_cast<QWidget*>(object.data());
            if (!control || control->window() != window->window() || !control->isVisible() || !control->isEnabled())
                continue;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
            if (!node->actionInterface() || !node->actionInterface()->actionNames().contains(setFocus))
                continue;
            node->actionInterface()->doAction(setFocus);
            test_support::runPosted();
            // A place of a board takes the focus through its board, which then reads it as focused.
            const bool place = shell::isBoardPlace(control);
            EXPECT_TRUE(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()) ||
                        (place && control->parentWidget()->hasFocus() && node->state().focused))
                << "no focus once the box closed: " << control->objectName().toStdString();
        }
    }
}
