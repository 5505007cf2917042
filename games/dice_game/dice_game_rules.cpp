// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice_game_rules.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace dice_game {

// Counts are indexed by face; values outside 1..kFaces, such as the 0 of a die not yet rolled, are
// not counted.
FaceCounts DiceCountFaces(const Dice& dice) {
    FaceCounts counts{};
    for (int d : dice)
        if (d >= 1 && d <= kFaces)
            ++counts[static_cast<std::size_t>(d)];
    return counts;
}

// Example {3, 3, 3, 5, 5}: Threes 9, Fives 10, Pair 10 (the fives), Three of a Kind 9, no
// straight, Two Pair 10 + 6 = 16, Full House 9 + 10 = 19, Chance 19.
DiceResults DiceEvaluate(const Dice& dice) {
    const FaceCounts count = DiceCountFaces(dice);
    auto c = [&](int face) { return count[static_cast<std::size_t>(face)]; };
    DiceResults r;
    auto set = [&](int row, int v) { r.value[static_cast<std::size_t>(row)] = v; };

    for (int k = Ones; k <= Sixes; ++k)
        set(k, k * c(k));

    // Pair: the highest face shown at least twice (a triple or more counts too).
    for (int f = kFaces; f >= 1; --f)
        if (c(f) >= 2) {
            set(Pair, 2 * f);
            break;
        }

    // Of a kind: only the matching dice count. At most one face shows three or more times.
    for (int f = kFaces; f >= 1; --f) {
        if (c(f) >= 3)
            set(ThreeOfAKind, 3 * f);
        if (c(f) >= 4)
            set(FourOfAKind, 4 * f);
        if (c(f) == 5)
            set(Quintet, 50);
    }

    // Straights: five different faces, which leaves out exactly one of 1 and 6.
    const bool noRepeat = r[Pair] == 0 && r[ThreeOfAKind] == 0 && r[FourOfAKind] == 0 && r[Quintet] == 0;
    if (noRepeat && c(6) == 0)
        set(SmallStraight, 15);
    if (noRepeat && c(1) == 0)
        set(LargeStraight, 20);

    // Two Pair: the Pair plus a second, different face shown at least twice. Full House: the triple plus a
    // different face shown exactly twice.
    const int pairFace = r[Pair] / 2;
    const int tripleFace = r[ThreeOfAKind] / 3;
    for (int f = 1; f <= kFaces; ++f) {
        if (r[Pair] > 0 && f != pairFace && c(f) >= 2)
            set(TwoPair, r[Pair] + 2 * f);
        if (r[ThreeOfAKind] > 0 && f != tripleFace && c(f) == 2)
            set(FullHouse, r[ThreeOfAKind] + 2 * f);
    }

    int sum = 0;
    for (int d : dice)
        sum += d;
    set(Chance, sum);
    return r;
}

// Skips blanks and tabs, takes one sign, then reads digits up to the first other character; no
// digits gives 0, and too large a value stays at the int64 maximum: " -42x" gives -42.
std::int64_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        n = n > (kMax - digit) / 10 ? kMax : n * 10 + digit;
    }
    return negative ? -n : n;
}

// Example: r 0.5 gives 4 and r 0.999 gives 6; a NaN fails r >= 0 and gives 1.
int faceFrom(double r) {
    // floor(6 r) + 1; a real outside [0, 1) (or not a number) still gives a face of 1 to 6.
    if (!(r >= 0.0))
        return 1;
    if (r >= 1.0)
        return kFaces;
    return std::min(kFaces, static_cast<int>(kFaces * r) + 1);
}

bool QuintetGame::DiceNewSheet(int playerCount) {
    if (playerCount < 1 || playerCount > kMaxPlayers)
        return false;
    playerCount_ = playerCount;
    sheet_ = {};
    // Sum, Bonus and Final Sum start at 0, not empty: take reads UpperSum directly, and sheetFull
    // needs every row filled, even a Bonus that was never earned.
    for (int p = 0; p < playerCount_; ++p)
        for (int row : {UpperSum, Bonus, FinalSum})
            sheet_[static_cast<std::size_t>(p)][static_cast<std::size_t>(row)] = 0;
    rollEnabled_ = true;
    rollCount_ = 0;
    rollDone_ = false;
    rolling_ = false;
    rollTicks_ = 0;
    gameOver_ = false;
    resetDice();
    currentPlayer_ = 0;
    return true;
}

