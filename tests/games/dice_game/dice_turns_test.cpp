// SPDX-License-Identifier: GPL-3.0-or-later
// One sheet's turns: rolls, held dice, takes, sums and bonus, the end of the game and its winner.

#include "games/dice_game/dice_game_rules.h"

#include <gtest/gtest.h>

#include <deque>

using namespace dice_game;

namespace {

// Plays a game with dice chosen by the test: each free die of the settling step shows the next wanted face.
struct Table {
    QuintetGame game;
    std::deque<int> faces;
    std::function<double()> source = [this] {
        const int f = faces.empty() ? 1 : faces.front();
        if (!faces.empty())
            faces.pop_front();
        return (f - 0.5) / 6.0;
    };

    // Rolls once; the free dice settle on `settle` (one face per free die, in die order).
    void roll(std::vector<int> settle) {
        ASSERT_GT(game.roll(), 0);
        int freeDice = 0;
        for (int i = 0; i < kDice; ++i)
            freeDice += game.dieFree(i);
        for (int step = 1; step < kRollTicks; ++step) {
            for (int i = 0; i < freeDice; ++i)
                faces.push_back(step);
            ASSERT_FALSE(game.animationStep(source));
            ASSERT_FALSE(game.rollDone());
        }
        ASSERT_EQ(static_cast<int>(settle.size()), freeDice);
        faces.insert(faces.end(), settle.begin(), settle.end());
        ASSERT_TRUE(game.animationStep(source));
        ASSERT_TRUE(faces.empty());
    }
    // Rolls the five dice and takes a row.
    void play(Dice dice, int row) {
        roll({dice.begin(), dice.end()});
        ASSERT_TRUE(game.take(row)) << "row " << row;
    }
};

} // namespace

TEST(DiceTurns, NothingWorksBeforeASheetAndCountsOutsideOneToFourAreRefused) {
    QuintetGame g;
    EXPECT_FALSE(g.rollEnabled());
    EXPECT_EQ(g.roll(), 0);
    EXPECT_FALSE(g.rolling());
    EXPECT_FALSE(g.holdOrRelease(0));
    EXPECT_FALSE(g.take(Chance));
    for (int bad : {0, 5, -1}) {
        EXPECT_FALSE(g.DiceNewSheet(bad));
        EXPECT_EQ(g.playerCount(), 0);
    }
}

TEST(DiceTurns, ANewSheetEmptiesEveryEntryButThePlayingColumnsSums) {
    QuintetGame g;
    ASSERT_TRUE(g.DiceNewSheet(2));
    for (int p = 0; p < kMaxPlayers; ++p)
        for (int row = 1; row <= kRows; ++row) {
            const bool sum = row == UpperSum || row == Bonus || row == FinalSum;
            EXPECT_EQ(g.entry(p, row), p < 2 && sum ? std::optional<int>(0) : std::nullopt) << p << ' ' << row;
        }
    EXPECT_TRUE(g.rollEnabled());
    EXPECT_EQ(g.currentPlayer(), 0);
    EXPECT_EQ(g.dice(), (Dice{0, 0, 0, 0, 0}));
}

TEST(DiceTurns, ThreeRollsATurnThenRollingIsDisabled) {
    Table t;
    t.game.DiceNewSheet(1);
    t.roll({1, 2, 3, 4, 6});
    EXPECT_EQ(t.game.rollCount(), 1);
    t.roll({1, 2, 3, 4, 6});
    EXPECT_EQ(t.game.rollCount(), 2);
    EXPECT_EQ(t.game.roll(), 3);
    EXPECT_EQ(t.game.rollCount(), 0); // the count starts over; rolling waits for the next turn
    EXPECT_FALSE(t.game.rollEnabled());
    EXPECT_EQ(t.game.roll(), 0);
}

