// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's way to the controls of the games' own making: Tab reaches them, a mark shows which one has the
// focus, and Space or Enter press them through their one click path.

#include "shell/access/keyboard_focus.h"
#include "shell/access/pressable.h"
#include "shell/picture_button.h"

#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A picture in one colour that records the mouse events a click brings it.
class Picture : public QWidget {
public:
    Picture(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) { resize(40, 30); }
    QStringList events;
    std::function<void()> onPress;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }
    void mousePressEvent(QMouseEvent* e) override {
        events << QString("press %1").arg(e->button());
        if (onPress)
            onPress();
    }
    void mouseReleaseEvent(QMouseEvent* e) override { events << QString("release %1").arg(e->button()); }

private:
    QColor colour_;
};

// A window that records the keys that reach it.
class Panel : public QWidget {
public:
    Panel() { resize(300, 120); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

// A panel with a line edit, a dark and a light picture, shown and active, the focus on the edit.
struct Fixture {
    Fixture() {
        edit->move(0, 80);
        dark->move(20, 20);
        light->move(100, 20);
        shell::makePressable(dark);
        shell::makePressable(light);
        panel.show();
        QApplication::setActiveWindow(&panel);
        edit->setFocus();
    }
    Panel panel;
    QLineEdit* edit = new QLineEdit(&panel);
    Picture* dark = new Picture(Qt::black, &panel);
    Picture* light = new Picture(Qt::white, &panel);
};

bool readsFocused(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface && iface->state().focused;
}

} // namespace

// Tab reaches a pressable picture whatever its policy was, and a click gives it the focus, as a click gives a Qt
// button the focus; but in a window whose board holds the keys (said before the picture is made or after), where
// the board keeps them when a picture beside it is clicked.
TEST(KeyboardFocus, TabReachesAPictureAndAClickGivesItTheFocusButWhereTheBoardKeepsIt) {
    enum class Board { None, KeepsFocusFirst, KeepsFocusAfter };
    for (const Qt::FocusPolicy before : {Qt::NoFocus, Qt::ClickFocus}) {
        for (const Board board : {Board::None, Board::KeepsFocusFirst, Board::KeepsFocusAfter}) {
            SCOPED_TRACE(QString("policy %1, board %2").arg(before).arg(static_cast<int>(board)).toStdString());
            Panel panel;
            auto* edit = new QLineEdit(&panel);
            if (board == Board::KeepsFocusFirst)
                shell::boardKeepsFocus(&panel);
            auto* picture = new Picture(Qt::gray, &panel);
            picture->move(0, 40);
            picture->setFocusPolicy(before);
            shell::makePressable(picture);
            if (board == Board::KeepsFocusAfter)
                shell::boardKeepsFocus(&panel);
            EXPECT_TRUE(shell::takesKeyboardFocus(picture));
            panel.show();
            QApplication::setActiveWindow(&panel);

            edit->setFocus();
            QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
            EXPECT_EQ(picture->hasFocus(), board == Board::None);
            EXPECT_EQ(edit->hasFocus(), board != Board::None);

            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_TRUE(picture->hasFocus());
            EXPECT_TRUE(readsFocused(picture));
            EXPECT_FALSE(readsFocused(edit));
            QTest::keyClick(picture, Qt::Key_Backtab);
            EXPECT_TRUE(edit->hasFocus());
        }
    }
}

// Space, Enter and the numeric pad's Enter press the picture with the events of a click; a key held down presses
// once; any other key, or these with a modifier, goes on to the window as before.
TEST(KeyboardFocus, SpaceAndEnterPressAsAClickAndOtherKeysGoOn) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int presses;
        bool goesOn;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, false, 1, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1, false},
        {"the pad's Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1, false},
        {"Space held down", Qt::Key_Space, Qt::NoModifier, true, 0, false},
        {"Shift and Space", Qt::Key_Space, Qt::ShiftModifier, false, 0, true},
        {"Ctrl and Return", Qt::Key_Return, Qt::ControlModifier, false, 0, true},
        {"an arrow", Qt::Key_Left, Qt::NoModifier, false, 0, true},
        {"a letter", Qt::Key_P, Qt::NoModifier, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.dark->setFocus(Qt::TabFocusReason);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QApplication::sendEvent(f.dark, &press);
        QStringList click;
        for (int i = 0; i < c.presses; ++i)
            click << "press 1"
                  << "release 1";
        EXPECT_EQ(f.dark->events, click);
        EXPECT_EQ(f.panel.keys.size(), c.goesOn ? 1 : 0);
        EXPECT_TRUE(f.dark->hasFocus()); // the click path leaves the focus on the picture that had it
    }
}

