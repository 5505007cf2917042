// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of one press in each game: a name only when it changed, nothing from a hidden
// control, and about as many events as things changed, not one for every place of the board. The events are
// Qt's own, taken where Qt hands them to the platform's reader bridge.

#include "games/blackjack/frm_bj_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/pyramid/frm_pyramid.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/stick_game/frm_stick_game.h"

#include "platform/game_timer.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/reader.h"
#include "tests/support/solitaire_table.h"
#include "tests/support/stick_table.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using test_support::child;
using test_support::Reader;
using test_support::ReaderEvents;

namespace {

// The name of every node of the window, shown or not, by its id.
std::map<QAccessible::Id, QString> names(QWidget* window) {
    std::map<QAccessible::Id, QString> out;
    for (QAccessibleInterface* node : Reader(window).nodes())
        out[QAccessible::uniqueId(node)] = node->text(QAccessible::Name);
    return out;
}

// Ticks a timer until it stops, as its clock would (bounded).
void runDown(platform::GameTimer* timer) {
    for (int i = 0; timer && i < 200 && timer->enabled(); ++i)
        emit timer->timeout();
}

// One press in a window, as a reader hears it: the window opened and set up, the press (with the timers it starts
// run to their end), and the most events it may send beyond one for each node whose name it changed.
struct Press {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<void(QWidget*)> press;
    int beyondNames;
};

std::unique_ptr<QWidget> quintet() {
    static platform::Random rng(7);
    rng.seed(7);
    auto w = std::make_unique<dice_game::frmQuintetMain>(rng);
    w->showScoreTable = [](std::optional<scores::NewScore>) {};
    w->show();
    test_support::readerToggles(Reader(w.get()).find(QAccessible::RadioButton, "One Player"));
    return w;
}

std::unique_ptr<QWidget> gravity() {
    static platform::Random rng(5);
    auto w = std::make_unique<gravity_blocks::frmGravityPuzzle>(rng);
    w->askNewGame = [](const gravity_blocks::Settings&) { return std::nullopt; };
    w->showGameOver = [](const gravity_blocks::GameSummary&) {};
    w->show();
    // Eight columns of six in stripes two columns wide, of three kinds: pressing the first cell takes its stripe
    // away, and the columns right of it close up.
    std::vector<int> types;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col)
            types.push_back(col / 2 % 3);
    w->startBoard(3, 2, 8, 6, types);
    return w;
}

std::unique_ptr<QWidget> pyramidTable() {
    static platform::Random rng(7);
    auto w = std::make_unique<pyramid::frmPyramid>([] { return false; }, rng);
    w->show();
    return w;
}

std::unique_ptr<QWidget> chessBoard() {
    auto w = std::make_unique<chess::frmChess3Offline>();
    w->show();
    w->lblNew_Click();
    return w;
}

std::unique_ptr<QWidget> sticks() {
    return test_support::openStickTableForTwo();
}

std::unique_ptr<QWidget> blackjackBet() {
    auto w = std::make_unique<blackjack::frmBJMain>();
    w->askInsurance = [] { return false; };
    w->show();
    QApplication::setActiveWindow(w.get());
    test_support::readerPresses(Reader(w.get()).find(QAccessible::Button, "\\$10 chip"));
    return w;
}

std::unique_ptr<QWidget> shuffledPuzzle() {
    auto w = std::make_unique<picture_puzzle::frmPicPuzzle>();
    w->show();
    // The active window, as the player's: the focus moves, and a reader is told it.
    QApplication::setActiveWindow(w.get());
    w->lblShuffle_Click();
    return w;
}

// The control a reader pressed last.
QPointer<QObject> pressed;

void press(QWidget* w, QAccessible::Role role, const QString& name) {
    QAccessibleInterface* node = Reader(w).find(role, name);
    pressed = node ? node->object() : nullptr;
    test_support::readerPresses(node);
}

