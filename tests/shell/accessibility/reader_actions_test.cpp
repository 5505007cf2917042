// SPDX-License-Identifier: GPL-3.0-or-later
// The option buttons and check boxes of the games, changed through a screen reader's toggle action (which sets
// the state without a click): each does what a click does.

#include "games/checkers/frm_checkers_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/gravity_blocks/frm_gravity_new_game.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/pyramid/frm_pyramid.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/stick_game/frm_stick_game.h"
#include "shell/access/pressable.h"
#include "shell/option_choice.h"
#include "shell/picture_button.h"

#include "platform/prompts.h"
#include "platform/random.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/reader.h"
#include "tests/support/solitaire_table.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using test_support::child;
using test_support::readerToggles;

TEST(ReaderActions, AnOptionChosenAnyWayRunsItsHandlerOnceAndAgainWhenClickedWhileSelected) {
    QWidget panel;
    auto* a = new QRadioButton("A", &panel);
    auto* b = new QRadioButton("B", &panel);
    panel.show(); // a reader acts only where a click could: in a window that shows
    a->setChecked(true);
    int chosenA = 0, chosenB = 0;
    shell::onOptionChosen(a, &panel, [&] { ++chosenA; });
    shell::onOptionChosen(b, &panel, [&] { ++chosenB; });
    b->click(); // selects B
    test_support::runPosted();
    EXPECT_EQ(chosenB, 1);
    b->click(); // B again, selected already
    test_support::runPosted();
    EXPECT_EQ(chosenB, 2);
    readerToggles(a); // selects A without a click
    EXPECT_EQ(chosenA, 1);
    EXPECT_TRUE(a->isChecked());
    b->setChecked(true); // code
    test_support::runPosted();
    EXPECT_EQ(chosenB, 3);
    EXPECT_EQ(chosenA, 1);
}

TEST(ReaderActions, TheGamesOptionsAndCheckBoxes) {
    platform::ScopedPrompts prompts;

    {
        int opened = 0;
        falling_blocks::frmTumble w;
        w.openTwoPlayer = [&opened] { ++opened; };
        w.show();
        readerToggles(child<QRadioButton>(&w, "opt2Player"));
        test_support::runPosted();
        EXPECT_EQ(opened, 1);
    }
    {
        pyramid::frmPyramid w([] { return false; });
        w.show();
        auto* showCards = child<QCheckBox>(&w, "chkShowCards");
        auto* one = child<QRadioButton>(&w, "optOne");
        QWidget* score = child(&w, "fraScore");
        ASSERT_TRUE(showCards && one && score);
        readerToggles(showCards);
        test_support::runPosted();
        EXPECT_EQ(w.game().settings().showCards, showCards->isChecked());
        readerToggles(child<QCheckBox>(&w, "chkDisplayScore"));
        test_support::runPosted();
        EXPECT_FALSE(score->isVisible());
        readerToggles(one->isChecked() ? child<QRadioButton>(&w, "optThree") : one);
        test_support::runPosted();
        EXPECT_EQ(w.game().settings().take, one->isChecked() ? 1 : 3);
    }
    {
        stick::frmStickGame w;
        w.show();
        readerToggles(child<QRadioButton>(&w, "optRow3"));
        test_support::runPosted();
        EXPECT_EQ(w.game().options().rows, 3);
        readerToggles(child<QRadioButton>(&w, "optPvsP"));
        test_support::runPosted();
        EXPECT_EQ(w.game().options().mode, stick::Mode::PlayerVsPlayer);
    }
    {
        dice_game::frmQuintetMain w;
        w.show();
        prompts.script.inputs = {QString("Ann"), QString("Bo")}; // a blank name would be asked again
        readerToggles(child<QRadioButton>(&w, "optPlayer(1)"));
        test_support::runPosted();
        EXPECT_EQ(w.game().playerCount(), 2);
    }
    {
        checkers::frmCheckersMain w;
        w.show();
        auto* reverse = child<shell::PictureButton>(&w, "picReverse");
        ASSERT_NE(reverse, nullptr);
        readerToggles(child<QRadioButton>(&w, "Option2"));
        test_support::runPosted();
        EXPECT_TRUE(reverse->isEnabled());
        readerToggles(child<QRadioButton>(&w, "optFast"));
        test_support::runPosted();
        readerToggles(child<QRadioButton>(&w, "Option1"));
        test_support::runPosted();
        EXPECT_FALSE(reverse->isEnabled());
    }
    {
        chess::frmChess3Offline w;
        w.show();
        auto* level = child<QRadioButton>(&w, "optWoodPusher");
        ASSERT_NE(level, nullptr);
        readerToggles(child<QRadioButton>(&w, "optPvsC"));
        test_support::runPosted();
        EXPECT_TRUE(level->isEnabled());
    }
    {
        const auto w = test_support::openSolitaireTable();
        QRadioButton* three = child<QRadioButton>(w.get(), "optThree");
        QRadioButton* one = child<QRadioButton>(w.get(), "optOne");
        ASSERT_TRUE(three && one);
        readerToggles(three->isChecked() ? one : three);
        test_support::runPosted();
        EXPECT_EQ(w->table().drawCount, three->isChecked() ? 3 : 1);
    }
    {
        gravity_blocks::frmGravityNewGame d(gravity_blocks::kDefaultSettings, nullptr);
        d.show();
        readerToggles(d.optNumBlockTypes(2));
        test_support::runPosted();
        readerToggles(d.optMinBlocksToClick(1));
        test_support::runPosted();
        d.cmdOK_Click();
        EXPECT_EQ(d.chosen().numBlockTypes, d.optNumBlockTypes(2)->text().toInt());
        EXPECT_EQ(d.chosen().minBlocksToClick, d.optMinBlocksToClick(1)->text().toInt());
    }
}

