// SPDX-License-Identifier: GPL-3.0-or-later
// A reader's press acts only where a click of the mouse could: not on a window that a modal box blocks, not on a
// hidden or disabled control. Every kind of control a reader presses or toggles is tried behind an open box (and
// with its press or toggle asked just before the box opened), where it does nothing, and again once the box has
// closed, where it acts; then the boxes the games open themselves are held open while a reader presses behind them.

#include "games/blackjack/frm_bj_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/gravity_blocks/frm_gravity_new_game.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/pyramid/frm_pyramid.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/stick_game/frm_stick_game.h"
#include "shell/picture_button.h"

#include "platform/game_timer.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/reader.h"
#include "tests/support/solitaire_table.h"
#include "tests/support/stick_table.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using test_support::child;
using test_support::Reader;
using test_support::readerName;

namespace {

const QString kPress = QAccessibleActionInterface::pressAction();
const QString kToggle = QAccessibleActionInterface::toggleAction();

// Ticks a timer until it stops, as its clock would (bounded).
void runDown(platform::GameTimer* timer) {
    for (int i = 0; timer && i < 100 && timer->enabled(); ++i)
        emit timer->timeout();
}

// Quintet for one player, its dice rolled once and settled.
std::unique_ptr<QWidget> quintetRolled(platform::ScopedPrompts& prompts) {
    static platform::Random rng(7);
    rng.seed(7);
    prompts.script.inputs = {QString("Reader")};
    auto w = std::make_unique<dice_game::frmQuintetMain>(rng);
    w->showScoreTable = [](std::optional<scores::NewScore>) {};
    w->show();
    Reader reader(w.get());
    test_support::readerToggles(reader.find(QAccessible::RadioButton, "One Player"));
    test_support::readerPresses(reader.find(QAccessible::Button, "Roll Dice"));
    runDown(child<platform::GameTimer>(w.get(), "Timer1"));
    prompts.script.inputs = {QString("Ann"), QString("Bo")}; // the names asked when the players change
    return w;
}

// A control a reader presses, toggles or opens (or whose text it types), in a window opened for it, and what its
// action changes there.
struct Control {
    const char* what;
    std::function<std::unique_ptr<QWidget>(platform::ScopedPrompts&)> open;
    std::function<QAccessibleInterface*(QWidget*)> node;
    std::function<QString(QWidget*)> state;
    QString action = kPress;
    // The text a reader types through the interface, in place of an action; it changes at once.
    std::function<void(QAccessibleInterface*)> type = {};
};

// Whether the control's action runs from the event loop, as every press and toggle does: a check box or an option
// toggled by a reader as a picture or a button pressed. The text a reader types changes at once, as a drop-down
// opens at once.
bool runsFromTheEventLoop(const Control& c) {
    return !c.type && (c.action == kPress || c.action == kToggle);
}

// The reader's action on the control's node, or the text it types; nothing more runs.
void ask(const Control& c, QAccessibleInterface* node) {
    if (c.type)
        c.type(node);
    else
        test_support::askAction(node, c.action);
}

// The same, where it acts: what the event loop runs after it too.
void actFor(const Control& c, QAccessibleInterface* node) {
    if (c.type) {
        c.type(node);
        test_support::runPosted();
    } else {
        test_support::readerActs(node, c.action);
    }
}

// Black Jack with its bet box, and the box's text as a reader reads it.
std::unique_ptr<QWidget> blackjack(platform::ScopedPrompts&) {
    auto w = std::make_unique<blackjack::frmBJMain>();
    w->show();
    return w;
}
QAccessibleInterface* betBox(QWidget* w) {
    return Reader(w).find(QAccessible::EditableText, "Bet");
}
QString betText(QWidget* w) {
    return betBox(w)->text(QAccessible::Value);
}

QString nodeName(QWidget* window, QAccessible::Role role, const QString& name) {
    return readerName(Reader(window).find(role, name));
}

// The names of every button a reader finds in the window, one a line.
QString buttonNames(QWidget* window) {
    QStringList names;
    for (QAccessibleInterface* node : Reader(window).all(QAccessible::Button, ".*"))
        names << readerName(node);
    return names.join('\n');
}

const Control kControls[] = {
    {"a picture button (Quintet's Roll Dice)", quintetRolled,
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "Roll Dice"); },
     [](QWidget* w) { return QString::number(child<platform::GameTimer>(w, "Timer1")->enabled()); }},
    {"a pressable picture (a die)", quintetRolled,
     [](QWidget* w) { return Reader(w).find(QAccessible::CheckBox, "Die 1, .*"); },
     [](QWidget* w) { return nodeName(w, QAccessible::CheckBox, "Die 1, .*"); }},
    {"a pressable label (a row of the sheet)", quintetRolled,
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "Row Chance, .*"); },
     [](QWidget* w) { return nodeName(w, QAccessible::Button, "Row Chance, .*"); }},
    {"Qt's option button", quintetRolled,
     [](QWidget* w) { return Reader(w).find(QAccessible::RadioButton, "Two Players"); },
     [](QWidget* w) { return QString::number(static_cast<dice_game::frmQuintetMain*>(w)->game().playerCount()); },
     kToggle},
    {"a stick",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> { return test_support::openStickTableForTwo(); },
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "Stick 1 in row 3.*"); },
     [](QWidget* w) { return nodeName(w, QAccessible::Button, "Stick 1 in row 3.*"); }},
    {"a cell of a drawn board (gravity blocks)",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> {
         static platform::Random rng(5);
         auto w = std::make_unique<gravity_blocks::frmGravityPuzzle>(rng);
         w->askNewGame = [](const gravity_blocks::Settings&) { return std::nullopt; };
         w->showGameOver = [](const gravity_blocks::GameSummary&) {};
         w->show();
         w->startBoard(4, 2, 3, 2, {0, 0, 1, 2, 3, 2});
         return w;
     },
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "Yellow circle, row 1 column 1, .*"); },
     [](QWidget* w) { return QString::number(child<QTimer>(w, "tmrMove")->isActive()); }},
    {"a square of the chess board",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> {
         auto w = std::make_unique<chess::frmChess3Offline>();
         w->show();
         w->lblNew_Click();
         return w;
     },
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "White pawn on .*"); },
     [](QWidget* w) { return readerName(Reader(w).all(QAccessible::Button, "White pawn on .*").front()); }},
    {"a place of the solitaire table (the stock)",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> { return test_support::openSolitaireTable(); },
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "Stock, .*"); }, buttonNames},
    {"a card of the pyramid (the stock)",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> {
         static platform::Random rng(7);
         auto w = std::make_unique<pyramid::frmPyramid>([] { return false; }, rng);
         w->show();
         return w;
     },
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "Stock, .*"); },
     [](QWidget* w) { return nodeName(w, QAccessible::Button, "Stock, .*"); }},
    {"Qt's check box (the pyramid's Show Cards)",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> {
         static platform::Random rng(7);
         auto w = std::make_unique<pyramid::frmPyramid>([] { return false; }, rng);
         w->show();
         return w;
     },
     [](QWidget* w) { return Reader(w).find(QAccessible::CheckBox, "Show Cards"); },
     [](QWidget* w) { return QString::number(static_cast<pyramid::frmPyramid*>(w)->game().settings().showCards); },
     kToggle},
    {"Qt's push button (a dialog the game leaves open)",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> {
         auto d = std::make_unique<gravity_blocks::frmGravityNewGame>(gravity_blocks::kDefaultSettings, nullptr);
         QDialog* dialog = d.get();
         QObject::connect(dialog, &QDialog::finished, dialog,
                          [dialog] { dialog->setProperty("finished", dialog->property("finished").toInt() + 1); });
         d->show();
         return d;
     },
     [](QWidget* w) { return Reader(w).find(QAccessible::Button, "Cancel"); },
     [](QWidget* w) { return QString::number(w->isVisible()) + ", " + w->property("finished").toString(); }},
    // Qt's line edit, each way a reader types into one.
    {"Qt's line edit, its text set (Black Jack's bet)",
     blackjack,
     betBox,
     betText,
     {},
     [](QAccessibleInterface* box) { box->setText(QAccessible::Value, "25"); }},
    {"Qt's line edit, text inserted",
     blackjack,
     betBox,
     betText,
     {},
     [](QAccessibleInterface* box) { box->editableTextInterface()->insertText(0, "2"); }},
    {"Qt's line edit, text replaced",
     blackjack,
     betBox,
     betText,
     {},
     [](QAccessibleInterface* box) { box->editableTextInterface()->replaceText(0, 1, "30"); }},
    {"Qt's line edit, text deleted",
     [](platform::ScopedPrompts& prompts) {
         std::unique_ptr<QWidget> w = blackjack(prompts);
         child<QLineEdit>(w.get(), "txtBet")->setText("125"); // as the player typed it
         return w;
     },
     betBox,
     betText,
     {},
     [](QAccessibleInterface* box) { box->editableTextInterface()->deleteText(0, 1); }},
    {"Qt's drop-down list (the picture puzzle's size)",
     [](platform::ScopedPrompts&) -> std::unique_ptr<QWidget> {
         auto w = std::make_unique<picture_puzzle::frmPicPuzzle>();
         w->show();
         return w;
     },
     [](QWidget* w) { return QAccessible::queryAccessibleInterface(child<QComboBox>(w, "cmbSize")); },
     [](QWidget* w) { return QString::number(child<QComboBox>(w, "cmbSize")->view()->isVisible()); },
     QAccessibleActionInterface::showMenuAction()},
};

} // namespace