const Press kPresses[] = {
    {"gravity blocks: a stripe taken away", gravity,
     [](QWidget* w) {
         press(w, QAccessible::Button, "Yellow circle, row 1 column 1, .*");
         auto* move = child<QTimer>(w, "tmrMove");
         for (int i = 0; i < 1000 && move->isActive(); ++i)
             static_cast<gravity_blocks::frmGravityPuzzle*>(w)->tmrMove_Timer();
     },
     4},
    {"Quintet: a roll", quintet,
     [](QWidget* w) {
         press(w, QAccessible::Button, "Roll Dice");
         runDown(child<platform::GameTimer>(w, "Timer1"));
     },
     4},
    {"Quintet: a die kept", quintet,
     [](QWidget* w) {
         press(w, QAccessible::Button, "Roll Dice");
         runDown(child<platform::GameTimer>(w, "Timer1"));
         press(w, QAccessible::CheckBox, "Die 1, .*");
     },
     8},
    {"solitaire: a card drawn", test_support::openSolitaireTable,
     [](QWidget* w) { press(w, QAccessible::Button, "Stock, .*"); }, 4},
    {"pyramid: the stock turned", pyramidTable, [](QWidget* w) { press(w, QAccessible::Button, "Stock, .*"); }, 4},
    {"chess: a pawn picked up", chessBoard, [](QWidget* w) { press(w, QAccessible::Button, "White pawn on .*"); }, 4},
    {"the picture puzzle: a tile slid into the gap", shuffledPuzzle,
     [](QWidget* w) { press(w, QAccessible::Button, "Tile .*, beside the gap"); }, 4},
    {"Black Jack: a hand dealt", blackjackBet, [](QWidget* w) { press(w, QAccessible::Button, "Start"); }, 12},
    {"sticks: a stick picked up", sticks, [](QWidget* w) { press(w, QAccessible::Button, "Stick 1 in row 3"); }, 4},
    {"sticks: the turn ended", sticks,
     [](QWidget* w) {
         press(w, QAccessible::Button, "Stick 1 in row 3");
         press(w, QAccessible::Button, "End Turn");
     },
     8},
};

} // namespace

TEST(ReaderEvents, APressTellsAReaderWhatChangedOnceAndNothingFromAHiddenControl) {
    for (const Press& p : kPresses) {
        SCOPED_TRACE(p.what);
        platform::ScopedPrompts prompts;
        prompts.script.inputs = {QString("Reader")}; // the one player's name, where a game asks it
        const std::unique_ptr<QWidget> w = p.open();
        ReaderEvents told;
        const std::map<QAccessible::Id, QString> before = names(w.get());
        told.events.clear();
        p.press(w.get());
        const std::map<QAccessible::Id, QString> after = names(w.get());

        int renamed = 0;
        for (const auto& [id, name] : after)
            if (const auto was = before.find(id); was != before.end() && was->second != name)
                ++renamed;
        EXPECT_GT(renamed, 0) << "the press changed nothing a reader hears";
        std::map<QAccessible::Id, QString> heard = before;
        for (const ReaderEvents::Event& e : told.events) {
            if (e.type == QAccessible::NameChanged) {
                if (heard.count(e.id)) {
                    EXPECT_NE(e.name, heard[e.id]) << "told a name that did not change: " << e.name.toStdString();
                }
                heard[e.id] = e.name;
            }
            if (e.type != QAccessible::ObjectHide && e.type != QAccessible::ObjectDestroyed) {
                EXPECT_TRUE(e.shown) << "told of a hidden control: " << qAccessibleEventString(e.type) << " \""
                                     << e.name.toStdString() << "\"";
            }
        }
        // The focus comes to the control pressed last and, where the game moves it on, to that control: it passes
        // through no other on the way.
        // And it ends on a control a player can go on from by the keys (the window itself where it is the board),
        // not on the window's frame.
        if (QWidget* f = w->focusWidget()) {
            EXPECT_TRUE(f->isVisible() && f->isEnabled() && (f->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                << "the focus is on " << f->objectName().toStdString() << ", which the keys do not reach";
        }
        for (const ReaderEvents::Event& e : told.of(QAccessible::Focus)) {
            EXPECT_TRUE(e.object == pressed || e.object == w->focusWidget())
                << "the focus passed through \"" << e.name.toStdString() << "\"; told:\n"
                << told.list();
        }
        EXPECT_LE(static_cast<int>(told.events.size()), renamed + p.beyondNames) << renamed << " names changed; told:\n"
                                                                                 << told.list();
    }
}

// A piece picked on a board a game draws is told to a reader as selected, once, with its name saying so; picked up
// again it is let go, and told once more. A reader hears the pick from the selection's own event.
TEST(ReaderEvents, APiecePickedOnADrawnBoardIsToldAsSelectedAndLetGo) {
    const std::unique_ptr<QWidget> w = chessBoard();
    QAccessibleInterface* pawn = Reader(w.get()).find(QAccessible::Button, "White pawn on E7");
    ASSERT_NE(pawn, nullptr);
    const QAccessible::Id id = QAccessible::uniqueId(pawn);
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked ? "picked" : "let go");
        ReaderEvents told;
        test_support::readerPresses(pawn);
        EXPECT_EQ(static_cast<bool>(pawn->state().selected), picked);
        EXPECT_EQ(pawn->text(QAccessible::Name), picked ? "White pawn on E7, selected" : "White pawn on E7");
        int selections = 0;
        for (const ReaderEvents::Event& e : told.events)
            selections += e.type == QAccessible::StateChanged && e.id == id;
        EXPECT_EQ(selections, 1) << told.list();
    }
}

