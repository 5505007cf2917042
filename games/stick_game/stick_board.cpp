// SPDX-License-Identifier: GPL-3.0-or-later
#include "stick_board.h"

namespace stick {

// Every stick starts removed; fromPosition relies on this for the rows and sticks it leaves unset.
StickBoard::StickBoard() {
    for (auto& row : sticks_)
        row.fill(kRemoved);
}

StickBoard StickBoard::fromPosition(std::string_view position) {
    StickBoard b;
    // A position shorter than five leaves the later rows removed, and any non-digit counts as 0;
    // for example "3" gives row 1 a single stick.
    for (int row = 1; row <= kRowCount && row <= static_cast<int>(position.size()); ++row) {
        const char c = position[row - 1];
        const int n = c >= '0' && c <= '9' ? c - '0' : 0;
        for (int i = 0; i < row && i < n; ++i)
            b.setState(row, i, kOnTable);
    }
    return b;
}

void StickBoard::setRow(int row, StickState s) {
    for (int i = 0; i < row; ++i)
        setState(row, i, s);
}

int StickBoard::count(int row) const {
    int n = 0;
    // Only sticks in state 0 count: selected sticks are left out, so position() does not include
    // them.
    for (int i = 0; i < row; ++i)
        n += state(row, i) == kOnTable;
    return n;
}

bool StickBoard::anyVisible() const {
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i)
            if (state(row, i) != kRemoved)
                return true;
    return false;
}

bool StickBoard::anySelected(int row) const {
    for (int i = 0; i < row; ++i)
        if (state(row, i) == kSelected)
            return true;
    return false;
}

std::string StickBoard::position() const {
    // For example, the full board with one stick of row 3 selected gives "12245".
    std::string s(kRowCount, '0');
    for (int row = 1; row <= kRowCount; ++row)
        s[row - 1] = static_cast<char>('0' + count(row));
    return s;
}

} // namespace stick