TEST(ReaderReach, NoControlActsBehindAModalBoxAndEachActsOnceTheBoxHasClosed) {
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.what);
        platform::ScopedPrompts prompts;
        const std::unique_ptr<QWidget> w = c.open(prompts);
        ASSERT_NE(c.node(w.get()), nullptr);
        const QString before = c.state(w.get());
        const auto act = [&] { ask(c, c.node(w.get())); };
        {
            test_support::OpenModalBox box;
            if (!c.type) {
                EXPECT_TRUE(test_support::offersAction(c.node(w.get()), c.action))
                    << "offered, as a button still shows";
            }
            act();
            test_support::runPosted();
            EXPECT_EQ(c.state(w.get()).toStdString(), before.toStdString()) << "acted behind the box";
        }
        if (runsFromTheEventLoop(c)) {
            // Asked before the box opened, run from the event loop while it is open: nothing acts inside the
            // reader's call, not even a check box's or an option's own mark.
            const bool checked = c.node(w.get())->state().checked;
            act();
            EXPECT_EQ(c.node(w.get())->state().checked, checked) << "toggled inside the reader's call";
            EXPECT_EQ(c.state(w.get()).toStdString(), before.toStdString()) << "acted inside the reader's call";
            test_support::OpenModalBox box;
            test_support::runPosted();
            EXPECT_EQ(c.state(w.get()).toStdString(), before.toStdString())
                << "a press or toggle asked before the box acted behind it";
        }
        actFor(c, c.node(w.get()));
        EXPECT_NE(c.state(w.get()).toStdString(), before.toStdString()) << "the same action once the box has closed";
    }
}