// A picture with a press of its own runs that press, and a picture button its press and its click, in that order,
// as a screen reader's press does; a press that closes what the control is on ends there.
TEST(KeyboardFocus, APictureWithAPressOfItsOwnRunsItsPress) {
    Fixture f;
    QStringList ran;
    shell::makePressable(f.light, [&] { ran << "own press"; });
    f.light->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.light, Qt::Key_Return);
    EXPECT_EQ(ran, QStringList{"own press"});
    EXPECT_TRUE(f.light->events.isEmpty());

    auto* button = new shell::PictureButton("Start", &f.panel);
    button->move(200, 20);
    button->show();
    QObject::connect(button, &shell::PictureButton::pressed,
                     [&](Qt::MouseButton b) { ran << QString("pressed %1").arg(b); });
    QObject::connect(button, &shell::PictureButton::clicked, [&] { ran << "clicked"; });
    ran.clear();
    QTest::keyClick(f.light, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(ran, (QStringList{"pressed 1", "clicked"}));
    EXPECT_EQ(button->face(), shell::Face::Normal);

    // Closing: the button goes in its press; nothing touches it after, and the mark is not left over it.
    QObject::connect(button, &shell::PictureButton::pressed, button, [button] { delete button; });
    const QPointer<QWidget> alive(button);
    ran.clear();
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(ran, QStringList{"pressed 1"});
    EXPECT_TRUE(!shell::focusMark() || !shell::focusMark()->isVisible());
}

// A control holds one press, which Space or Enter and a reader's press both run: a press given to it later replaces
// it for both, whichever way it is given. Out of the Tab order, a picture keeps that press for a reader, and Space
// goes on to the window.
TEST(KeyboardFocus, SpaceEnterAndAReaderRunTheControlsOnePress) {
    Fixture f;
    QStringList ran;
    shell::makePressable(f.light, [&] { ran << "own press"; });
    shell::takeKeyboardFocus(f.light, [&] { ran << "given later"; });
    f.light->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.light, Qt::Key_Space);
    test_support::readerPresses(f.light);
    EXPECT_EQ(ran.join(", ").toStdString(), "given later, given later");

    shell::makePressable(f.light, [&] { ran << "pressable again"; });
    ran.clear();
    QTest::keyClick(f.light, Qt::Key_Return);
    test_support::readerPresses(f.light);
    EXPECT_EQ(ran.join(", ").toStdString(), "pressable again, pressable again");

    shell::leaveTabOrder(f.light);
    EXPECT_FALSE(shell::takesKeyboardFocus(f.light));
    EXPECT_TRUE(shell::isPressable(f.light));
    ran.clear();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(f.light, &space);
    test_support::readerPresses(f.light);
    EXPECT_EQ(ran.join(", ").toStdString(), "pressable again");
    EXPECT_EQ(f.panel.keys, QList<int>{Qt::Key_Space});
    EXPECT_TRUE(f.light->events.isEmpty()); // never clicked: its own press ran each time
}

