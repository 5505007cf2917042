// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards for the chess tests, drawn as eight rows from the top (row 0) to the bottom (row 7): "rnbqkp" black,
// "RNBQKP" white, "." empty, and digits for codes without a piece ("7", "8", "9", "0" for 10, "X" for 17); and
// the same board seen from the other side.

#include "games/chess/chess_rules.h"

#include <array>
#include <string_view>

namespace chess_test {

inline chess::Board board(const std::array<std::string_view, 8>& rows) {
    chess::Board b;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const char c = rows[y][x];
            std::uint8_t code = 0;
            switch (c) {
            case 'r':
                code = 1;
                break;
            case 'n':
                code = 2;
                break;
            case 'b':
                code = 3;
                break;
            case 'q':
                code = 4;
                break;
            case 'k':
                code = 5;
                break;
            case 'p':
                code = 6;
                break;
            case 'R':
                code = 11;
                break;
            case 'N':
                code = 12;
                break;
            case 'B':
                code = 13;
                break;
            case 'Q':
                code = 14;
                break;
            case 'K':
                code = 15;
                break;
            case 'P':
                code = 16;
                break;
            case '7':
                code = 7;
                break;
            case '8':
                code = 8;
                break;
            case '9':
                code = 9;
                break;
            case '0':
                code = 10;
                break;
            case 'X':
                code = 17;
                break;
            default:
                code = 0;
                break;
            }
            b(x, y) = code;
        }
    return b;
}

// The board seen from the other side: rows turned over, each piece changed to the other colour.
inline chess::Board mirrored(const chess::Board& b) {
    chess::Board m;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const int code = b(x, 7 - y);
            m(x, y) = static_cast<std::uint8_t>(chess::isBlack(code)   ? code + chess::kWhite
                                                : chess::isWhite(code) ? code - chess::kWhite
                                                                       : code);
        }
    return m;
}

inline chess::Move mirrored(const chess::Move& m) {
    return {m.x1, 7 - m.y1, m.x2, 7 - m.y2};
}

} // namespace chess_test
