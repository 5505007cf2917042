// SPDX-License-Identifier: GPL-3.0-or-later
// The computer player: the expert's table checked against an independent solver, the listed and random moves,
// and the removal of exactly the sticks a move names.

#include "games/stick_game/stick_ai.h"

#include "misere.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace stick;

namespace {

// Turns each character into its digit value, so "10204" becomes {1,0,2,0,4}; characters are not
// checked, so the input must be digits.
std::vector<int> counts(std::string_view position) {
    std::vector<int> c;
    for (char ch : position)
        c.push_back(ch - '0');
    return c;
}

// Rebuilds the digit string from the counts and hands it to the independent judge, so the table
// checks can work on count vectors while the judge keeps its string interface.
bool lostForMover(const std::vector<int>& c) {
    std::string p;
    for (int n : c)
        p += static_cast<char>('0' + n);
    return stick_test::lostForMover(p);
}

// Row r may hold 0 to r sticks, giving 2*3*4*5*6 = 720 combinations; skipping the all-empty board
// leaves the 719 positions the table test counts.
std::vector<std::string> everyPosition() {
    std::vector<std::string> all;
    for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 2; ++b)
            for (int c = 0; c <= 3; ++c)
                for (int d = 0; d <= 4; ++d)
                    for (int e = 0; e <= 5; ++e)
                        if (a + b + c + d + e > 0)
                            all.push_back({char('0' + a), char('0' + b), char('0' + c), char('0' + d), char('0' + e)});
    return all;
}

// Subtracts the move's count from the digit of its 1-based row, so "12345" with {5,1} gives
// "12344"; the count must not exceed that row's digit or the character drops below '0'.
std::string after(std::string position, StickMove m) {
    position[m.row - 1] = static_cast<char>(position[m.row - 1] - m.count);
    return position;
}

// Every move of a position string.
std::vector<StickMove> legalMoves(std::string_view position) {
    std::vector<StickMove> moves;
    // Reads the first kRowCount characters, so the position must have at least that many; a row
    // with digit n yields the n moves taking 1 to n sticks, so "00001" has exactly one move.
    for (int row = 1; row <= kRowCount; ++row)
        for (int k = 1; k <= position[row - 1] - '0'; ++k)
            moves.push_back({row, k});
    return moves;
}

} // namespace

TEST(StickMoveTable, EntriesAreDistinctLegalAndJudgedAsAnIndependentSolverJudgesThem) {
    const auto table = stickMoveTable();
    // The 601 entries split into 7 positions already lost for the mover, 582 whose move leaves the
    // opponent lost, and the 12 listed below whose move does not; the three counts are checked
    // after the loop.
    ASSERT_EQ(table.size(), 601u);
    std::set<std::string_view> positions;
    int winning = 0, lostAlready = 0;
    std::vector<std::string> otherMoves;
    for (const StickTableEntry& e : table) {
        // insert returns false on a repeat, so a duplicated position fails here and is named in
        // the message.
        EXPECT_TRUE(positions.insert(e.position).second) << e.position;
        ASSERT_EQ(e.position.size(), 5u);
        for (int row = 1; row <= kRowCount; ++row)
            EXPECT_LE(e.position[row - 1] - '0', row) << e.position;
        // A lost position has no winning move, so its entry's move is neither parsed nor judged.
        if (lostForMover(counts(e.position))) {
            ++lostAlready;
            continue;
        }
        const StickMove m = StickMove::fromText(e.move);
        ASSERT_FALSE(m.empty()) << e.position;
        // Guards the call to after below, which would otherwise push the row's digit below zero.
        ASSERT_LE(m.count, e.position[m.row - 1] - '0') << e.position << " " << e.move;
        EXPECT_EQ(m.text(), e.move);
        // The move counts as winning only when the judge finds the opponent lost in the resulting
        // position.
        if (lostForMover(counts(after(std::string(e.position), m))))
            ++winning;
        else
            otherMoves.push_back(std::string(e.position) + " " + std::string(e.move));
    }
    EXPECT_EQ(winning, 582);
    EXPECT_EQ(lostAlready, 7);
    const std::vector<std::string> expected = {"12010 02000", "11020 00020", "12202 00200", "12004 00003",
                                               "11245 01000", "10043 00010", "10042 00020", "02145 00001",
                                               "02122 00100", "02011 02000", "01031 00030", "01021 00020"};
    EXPECT_EQ(otherMoves, expected);

    int absent = 0, absentWon = 0;
    for (const std::string& p : everyPosition()) {
        // tableMove must answer for exactly the listed positions: 719 positions minus 601 listed
        // leaves the 118 absent ones, of which 17 are won for the mover yet have no entry.
        EXPECT_EQ(tableMove(p).has_value(), positions.count(p) == 1) << p;
        if (!positions.count(p)) {
            ++absent;
            absentWon += !lostForMover(counts(p));
        }
    }
    EXPECT_EQ(everyPosition().size(), 719u);
    EXPECT_EQ(absent, 118);
    EXPECT_EQ(absentWon, 17);
}

