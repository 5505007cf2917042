// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An independent judge of stick positions for the tests: whoever takes the last stick loses.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace stick_test {

// Whether the side to move loses with best play; the empty board is won (the other side took the last stick).
inline bool lostForMover(std::string_view position) {
    int total = 0, largest = 0, x = 0;
    for (char ch : position) {
        const int n = ch - '0';
        total += n;
        largest = std::max(largest, n);
        x ^= n;
    }
    if (total == 0)
        return false;
    if (largest <= 1)
        return total % 2 == 1;
    return x == 0;
}

// A move (row, count) that leaves the other side lost, or (0, 0) when there is none.
inline std::pair<int, int> winningMove(std::string_view position) {
    for (int row = 1; row <= static_cast<int>(position.size()); ++row)
        for (int k = 1; k <= position[row - 1] - '0'; ++k) {
            std::string after(position);
            after[row - 1] = static_cast<char>(after[row - 1] - k);
            if (lostForMover(after))
                return {row, k};
        }
    return {0, 0};
}

} // namespace stick_test