// The games' command buttons are pictures with a caption: a reader meets a push button named by the caption, and
// its press action does what a click of the left mouse button does, once the reader's call has returned.
TEST(ReaderActions, APictureButtonIsAButtonTheReaderPressesAsAClickDoes) {
    QWidget panel;
    auto* button = new shell::PictureButton("Option", &panel);
    panel.show();
    std::vector<Qt::MouseButton> presses;
    int clicks = 0;
    QObject::connect(button, &shell::PictureButton::pressed, [&](Qt::MouseButton b) { presses.push_back(b); });
    QObject::connect(button, &shell::PictureButton::clicked, [&] { ++clicks; });

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), "Option");
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0) << "pressed inside the reader's call";
    test_support::runPosted();
    EXPECT_EQ(presses, std::vector<Qt::MouseButton>{Qt::LeftButton});
    EXPECT_EQ(clicks, 1);

    // A disabled button offers no press, and a press asked anyway does nothing.
    button->setEnabled(false);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    test_support::runPosted();
    EXPECT_EQ(clicks, 1);

    // A press that closes the window the button is on (a box it opened was answered that way) ends there.
    button->setEnabled(true);
    QObject::connect(button, &shell::PictureButton::pressed, button, [button] { delete button; });
    actions->doAction(QAccessibleActionInterface::pressAction());
    test_support::runPosted();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel.findChild<shell::PictureButton*>(), nullptr);
}

namespace {

// A picture that records the events a click brings it, in order.
class RecordingPicture : public QWidget {
public:
    explicit RecordingPicture(QWidget* parent) : QWidget(parent) { resize(40, 30); }
    QStringList events;
    std::function<void()> onPress;

protected:
    void focusInEvent(QFocusEvent*) override { events << "focus"; }
    void mousePressEvent(QMouseEvent* e) override {
        events << QString("press %1 at %2,%3").arg(e->button()).arg(e->position().x()).arg(e->position().y());
        if (onPress)
            onPress();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        events << QString("release %1 held %2").arg(e->button()).arg(e->buttons());
    }
};

} // namespace