TEST(StickMoveTable, LookUpOfListedUnlistedAndMalformedPositions) {
    // Each case pairs a position with tableMove's answer: "12300" is listed with an empty move,
    // while "02200" is unlisted, and "00000", a short string, a row over its limit and a non-digit
    // give no answer at all.
    const struct {
        const char* position;
        std::optional<std::string_view> move;
    } cases[] = {
        {"12345", "00001"},      {"12340", "00040"},      {"12300", ""},          {"12010", "02000"},
        {"11020", "00020"},      {"10000", "10000"},      {"11000", "01000"},     {"00002", "00001"},
        {"02200", std::nullopt}, {"00000", std::nullopt}, {"1234", std::nullopt}, {"12346", std::nullopt},
        {"1x345", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tableMove(c.position), c.move) << c.position;
}

TEST(StickMove, TextRoundTripAndMalformedStrings) {
    EXPECT_EQ((StickMove{5, 1}).text(), "00001");
    EXPECT_EQ((StickMove{2, 2}).text(), "02000");
    EXPECT_EQ(StickMove{}.text(), "");
    // A move's text puts its count in its row's place among five digits; fromText rejects an empty
    // or all-zero string, two non-zero places, a wrong length or a non-digit.
    EXPECT_EQ(StickMove::fromText("00300"), (StickMove{3, 3}));
    for (const char* bad : {"", "00000", "01010", "0010", "00a00"})
        EXPECT_TRUE(StickMove::fromText(bad).empty()) << bad;
}

TEST(StickComputerMove, ExpertPlaysTheListedMoveFromAnyArrangementOfTheSticks) {
    const struct {
        const char* before;
        StickMove move;
        const char* after;
    } cases[] = {
        {"12345", {5, 1}, "12344"}, {"12340", {4, 4}, "12300"}, {"10000", {1, 1}, "00000"}, {"11000", {2, 1}, "10000"},
        {"12010", {2, 2}, "10010"}, {"11020", {4, 2}, "11000"}, {"00045", {5, 1}, "00044"}, {"02145", {5, 1}, "02144"},
    };
    // The move and the resulting position must not depend on the seed.
    for (const auto& c : cases)
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            platform::Random rng(seed);
            StickBoard b = StickBoard::fromPosition(c.before);
            const StickBoard start = b;
            EXPECT_EQ(StickComputerMove(b, true, rng), c.move) << c.before;
            EXPECT_EQ(b.position(), c.after) << c.before;
            // Only sticks of the move's row went, and only sticks that were on the table.
            for (int row = 1; row <= kRowCount; ++row)
                for (int i = 0; i < row; ++i)
                    if (b.state(row, i) != start.state(row, i)) {
                        EXPECT_EQ(row, c.move.row);
                        EXPECT_EQ(start.state(row, i), kOnTable);
                        EXPECT_EQ(b.state(row, i), kRemoved);
                    }
        }
}

TEST(StickComputerMove, RemovesOnlySticksOnTheTableWhenTheRowHasGaps) {
    // Row 5 holds sticks 0, 2 and 4; row 4 sticks 1 and 3. The expert takes one stick of row 5 from "00023"
    // ("00023 00001" is listed); a beginner move may take from either row.
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        for (bool expert : {true, false}) {
            StickBoard b;
            b.setState(4, 1, kOnTable);
            b.setState(4, 3, kOnTable);
            for (int i : {0, 2, 4})
                b.setState(5, i, kOnTable);
            // A default board has no stick on the table, so only the five stick states set above
            // appear in the position.
            ASSERT_EQ(b.position(), "00023");
            platform::Random rng(seed);
            const StickMove m = StickComputerMove(b, expert, rng);
            if (expert) {
                EXPECT_EQ(m, (StickMove{5, 1}));
            }
            // Rows 4 and 5 held all five sticks, so the move removes exactly m.count of them, and
            // the slots that were never on the table must stay removed.
            EXPECT_EQ(b.count(4) + b.count(5), 5 - m.count);
            for (int i : {0, 2})
                EXPECT_EQ(b.state(4, i), kRemoved);
            for (int i : {1, 3})
                EXPECT_EQ(b.state(5, i), kRemoved);
        }
    }
}