namespace {

// What a reader hears of one press beyond the control's own name: the notifications told (each matching its
// pattern whole, in order) and, for a control a press turns on and off, its checked state.
struct Heard {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<void(QWidget*)> before; // presses that set the game up, not listened to
    std::function<void(QWidget*)> press;
    std::vector<const char*> notices;
    const char* toggled = nullptr; // the control whose checked state the press changed, by its name after
    bool checked = false;
};

void rollDice(QWidget* w) {
    press(w, QAccessible::Button, "Roll Dice");
    runDown(child<platform::GameTimer>(w, "Timer1"));
}

// A window opened by `open`, made the active window, as the player's is: the focus moves as a press moves it.
std::function<std::unique_ptr<QWidget>()> active(std::unique_ptr<QWidget> (*open)()) {
    return [open] {
        std::unique_ptr<QWidget> w = open();
        QApplication::setActiveWindow(w.get());
        return w;
    };
}

// Black Jack with a $10 bet, its cards drawn from a seeded generator: the same hand each time.
std::unique_ptr<QWidget> blackjackSeeded() {
    static platform::Random rng(11);
    static blackjack::RandomCards cards(rng);
    rng.seed(11);
    auto w = std::make_unique<blackjack::frmBJMain>(&cards);
    w->askInsurance = [] { return false; };
    w->show();
    QApplication::setActiveWindow(w.get());
    test_support::readerPresses(Reader(w.get()).find(QAccessible::Button, "\\$10 chip"));
    return w;
}

std::unique_ptr<QWidget> activeSolitaire() {
    return test_support::openSolitaireTable();
}

std::unique_ptr<QWidget> sticksAgainstTheComputer() {
    static platform::Random rng(3);
    static stick::StickWins wins;
    auto w = std::make_unique<stick::frmStickGame>(&rng, &wins);
    w->show();
    test_support::readerToggles(Reader(w.get()).find(QAccessible::RadioButton, "Player Vs Computer"));
    return w;
}

const Heard kHeard[] = {
    {"Quintet: a roll, once the dice settle",
     active(quintet),
     nullptr,
     rollDice,
     {"Rolled [1-6], [1-6], [1-6], [1-6], [1-6], roll 1 of 3\\."}},
    {"Quintet: a die kept",
     active(quintet),
     rollDice,
     [](QWidget* w) { press(w, QAccessible::CheckBox, "Die 1, .*"); },
     {},
     "Die 1, [1-6], kept",
     true},
    {"Quintet: a die let go",
     active(quintet),
     [](QWidget* w) {
         rollDice(w);
         press(w, QAccessible::CheckBox, "Die 1, .*");
     },
     [](QWidget* w) { press(w, QAccessible::CheckBox, "Die 1, .*"); },
     {},
     "Die 1, [1-6]",
     false},
    {"Quintet: a row scored",
     active(quintet),
     rollDice,
     [](QWidget* w) { press(w, QAccessible::Button, "Row Chance, .*"); },
     {"Row Chance, \\d+ points, scored\\. Total for Reader, \\d+ points\\."}},
    {"chess: a pawn picked up",
     active(chessBoard),
     nullptr,
     [](QWidget* w) { press(w, QAccessible::Button, "White pawn on E7"); },
     {"White pawn on E7, selected\\."}},
    {"chess: the pawn moved, and Black to move",
     active(chessBoard),
     [](QWidget* w) { press(w, QAccessible::Button, "White pawn on E7"); },
     [](QWidget* w) { press(w, QAccessible::Button, "Empty square E5"); },
     {"White pawn on E5\\. .*Waiting for Black.*"}},
    {"sticks: a stick picked up",
     active(sticks),
     nullptr,
     [](QWidget* w) { press(w, QAccessible::Button, "Stick 1 in row 3"); },
     {"Stick 1 in row 3, selected\\."}},
    {"sticks: the turn ended",
     active(sticks),
     [](QWidget* w) { press(w, QAccessible::Button, "Stick 1 in row 3"); },
     [](QWidget* w) { press(w, QAccessible::Button, "End Turn"); },
     {"1 stick taken from row 3\\. Player2's Turn\\."}},
    {"Black Jack: a hand dealt, the cards turned up and the totals",
     blackjackSeeded,
     nullptr,
     [](QWidget* w) { press(w, QAccessible::Button, "Start"); },
     {".*Dealer card 1: .*Your card 1: .*Your card 2: .*Your total \\d+, the dealer's \\d+\\..*"}},
    {"Black Jack: the hand's result, once",
     blackjackSeeded,
     [](QWidget* w) { press(w, QAccessible::Button, "Start"); },
     [](QWidget* w) {
         press(w, QAccessible::Button, "Stand");
         runDown(child<platform::GameTimer>(w, "tmrDealer"));
         auto* blink = child<platform::GameTimer>(w, "tmrShow");
         for (int i = 0; i < 6; ++i)
             emit blink->timeout(); // the result blinks, and is not told again
         test_support::runPosted();
     },
     {".*(It's BlackJack!|You loss!|It's a draw!|You have won!)"}},
    {"solitaire: a card held",
     active(activeSolitaire),
     nullptr,
     [](QWidget* w) { press(w, QAccessible::Button, "Tableau pile 1, .*"); },
     {"Tableau pile 1, empty\\. Holding .*\\."}},
    {"sticks: the computer's reply",
     active(sticksAgainstTheComputer),
     nullptr,
     [](QWidget* w) {
         press(w, QAccessible::Button, "Stick \\d in row \\d"); // the computer may have opened the game
         press(w, QAccessible::Button, "End Turn");
         test_support::runPosted();
         auto* ai = child<platform::GameTimer>(w, "tmrAI");
         for (int i = 0; i < 100 && ai->enabled(); ++i)
             static_cast<stick::frmStickGame*>(w)->tmrAI_Timer();
     },
     {"Stick \\d in row \\d, selected\\.", "1 stick taken from row \\d\\. Computer's Turn\\.",
      "\\d sticks? taken from row \\d\\. Player's Turn\\."}},
};

} // namespace