// The mark is drawn around the control that has the focus, just outside its edges, in black and white lines that
// both show on a dark picture and on a light one, leaving every pixel of the picture as it draws it; it follows the
// focus and hides when the focus leaves the pictures.
TEST(KeyboardFocus, TheMarkFollowsTheFocusAroundThePictureAndReadsOnDarkAndLight) {
    Fixture f;
    const QImage unmarked = f.panel.grab().toImage();
    for (Picture* p : {f.dark, f.light}) {
        SCOPED_TRACE(p == f.dark ? "dark" : "light");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(p->hasFocus());
        QWidget* mark = shell::focusMark();
        ASSERT_NE(mark, nullptr);
        ASSERT_TRUE(mark->isVisible());
        const QRect over(mark->mapTo(&f.panel, QPoint(0, 0)), mark->size());
        EXPECT_EQ(over, p->geometry().adjusted(-3, -3, 3, 3));

        // Across the picture's top edge, from four pixels out: the panel, then black, white, black, then the
        // picture's own colour, whatever it is; the whole picture as it was.
        const QImage shot = f.panel.grab().toImage();
        const int x = p->geometry().center().x();
        QList<QRgb> across;
        for (int y = p->y() - 4; y < p->y() + 1; ++y)
            across << shot.pixel(x, y);
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), panel = unmarked.pixel(x, p->y() - 4);
        EXPECT_EQ(across, (QList<QRgb>{panel, black, white, black, p == f.dark ? black : white}));
        EXPECT_EQ(shot.copy(p->geometry()), unmarked.copy(p->geometry()));
    }
    QTest::keyClick(f.light, Qt::Key_Tab); // round to the edit
    ASSERT_TRUE(f.edit->hasFocus());
    EXPECT_FALSE(shell::focusMark()->isVisible());
    EXPECT_EQ(f.panel.grab().toImage().copy(f.light->geometry().adjusted(-3, -3, 3, 3)),
              unmarked.copy(f.light->geometry().adjusted(-3, -3, 3, 3)));

    // A picture at the window's left edge: there the lines lie inside the window, over the picture's edge.
    f.dark->move(0, 20);
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Tab);
    ASSERT_TRUE(f.dark->hasFocus());
    const QImage shot = f.panel.grab().toImage();
    QList<QRgb> left, right;
    for (int x = 0; x < 3; ++x) {
        left << shot.pixel(x, 35);
        right << shot.pixel(f.dark->width() + x, 35);
    }
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    EXPECT_EQ(left, (QList<QRgb>{black, white, black}));
    EXPECT_EQ(right, (QList<QRgb>{black, white, black}));
    EXPECT_EQ(shot.pixel(1, 18), white); // the middle line turns at the window's edge
}

