// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the checkers window shows and edits beside the board: the three game clocks, counted in exact
// tenths of a second, their label text, and the numbers typed into the search-limit boxes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace checkers {

// One clock: whole minutes and the tenths of a second below the next minute (0..599).
struct GameClock {
    int minutes = 0;
    int tenths = 0;

    // Adds tenths of a second; whole minutes move into `minutes`.
    void add(int moreTenths);
    friend bool operator==(const GameClock&, const GameClock&) = default;
};

// "<minutes> Min <seconds with one decimal> Sec", as in "2 Min 7.0 Sec" or "0 Min 12.3 Sec".
std::string ClockText(const GameClock& clock);

// The two players' clocks; the game clock is their sum.
struct GameClocks {
    GameClock player1;
    GameClock player2;

    GameClock total() const;
    // The clock of side 1 or 2.
    GameClock& of(int player) { return player == 1 ? player1 : player2; }
};

// A span of milliseconds in tenths of a second, rounded half to even (3260 ms is 33 tenths, 3250 ms 32).
int TenthsFromMillis(std::uint32_t millis);

// The number typed into a search-limit box: a decimal with optional sign, fraction and exponent, blanks around
// it allowed, rounded half to even. Nothing when the text is no number or its value leaves the 32-bit range.
std::optional<int> BoxNumber(std::string_view text);

} // namespace checkers
