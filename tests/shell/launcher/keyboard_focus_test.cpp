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
