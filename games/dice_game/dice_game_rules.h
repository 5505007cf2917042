// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five-dice game "Quintet": the value each of the fifteen scoring categories gives for five dice, and one
// game's turns for one to four players (up to three rolls a turn, held dice, one category taken per turn, the upper
// bonus and the totals). Standard library only; the dice come from a generator the caller passes in.

#include "platform/random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace dice_game {

constexpr int kDice = 5;
constexpr int kFaces = 6;
constexpr int kRows = 18; // rows of a player's column on the score sheet, numbered 1 to 18
constexpr int kMaxPlayers = 4;
constexpr int kRollsPerTurn = 3;
constexpr int kRollTicks = 4; // animation steps of one roll; the dice settle on the last
constexpr int kBonusThreshold = 63;
constexpr int kBonus = 50;

// The rows of the score sheet. Rows 7, 8 and 18 are sums the sheet keeps; the others are the scoring categories.
enum Row : int {
    Ones = 1,
    Twos,
    Threes,
    Fours,
    Fives,
    Sixes,
    UpperSum,
    Bonus,
    Pair,
    TwoPair,
    ThreeOfAKind,
    FourOfAKind,
    SmallStraight,
    LargeStraight,
    FullHouse,
    Quintet,
    Chance,
    FinalSum,
};

// Whether a row is a category a player can take (1 to 6 and 9 to 17).
constexpr bool isCategory(int row) {
    return (row >= Ones && row <= Sixes) || (row >= Pair && row <= Chance);
}

// Five dice, each 1 to 6 (0 while a turn has not been rolled).
using Dice = std::array<int, kDice>;

// How many dice show each face; index 0 is unused.
using FaceCounts = std::array<int, kFaces + 1>;
FaceCounts DiceCountFaces(const Dice& dice);

// What each category gives for a set of dice, indexed by row; the sum rows (7, 8, 18) are always 0.
struct DiceResults {
    std::array<int, kRows + 1> value{};
    int operator[](int row) const { return row >= 1 && row <= kRows ? value[static_cast<std::size_t>(row)] : 0; }
    bool operator==(const DiceResults&) const = default;
};

// The fifteen categories' values for five dice of 1 to 6. Pure: nothing carries over between calls.
DiceResults DiceEvaluate(const Dice& dice);

// The face a die shows for a real r in [0, 1): floor(6 r) + 1, kept within 1 to 6.
int faceFrom(double r);

// The number a text reads as: its leading whole number after blanks, with an optional sign; 0 when there is none.
// Saturates instead of overflowing, so a damaged stored value can never wrap around.
std::int64_t leadingNumber(std::string_view text);

// One game on one score sheet. The window calls the events below and mirrors the state after each.
class QuintetGame {
public:
    using Column = std::array<std::optional<int>, kRows + 1>; // index 0 unused; empty = not taken yet

    // Starts a sheet for 1 to 4 players: every entry empty but the three sums of each playing column, which are 0;
    // player 1 to roll, all dice free and 0. A roll still animating is dropped, so the new sheet's first player
    // never finds dice settled that they did not roll. Another count is refused (false) and changes nothing.
    bool DiceNewSheet(int playerCount);

    // A click on Roll Dice. Starts the animation unless it runs already (a further click counts a roll but does not
    // restart the steps) and answers the number of this roll in the turn (1 to 3), or 0 when rolling is disabled.
    // The third roll disables rolling until the next turn.
    int roll();
    // One animation step: throws the free dice, each from a real r in [0, 1) as floor(6 r) + 1. Answers true on
    // the last step, when the dice have settled and the category results are ready.
    bool animationStep(const std::function<double()>& nextReal);
    bool animationStep(platform::Random& rng) {
        return animationStep([&rng] { return rng.next(); });
    }
    // Holds a free die or releases a held one; only between a settled roll and the take (false otherwise).
    bool holdOrRelease(int die);

    // The value a take of `row` would write for the current player, or nothing when the take is not possible (no
    // settled roll, not a category, or already taken). A value of 0 is a sacrifice the player should confirm.
    std::optional<int> takeValue(int row) const;
    // Writes the entry, updates sum, bonus and total, and hands the turn on. After the last open entry of the last
    // column the game is over and rolling is disabled. False when the take is not possible.
    bool take(int row);

    // The winner (0-based): the first player with the highest total.
    int winner() const;

    int playerCount() const { return playerCount_; }
    int currentPlayer() const { return currentPlayer_; }
    int rollCount() const { return rollCount_; }
    bool rollEnabled() const { return rollEnabled_; }
    bool rollDone() const { return rollDone_; }
    bool rolling() const { return rolling_; }
    int rollTicks() const { return rollTicks_; }
    bool gameOver() const { return gameOver_; }
    bool dieFree(int die) const { return free_.at(static_cast<std::size_t>(die)); }
    const Dice& dice() const { return dice_; }
    const DiceResults& results() const { return results_; }
    // The entry of `player` (0 to 3) in `row` (1 to 18); empty when not taken (or the column is not playing).
    std::optional<int> entry(int player, int row) const;
    int total(int player) const { return entry(player, FinalSum).value_or(0); }

private:
    void resetDice();
    void DiceNextPlayer();
    bool sheetFull() const;

    int playerCount_ = 0;
    int currentPlayer_ = 0;
    int rollCount_ = 0;
    bool rollEnabled_ = false;
    bool rollDone_ = false;
    bool rolling_ = false;
    int rollTicks_ = 0;
    bool gameOver_ = false;
    std::array<bool, kDice> free_{true, true, true, true, true};
    Dice dice_{};
    DiceResults results_{};
    std::array<Column, kMaxPlayers> sheet_{};
};

} // namespace dice_game
