// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of one press in each game: a name only when it changed, nothing from a hidden
// control, and about as many events as things changed, not one for every place of the board. The events are
// Qt's own, taken where Qt hands them to the platform's reader bridge.

#include "games/blackjack/frm_bj_main.h"
#include "games/box_puzzle/frm_box.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/falling_blocks/frm_tumble_2player.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/maze_chase/frm_gobble.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/pyramid/frm_pyramid.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/stick_game/frm_stick_game.h"
#include "games/worm/frm_vermes.h"

#include "platform/game_timer.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/ghost_catch.h"
#include "tests/support/reader.h"
#include "tests/support/solitaire_table.h"
#include "tests/support/stick_table.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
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
std::function<std::unique_ptr<QWidget>()> active(std::function<std::unique_ptr<QWidget>()> open) {
    return [open] {
        std::unique_ptr<QWidget> w = open();
        QApplication::setActiveWindow(w.get());
        return w;
    };
}

// A window opened by `open` in a copy of the program that is not the one in front: none of its windows is active
// (the player plays in another copy, or in another program).
std::function<std::unique_ptr<QWidget>()> inTheBackground(std::function<std::unique_ptr<QWidget>()> open) {
    return [open] {
        std::unique_ptr<QWidget> w = open();
        QApplication::setActiveWindow(nullptr);
        return w;
    };
}

// A window opened by `open` with a box of its own open before it, the box the active window (a game's table).
std::function<std::unique_ptr<QWidget>()> behindItsBox(std::function<std::unique_ptr<QWidget>()> open) {
    return [open] {
        std::unique_ptr<QWidget> w = open();
        auto* box = new QDialog(w.get());
        box->show();
        QApplication::setActiveWindow(box);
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

// The picture puzzle with a shuffle that walks the gap left and right in turn: a game under way with every tile
// in its place, the gap at the bottom right (row 4 column 4), so that the moves told are known.
std::unique_ptr<QWidget> picPuzzle() {
    auto w = std::make_unique<picture_puzzle::frmPicPuzzle>([turn = 0]() mutable { return ++turn % 2 ? 0.0 : 0.3; });
    w->show();
    return w;
}

void shuffle(QWidget* w) {
    press(w, QAccessible::Button, "Shuffle");
}

// Tile 15 slid into the gap at the bottom right, and back: the puzzle is solved by the second.
void slideTile15(QWidget* w) {
    press(w, QAccessible::Button, "Tile 15, beside the gap");
}

// A gravity board of one row: `types` from the left, groups of two or more.
std::function<std::unique_ptr<QWidget>()> gravityRow(std::vector<int> types) {
    return [types] {
        auto w = gravity();
        static_cast<gravity_blocks::frmGravityPuzzle*>(w.get())->startBoard(3, 2, static_cast<int>(types.size()), 1,
                                                                            types);
        return w;
    };
}

void pressAndPlay(QWidget* w, const QString& cell) {
    press(w, QAccessible::Button, cell);
    auto* move = child<QTimer>(w, "tmrMove");
    for (int i = 0; i < 1000 && move->isActive(); ++i)
        static_cast<gravity_blocks::frmGravityPuzzle*>(w)->tmrMove_Timer();
}

// A key the player presses, where the window takes its keys.
void tap(QWidget* w, Qt::Key key) {
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key);
}

std::function<void(QWidget*)> taps(std::vector<Qt::Key> keys) {
    return [keys](QWidget* w) {
        for (Qt::Key key : keys)
            tap(w, key);
    };
}

// The box puzzle at level 1 of the shipped levels; the state is the window's own.
std::unique_ptr<QWidget> boxPuzzle() {
    static std::unique_ptr<box_puzzle::BoxModule> module;
    module = std::make_unique<box_puzzle::BoxModule>();
    auto w = std::make_unique<box_puzzle::frmBox>(*module);
    w->show();
    return w;
}

// Keys to the box puzzle's board, each move's frames shown to its end before the next.
std::function<void(QWidget*)> boxKeys(std::vector<Qt::Key> keys) {
    return [keys](QWidget* w) {
        auto* box = static_cast<box_puzzle::frmBox*>(w);
        auto* frames = child<platform::GameTimer>(w, "tmrFrames");
        for (Qt::Key key : keys) {
            tap(w, key);
            for (int i = 0; i < 1000 && frames->enabled(); ++i)
                box->tmrFrames_Timer();
        }
    };
}

// Level 1 played to the step before the exit.
const std::vector<Qt::Key> kLevel1 = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up,
                                      Qt::Key_Right, Qt::Key_Up,    Qt::Key_Right, Qt::Key_Right, Qt::Key_Up,
                                      Qt::Key_Up,    Qt::Key_Up,    Qt::Key_Right, Qt::Key_Up};

