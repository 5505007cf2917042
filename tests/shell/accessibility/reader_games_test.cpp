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
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using test_support::Reader;

namespace {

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

    test_support::readerToggles(reader.find(QAccessible::RadioButton, "One Player"));
    ASSERT_NE(reader.find(QAccessible::StaticText, "Reader"), nullptr) << "the player's name is shown";
    EXPECT_EQ(reader.all(QAccessible::Button, "Row .*, free").size(), 15u);

    for (int turn = 0; turn < 15; ++turn) {
        SCOPED_TRACE(turn);
        test_support::readerPresses(reader.find(QAccessible::Button, "Roll Dice"));
        runDown(roll);
        QAccessibleInterface* first = reader.find(QAccessible::CheckBox, "Die 1, [1-6]");
        test_support::readerPresses(first);
        EXPECT_TRUE(test_support::readerName(first).endsWith(", kept"))
            << test_support::readerName(first).toStdString();
        test_support::readerPresses(reader.find(QAccessible::Button, "Roll Dice"));
        runDown(roll);
        EXPECT_TRUE(test_support::readerName(first).endsWith(", kept")) << "a kept die is not thrown again";

        // The free row that scores most now; a row worth nothing is given up after the question.
        QAccessibleInterface* best = nullptr;
        int bestPoints = -1;
        for (QAccessibleInterface* row : reader.all(QAccessible::Button, "Row .*, free")) {
            const QRegularExpressionMatch m =
                QRegularExpression(", (\\d+) points, free$").match(test_support::readerName(row));
            ASSERT_TRUE(m.hasMatch()) << test_support::readerName(row).toStdString()
                                      << ": a settled roll tells each row's points";
            if (m.captured(1).toInt() > bestPoints) {
                bestPoints = m.captured(1).toInt();
                best = row;
            }
        }
        ASSERT_NE(best, nullptr);
        const QString category = test_support::readerName(best).section(',', 0, 0);
        test_support::readerPresses(best);
        EXPECT_EQ(test_support::readerName(best), QString("%1, %2 points, scored").arg(category).arg(bestPoints));
    }

    EXPECT_TRUE(reader.all(QAccessible::Button, "Row .*, free").empty());
    EXPECT_NE(reader.find(QAccessible::StaticText, "Game Over"), nullptr);
    QAccessibleInterface* total = reader.find(QAccessible::StaticText, "Row Final Sum, \\d+ points");
    ASSERT_TRUE(entered.has_value()) << "the winner's total goes to the score table";
    EXPECT_EQ(test_support::readerName(total), QString("Row Final Sum, %1 points").arg(entered->score));
    ASSERT_FALSE(prompts.script.asked.empty());
    EXPECT_TRUE(prompts.script.asked.back().text.startsWith("Winner is Reader"));
}

// The sheet's sums read as the text they hold, with no press to offer; the fifteen categories are the buttons.
TEST(ReaderGames, QuintetsSumsReadAsTheirValueNotAsButtons) {
    platform::ScopedPrompts prompts;
    prompts.script.inputs = {QString("Reader")};
    platform::Random rng(7);
    dice_game::frmQuintetMain w(rng);
    w.show();
    Reader reader(&w);
    test_support::readerToggles(reader.find(QAccessible::RadioButton, "One Player"));
    test_support::readerPresses(reader.find(QAccessible::Button, "Roll Dice"));
    runDown(test_support::child<platform::GameTimer>(&w, "Timer1"));
    test_support::readerPresses(reader.find(QAccessible::Button, "Row Chance, .*"));
    const int chance = w.game().entry(0, dice_game::Chance).value_or(-1);
    ASSERT_GT(chance, 0);

    for (const char* sum : {"Sum", "Bonus", "Final Sum"}) {
        SCOPED_TRACE(sum);
        QAccessibleInterface* row = reader.find(QAccessible::StaticText, QString("Row %1(, \\d+ points)?").arg(sum));
        EXPECT_FALSE(test_support::offersAction(row, QAccessibleActionInterface::pressAction()));
        EXPECT_TRUE(reader.all(QAccessible::Button, QString("Row %1.*").arg(sum)).empty());
    }
    EXPECT_EQ(test_support::readerName(reader.find(QAccessible::StaticText, "Row Final Sum.*")),
              QString("Row Final Sum, %1 points").arg(chance));
    EXPECT_EQ(reader.all(QAccessible::Button, "Row .*").size(), 15u);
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
    test_support::readerToggles(twoPlayers);
    EXPECT_TRUE(twoPlayers->state().checked);
    const std::size_t sticks = reader.all(QAccessible::Button, "Stick \\d+ in row \\d+").size();
    ASSERT_GT(sticks, 0u);

    std::size_t taken = 0;
    while (prompts.script.asked.empty() && taken < sticks) {
        QAccessibleInterface* stick = reader.find(QAccessible::Button, "Stick \\d+ in row \\d+");
        ASSERT_NE(stick, nullptr);
        test_support::readerPresses(stick);
        EXPECT_TRUE(test_support::readerName(stick).endsWith(", selected"))
            << test_support::readerName(stick).toStdString();
        test_support::readerPresses(reader.find(QAccessible::Button, "End Turn"));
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
            if (QAccessibleInterface* place = window->child(i); test_support::readerName(place).startsWith("Tile "))
                names << (place->state().invisible ? QString("gap")
                                                   : test_support::readerName(place).section(',', 0, 0));
        return names;
    };

    EXPECT_TRUE(reader.all(QAccessible::Button, "Tile \\d+, beside the gap").empty()) << "no game yet";
    test_support::readerPresses(reader.find(QAccessible::Button, "Shuffle"));
    ASSERT_NE(reader.find(QAccessible::Button, "New Game"), nullptr);
    const std::vector<QAccessibleInterface*> beside = reader.all(QAccessible::Button, "Tile \\d+, beside the gap");
    ASSERT_GE(beside.size(), 2u);
    ASSERT_LE(beside.size(), 4u);

    const QStringList before = tiles();
    QAccessibleInterface* moved = beside.front();
    const QString tile = test_support::readerName(moved).section(',', 0, 0);
    test_support::readerPresses(moved);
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