// A window that is not shown (closed, or hidden before the event loop ran the press) takes no press or toggle from a
// reader, as no click reaches it: every kind of control, asked while its window shows and run once it is hidden, or
// asked while it is hidden. Shown again, the same action acts.
TEST(ReaderReach, NoControlActsInAWindowThatIsNotShown) {
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.what);
        platform::ScopedPrompts prompts;
        const std::unique_ptr<QWidget> w = c.open(prompts);
        // Found while the window shows, as a reader found it before.
        QAccessibleInterface* node = c.node(w.get());
        ASSERT_NE(node, nullptr);
        const QString before = c.state(w.get());
        if (runsFromTheEventLoop(c)) {
            ask(c, node);
            w->hide();
            test_support::runPosted();
            w->show();
            EXPECT_EQ(c.state(w.get()).toStdString(), before.toStdString())
                << "a press or toggle asked before the window closed";
        }
        w->hide();
        ask(c, node);
        test_support::runPosted();
        w->show();
        EXPECT_EQ(c.state(w.get()).toStdString(), before.toStdString()) << "acted in a window that was not shown";
        actFor(c, node);
        EXPECT_NE(c.state(w.get()).toStdString(), before.toStdString()) << "the same action in the shown window";
    }
}

// Disabled or hidden, a control offers no press, and a press asked anyway does nothing: a drawn board's places as
// the pressable pictures (whose own test holds theirs).
TEST(ReaderReach, ADisabledOrHiddenBoardTakesNoPress) {
    platform::ScopedPrompts prompts;
    const std::unique_ptr<QWidget> w = kControls[5].open(prompts);
    QWidget* board = child(w.get(), "picBoard");
    const QString before = kControls[5].state(w.get());
    QAccessibleInterface* cell = kControls[5].node(w.get());
    for (const auto& [how, set] : std::initializer_list<std::pair<const char*, std::function<void(bool)>>>{
             {"disabled", [board](bool off) { board->setEnabled(!off); }},
             {"hidden", [board](bool off) { board->setVisible(!off); }}}) {
        SCOPED_TRACE(how);
        set(true);
        EXPECT_FALSE(test_support::offersAction(cell, kPress));
        test_support::askAction(cell, kPress);
        test_support::runPosted();
        EXPECT_EQ(kControls[5].state(w.get()).toStdString(), before.toStdString());
        set(false);
    }
    test_support::readerPresses(cell);
    EXPECT_NE(kControls[5].state(w.get()).toStdString(), before.toStdString());
}