TEST(DiceTurns, ARollDuringTheAnimationCountsButDoesNotRestartTheSteps) {
    Table t;
    t.game.DiceNewSheet(1);
    ASSERT_EQ(t.game.roll(), 1);
    EXPECT_FALSE(t.game.animationStep(t.source));
    EXPECT_FALSE(t.game.animationStep(t.source));
    EXPECT_EQ(t.game.roll(), 2);
    EXPECT_EQ(t.game.rollTicks(), 2);
    EXPECT_FALSE(t.game.animationStep(t.source));
    EXPECT_TRUE(t.game.animationStep(t.source)); // still four steps in all
    EXPECT_FALSE(t.game.rolling());
    EXPECT_EQ(t.game.rollCount(), 2);
    // Without a roll, a step does nothing.
    const Dice settled = t.game.dice();
    EXPECT_FALSE(t.game.animationStep(t.source));
    EXPECT_EQ(t.game.dice(), settled);
    EXPECT_TRUE(t.game.rollDone());
}

TEST(DiceTurns, HeldDiceKeepTheirFacesAndOnlySettledDiceCanBeHeld) {
    Table t;
    t.game.DiceNewSheet(1);
    EXPECT_FALSE(t.game.holdOrRelease(0)); // before the first roll
    t.roll({5, 5, 2, 3, 5});
    EXPECT_TRUE(t.game.holdOrRelease(0));
    EXPECT_TRUE(t.game.holdOrRelease(1));
    EXPECT_TRUE(t.game.holdOrRelease(4));
    EXPECT_TRUE(t.game.holdOrRelease(2));
    EXPECT_TRUE(t.game.holdOrRelease(2)); // released again
    EXPECT_FALSE(t.game.holdOrRelease(5));
    EXPECT_FALSE(t.game.holdOrRelease(-1));
    ASSERT_GT(t.game.roll(), 0);
    EXPECT_FALSE(t.game.holdOrRelease(3)); // while the dice are rolling
    EXPECT_FALSE(t.game.dieFree(0));
    for (int step = 1; step < kRollTicks; ++step)
        t.game.animationStep(t.source);
    t.faces = {6, 6};
    ASSERT_TRUE(t.game.animationStep(t.source));
    EXPECT_EQ(t.game.dice(), (Dice{5, 5, 6, 6, 5}));
    EXPECT_EQ(t.game.results()[FullHouse], 27);
}

TEST(DiceTurns, FacesComeFromTheRealAndStayWithinOneToSix) {
    const std::pair<double, int> cases[] = {{0.0, 1}, {0.1666, 1}, {1.0 / 6, 2}, {0.5, 4}, {0.99999999, 6},
                                            {1.0, 6}, {-0.2, 1},   {7.5, 6},     {NAN, 1}};
    for (auto [r, face] : cases)
        EXPECT_EQ(faceFrom(r), face) << r;
}

TEST(DiceTurns, ASeededGeneratorReplaysTheSameDice) {
    auto play = [](std::uint64_t seed) {
        platform::Random rng(seed);
        QuintetGame g;
        g.DiceNewSheet(1);
        std::vector<Dice> seen;
        for (int roll = 0; roll < 3; ++roll) {
            g.roll();
            while (!g.animationStep(rng)) {
            }
            seen.push_back(g.dice());
        }
        return seen;
    };
    EXPECT_EQ(play(11), play(11));
    EXPECT_NE(play(11), play(12));
}