// A picture made pressable: a push button to a reader, whose press action brings it the events a click of the left
// mouse button brings, in the same order (the focus, which a click gives it whatever its policy was, the press, the
// release), once the reader's call has returned; a disabled or hidden picture offers no press.
TEST(ReaderActions, APressablePictureIsPressedWithTheEventsOfAClick) {
    for (const Qt::FocusPolicy policy : {Qt::NoFocus, Qt::ClickFocus}) {
        SCOPED_TRACE(policy);
        QWidget panel;
        panel.resize(200, 100);
        auto* clicked = new RecordingPicture(&panel);
        auto* pressed = new RecordingPicture(&panel);
        pressed->move(60, 0);
        for (RecordingPicture* p : {clicked, pressed}) {
            p->setFocusPolicy(policy);
            shell::makePressable(p);
        }
        panel.show();
        QApplication::setActiveWindow(&panel);
        // Tab reaches a pressable picture, so the window's activation gave one the focus: both start without.
        for (RecordingPicture* p : {clicked, pressed}) {
            p->clearFocus();
            p->events.clear();
        }

        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
        EXPECT_EQ(panel.focusWidget(), clicked);
        clicked->clearFocus();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pressed);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(pressed->events.isEmpty()) << "pressed inside the reader's call";
        test_support::runPosted();
        EXPECT_EQ(pressed->events, clicked->events);
        EXPECT_EQ(panel.focusWidget(), pressed);

        pressed->events.clear();
        pressed->setEnabled(false);
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        pressed->setEnabled(true);
        pressed->hide();
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        test_support::runPosted();
        EXPECT_TRUE(pressed->events.isEmpty());

        // A press that closes what the picture is on ends there: no release follows.
        pressed->show();
        pressed->onPress = [pressed] { delete pressed; };
        const QPointer<QWidget> alive(pressed);
        actions->doAction(QAccessibleActionInterface::pressAction());
        test_support::runPosted();
        EXPECT_TRUE(alive.isNull());
    }
}

