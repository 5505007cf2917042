// SPDX-License-Identifier: GPL-3.0-or-later
// The fifteen categories' values for five dice.

#include "games/dice_game/dice_game_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace dice_game;

namespace {

struct Case {
    Dice dice;
    std::map<int, int> nonZero; // every other row must be 0
};

const Case kCases[] = {
    {{6, 6, 6, 6, 6}, {{Sixes, 30}, {Pair, 12}, {ThreeOfAKind, 18}, {FourOfAKind, 24}, {Quintet, 50}, {Chance, 30}}},
    {{1, 1, 1, 1, 1}, {{Ones, 5}, {Pair, 2}, {ThreeOfAKind, 3}, {FourOfAKind, 4}, {Quintet, 50}, {Chance, 5}}},
    {{2, 2, 5, 5, 5},
     {{Twos, 4}, {Fives, 15}, {Pair, 10}, {TwoPair, 14}, {ThreeOfAKind, 15}, {FullHouse, 19}, {Chance, 19}}},
    {{3, 3, 3, 5, 5},
     {{Threes, 9}, {Fives, 10}, {Pair, 10}, {TwoPair, 16}, {ThreeOfAKind, 9}, {FullHouse, 19}, {Chance, 19}}},
    {{4, 4, 4, 4, 2}, {{Twos, 2}, {Fours, 16}, {Pair, 8}, {ThreeOfAKind, 12}, {FourOfAKind, 16}, {Chance, 18}}},
    {{5, 5, 5, 1, 2}, {{Ones, 1}, {Twos, 2}, {Fives, 15}, {Pair, 10}, {ThreeOfAKind, 15}, {Chance, 18}}},
    {{1, 1, 3, 3, 6}, {{Ones, 2}, {Threes, 6}, {Sixes, 6}, {Pair, 6}, {TwoPair, 8}, {Chance, 14}}},
    {{1, 1, 2, 2, 3}, {{Ones, 2}, {Twos, 4}, {Threes, 3}, {Pair, 4}, {TwoPair, 6}, {Chance, 9}}},
    {{1, 2, 3, 4, 5}, {{Ones, 1}, {Twos, 2}, {Threes, 3}, {Fours, 4}, {Fives, 5}, {SmallStraight, 15}, {Chance, 15}}},
    {{6, 5, 4, 3, 2}, {{Twos, 2}, {Threes, 3}, {Fours, 4}, {Fives, 5}, {Sixes, 6}, {LargeStraight, 20}, {Chance, 20}}},
    {{1, 2, 3, 4, 6}, {{Ones, 1}, {Twos, 2}, {Threes, 3}, {Fours, 4}, {Sixes, 6}, {Chance, 16}}},
    // A lone pair among three singles, and a triple whose other two dice differ: no Two Pair, no Full House.
    {{2, 6, 6, 3, 4}, {{Twos, 2}, {Threes, 3}, {Fours, 4}, {Sixes, 12}, {Pair, 12}, {Chance, 21}}},
    // The higher pair is the Pair; the second face is added once, whichever order the dice come in.
    {{6, 2, 2, 6, 1}, {{Ones, 1}, {Twos, 4}, {Sixes, 12}, {Pair, 12}, {TwoPair, 16}, {Chance, 17}}},
    // A four with the fifth die making no pair: Two Pair needs a different face.
    {{3, 3, 3, 3, 1}, {{Ones, 1}, {Threes, 12}, {Pair, 6}, {ThreeOfAKind, 9}, {FourOfAKind, 12}, {Chance, 13}}},
};

std::string show(const Dice& d) {
    std::string s;
    for (int v : d)
        s += std::to_string(v) + ' ';
    return s;
}

} // namespace

TEST(DiceScoring, EachCaseGivesExactlyItsResults) {
    for (const Case& c : kCases) {
        Dice dice = c.dice;
        std::sort(dice.begin(), dice.end());
        // Every order of the dice gives the same results.
        do {
            const DiceResults r = DiceEvaluate(dice);
            for (int row = 1; row <= kRows; ++row) {
                const auto it = c.nonZero.find(row);
                EXPECT_EQ(r[row], it == c.nonZero.end() ? 0 : it->second) << show(dice) << "row " << row;
            }
        } while (std::next_permutation(dice.begin(), dice.end()));
    }
}