TEST(DiceTurns, TakesNeedASettledRollAndAnOpenCategory) {
    Table t;
    t.game.DiceNewSheet(2);
    EXPECT_FALSE(t.game.takeValue(Chance)); // before the roll
    ASSERT_GT(t.game.roll(), 0);
    EXPECT_FALSE(t.game.takeValue(Chance)); // during the animation
    for (int step = 1; step < kRollTicks; ++step)
        t.game.animationStep(t.source);
    t.faces = {2, 2, 5, 5, 5};
    ASSERT_TRUE(t.game.animationStep(t.source));
    for (int row : {int(UpperSum), int(Bonus), int(FinalSum), 0, 19})
        EXPECT_FALSE(t.game.takeValue(row)) << row;
    EXPECT_EQ(t.game.takeValue(FullHouse), 19);
    EXPECT_EQ(t.game.takeValue(SmallStraight), 0); // a sacrifice
    ASSERT_TRUE(t.game.take(FullHouse));
    EXPECT_EQ(t.game.entry(0, FullHouse), 19);
    EXPECT_EQ(t.game.total(0), 19);
    // The turn has passed: player 2, dice reset and free, no roll yet.
    EXPECT_EQ(t.game.currentPlayer(), 1);
    EXPECT_FALSE(t.game.rollDone());
    EXPECT_EQ(t.game.dice(), (Dice{0, 0, 0, 0, 0}));
    EXPECT_FALSE(t.game.take(Chance));
    // Player 1's taken row stays taken when the turn comes round again.
    t.play({1, 1, 1, 1, 1}, Quintet);
    t.roll({2, 2, 5, 5, 5});
    EXPECT_FALSE(t.game.takeValue(FullHouse));
    ASSERT_TRUE(t.game.take(SmallStraight));
    EXPECT_EQ(t.game.entry(0, SmallStraight), 0);
    EXPECT_EQ(t.game.total(0), 19);
}

TEST(DiceTurns, TheBonusComesWithAnUpperSumOf63) {
    struct Upper {
        std::vector<std::pair<Dice, int>> takes;
        int sum;
        int bonus;
    };
    const Upper cases[] = {
        // 3 x each face = 63: bonus.
        {{{{1, 1, 1, 2, 3}, Ones},
          {{2, 2, 2, 1, 3}, Twos},
          {{3, 3, 3, 1, 2}, Threes},
          {{4, 4, 4, 1, 2}, Fours},
          {{5, 5, 5, 1, 2}, Fives},
          {{6, 6, 6, 1, 2}, Sixes}},
         63,
         50},
        // One short: 62, no bonus.
        {{{{1, 1, 2, 2, 3}, Ones},
          {{2, 2, 2, 1, 3}, Twos},
          {{3, 3, 3, 1, 2}, Threes},
          {{4, 4, 4, 1, 2}, Fours},
          {{5, 5, 5, 1, 2}, Fives},
          {{6, 6, 6, 1, 2}, Sixes}},
         62,
         0},
    };
    for (const Upper& c : cases) {
        Table t;
        t.game.DiceNewSheet(1);
        int lower = 0;
        for (auto [dice, row] : c.takes) {
            t.play(dice, row);
            if (row > Sixes)
                lower += DiceEvaluate(dice)[row];
        }
        EXPECT_EQ(t.game.entry(0, UpperSum), c.sum);
        EXPECT_EQ(t.game.entry(0, Bonus), c.bonus);
        EXPECT_EQ(t.game.total(0), c.sum + c.bonus + lower);
    }
}

TEST(DiceTurns, TheBonusAppearsWithTheTakeThatReaches63) {
    Table t;
    t.game.DiceNewSheet(1);
    t.play({6, 6, 6, 6, 6}, Sixes);
    t.play({5, 5, 5, 5, 5}, Fives);
    EXPECT_EQ(t.game.entry(0, Bonus), 0);
    t.play({1, 1, 1, 1, 1}, Quintet); // a lower row does not change the sum
    EXPECT_EQ(t.game.entry(0, UpperSum), 55);
    EXPECT_EQ(t.game.total(0), 105);
    t.play({4, 4, 1, 2, 3}, Fours);
    EXPECT_EQ(t.game.entry(0, UpperSum), 63);
    EXPECT_EQ(t.game.entry(0, Bonus), 50);
    EXPECT_EQ(t.game.total(0), 63 + 50 + 50);
}

