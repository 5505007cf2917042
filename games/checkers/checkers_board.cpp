// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_board.h"

namespace checkers {

// Row and column are both 1-based, so x = 3, y = 2 gives (2 - 1) * 10 + 3 - 1 = 12. A column or
// row outside 1..10 gives OffBoard instead of an index that would wrap into a neighbouring row.
int SquareFromXY(int x, int y) {
    if (x < 1 || x > 10 || y < 1 || y > 10)
        return OffBoard;
    return (y - 1) * 10 + x - 1;
}

void XYFromSquare(int square, int& x, int& y) {
    if (square < 0 || square > 99) {
        x = y = 0;
        return;
    }
    // Square 12 gives y = 12 / 10 + 1 = 2 and x = 12 % 10 + 1 = 3, the inverse of SquareFromXY.
    y = square / 10 + 1;
    x = square % 10 + 1;
}

namespace {
// Takes both the index and the column and row so that either public lookup can pass in the pair it
// derived. An invalid pair returns the default info (OnBoard false, Square OffBoard). The scan
// stops at the first live piece on the square. Captured pieces have X = Y = 0, and the Square test
// skips them as well.
SquareInfo infoAt(const PieceList& list, int x, int y, int square) {
    SquareInfo info;
    if (square < 0 || square > 99 || x < 1 || x > 10 || y < 1 || y > 10)
        return info;
    info.X = x;
    info.Y = y;
    info.Square = square;
    info.OnBoard = true;
    for (int i = 1; i <= PieceCount; ++i) {
        const PieceRec& p = list[i];
        if (p.X == x && p.Y == y && p.Square != OffBoard) {
            info.Occupied = true;
            info.Piece = i;
            info.Owner = ownerOfPiece(i);
            info.King = p.isKing();
            break;
        }
    }
    return info;
}
} // namespace

SquareInfo GetSquareInfo(const PieceList& list, int square) {
    int x = 0, y = 0;
    XYFromSquare(square, x, y);
    return infoAt(list, x, y, square);
}

SquareInfo GetSquareInfoXY(const PieceList& list, int x, int y) {
    return infoAt(list, x, y, SquareFromXY(x, y));
}

// Square keeps OffBoard for an index outside 0..99 and becomes NoPiece for an empty board square.
// The search therefore can tell "no such square" from "nobody there".
StateSquareInfo FindPieceInState(const PackedState& state, int square) {
    StateSquareInfo info;
    if (square < 0 || square > 99)
        return info;
    for (int i = 1; i <= PieceCount; ++i) {
        if (state[2 * (i - 1)] == square) {
            info.Square = square;
            info.Owner = ownerOfPiece(i);
            info.Piece = i;
            info.King = state[2 * (i - 1) + 1] != 0;
            return info;
        }
    }
    info.Square = NoPiece;
    return info;
}

PackedState PackBoard(const PieceList& list) {
    PackedState s{};
    for (int i = 1; i <= PieceCount; ++i) {
        // OffBoard (107) fits in a byte. A king's -1 masked with 0xFF packs as 255, and a man
        // packs as 0.
        s[2 * (i - 1)] = static_cast<std::uint8_t>(list[i].Square);
        s[2 * (i - 1) + 1] = static_cast<std::uint8_t>(list[i].King & 0xFF);
    }
    return s;
}

int CountBoardPieces(const PieceList& list) {
    int n = 0;
    for (int i = 1; i <= PieceCount; ++i)
        n += list[i].Square != OffBoard;
    return n;
}

int CountStatePieces(const PackedState& state) {
    int n = 0;
    for (int i = 1; i <= PieceCount; ++i)
        n += state[2 * (i - 1)] != OffBoard;
    return n;
}

int CountPlayerPieces(const PieceList& list, int player) {
    int n = 0;
    for (int i = firstPieceOf(player); i <= lastPieceOf(player); ++i)
        n += list[i].Square != OffBoard;
    return n;
}

bool BoardGameOver(const PieceList& list) {
    return CountPlayerPieces(list, 1) == 0 || CountPlayerPieces(list, 2) == 0;
}

// Works like BoardGameOver on the packed form: bytes of pieces 1..20 count for player 1 and pieces
// 21..40 for player 2, matching ownerOfPiece.
bool StateGameOver(const PackedState& state) {
    int a = 0, b = 0;
    for (int i = 1; i <= 20; ++i)
        a += state[2 * (i - 1)] != OffBoard;
    for (int i = 21; i <= PieceCount; ++i)
        b += state[2 * (i - 1)] != OffBoard;
    return a == 0 || b == 0;
}

PieceList StartingPieces() {
    PieceList list;
    int next = 1;
    // Squares are walked in index order, so piece numbers follow the board. Square 60 is (1, 7),
    // which is light, so piece 1 lands on 61. Rows 7..10 hold exactly 20 dark squares, filling
    // pieces 1..20, and rows 1..4 then fill 21..40.
    for (int s = 60; s <= 99; ++s) {
        int x = 0, y = 0;
        XYFromSquare(s, x, y);
        if (isDark(x, y))
            list[next++] = {1, x, y, s, 0};
    }
    for (int s = 0; s <= 39; ++s) {
        int x = 0, y = 0;
        XYFromSquare(s, x, y);
        if (isDark(x, y))
            list[next++] = {2, x, y, s, 0};
    }
    return list;
}

PieceList PiecesOnSquares(std::initializer_list<int> p1Men, std::initializer_list<int> p1Kings,
                          std::initializer_list<int> p2Men, std::initializer_list<int> p2Kings) {
    PieceList list;
    // Every piece starts as a captured man of its proper owner, so pieces not named in the lists
    // stay off the board.
    for (int i = 1; i <= PieceCount; ++i)
        list[i] = {ownerOfPiece(i), 0, 0, OffBoard, 0};
    // next[player] is the next piece number to use for that player; index 0 is unused. For
    // example, p1Men {61} and p1Kings {72} make piece 1 a man on 61 and piece 2 a king on 72.
    int next[3] = {0, 1, 21};
    auto put = [&](int player, int square, bool king) {
        const int i = next[player]++;
        list[i].King = king ? -1 : 0;
        PlacePiece(i, square, list);
    };
    for (int s : p1Men)
        put(1, s, false);
    for (int s : p1Kings)
        put(1, s, true);
    for (int s : p2Men)
        put(2, s, false);
    for (int s : p2Kings)
        put(2, s, true);
    return list;
}

void RemovePiece(int piece, PieceList& list) {
    PieceRec& p = list[piece];
    p.X = p.Y = 0;
    p.Square = OffBoard;
}

// A square outside 0..99 leaves the piece with X = Y = 0 through XYFromSquare.
void PlacePiece(int piece, int square, PieceList& list) {
    PieceRec& p = list[piece];
    p.Square = square;
    XYFromSquare(square, p.X, p.Y);
}

} // namespace checkers