TEST(DiceScoring, EvaluatingAgainCarriesNothingOver) {
    const DiceResults quintet = DiceEvaluate({6, 6, 6, 6, 6});
    const DiceResults straight = DiceEvaluate({1, 2, 3, 4, 5});
    EXPECT_EQ(straight[Quintet], 0);
    EXPECT_EQ(straight[Pair], 0);
    EXPECT_EQ(DiceEvaluate({6, 6, 6, 6, 6}), quintet);
    EXPECT_EQ(DiceEvaluate({1, 2, 3, 4, 5}), straight);
}

// Over every one of the 7776 throws: the rules the categories follow, stated independently of how they are found.
TEST(DiceScoring, EveryThrowFollowsTheCategoryRules) {
    int smallStraights = 0, largeStraights = 0, fullHouses = 0;
    for (int n = 0; n < 7776; ++n) {
        Dice d;
        for (int i = 0, m = n; i < kDice; ++i, m /= 6)
            d[static_cast<std::size_t>(i)] = m % 6 + 1;
        const DiceResults r = DiceEvaluate(d);
        const FaceCounts c = DiceCountFaces(d);
        int sum = 0, best = 0, faces = 0, pairFaces = 0, highestPair = 0;
        for (int f = 1; f <= 6; ++f) {
            sum += f * c[f];
            faces += c[f] > 0;
            best = std::max(best, c[f]);
            if (c[f] >= 2) {
                ++pairFaces;
                highestPair = f;
            }
        }
        ASSERT_EQ(sum, r[Chance]) << show(d);
        for (int k = 1; k <= 6; ++k)
            ASSERT_EQ(r[k], k * c[k]) << show(d);
        ASSERT_EQ(r[Pair], 2 * highestPair) << show(d);
        ASSERT_EQ(r[TwoPair] > 0, pairFaces == 2) << show(d);
        ASSERT_EQ(r[ThreeOfAKind] > 0, best >= 3) << show(d);
        ASSERT_EQ(r[FourOfAKind] > 0, best >= 4) << show(d);
        ASSERT_EQ(r[Quintet], best == 5 ? 50 : 0) << show(d);
        // A full house is a triple and a pair of another face, and then scores all five dice.
        ASSERT_EQ(r[FullHouse] > 0, best == 3 && pairFaces == 2) << show(d);
        if (r[FullHouse] > 0) {
            ASSERT_EQ(r[FullHouse], sum) << show(d);
        }
        ASSERT_EQ(r[SmallStraight], faces == 5 && c[6] == 0 ? 15 : 0) << show(d);
        ASSERT_EQ(r[LargeStraight], faces == 5 && c[1] == 0 ? 20 : 0) << show(d);
        for (int row : {UpperSum, Bonus, FinalSum})
            ASSERT_EQ(r[row], 0);
        smallStraights += r[SmallStraight] > 0;
        largeStraights += r[LargeStraight] > 0;
        fullHouses += r[FullHouse] > 0;
    }
    EXPECT_EQ(smallStraights, 120); // the 5! orders of 1-2-3-4-5
    EXPECT_EQ(largeStraights, 120);
    EXPECT_EQ(fullHouses, 300); // 6 x 5 face choices x 10 placements
}

TEST(DiceScoring, TextsReadAsTheirLeadingNumber) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 0},
        {"0", 0},
        {"250", 250},
        {"  42", 42},
        {"-7", -7},
        {"+15", 15},
        {"12abc", 12},
        {"abc", 0},
        {"3.9", 3},
        {"\t9 ", 9},
        {"-", 0},
        {"٣", 0},
        {"99999999999999999999999999", INT64_MAX},
    };
    for (auto [text, want] : cases)
        EXPECT_EQ(leadingNumber(text), want) << '"' << text << '"';
}