namespace {

// Fills a column: every category once, with the dice below (each row takes its own best throw).
const std::pair<Dice, int> kFullColumn[] = {
    {{1, 1, 1, 1, 1}, Quintet},      {{1, 1, 1, 2, 2}, Ones},        {{2, 2, 2, 1, 1}, Twos},
    {{3, 3, 3, 1, 1}, Threes},       {{4, 4, 4, 1, 1}, Fours},       {{5, 5, 5, 1, 1}, Fives},
    {{6, 6, 6, 1, 1}, Sixes},        {{6, 6, 5, 5, 1}, TwoPair},     {{6, 6, 1, 2, 3}, Pair},
    {{6, 6, 6, 2, 3}, ThreeOfAKind}, {{6, 6, 6, 6, 3}, FourOfAKind}, {{2, 3, 4, 5, 6}, LargeStraight},
    {{6, 6, 6, 5, 5}, FullHouse},    {{6, 6, 6, 6, 5}, Chance},      {{1, 2, 3, 4, 5}, SmallStraight},
};

} // namespace

TEST(DiceTurns, TheGameEndsWithTheLastOpenRowOfTheLastColumn) {
    Table t;
    t.game.DiceNewSheet(2);
    for (std::size_t i = 0; i < std::size(kFullColumn); ++i) {
        ASSERT_FALSE(t.game.gameOver());
        t.play(kFullColumn[i].first, kFullColumn[i].second);
        ASSERT_FALSE(t.game.gameOver()) << "after player 1's take " << i;
        if (i + 1 < std::size(kFullColumn)) {
            t.play(kFullColumn[i].first, kFullColumn[i].second);
        } else {
            // The very last entry is a sacrifice: it ends the game just as well.
            t.play({1, 1, 1, 1, 2}, SmallStraight);
        }
    }
    EXPECT_TRUE(t.game.gameOver());
    EXPECT_FALSE(t.game.rollEnabled());
    EXPECT_EQ(t.game.roll(), 0);
    // 3+6+9+12+15+18 = 63 and the bonus; lower rows 50, 22, 12, 18, 24, 20, 28, 29, 15.
    EXPECT_EQ(t.game.total(0), 63 + 50 + 50 + 22 + 12 + 18 + 24 + 20 + 28 + 29 + 15);
    EXPECT_EQ(t.game.total(1), t.game.total(0) - 15);
    EXPECT_EQ(t.game.winner(), 0);
}

TEST(DiceTurns, TheWinnerIsTheFirstPlayerWithTheHighestTotal) {
    struct Race {
        int players;
        std::vector<int> chances; // one Chance take per player: the total
        int winner;
    };
    const Race races[] = {
        {1, {5}, 0},
        {2, {20, 20}, 0},         // a tie goes to the lower-numbered player
        {3, {10, 22, 22}, 1},     // later players must be strictly higher
        {4, {10, 11, 12, 13}, 3}, // the last one can win
        {4, {25, 12, 25, 30}, 3},
        {3, {5, 5, 5}, 0},
    };
    for (const Race& r : races) {
        Table t;
        t.game.DiceNewSheet(r.players);
        for (int total : r.chances) {
            Dice d{1, 1, 1, 1, 1};
            for (int i = 0, left = total - 5; left > 0; ++i) {
                const int add = std::min(5, left);
                d[static_cast<std::size_t>(i)] += add;
                left -= add;
            }
            t.play(d, Chance);
        }
        for (int p = 0; p < r.players; ++p)
            ASSERT_EQ(t.game.total(p), r.chances[static_cast<std::size_t>(p)]);
        EXPECT_EQ(t.game.winner(), r.winner) << r.players;
    }
}

TEST(DiceTurns, ANewSheetDropsARollStillAnimating) {
    Table t;
    t.game.DiceNewSheet(2);
    t.play({6, 6, 6, 6, 6}, Quintet);
    ASSERT_GT(t.game.roll(), 0);
    t.game.animationStep(t.source);
    ASSERT_TRUE(t.game.rolling());
    ASSERT_TRUE(t.game.DiceNewSheet(3));
    EXPECT_FALSE(t.game.rolling());
    EXPECT_EQ(t.game.rollTicks(), 0);
    EXPECT_FALSE(t.game.animationStep(t.source));
    EXPECT_FALSE(t.game.rollDone());
    EXPECT_FALSE(t.game.take(Chance)); // the new sheet's first player has not rolled
    EXPECT_FALSE(t.game.entry(0, Quintet));
    EXPECT_EQ(t.game.currentPlayer(), 0);
}