// The mark shows as desktops show the focus: once the keyboard moved it (Tab, Backtab, a shortcut, or the program
// while a key came last; Tab also where the focus stays), not after a click of the mouse, which hides it until the
// keyboard moves the focus again, whatever the program does with the focus meanwhile (Qt moves it on from a control
// a click greys). A click the program makes for a key (Space on a picture) is no click of the mouse, and a key the
// program sends itself no key of the player's.
TEST(KeyboardFocus, TheMarkShowsOnceTheKeysMovedTheFocusAndNotAfterAClick) {
    const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    const struct Case {
        const char* what;
        std::function<void(Fixture&)> act;
        bool shown;
    } cases[] = {
        {"Tab", [](Fixture& f) { QTest::keyClick(f.edit, Qt::Key_Tab); }, true},
        {"Backtab",
         [](Fixture& f) {
             f.light->setFocus();
             QTest::keyClick(f.light, Qt::Key_Backtab);
         },
         true},
        {"the shortcut of a label's buddy", [](Fixture& f) { QTest::keyClick(f.edit, Qt::Key_D, Qt::AltModifier); },
         true},
        {"a click", [&](Fixture& f) { click(f.dark); }, false},
        {"Tab after a click",
         [&](Fixture& f) {
             click(f.dark);
             QTest::keyClick(f.dark, Qt::Key_Tab);
         },
         true},
        {"a click after Tab",
         [&](Fixture& f) {
             QTest::keyClick(f.edit, Qt::Key_Tab);
             click(f.light);
         },
         false},
        {"Space after a click",
         [&](Fixture& f) {
             click(f.dark);
             QTest::keyClick(f.dark, Qt::Key_Space);
         },
         false},
        {"a click that greys the picture clicked",
         [&](Fixture& f) {
             f.dark->onPress = [&f] { f.dark->setEnabled(false); };
             click(f.dark);
         },
         false},
        {"Space that greys the picture",
         [&](Fixture& f) {
             QTest::keyClick(f.edit, Qt::Key_Tab);
             f.dark->onPress = [&f] { f.dark->setEnabled(false); };
             QTest::keyClick(f.dark, Qt::Key_Space);
         },
         true},
        {"the program after a click",
         [&](Fixture& f) {
             click(f.dark);
             f.light->setFocus(Qt::OtherFocusReason);
         },
         false},
        {"the program after a key",
         [&](Fixture& f) {
             click(f.dark);
             QTest::keyClick(f.dark, Qt::Key_P);
             f.light->setFocus(Qt::OtherFocusReason);
         },
         true},
        {"the program after a key it sent itself",
         [&](Fixture& f) {
             click(f.dark);
             QKeyEvent own(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier);
             QApplication::sendEvent(f.dark, &own);
             f.light->setFocus(Qt::OtherFocusReason);
         },
         false},
        {"Tab where the focus stays, on the window's only stop",
         [&](Fixture& f) {
             click(f.dark);
             f.edit->setEnabled(false);
             f.light->setEnabled(false);
             QTest::keyClick(f.dark, Qt::Key_Tab);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        auto* label = new QLabel("&Dark", &f.panel);
        label->setBuddy(f.dark);
        label->move(20, 100);
        label->show();
        click(f.edit); // each case starts from the mouse, the mark hidden
        c.act(f);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now == f.dark || now == f.light) << (now ? now->metaObject()->className() : "no focus");
        EXPECT_EQ(shell::focusMarksShow(), c.shown);
        EXPECT_EQ(shell::focusMark() && shell::focusMark()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(shell::focusMark()->geometry().center(), now->geometry().center());
        }
    }
}

// A window whose game reads keys from every control keeps Space and Enter while its game takes them; otherwise
// they press the control that has the focus.
TEST(KeyboardFocus, AWindowWhoseGameTakesAKeyNowKeepsIt) {
    for (const bool gameTakes : {true, false}) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(QString("game takes %1, key %2").arg(gameTakes).arg(key).toStdString());
            Fixture f;
            shell::letPlayTakeKeys(&f.panel, [&](const QKeyEvent& e) { return gameTakes && e.key() == key; });
            f.dark->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f.dark, key);
            EXPECT_EQ(f.panel.keys, gameTakes ? QList<int>{key} : QList<int>{});
            EXPECT_EQ(f.dark->events.size(), gameTakes ? 0 : 2);
        }
    }
}

namespace {

// A board that records the keys that reach it: "press 32", "release 32", "press 16777234 held".
class KeyBoard : public QWidget {
public:
    explicit KeyBoard(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus);
        resize(60, 40);
    }
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { record("press", e); }
    void keyReleaseEvent(QKeyEvent* e) override { record("release", e); }

private:
    void record(const char* what, const QKeyEvent* e) {
        keys << QString("%1 %2%3").arg(what).arg(e->key()).arg(e->isAutoRepeat() ? " held" : "");
    }
};