// Level 2, the man before its crate.
void toTheCrate(QWidget* w) {
    press(w, QAccessible::Button, "Change Level");
    boxKeys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})(w);
}

std::unique_ptr<QWidget> gobble() {
    static maze_chase::MazeGame game;
    static platform::Random rng(3);
    rng.seed(3);
    auto w = std::make_unique<maze_chase::frmGobble>(game, rng);
    w->showScoreTable = [](std::optional<scores::NewScore>) {};
    w->show();
    return w;
}

maze_chase::frmGobble* gobbleOf(QWidget* w) {
    return static_cast<maze_chase::frmGobble*>(w);
}

// The READY blink run to its end: play begins.
void readyRunsOut(QWidget* w) {
    auto* ready = child<platform::GameTimer>(w, "tmrReady");
    for (int i = 0; i < 20 && ready->enabled(); ++i)
        gobbleOf(w)->tmrReady_Timer();
}

// A game of `players` begun and under way.
std::function<void(QWidget*)> gobbleGame(Qt::Key players) {
    return [players](QWidget* w) {
        tap(w, players);
        readyRunsOut(w);
    };
}

// A ghost catches the player in the next step, and the lost life is handled once its sound has played.
void caught(QWidget* w) {
    test_support::putGhostOnPlayer(gobbleOf(w)->game());
    gobbleOf(w)->tmrKeyBoard_Timer();
    gobbleOf(w)->killedSoundEnded();
}

std::unique_ptr<QWidget> tumble() {
    static platform::Random rng(7);
    rng.seed(7);
    auto w = std::make_unique<falling_blocks::frmTumble>(rng);
    w->clock = [] { return falling_blocks::Millis{0}; };
    w->showScoreTable = [](std::optional<scores::NewScore>) {};
    w->show();
    return w;
}

std::unique_ptr<QWidget> tumbleMatch() {
    static platform::Random rng(5);
    rng.seed(5);
    auto w = std::make_unique<falling_blocks::frmTumble_2Player>(rng);
    w->clock = [] { return falling_blocks::Millis{0}; };
    w->askTimeLimit = [] { return std::nullopt; };
    w->show();
    return w;
}

falling_blocks::frmTumble_2Player* matchOf(QWidget* w) {
    return static_cast<falling_blocks::frmTumble_2Player*>(w);
}

std::unique_ptr<QWidget> worm() {
    static platform::Random rng(7);
    rng.seed(7);
    auto w = std::make_unique<worm::frmVermes>(rng);
    w->showScoreTable = [](std::optional<scores::NewScore>) {};
    w->show();
    return w;
}

