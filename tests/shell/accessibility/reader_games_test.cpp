// SPDX-License-Identifier: GPL-3.0-or-later
// Games played as a screen reader user plays them: every control is found by its role and the name a reader hears,
// walking the accessibility tree from the window, and operated by its press or toggle action alone. The timers,
// which no player drives, are ticked by the test.

#include "games/dice_game/dice_game_rules.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/stick_game/frm_stick_game.h"

#include "platform/game_timer.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// A screen reader's view of one window.
class Reader {
public:
    explicit Reader(QWidget* window) : window_(window) {}

    // The nodes a reader meets, in its order, that are shown and have `role` and a name matching `name`.
    std::vector<QAccessibleInterface*> all(QAccessible::Role role, const QString& name) const {
        std::vector<QAccessibleInterface*> found;
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(name));
        std::set<QAccessibleInterface*> seen;
        collect(QAccessible::queryAccessibleInterface(window_), role, pattern, found, seen);
        return found;
    }
    // The first of them; fails the test when there is none.
    QAccessibleInterface* find(QAccessible::Role role, const QString& name) const {
        const std::vector<QAccessibleInterface*> found = all(role, name);
        if (found.empty()) {
            ADD_FAILURE() << "a reader finds no " << static_cast<int>(role) << " named " << name.toStdString();
            return nullptr;
        }
        return found.front();
    }
    static QString name(QAccessibleInterface* iface) { return iface ? iface->text(QAccessible::Name) : QString(); }

    // The reader's press (or toggle) action, then what the event loop runs after it.
    static void act(QAccessibleInterface* iface, const QString& action) {
        ASSERT_NE(iface, nullptr);
        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(action)) << name(iface).toStdString();
        actions->doAction(action);
        test_support::runPosted();
    }
    static void press(QAccessibleInterface* iface) { act(iface, QAccessibleActionInterface::pressAction()); }
    static void toggle(QAccessibleInterface* iface) { act(iface, QAccessibleActionInterface::toggleAction()); }

private:
    static void collect(QAccessibleInterface* iface, QAccessible::Role role, const QRegularExpression& pattern,
                        std::vector<QAccessibleInterface*>& found, std::set<QAccessibleInterface*>& seen) {
        if (!iface || !seen.insert(iface).second || iface->state().invisible)
            return;
        if (iface->role() == role && pattern.match(iface->text(QAccessible::Name)).hasMatch())
            found.push_back(iface);
        for (int i = 0; i < iface->childCount(); ++i)
            collect(iface->child(i), role, pattern, found, seen);
    }

    QWidget* window_;
};

// Ticks a timer until it stops, as its clock would (bounded).
void runDown(platform::GameTimer* timer) {
    ASSERT_NE(timer, nullptr);
    for (int i = 0; i < 100 && timer->enabled(); ++i)
        emit timer->timeout();
    EXPECT_FALSE(timer->enabled());
}

} // namespace

// Quintet for one player, from choosing the players to the end of the sheet: roll, keep a die, roll again and score
// the free row worth most, until every row is scored.
TEST(ReaderGames, QuintetIsPlayedToTheEndOfTheSheetByPressesAndNamesAlone) {
    platform::ScopedPrompts prompts;
    prompts.script.inputs = {QString("Reader")};
    platform::Random rng(7);
    dice_game::frmQuintetMain w(rng);
    std::optional<scores::NewScore> entered;
    w.showScoreTable = [&](std::optional<scores::NewScore> s) { entered = s; };
    w.show();
    platform::GameTimer* roll = test_support::child<platform::GameTimer>(&w, "Timer1");
    Reader reader(&w);

    Reader::toggle(reader.find(QAccessible::RadioButton, "One Player"));
    ASSERT_NE(reader.find(QAccessible::StaticText, "Reader"), nullptr) << "the player's name is shown";
    EXPECT_EQ(reader.all(QAccessible::Button, "Row .*, free").size(), 15u);

    for (int turn = 0; turn < 15; ++turn) {
        SCOPED_TRACE(turn);
        Reader::press(reader.find(QAccessible::Button, "Roll Dice"));
        runDown(roll);
        QAccessibleInterface* first = reader.find(QAccessible::Button, "Die 1, [1-6]");
        Reader::press(first);
        EXPECT_TRUE(Reader::name(first).endsWith(", kept")) << Reader::name(first).toStdString();
        Reader::press(reader.find(QAccessible::Button, "Roll Dice"));
        runDown(roll);
        EXPECT_TRUE(Reader::name(first).endsWith(", kept")) << "a kept die is not thrown again";

        // The free row that scores most now; a row worth nothing is given up after the question.
        QAccessibleInterface* best = nullptr;
        int bestPoints = -1;
        for (QAccessibleInterface* row : reader.all(QAccessible::Button, "Row .*, free")) {
            const QRegularExpressionMatch m = QRegularExpression(", (\\d+) points, free$").match(Reader::name(row));
            ASSERT_TRUE(m.hasMatch()) << Reader::name(row).toStdString() << ": a settled roll tells each row's points";
            if (m.captured(1).toInt() > bestPoints) {
                bestPoints = m.captured(1).toInt();
                best = row;
            }
        }
        ASSERT_NE(best, nullptr);
        const QString category = Reader::name(best).section(',', 0, 0);
        Reader::press(best);
        EXPECT_EQ(Reader::name(best), QString("%1, %2 points, scored").arg(category).arg(bestPoints));
    }

    EXPECT_TRUE(reader.all(QAccessible::Button, "Row .*, free").empty());
    EXPECT_NE(reader.find(QAccessible::StaticText, "Game Over"), nullptr);
    QAccessibleInterface* total = reader.find(QAccessible::Button, "Row Final Sum, \\d+ points");
    ASSERT_TRUE(entered.has_value()) << "the winner's total goes to the score table";
    EXPECT_EQ(Reader::name(total), QString("Row Final Sum, %1 points").arg(entered->score));
    ASSERT_FALSE(prompts.script.asked.empty());
    EXPECT_TRUE(prompts.script.asked.back().text.startsWith("Winner is Reader"));
}