// A window like the launcher's, whose keys its panel records: a strip picture of its own, and a game played by keys
// shown in it with its board (the game window's focus proxy), a button and an option. The game takes Space, Return
// and the arrows while it runs.
struct KeyGame {
    KeyGame() {
        top.setObjectName("top");
        strip->setObjectName("strip");
        game->setObjectName("game");
        game->setGeometry(100, 0, 300, 120);
        board->setObjectName("board");
        button->setObjectName("button");
        button->move(0, 60);
        option->setObjectName("option");
        option->move(60, 60);
        shell::makePressable(strip);
        shell::makePressable(button);
        game->setFocusProxy(board);
        shell::letPlayTakeKeys(game, [this](const QKeyEvent& e) {
            const int k = e.key();
            return runs && (k == Qt::Key_Space || k == Qt::Key_Return || (k >= Qt::Key_Left && k <= Qt::Key_Down));
        });
        top.resize(400, 120);
        top.show();
        QApplication::setActiveWindow(&top);
    }
    Panel top;
    Picture* strip = new Picture(Qt::blue, &top);
    QWidget* game = new QWidget(&top);
    KeyBoard* board = new KeyBoard(game);
    Picture* button = new Picture(Qt::gray, game);
    QRadioButton* option = new QRadioButton("Two", game);
    bool runs = true;
};

// Sends a key as the keyboard does, to the widget that has the focus.
void sendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool held = false) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent e(type, key, modifiers, QString(), held);
    QApplication::sendEvent(focus, &e);
}

} // namespace

// While a game played by keys runs, a key it takes reaches its board wherever the focus is in the window it is shown
// in (a strip picture beside the game, the game's own button or option), press and release, held or not, and the
// control with the focus is not pressed; a key it does not take, and every key while it does not run, acts where the
// focus is as before.
TEST(KeyboardFocus, AKeyAGameTakesReachesItsBoardWhereverTheFocusIsInItsWindow) {
    struct Case {
        const char* what;
        const char* focus;
        Qt::Key key;
        bool held;
        bool runs;
        QStringList board;   // what reaches the board
        QStringList focused; // the mouse events the focused picture's press made
        bool optionChecked;
    };
    const QString space = QString::number(Qt::Key_Space), left = QString::number(Qt::Key_Left),
                  down = QString::number(Qt::Key_Down), enter = QString::number(Qt::Key_Return);
    const QStringList click{"press 1", "release 1"};
    const Case cases[] = {
        {"Space on the strip", "strip", Qt::Key_Space, false, true, {"press " + space, "release " + space}, {}, false},
        {"Space on the game's button",
         "button",
         Qt::Key_Space,
         false,
         true,
         {"press " + space, "release " + space},
         {},
         false},
        {"Return on the strip",
         "strip",
         Qt::Key_Return,
         false,
         true,
         {"press " + enter, "release " + enter},
         {},
         false},
        {"an arrow held on the strip",
         "strip",
         Qt::Key_Left,
         true,
         true,
         {"press " + left + " held", "release " + left},
         {},
         false},
        {"Down on the game's option",
         "option",
         Qt::Key_Down,
         false,
         true,
         {"press " + down, "release " + down},
         {},
         false},
        {"Space on the option",
         "option",
         Qt::Key_Space,
         false,
         true,
         {"press " + space, "release " + space},
         {},
         false},
        {"Space on the board", "board", Qt::Key_Space, false, true, {"press " + space, "release " + space}, {}, false},
        {"a key the game does not take", "strip", Qt::Key_P, false, true, {}, {}, false},
        {"Space between games", "strip", Qt::Key_Space, false, false, {}, click, false},
        {"Space on the option between games", "option", Qt::Key_Space, false, false, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyGame g;
        g.runs = c.runs;
        QWidget* focus = g.top.findChild<QWidget*>(c.focus);
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focus->hasFocus());
        sendKey(QEvent::KeyPress, c.key, Qt::NoModifier, c.held);
        sendKey(QEvent::KeyRelease, c.key);
        EXPECT_EQ(g.board->keys, c.board);
        if (auto* picture = dynamic_cast<Picture*>(focus)) {
            EXPECT_EQ(picture->events, c.focused);
        }
        EXPECT_EQ(g.option->isChecked(), c.optionChecked);
        EXPECT_TRUE(focus->hasFocus());
    }
}