// Whatever a press changes that a sighted player sees at once a reader hears at once: what changed elsewhere as a
// notification of the window, told once for the press; a die kept as its checked state, with nothing more.
TEST(ReaderEvents, WhatAPressChangesIsHeardAtOnce) {
    for (const Heard& h : kHeard) {
        SCOPED_TRACE(h.what);
        platform::ScopedPrompts prompts;
        prompts.script.inputs = {QString("Reader")};
        const std::unique_ptr<QWidget> w = h.open();
        test_support::runPosted();
        if (h.before)
            h.before(w.get());
        test_support::runPosted();
        ReaderEvents told;
        h.press(w.get());
        test_support::runPosted();
        std::vector<QString> notices;
        for (const ReaderEvents::Event& e : told.of(QAccessible::ObjectShow))
            if (e.objectName == "readerNotice")
                notices.push_back(e.name);
        ASSERT_EQ(notices.size(), h.notices.size()) << told.list();
        for (std::size_t i = 0; i < notices.size(); ++i)
            EXPECT_TRUE(
                QRegularExpression(QRegularExpression::anchoredPattern(h.notices[i])).match(notices[i]).hasMatch())
                << notices[i].toStdString();
        if (h.toggled) {
            QAccessibleInterface* node = Reader(w.get()).find(QAccessible::CheckBox, h.toggled);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(static_cast<bool>(node->state().checked), h.checked);
            int changes = 0;
            for (const ReaderEvents::Event& e : told.of(QAccessible::StateChanged))
                changes += e.object == node->object();
            EXPECT_EQ(changes, 1) << told.list();
        }
    }
}

// Roll Dice's description says how often the player has rolled: a reader is told each change, as of a name.
TEST(ReaderEvents, RollDicesDescriptionIsToldAsItChanges) {
    platform::ScopedPrompts prompts;
    prompts.script.inputs = {QString("Reader")};
    const std::unique_ptr<QWidget> w = quintet();
    QAccessibleInterface* roll = Reader(w.get()).find(QAccessible::Button, "Roll Dice");
    ASSERT_NE(roll, nullptr);
    for (int rolls = 1; rolls <= 3; ++rolls) {
        SCOPED_TRACE(rolls);
        ReaderEvents told;
        rollDice(w.get());
        const QString description = QString("Reader Has rolled %1 times of 3").arg(rolls);
        EXPECT_EQ(roll->text(QAccessible::Description), description);
        int changes = 0;
        for (const ReaderEvents::Event& e : told.of(QAccessible::DescriptionChanged))
            changes += e.object == roll->object();
        EXPECT_EQ(changes, 1) << told.list();
    }
}