void QuintetGame::resetDice() {
    free_.fill(true);
    dice_.fill(0);
}

// Returns the roll's number within the turn, or 0 if rolling is off; the last allowed roll turns
// rolling off until the next player.
int QuintetGame::roll() {
    if (!rollEnabled_)
        return 0;
    rolling_ = true;
    const int number = ++rollCount_;
    rollDone_ = false;
    if (rollCount_ == kRollsPerTurn) {
        rollCount_ = 0;
        rollEnabled_ = false;
    }
    return number;
}

// On each tick, free dice take new faces and held ones keep theirs; after kRollTicks ticks the
// dice are scored and true is returned once.
bool QuintetGame::animationStep(const std::function<double()>& nextReal) {
    if (!rolling_)
        return false;
    rollDone_ = false;
    ++rollTicks_;
    for (std::size_t i = 0; i < kDice; ++i)
        if (free_[i])
            dice_[i] = faceFrom(nextReal());
    if (rollTicks_ < kRollTicks)
        return false;
    rolling_ = false;
    rollTicks_ = 0;
    rollDone_ = true;
    results_ = DiceEvaluate(dice_);
    return true;
}

// Allowed only after a roll has finished; holds last until DiceNextPlayer or a new sheet frees
// every die.
bool QuintetGame::holdOrRelease(int die) {
    if (!rollDone_ || die < 0 || die >= kDice)
        return false;
    free_[static_cast<std::size_t>(die)] = !free_[static_cast<std::size_t>(die)];
    return true;
}

std::optional<int> QuintetGame::entry(int player, int row) const {
    if (player < 0 || player >= kMaxPlayers || row < 1 || row > kRows)
        return std::nullopt;
    return sheet_[static_cast<std::size_t>(player)][static_cast<std::size_t>(row)];
}

std::optional<int> QuintetGame::takeValue(int row) const {
    // Gives nothing until a roll has finished, for a non-category row, or for a row the current
    // player has already filled.
    if (!rollDone_ || !isCategory(row) || entry(currentPlayer_, row).has_value())
        return std::nullopt;
    return results_[row];
}

bool QuintetGame::take(int row) {
    const std::optional<int> value = takeValue(row);
    if (!value)
        return false;
    Column& column = sheet_[static_cast<std::size_t>(currentPlayer_)];
    auto at = [&](int r) -> std::optional<int>& { return column[static_cast<std::size_t>(r)]; };
    at(row) = *value;
    if (row <= Sixes)
        at(UpperSum) = at(UpperSum).value_or(0) + *value;
    if (*at(UpperSum) >= kBonusThreshold)
        at(Bonus) = kBonus;
    int total = 0;
    // Adding from UpperSum through Chance counts the upper faces once, through their sum.
    for (int r = UpperSum; r <= Chance; ++r)
        total += at(r).value_or(0);
    at(FinalSum) = total;

    // The turn passes before the full-sheet check, so the game ends with rolling disabled.
    DiceNextPlayer();
    if (sheetFull()) {
        gameOver_ = true;
        rollEnabled_ = false;
    }
    return true;
}

void QuintetGame::DiceNextPlayer() {
    currentPlayer_ = currentPlayer_ == playerCount_ - 1 ? 0 : currentPlayer_ + 1;
    rollEnabled_ = true;
    rollCount_ = 0;
    rollDone_ = false;
    resetDice();
}

bool QuintetGame::sheetFull() const {
    for (int p = 0; p < playerCount_; ++p)
        for (int row = 1; row <= kRows; ++row)
            if (!entry(p, row))
                return false;
    return playerCount_ > 0;
}

int QuintetGame::winner() const {
    // Only a strictly higher total takes the lead, so a tie goes to the lowest-numbered player.
    int w = 0;
    for (int p = 1; p < playerCount_; ++p)
        if (total(p) > total(w))
            w = p;
    return w;
}

} // namespace dice_game