// Tab, Backtab and a modifier alone stay the keyboard's own while a game takes every key: Tab moves the focus on.
// A game takes keys only in the window it is shown in, and not while it is hidden.
TEST(KeyboardFocus, AGameTakesNoTabAndNoKeyOutsideItsShownWindow) {
    KeyGame g;
    shell::letPlayTakeKeys(g.game, [](const QKeyEvent&) { return true; });
    g.strip->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Control})
        sendKey(QEvent::KeyPress, key);
    EXPECT_TRUE(g.board->keys.isEmpty());
    QTest::keyClick(g.strip, Qt::Key_Tab);
    EXPECT_TRUE(g.board->hasFocus());
    QTest::keyClick(g.board, Qt::Key_Backtab);
    EXPECT_TRUE(g.strip->hasFocus());
    g.board->keys.clear(); // Backtab's release, at the board that had the focus

    Panel box; // another window of the program, with a control in focus
    auto* other = new Picture(Qt::red, &box);
    shell::makePressable(other);
    box.show();
    QApplication::setActiveWindow(&box);
    other->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other, Qt::Key_Space);
    EXPECT_EQ(other->events, (QStringList{"press 1", "release 1"}));
    EXPECT_TRUE(g.board->keys.isEmpty());

    QApplication::setActiveWindow(&g.top);
    g.game->hide();
    g.strip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(g.strip, Qt::Key_Space);
    EXPECT_EQ(g.strip->events, (QStringList{"press 1", "release 1"}));
    EXPECT_TRUE(g.board->keys.isEmpty());
}

namespace {

// The frame a game's window is shown in, as the launcher's: before it moves the focus on from inside the window, it
// lets play go on where the window says.
class Frame : public QWidget {
public:
    QWidget* game = nullptr;

protected:
    bool focusNextPrevChild(bool next) override {
        if (shell::holdFocusForPlay(game))
            return true;
        return QWidget::focusNextPrevChild(next);
    }
};

// A game's window in its frame: two places where play goes on, then End (its press greys it, as End Turn's does)
// and New, the next control, whose press starts over.
struct GreyingGame {
    GreyingGame() {
        frame.game = game;
        game->resize(300, 100);
        for (Picture* p : {first, second, end, restart})
            p->setFocusPolicy(Qt::TabFocus);
        first->move(0, 0);
        second->move(50, 0);
        end->move(100, 0);
        restart->move(150, 0);
        first->setObjectName("first");
        second->setObjectName("second");
        end->setObjectName("end");
        restart->setObjectName("restart");
        shell::makePressable(first, [this] { pressed << "first"; });
        shell::makePressable(second, [this] { pressed << "second"; });
        shell::makePressable(end, [this] {
            pressed << "end";
            if (onEnd)
                onEnd();
        });
        shell::makePressable(restart, [this] { pressed << "restart"; });
        shell::playGoesOn(game, {first, second});
        frame.resize(300, 100);
        frame.show();
        QApplication::setActiveWindow(&frame);
        end->setFocus(Qt::TabFocusReason);
    }
    // Space on the control that has the focus, then what the event loop runs after the press.
    void space() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        test_support::runPosted();
    }
    QString focus() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"; }

    Frame frame;
    QWidget* game = new QWidget(&frame);
    Picture* first = new Picture(Qt::red, game);
    Picture* second = new Picture(Qt::green, game);
    Picture* end = new Picture(Qt::blue, game);
    Picture* restart = new Picture(Qt::black, game);
    std::function<void()> onEnd;
    QStringList pressed;
};

} // namespace