// Quintet: while "Do you want to sacrifice" a row worth nothing is open, a reader presses Roll Dice, a die, a row
// worth points and the Two Players option behind it. None acts: OK then scores the sacrificed row, nothing else.
TEST(ReaderReach, NothingActsBehindQuintetsSacrificeQuestion) {
    platform::ScopedPrompts prompts;
    const std::unique_ptr<QWidget> window = quintetRolled(prompts);
    auto* w = static_cast<dice_game::frmQuintetMain*>(window.get());
    Reader reader(w);
    QAccessibleInterface* zero = reader.find(QAccessible::Button, "Row .*, 0 points, free");
    ASSERT_NE(zero, nullptr);
    const QString category = readerName(zero).section(',', 0, 0);
    const QString chance = readerName(reader.find(QAccessible::Button, "Row Chance, .*"));
    bool asked = false;
    prompts.script.answers = {platform::kOk};
    prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked& a) {
        if (!a.text.startsWith("Do you want to sacrifice"))
            return;
        asked = true;
        const auto dice = w->game().dice();
        test_support::OpenModalBox box(a.text);
        for (const char* name : {"Roll Dice", "Row Chance, .*"})
            test_support::askAction(reader.find(QAccessible::Button, name), kPress);
        test_support::askAction(reader.find(QAccessible::CheckBox, "Die 2, .*"), kPress);
        test_support::askAction(reader.find(QAccessible::RadioButton, "Two Players"), kToggle);
        test_support::runPosted();
        runDown(child<platform::GameTimer>(w, "Timer1"));
        EXPECT_EQ(w->game().dice(), dice) << "the dice were rolled behind the box";
        EXPECT_EQ(readerName(reader.find(QAccessible::Button, "Row Chance, .*")).toStdString(), chance.toStdString());
        EXPECT_TRUE(reader.all(QAccessible::CheckBox, "Die .*, kept").empty());
    };
    test_support::readerPresses(zero);
    ASSERT_TRUE(asked);
    EXPECT_EQ(readerName(zero).toStdString(), (category + ", 0 points, scored").toStdString());
    EXPECT_FALSE(readerName(reader.find(QAccessible::Button, "Row Chance, .*")).endsWith("scored"));
    EXPECT_EQ(w->game().playerCount(), 1);
}

// The stick game: sticks picked from two rows bring the error box; End Turn pressed behind it takes nothing.
TEST(ReaderReach, EndTurnDoesNotActBehindTheSticksErrorBox) {
    platform::ScopedPrompts prompts;
    const std::unique_ptr<QWidget> w = kControls[4].open(prompts);
    Reader reader(w.get());
    test_support::readerPresses(reader.find(QAccessible::Button, "Stick 1 in row 2"));
    const std::size_t sticks = reader.all(QAccessible::Button, "Stick .*").size();
    bool asked = false;
    prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked& a) {
        asked = true;
        EXPECT_EQ(a.title, "Splinto - Error");
        test_support::OpenModalBox box(a.text);
        test_support::askAction(reader.find(QAccessible::Button, "End Turn"), kPress);
        test_support::runPosted();
    };
    test_support::readerPresses(reader.find(QAccessible::Button, "Stick 1 in row 3"));
    ASSERT_TRUE(asked);
    EXPECT_EQ(reader.all(QAccessible::Button, "Stick .*").size(), sticks) << "a stick was taken behind the box";
    EXPECT_NE(reader.find(QAccessible::Button, "Stick 1 in row 2, selected"), nullptr);
    test_support::readerPresses(reader.find(QAccessible::Button, "End Turn"));
    EXPECT_EQ(reader.all(QAccessible::Button, "Stick .*").size(), sticks - 1);
}

// Solitaire: while the score table of a won game is open, a press on the table or on New Game does nothing.
TEST(ReaderReach, TheSolitaireTableDoesNotActBehindTheScoreTable) {
    platform::ScopedPrompts prompts;
    const std::unique_ptr<QWidget> window = kControls[7].open(prompts);
    auto* w = static_cast<solitaire::frmSolitaireMain*>(window.get());
    Reader reader(w);
    const QString table = buttonNames(w);
    int tables = 0;
    w->showScoreTable = [&](std::optional<scores::NewScore>) {
        ++tables;
        test_support::OpenModalBox box("The score table");
        test_support::askAction(reader.find(QAccessible::Button, "Stock, .*"), kPress);
        test_support::askAction(reader.find(QAccessible::Button, "New Game"), kPress);
        test_support::runPosted();
    };
    test_support::readerPresses(reader.find(QAccessible::Button, "HiScore"));
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(buttonNames(w).toStdString(), table.toStdString());
}