TEST(StickComputerMove, RandomMovesCoverEveryLegalMoveAndNoOther) {
    // Beginner ignores the table; the expert plays at random on the unlisted "02200" and on "12300", whose
    // entry lists no move.
    const struct {
        const char* position;
        bool expert;
    } cases[] = {{"12345", false}, {"10204", false}, {"00001", false}, {"02200", true}, {"12300", true}};
    for (const auto& c : cases) {
        std::set<std::string> seen;
        for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
            platform::Random rng(seed);
            StickBoard b = StickBoard::fromPosition(c.position);
            const StickMove m = StickComputerMove(b, c.expert, rng);
            // Over 2000 seeds every returned move must be legal and applied exactly, and together
            // the moves must cover every legal move, 15 for "12345" and one for "00001".
            ASSERT_FALSE(m.empty());
            ASSERT_LE(m.count, c.position[m.row - 1] - '0') << c.position << " " << m.text();
            ASSERT_EQ(b.position(), after(c.position, m));
            seen.insert(m.text());
        }
        std::set<std::string> all;
        for (StickMove m : legalMoves(c.position))
            all.insert(m.text());
        EXPECT_EQ(seen, all) << c.position;
    }
}

TEST(StickComputerMove, ABoardWithoutSticksOnTheTableGetsNoMove) {
    platform::Random rng(3);
    StickBoard b;
    b.setState(3, 1, kSelected); // a selected stick is not on the table
    const StickBoard before = b;
    for (bool expert : {true, false}) {
        // The same generator is reused for both player kinds; either way an empty move comes back
        // and the board, selected stick included, stays as it was.
        EXPECT_TRUE(StickComputerMove(b, expert, rng).empty());
        EXPECT_EQ(b, before);
    }
}

TEST(StickComputerMove, ExpertWinsTheFourRowGameFirstAndTheThreeRowGameSecondAgainstEveryReply) {
    // Where the expert is to move it plays its listed move (every position reached has one); the opponent tries
    // every move. The expert must never take the last stick.
    std::map<std::string, bool> memo;
    // Returns whether the expert wins from p with its listed moves against every reply; it is a
    // std::function so the lambda can call itself, and results are memoized per position and side
    // to move.
    std::function<bool(const std::string&, bool)> expertWins = [&](const std::string& p, bool expertToMove) {
        if (p == "00000")
            return expertToMove; // the side that just moved took the last stick
        // The suffix keeps the same position with different sides to move apart in the memo.
        const std::string key = p + (expertToMove ? "e" : "o");
        if (auto it = memo.find(key); it != memo.end())
            return it->second;
        bool result;
        if (expertToMove) {
            const auto listed = tableMove(p);
            EXPECT_TRUE(listed && !listed->empty()) << p;
            // A missing or empty listed move counts as a loss, on top of failing the expectation
            // above.
            result = listed && !listed->empty() && expertWins(after(p, StickMove::fromText(*listed)), false);
        } else {
            result = true;
            // The conjunction stops at the first reply the expert loses to, so later replies are
            // not explored once the result is false.
            for (StickMove m : legalMoves(p))
                result = result && expertWins(after(p, m), true);
        }
        return memo[key] = result;
    };
    // "12340" is won for the mover (xor 1^2^3^4 = 4), while "12300" (xor 0) is lost for the mover,
    // so the expert plays second there.
    EXPECT_TRUE(expertWins("12340", true));
    EXPECT_TRUE(expertWins("12300", false));
}

TEST(RandomBetween, StaysInItsRangeAndReachesBothEnds) {
    // Bounds are inclusive: the single-value ranges {0,0} and {1,1} must return their one value
    // every time.
    const struct { int lo, hi; } ranges[] = {{1000, 2500}, {0, 0}, {1, 5}, {0, 4}, {1, 1}};
    platform::Random rng(11);
    for (const auto& r : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int n = RandomBetween(rng, r.lo, r.hi);
            ASSERT_GE(n, r.lo);
            ASSERT_LE(n, r.hi);
            seen.insert(n);
        }
        EXPECT_EQ(*seen.begin(), r.lo);
        EXPECT_EQ(*seen.rbegin(), r.hi);
        // For the wide range 1000 to 2500 only the two ends are required to appear; ranges of
        // fewer than ten values must show every value within 20000 draws.
        if (r.hi - r.lo < 10) {
            EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo + 1);
        }
    }
}

TEST(RandomBetween, ASeedReplaysTheSameDraws) {
    // Two generators built from one seed must yield identical sequences of draws.
    platform::Random a(42), b(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(RandomBetween(a, 1, 5), RandomBetween(b, 1, 5));
}