// When the control that has the focus goes grey or hidden, the focus goes to the first place where play goes on that
// can take it, once the press that greyed it is done, not to the next control, whose Space would start over. While
// none can, it stays on the grey control, where Space presses nothing, until one comes back.
TEST(KeyboardFocus, AControlThatGoesGreyWithTheFocusLeavesItWherePlayGoesOn) {
    struct Case {
        const char* what;
        std::function<void(GreyingGame&)> arrange; // before End is pressed
        std::function<void(GreyingGame&)> onEnd;   // what End's press does
        const char* focus;                         // where the focus is after the press
        const char* afterSpace;                    // what a second Space presses
    };
    const Case cases[] = {
        {"End greys itself", {}, [](GreyingGame& g) { g.end->setEnabled(false); }, "first", "first"},
        {"End hides itself", {}, [](GreyingGame& g) { g.end->hide(); }, "first", "first"},
        {"End greys itself and the first place comes back in its press",
         [](GreyingGame& g) { g.first->setEnabled(false); },
         [](GreyingGame& g) {
             g.end->setEnabled(false);
             g.first->setEnabled(true);
         },
         "first", "first"},
        {"the first place is grey", [](GreyingGame& g) { g.first->setEnabled(false); },
         [](GreyingGame& g) { g.end->setEnabled(false); }, "second", "second"},
        {"the first place is hidden", [](GreyingGame& g) { g.first->hide(); },
         [](GreyingGame& g) { g.end->setEnabled(false); }, "second", "second"},
        {"End greys and comes back in its press",
         {},
         [](GreyingGame& g) {
             g.end->setEnabled(false);
             g.end->setEnabled(true);
         },
         "end",
         "end"},
        {"the press puts the focus somewhere itself",
         {},
         [](GreyingGame& g) {
             g.end->setEnabled(false);
             g.second->setFocus();
         },
         "second",
         "second"},
        {"no place can take it: it waits on End, where Space presses nothing",
         [](GreyingGame& g) {
             g.first->setEnabled(false);
             g.second->setEnabled(false);
         },
         [](GreyingGame& g) { g.end->setEnabled(false); }, "end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GreyingGame g;
        if (c.arrange)
            c.arrange(g);
        g.onEnd = [&g, &c] { c.onEnd(g); };
        g.space();
        EXPECT_EQ(g.focus().toStdString(), c.focus);
        g.onEnd = nullptr;
        g.pressed.clear();
        g.space();
        EXPECT_EQ(g.pressed.join(", ").toStdString(), c.afterSpace);
    }
}

// A focus that waits on a grey control goes on to a place as soon as one comes back, and Tab moves it on from there
// meanwhile, as from any control; once it has moved, the control greying again holds it again.
TEST(KeyboardFocus, AFocusHeldOnAGreyControlMovesOnWhenAPlaceComesBackOrByTab) {
    {
        GreyingGame g;
        g.first->setEnabled(false);
        g.second->setEnabled(false);
        g.onEnd = [&g] { g.end->setEnabled(false); };
        g.space();
        ASSERT_EQ(g.focus(), "end");
        g.second->setEnabled(true);
        test_support::runPosted();
        EXPECT_EQ(g.focus(), "second");
    }
    {
        GreyingGame g;
        g.first->setEnabled(false);
        g.second->setEnabled(false);
        g.onEnd = [&g] { g.end->setEnabled(false); };
        g.space();
        ASSERT_EQ(g.focus(), "end");
        QTest::keyClick(g.end, Qt::Key_Tab);
        EXPECT_EQ(g.focus(), "restart");
        g.second->setEnabled(true);
        test_support::runPosted();
        EXPECT_EQ(g.focus(), "restart"); // Tab took it on: it stays there
    }
    {
        GreyingGame g;
        g.onEnd = [&g] { g.end->setEnabled(false); };
        g.space();
        ASSERT_EQ(g.focus(), "first");
        g.end->setEnabled(true);
        g.end->setFocus(Qt::TabFocusReason);
        g.space();
        EXPECT_EQ(g.focus(), "first");
        EXPECT_EQ(g.pressed, (QStringList{"end", "end"}));
    }
}