// The stick game between two players at one computer, to its end: each turn takes the first stick a reader finds
// and ends the turn, until the last stick is taken and the scores are told.
TEST(ReaderGames, StickIsPlayedToTheEndOfAGameByPressesAndNamesAlone) {
    platform::ScopedPrompts prompts;
    platform::Random rng(3);
    stick::StickWins wins;
    stick::frmStickGame w(&rng, &wins);
    w.show();
    Reader reader(&w);

    QAccessibleInterface* twoPlayers = reader.find(QAccessible::RadioButton, "Player Vs Player");
    Reader::toggle(twoPlayers);
    EXPECT_TRUE(twoPlayers->state().checked);
    const std::size_t sticks = reader.all(QAccessible::Button, "Stick \\d+ in row \\d+").size();
    ASSERT_GT(sticks, 0u);

    std::size_t taken = 0;
    while (prompts.script.asked.empty() && taken < sticks) {
        QAccessibleInterface* stick = reader.find(QAccessible::Button, "Stick \\d+ in row \\d+");
        ASSERT_NE(stick, nullptr);
        Reader::press(stick);
        EXPECT_TRUE(Reader::name(stick).endsWith(", selected")) << Reader::name(stick).toStdString();
        Reader::press(reader.find(QAccessible::Button, "End Turn"));
        ++taken;
    }
    EXPECT_EQ(taken, sticks) << "the game ends with the last stick";
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].title, "Splinto - Scores");
    EXPECT_TRUE(prompts.script.asked[0].text.startsWith("Winner:"));
    EXPECT_EQ(reader.all(QAccessible::Button, "Stick \\d+ in row \\d+").size(), sticks) << "a new game is laid out";
}

// The picture puzzle: a reader shuffles, finds a tile beside the gap by its name and slides it in.
TEST(ReaderGames, PicPuzzleSwapsATileIntoTheGapByPressesAndNamesAlone) {
    platform::ScopedPrompts prompts;
    platform::Random rng(11);
    picture_puzzle::frmPicPuzzle w([&rng] { return rng.next(); });
    w.show();
    Reader reader(&w);
    // The board as a reader walks it, place by place: each tile's number, or the gap where nothing is shown.
    const auto tiles = [&] {
        QStringList names;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
        for (int i = 0; i < window->childCount(); ++i)
            if (QAccessibleInterface* place = window->child(i); Reader::name(place).startsWith("Tile "))
                names << (place->state().invisible ? QString("gap") : Reader::name(place).section(',', 0, 0));
        return names;
    };

    EXPECT_TRUE(reader.all(QAccessible::Button, "Tile \\d+, beside the gap").empty()) << "no game yet";
    Reader::press(reader.find(QAccessible::Button, "Shuffle"));
    ASSERT_NE(reader.find(QAccessible::Button, "New Game"), nullptr);
    const std::vector<QAccessibleInterface*> beside = reader.all(QAccessible::Button, "Tile \\d+, beside the gap");
    ASSERT_GE(beside.size(), 2u);
    ASSERT_LE(beside.size(), 4u);

    const QStringList before = tiles();
    QAccessibleInterface* moved = beside.front();
    const QString tile = Reader::name(moved).section(',', 0, 0);
    Reader::press(moved);
    EXPECT_TRUE(moved->state().invisible) << "the tile's place is the gap now";
    const QStringList after = tiles();
    EXPECT_NE(after, before);
    QStringList sortedBefore = before, sortedAfter = after;
    sortedBefore.sort();
    sortedAfter.sort();
    EXPECT_EQ(sortedAfter, sortedBefore) << "the same tiles, one of them moved";
    ASSERT_TRUE(after.contains(tile));
    EXPECT_NE(after.indexOf(tile), before.indexOf(tile));
    EXPECT_TRUE(reader.find(QAccessible::Button, tile + ", beside the gap")) << "it can slide back";
}
