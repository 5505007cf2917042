// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stick game's board: fifteen sticks in five rows, row r holding r sticks, each on the table, selected by the
// side to move, or removed. Plain C++: the window mirrors it, the computer player reads and changes it.

#include <array>
#include <string>
#include <string_view>

namespace stick {

// The state of one stick; the numbers are those a stick's tag holds.
enum StickState : int { kOnTable = 0, kSelected = 1, kRemoved = 2 };

constexpr int kRowCount = 5;
constexpr int kStickCount = 15;

class StickBoard {
public:
    // A board with every stick removed.
    StickBoard();
    // A board whose row r holds the first count(r) sticks on the table and the others removed; `position` is the
    // five-digit position string ("12345" is the full board). Digits beyond a row's length are cut to it.
    static StickBoard fromPosition(std::string_view position);

    // Rows count from 1 to 5, sticks of row r from 0 to r - 1.
    StickState state(int row, int index) const { return sticks_[row - 1][index]; }
    void setState(int row, int index, StickState s) { sticks_[row - 1][index] = s; }
    void setRow(int row, StickState s);

    // The number of sticks of the row on the table (state 0).
    int count(int row) const;
    // Whether any stick is still shown: on the table or selected.
    bool anyVisible() const;
    // Whether any stick of the row is selected.
    bool anySelected(int row) const;
    // The counts of rows 1 to 5, one decimal digit each ("12345" for the full board).
    std::string position() const;

    bool operator==(const StickBoard&) const = default;

private:
    std::array<std::array<StickState, kRowCount>, kRowCount> sticks_;
};

// Whether a stick index names a stick of the board.
constexpr bool validStick(int row, int index) {
    return row >= 1 && row <= kRowCount && index >= 0 && index < row;
}

} // namespace stick