// A reader's press gives the focus where a click on the same control gives it, for every kind of control: to the
// control itself (a picture button, a tile, Qt's check box and options), to a board with its cursor on the place
// pressed, and where a game reads its keys from its board, to that board, which keeps it. A reader following the
// focus hears the same control after either.
TEST(ReaderActions, AReadersPressGivesTheFocusAClickGives) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<QAccessibleInterface*(QWidget*)> node;
        QString action;
        const char* focus; // the object name of the widget that has the focus after either
    };
    // Each window opens the same way, for the click and for the press.
    static platform::Random rng(5);
    const auto gravity = [] {
        rng.seed(5);
        auto w = std::make_unique<gravity_blocks::frmGravityPuzzle>(rng);
        w->askNewGame = [](const gravity_blocks::Settings&) { return std::nullopt; };
        w->showGameOver = [](const gravity_blocks::GameSummary&) {};
        w->show();
        w->startBoard(4, 2, 3, 2, {0, 0, 1, 2, 3, 2});
        return std::unique_ptr<QWidget>(std::move(w));
    };
    const auto puzzle = [] {
        rng.seed(5);
        auto w = std::make_unique<picture_puzzle::frmPicPuzzle>([] { return rng.next(); });
        w->show();
        test_support::readerPresses(test_support::Reader(w.get()).find(QAccessible::Button, "Shuffle"));
        return std::unique_ptr<QWidget>(std::move(w));
    };
    const auto pyramid = [] {
        rng.seed(5);
        auto w = std::make_unique<pyramid::frmPyramid>([] { return false; }, rng);
        w->show();
        return std::unique_ptr<QWidget>(std::move(w));
    };
    const auto shown = [](auto make) {
        return [make] {
            std::unique_ptr<QWidget> w = make();
            w->show();
            return w;
        };
    };
    const auto named = [](QAccessible::Role role, const QString& name) {
        return [role, name](QWidget* w) { return test_support::Reader(w).find(role, name); };
    };
    const QString press = QAccessibleActionInterface::pressAction();
    const Case cases[] = {
        {"a place the board draws", gravity, named(QAccessible::Button, "Yellow circle, row 1 column 1, .*"), press,
         "picBoard"},
        {"a square of the chess board",
         [] {
             auto w = std::make_unique<chess::frmChess3Offline>();
             w->show();
             w->lblNew_Click();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         named(QAccessible::Button, "White pawn on E7"), press, "picFrontBuffer"},
        {"a square of the checkers board", shown([] { return std::make_unique<checkers::frmCheckersMain>(); }),
         named(QAccessible::Button, "Square 61, column 2, row 7, .* man"), press, "picBoard"},
        {"a place of the solitaire table", [] { return std::unique_ptr<QWidget>(test_support::openSolitaireTable()); },
         named(QAccessible::Button, "Stock, .*"), press, "frmSolitaireMain"},
        {"a card of the pyramid", pyramid, named(QAccessible::Button, "Stock, .*"), press, "frmPyramid"},
        {"a tile", puzzle, named(QAccessible::Button, "Tile .*, beside the gap"), press, "picSlize"},
        {"Qt's check box", pyramid, named(QAccessible::CheckBox, "Show Cards"),
         QAccessibleActionInterface::toggleAction(), "chkShowCards"},
        {"an option its window selects itself", shown([] { return std::make_unique<stick::frmStickGame>(); }),
         named(QAccessible::RadioButton, "4"), QAccessibleActionInterface::toggleAction(), "optRow4"},
        {"a picture button", pyramid, named(QAccessible::Button, "Card Back"), press, "lblChgBack"},
        {"a picture button beside a board that takes the keys",
         shown([] { return std::make_unique<falling_blocks::frmTumble>(); }), named(QAccessible::Button, "Pause"),
         press, "TumbleBoard"},
    };
    platform::ScopedPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The widget with the focus, and the place a reader follows as the focus within it.
        const auto focusAfter = [&](const std::function<void(QWidget*)>& act) -> QString {
            const std::unique_ptr<QWidget> w = c.open();
            QApplication::setActiveWindow(w.get());
            // A board that takes the keys has them from the start; anywhere else the focus starts nowhere.
            if (QWidget* f = w->focusWidget(); f && QString(c.focus) != "TumbleBoard")
                f->clearFocus();
            act(w.get());
            QWidget* f = w->focusWidget();
            if (!f || !f->hasFocus())
                return "(none)";
            QString focus = f->objectName();
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f);
            if (QAccessibleInterface* place = iface ? iface->focusChild() : nullptr; place && place != iface)
                focus += ": " + place->text(QAccessible::Name) + (place->state().focused ? "" : " (not focused)");
            return focus;
        };
        // The click lands where a reader finds the control: on its widget, or on the place a board draws.
        const QString clicked = focusAfter([&](QWidget* w) {
            QAccessibleInterface* node = c.node(w);
            ASSERT_NE(node, nullptr);
            auto* target = qobject_cast<QWidget*>(node->object());
            QPoint at = target ? target->rect().center() : QPoint();
            if (!target) {
                target = qobject_cast<QWidget*>(node->parent()->object());
                ASSERT_NE(target, nullptr);
                at = target->mapFromGlobal(node->rect().center());
            }
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        });
        const QString pressed = focusAfter([&](QWidget* w) { test_support::readerActs(c.node(w), c.action); });
        EXPECT_EQ(pressed.toStdString(), clicked.toStdString());
        EXPECT_TRUE(pressed.startsWith(c.focus)) << pressed.toStdString();
    }
}

// Options that their window keeps selected itself (not exclusive among their neighbours) read as option buttons,
// with their state, and a reader's toggle chooses one as with the others.
TEST(ReaderActions, OptionsTheWindowSelectsItselfReadAsOptionButtons) {
    platform::ScopedPrompts prompts;
    stick::frmStickGame w;
    for (const char* name : {"optRow3", "optRow4", "optRow5", "optPvsC", "optPvsP", "optBeginner", "optExpert"}) {
        SCOPED_TRACE(name);
        auto* option = child<QRadioButton>(&w, name);
        ASSERT_NE(option, nullptr);
        ASSERT_FALSE(option->autoExclusive());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(option);
        EXPECT_EQ(iface->role(), QAccessible::RadioButton);
        EXPECT_EQ(iface->text(QAccessible::Name), option->text());
        EXPECT_TRUE(iface->state().checkable);
        EXPECT_EQ(iface->state().checked, option->isChecked());
    }
    auto* optRow5 = child<QRadioButton>(&w, "optRow5");
    ASSERT_NE(optRow5, nullptr);
    QAccessibleInterface* five = QAccessible::queryAccessibleInterface(optRow5);
    readerToggles(optRow5);
    test_support::runPosted();
    EXPECT_EQ(w.game().options().rows, 5);
    EXPECT_TRUE(five->state().checked);
}