const Heard kHeard[] = {
    {"Quintet: a roll, once the dice settle",
     active(quintet),
     nullptr,
     rollDice,
     {"Rolled [1-6], [1-6], [1-6], [1-6], [1-6], roll 1 of 3\\."}},
    {"Quintet: the second roll",
     active(quintet),
     rollDice,
     rollDice,
     {"Rolled [1-6], [1-6], [1-6], [1-6], [1-6], roll 2 of 3\\."}},
    // The third roll ends the turn's rolls (the rules count it back to 0), and its dice are told all the same.
    {"Quintet: the third roll",
     active(quintet),
     [](QWidget* w) {
         rollDice(w);
         rollDice(w);
     },
     rollDice,
     {"Rolled [1-6], [1-6], [1-6], [1-6], [1-6], roll 3 of 3\\."}},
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
    // An option starts a new game, which a sighted player sees laid out: told as New is.
    {"sticks: New, in the middle of a game",
     active(sticks),
     [](QWidget* w) {
         press(w, QAccessible::Button, "Stick 1 in row 3");
         press(w, QAccessible::Button, "End Turn");
     },
     [](QWidget* w) { press(w, QAccessible::Button, "New"); },
     {"New game: 15 sticks in 5 rows\\. Player1's Turn\\."}},
    {"sticks: another number of rows",
     active(sticks),
     nullptr,
     [](QWidget* w) { test_support::readerToggles(Reader(w).find(QAccessible::RadioButton, "3")); },
     {"New game: 6 sticks in 3 rows\\."}},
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

    {"PicPuzzle: a shuffle, and where the gap is",
     active(picPuzzle),
     nullptr,
     shuffle,
     {"New Game\\. Shuffled, a new game: the gap is at row 4 column 4\\."}},
    {"PicPuzzle: a tile slid, and where to",
     active(picPuzzle),
     shuffle,
     slideTile15,
     {"Tile 15, beside the gap\\. Tile 15 moved to row 4 column 4\\."}},
    {"PicPuzzle: the tile that solves the puzzle",
     active(picPuzzle),
     [](QWidget* w) {
         shuffle(w);
         slideTile15(w);
     },
     slideTile15,
     {"Tile 15\\. Tile 15 moved to row 4 column 3\\. Solved, the picture is whole!"}},
    {"PicPuzzle: a tile away from the gap moves nothing",
     active(picPuzzle),
     [](QWidget* w) {
         shuffle(w);
         slideTile15(w);
     },
     [](QWidget* w) { press(w, QAccessible::Button, "Tile 1"); },
     {}},
    {"PicPuzzle: the game given up",
     active(picPuzzle),
     shuffle,
     [](QWidget* w) { press(w, QAccessible::Button, "New Game"); },
     {"Shuffle\\. Game given up, the picture laid out whole\\."}},
    {"PicPuzzle: the next picture",
     active(picPuzzle),
     nullptr,
     [](QWidget* w) { press(w, QAccessible::Button, "Next Pic"); },
     {"Next picture: City at night\\."}},

    {"gravity blocks: a group removed, with what is left",
     active(gravity),
     nullptr,
     [](QWidget* w) { pressAndPlay(w, "Yellow circle, row 1 column 1, .*"); },
     {"12 blocks removed, 36 left\\..*"}},
    {"gravity blocks: the last group removed ends the game",
     active(gravityRow({0, 1, 1})),
     nullptr,
     [](QWidget* w) { pressAndPlay(w, "Cyan diamond, row 1 column 2, .*"); },
     {"2 blocks removed, 1 left\\. .*Game over: no group left, 2 of 3 blocks removed, 1 left\\."}},
    {"gravity blocks: the board cleared",
     active(gravityRow({2, 2})),
     nullptr,
     [](QWidget* w) { pressAndPlay(w, "Green triangle, row 1 column 1, .*"); },
     {"2 blocks removed, 0 left\\. .*Game over: every block removed!"}},
    {"gravity blocks: a block too few removes nothing",
     active(gravityRow({0, 1, 1})),
     nullptr,
     [](QWidget* w) { pressAndPlay(w, "Yellow circle, row 1 column 1, .*"); },
     {}},

    {"box puzzle: a move the man cannot make", active(boxPuzzle), nullptr, boxKeys({Qt::Key_Up}), {}},
    {"box puzzle: the exit reached, the level solved and the next one",
     active(boxPuzzle),
     boxKeys(kLevel1),
     boxKeys({Qt::Key_Right}),
     {".*Level 1 solved\\. Level 2: Exit at row 11 column 14, 1 crate\\."}},
    {"box puzzle: a crate lifted",
     active(boxPuzzle),
     toTheCrate,
     boxKeys({Qt::Key_Down}),
     {"(Man facing right, row 13 column 6\\. )?Crate lifted\\."}},
    {"box puzzle: a crate set down, and where",
     active(boxPuzzle),
     [](QWidget* w) {
         toTheCrate(w);
         boxKeys({Qt::Key_Down, Qt::Key_Left, Qt::Key_Left})(w);
     },
     boxKeys({Qt::Key_Down}),
     {"(Man facing left, row 13 column 5\\. )?Crate set down at row 13 column 4\\."}},
    {"box puzzle: a level opened again",
     active(boxPuzzle),
     boxKeys({Qt::Key_Right}),
     [](QWidget* w) { press(w, QAccessible::Button, "Restart Level"); },
     {".*Level 1: Exit at row 9 column 17\\."}},

    {"Gobble: the speed chosen by its key", active(gobble), nullptr, taps({Qt::Key_S}), {"Turbo speed!"}},
    {"Gobble: the variant chosen by its key", active(gobble), nullptr, taps({Qt::Key_E}), {"Original Gobble\\."}},
    {"Gobble: a game begun", active(gobble), nullptr, taps({Qt::Key_1}), {"New game: 3 lives, level 1\\. Ready!"}},
    {"Gobble: READY over, the chase begins", active(gobble), taps({Qt::Key_1}), readyRunsOut, {"Go!"}},
    {"Gobble: paused", active(gobble), gobbleGame(Qt::Key_1), taps({Qt::Key_Space}), {"Game paused\\."}},
    {"Gobble: continued",
     active(gobble),
     [](QWidget* w) {
         gobbleGame(Qt::Key_1)(w);
         tap(w, Qt::Key_Space);
     },
     taps({Qt::Key_Space}),
     {"Game continued\\."}},
    {"Gobble: a key of a new game during one does nothing",
     active(gobble),
     gobbleGame(Qt::Key_1),
     taps({Qt::Key_2}),
     {}},
    {"Gobble: a life lost", active(gobble), gobbleGame(Qt::Key_1), caught, {"Life lost, 2 lives left\\. Ready!"}},
    // A copy of the program in the background tells a reader nothing: a reader speaks a notification from any
    // program, and the game the player is not in would speak over the one he is in. A box of the program itself in
    // front (a game's table) is the program in front.
    {"Gobble: a life lost in a copy in the background", inTheBackground(gobble), gobbleGame(Qt::Key_1), caught, {}},
    {"Gobble: a life lost behind a box of the program",
     behindItsBox(gobble),
     gobbleGame(Qt::Key_1),
     caught,
     {"Life lost, 2 lives left\\. Ready!"}},
    {"sticks: the computer's reply, the player gone to another copy",
     active(sticksAgainstTheComputer),
     [](QWidget* w) {
         press(w, QAccessible::Button, "Stick \\d in row \\d");
         press(w, QAccessible::Button, "End Turn");
         test_support::runPosted();
         QApplication::setActiveWindow(nullptr);
     },
     [](QWidget* w) {
         auto* ai = child<platform::GameTimer>(w, "tmrAI");
         for (int i = 0; i < 100 && ai->enabled(); ++i)
             static_cast<stick::frmStickGame*>(w)->tmrAI_Timer();
     },
     {}},
    {"Gobble: a level reached",
     active(gobble),
     gobbleGame(Qt::Key_1),
     [](QWidget* w) {
         gobbleOf(w)->game().player.PillsLeft = 0;
         gobbleOf(w)->tmrKeyBoard_Timer();
     },
     {"Level 2 reached, score 1\\d\\d\\d\\. Ready!"}},
    {"Gobble: the turn passes to player 2",
     active(gobble),
     gobbleGame(Qt::Key_2),
     caught,
     {"Player 1 lost a life, 2 lives left\\. Player 2's turn: 3 lives, level 1\\. Ready!"}},
    {"Gobble: the last life lost ends the game, with the score",
     active(gobble),
     [](QWidget* w) {
         gobbleGame(Qt::Key_1)(w);
         gobbleOf(w)->game().player.Lives = 1;
         gobbleOf(w)->game().player.Score = 2340;
     },
     caught,
     {"Game over: score 2340\\."}},

    {"Tumble: a game begun", active(tumble), nullptr, taps({Qt::Key_F2}), {"New game, level 3\\."}},
    {"Tumble: paused", active(tumble), taps({Qt::Key_F2}), taps({Qt::Key_P}), {"Game paused\\."}},
    {"Tumble: continued", active(tumble), taps({Qt::Key_F2, Qt::Key_P}), taps({Qt::Key_P}), {"Game continued\\."}},
    {"Tumble: a piece moved while paused does nothing",
     active(tumble),
     taps({Qt::Key_F2, Qt::Key_P}),
     taps({Qt::Key_Left}),
     {}},
    {"Tumble: the level raised by its key", active(tumble), taps({Qt::Key_F2}), taps({Qt::Key_F5}), {"Level 4\\."}},
    {"Tumble: the end, with the score",
     active(tumble),
     taps({Qt::Key_F2}),
     [](QWidget* w) {
         auto* t = static_cast<falling_blocks::frmTumble*>(w);
         for (int i = 0; i < 400 && !t->game().gameOver(); ++i) {
             tap(w, Qt::Key_Space);
             t->tmrFall_Timer();
         }
     },
     {".*Game over: score \\d+\\."}},

    {"Tumble for two: a match begun",
     active(tumbleMatch),
     nullptr,
     [](QWidget* w) { press(w, QAccessible::Button, "New"); },
     {"New match: 180 seconds, speed 3\\."}},
    {"Tumble for two: paused",
     active(tumbleMatch),
     [](QWidget* w) { matchOf(w)->cmdNewGame_Click(); },
     taps({Qt::Key_P}),
     {"Game paused\\."}},
    {"Tumble for two: the speed raised",
     active(tumbleMatch),
     [](QWidget* w) { matchOf(w)->cmdNewGame_Click(); },
     [](QWidget* w) { press(w, QAccessible::Button, "Speed up"); },
     {"Speed 4\\."}},
    {"Tumble for two: a player's board full",
     active(tumbleMatch),
     [](QWidget* w) { matchOf(w)->cmdNewGame_Click(); },
     [](QWidget* w) {
         for (int i = 0; i < 400 && !matchOf(w)->match().player(1).toppleEnabled; ++i) {
             tap(w, Qt::Key_Return);
             matchOf(w)->tmrFall_Timer(1);
         }
     },
     {".*Player 1's board is full\\."}},
    {"Tumble for two: the time up, with the result, and the next match",
     active(tumbleMatch),
     [](QWidget* w) { matchOf(w)->cmdNewGame_Click(); },
     [](QWidget* w) {
         for (int i = 0; i < 200 && matchOf(w)->match().matchesBegun() == 1; ++i)
             matchOf(w)->Timer_Timer();
     },
     {"Time is up\\. It's a Tie ! 0 - 0\\. New match: 180 seconds, speed 3\\."}},

    {"Worm: a game begun", active(worm), nullptr, taps({Qt::Key_F2}), {"New game, level 2\\."}},
    {"Worm: paused", active(worm), taps({Qt::Key_F2}), taps({Qt::Key_Space}), {"Game paused\\."}},
    {"Worm: continued", active(worm), taps({Qt::Key_F2, Qt::Key_Space}), taps({Qt::Key_Space}), {"Game continued\\."}},
    {"Worm: an arrow while paused does nothing",
     active(worm),
     taps({Qt::Key_F2, Qt::Key_Space}),
     taps({Qt::Key_Up}),
     {}},
    {"Worm: the crash ends the game, with the score",
     active(worm),
     taps({Qt::Key_F2}),
     [](QWidget* w) {
         auto* v = static_cast<worm::frmVermes*>(w);
         for (int i = 0; i < 100 && v->game().WormState() != worm::kIdle; ++i)
             v->Timer1_Timer();
     },
     {"Game over: score \\d+\\."}},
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
        // Each row's fault is reported, and the rows after it still run.
        EXPECT_EQ(notices.size(), h.notices.size()) << told.list();
        if (notices.size() != h.notices.size())
            continue;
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

// The chess status a reader is told after a move says only what is true once the move is done, in sentences: a mate
// tells how the game ended, not the side that would have been to move, and a status line left empty (no turn in
// Board Editing Mode) or ending in a full stop of its own adds no stop.
TEST(ReaderEvents, AChessMoveTellsTheStatusAsTheMoveLeftIt) {
    QTemporaryDir dir;
    const QString edited = dir.filePath("edited.Nif");
    {
        std::ofstream out(edited.toStdString(), std::ios::binary);
        out << "OfflinePC\r\n0\r\n"; // Black to move
        const chess::Board start = chess::Board::startPosition();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                out << std::to_string(start(x, y)) << "\r\n";
    }
    const auto moves = [](std::vector<std::pair<const char*, const char*>> steps) {
        return [steps](QWidget* w) {
            for (const auto& [from, to] : steps) {
                press(w, QAccessible::Button, from);
                press(w, QAccessible::Button, to);
            }
        };
    };
    const struct {
        const char* what;
        std::function<void(chess::frmChess3Offline*)> setUp;
        std::function<void(QWidget*)> move;
        const char* heard;
    } cases[] = {
        {"a mate", [](chess::frmChess3Offline* w) { w->lblNew_Click(); },
         moves({{"White pawn on F7", "Empty square F6"},
                {"Black pawn on E2", "Empty square E4"},
                {"White pawn on G7", "Empty square G5"},
                {"Black queen on D1", "Empty square H5"}}),
         "Black queen on H5[^.]*\\. Offline Two Player Mode\\. Black Win\\. White Lose\\. "
         "Black moved Queen D:1 to H:5\\."},
        {"a move in Board Editing Mode", [](chess::frmChess3Offline* w) { w->lblEdit_Click(); },
         moves({{"Black pawn on D2", "Empty square D4"}}),
         "Black pawn on D4[^.]*\\. Board Editing Mode\\. Black moved Pawn D:2 to D:4\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScopedPrompts prompts;
        prompts.script.answers = {platform::kNo};
        auto w = std::make_unique<chess::frmChess3Offline>();
        w->chooseFile = [&](chess::frmChess3Offline::FileDialog) { return edited; };
        w->show();
        QApplication::setActiveWindow(w.get());
        c.setUp(w.get());
        test_support::runPosted();
        ReaderEvents told;
        // What the reader hears of a move that ends the game is told while the question the end asks is open, as
        // its box runs the events; of any other once the move is done.
        std::vector<QString> heard;
        const auto notices = [&] {
            test_support::runPosted();
            for (const ReaderEvents::Event& e : told.of(QAccessible::ObjectShow))
                if (e.objectName == "readerNotice")
                    heard.push_back(e.name);
            told.events.clear();
        };
        bool asked = false;
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) {
            asked = true;
            notices();
        };
        c.move(w.get());
        if (!asked)
            notices();
        ASSERT_FALSE(heard.empty()) << told.list();
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.heard)).match(heard.back()).hasMatch())
            << heard.back().toStdString();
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
