// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkers board: square numbering, the 40 pieces, the step tables every move generator walks, the compact
// 80-byte position, and the small lookups the rules, the search and the window share.
//
// A square has a column X 1..10 (left to right as shown unturned) and a row Y 1..10 (top to bottom); its index is
// (Y - 1) * 10 + (X - 1). Only dark squares (X + Y odd) are played on. Pieces 1..20 belong to player 1, who starts
// on rows 7..10 and moves up; pieces 21..40 to player 2, who starts on rows 1..4 and moves down.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace checkers {

inline constexpr int OffBoard = 107; // no board square; also the square of a captured piece
inline constexpr int NoPiece = 108;  // a board square on which no piece stands (packed-position lookup)
inline constexpr int PieceCount = 40;
// The longest diagonal of the board has ten squares, so a king reaches at most nine squares away.
inline constexpr int LongestReach = 9;

// Directions 1..4: 1 = (+1, -1), 2 = (+1, +1), 3 = (-1, +1), 4 = (-1, -1). Index 0 is unused.
inline constexpr std::array<int, 5> DirStep{0, -9, 11, 9, -11};
inline constexpr std::array<int, 5> DirDX{0, 1, 1, -1, -1};
inline constexpr std::array<int, 5> DirDY{0, -1, 1, 1, -1};

struct StepXY {
    int DX = 0;
    int DY = 0;
};

namespace detail {
constexpr std::array<std::array<int, 10>, 8> makeStepTable() {
    std::array<std::array<int, 10>, 8> t{};
    for (int d = 1; d <= LongestReach; ++d)
        for (int k = 0; k < 4; ++k) {
            t[k][d - 1] = d * DirStep[k + 1];
            t[4 + k][d - 1] = (d + 1) * DirStep[k + 1];
        }
    return t;
}
constexpr std::array<std::array<StepXY, 10>, 8> makeStepXYTable() {
    std::array<std::array<StepXY, 10>, 8> t{};
    for (int d = 1; d <= LongestReach; ++d)
        for (int k = 0; k < 4; ++k) {
            t[k][d - 1] = {d * DirDX[k + 1], d * DirDY[k + 1]};
            t[4 + k][d - 1] = {(d + 1) * DirDX[k + 1], (d + 1) * DirDY[k + 1]};
        }
    return t;
}
} // namespace detail

// StepTable[c][d - 1]: for columns c = 0..3 the square offset of distance d in direction c + 1; for columns 4..7
// the offset one square further (the landing square of a capture of a piece at distance d in direction c - 3).
// Filled for distances 1..9, so a king's walk covers the whole of the longest diagonal; distance 10 holds 0.
inline constexpr auto StepTable = detail::makeStepTable();
// The matching column and row offsets; a walker checks X + DX and Y + DY against 1..10 before it looks at the
// square, because a square index alone wraps past the board edge into the next row.
inline constexpr auto StepXYTable = detail::makeStepXYTable();

struct PieceRec {
    std::int32_t Owner = 0;         // 1 or 2
    std::int32_t X = 0;             // column 1..10; 0 when captured
    std::int32_t Y = 0;             // row 1..10; 0 when captured
    std::int32_t Square = OffBoard; // 0..99; OffBoard when captured
    std::int16_t King = 0;          // -1 king, 0 man

    bool isKing() const { return King != 0; }
    bool live() const { return Square != OffBoard; }
    friend bool operator==(const PieceRec&, const PieceRec&) = default;
};

// The 40 pieces, numbered 1..40 as the rules name them. Pieces are never renumbered or removed: a capture only
// marks a piece (Square OffBoard, X = Y = 0; Owner and King kept).
class PieceList {
public:
    PieceRec& operator[](int n) { return pieces_[static_cast<std::size_t>(n - 1)]; }
    const PieceRec& operator[](int n) const { return pieces_[static_cast<std::size_t>(n - 1)]; }
    friend bool operator==(const PieceList&, const PieceList&) = default;

private:
    std::array<PieceRec, PieceCount> pieces_{};
};

inline constexpr int ownerOfPiece(int piece) {
    return piece <= 20 ? 1 : 2;
}
inline constexpr int firstPieceOf(int player) {
    return player == 1 ? 1 : 21;
}
inline constexpr int lastPieceOf(int player) {
    return player == 1 ? 20 : 40;
}
inline constexpr bool isDark(int x, int y) {
    return ((x + y) & 1) != 0;
}
// The row on which a man of the player is crowned: row 1 for player 1, row 10 for player 2.
inline constexpr int crowningRow(int player) {
    return player == 1 ? 1 : 10;
}
// Whether a direction is forward for a man of the player (player 1: 1 and 4; player 2: 2 and 3).
inline constexpr bool isForward(int player, int dir) {
    return player == 1 ? (dir == 1 || dir == 4) : (dir == 2 || dir == 3);
}

struct SquareInfo {
    int X = 0;
    int Y = 0;
    int Square = OffBoard;
    int Owner = 0;
    bool Occupied = false;
    bool OnBoard = false;
    int Piece = 0;
    bool King = false;
};

struct StateSquareInfo {
    int Square = OffBoard; // the square; NoPiece when empty; OffBoard when no board square
    int Owner = 0;
    int Piece = 0;
    bool King = false;
};

// The search's form of a position: for piece i two bytes at 2 * (i - 1): its square (0..99, OffBoard when
// captured) and its king byte (255 king, 0 man).
using PackedState = std::array<std::uint8_t, 80>;

// (y - 1) * 10 + x - 1, or OffBoard when x or y lies outside 1..10.
int SquareFromXY(int x, int y);
// The column and row of a square 0..99; both 0 for any other value.
void XYFromSquare(int square, int& x, int& y);
// The square shown by a displayed index and back: 99 - value while the board is turned.
inline int ViewIndex(int value, bool boardReversed) {
    return boardReversed ? 99 - value : value;
}

// What stands on a square (by index) or at a column and row of the piece list.
SquareInfo GetSquareInfo(const PieceList& list, int square);
SquareInfo GetSquareInfoXY(const PieceList& list, int x, int y);
StateSquareInfo FindPieceInState(const PackedState& state, int square);

PackedState PackBoard(const PieceList& list);
int CountBoardPieces(const PieceList& list);
int CountStatePieces(const PackedState& state);
int CountPlayerPieces(const PieceList& list, int player);
bool BoardGameOver(const PieceList& list);
bool StateGameOver(const PackedState& state);

// The starting position: player 1's men on the dark squares of rows 7..10 (piece 1 on 61, piece 20 on 98),
// player 2's on rows 1..4 (piece 21 on 1, piece 40 on 38).
PieceList StartingPieces();

// A position from lists of squares: player 1's men and kings take pieces 1, 2, ... in the order given, player
// 2's pieces 21, 22, ...; the remaining pieces are captured men. For fixtures and tests.
PieceList PiecesOnSquares(std::initializer_list<int> p1Men, std::initializer_list<int> p1Kings,
                          std::initializer_list<int> p2Men, std::initializer_list<int> p2Kings);

// Marks a piece captured.
void RemovePiece(int piece, PieceList& list);
// Puts a piece on a square (0..99), keeping its king flag.
void PlacePiece(int piece, int square, PieceList& list);

} // namespace checkers
