// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_board_file.h"

#include "platform/atomic_file.h"

#include <cstdint>
#include <cstring>

namespace checkers {

namespace {

// Writes the lowest byte first (little-endian). Through the unsigned cast, -1 is written as FF FF
// FF FF.
void put32(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
}

void put16(std::string& out, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
}

// The cast to unsigned char keeps bytes above 127 from sign-extending before the shift. Callers
// must have checked that at + 3 lies inside `in`.
std::int32_t get32(std::string_view in, std::size_t at) {
    std::uint32_t u = 0;
    for (int b = 0; b < 4; ++b)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + b])) << (8 * b);
    return static_cast<std::int32_t>(u);
}

std::int16_t get16(std::string_view in, std::size_t at) {
    const auto u =
        static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8));
    return static_cast<std::int16_t>(u);
}

// Always returns false, so each check can end with return fail(...). A null `error` only skips the
// message.
bool fail(std::string* error, const std::string& why) {
    if (error)
        *error = "The board file is damaged: " + why + ".";
    return false;
}

// Rejects the board at the first broken rule: a side to move other than 1 or 2, an owner unlike
// ownerOfPiece, a king flag other than 0 or -1, a captured piece with a column or row, or a live
// piece whose Square disagrees with its X and Y, stands on a light square or shares a square.
bool check(const BoardFile& b, std::string* error) {
    if (b.currentPlayer != 1 && b.currentPlayer != 2)
        return fail(error, "the side to move is " + std::to_string(b.currentPlayer));
    // Holds the number of the piece on each square. Piece numbers start at 1, so 0 means the
    // square is still free.
    std::array<int, 100> seen{};
    for (int n = 1; n <= PieceCount; ++n) {
        const PieceRec& p = b.pieces[n];
        const std::string piece = "piece " + std::to_string(n);
        if (p.Owner != ownerOfPiece(n))
            return fail(error, piece + " belongs to player " + std::to_string(p.Owner));
        if (p.King != 0 && p.King != -1)
            return fail(error, piece + " has a king flag of " + std::to_string(p.King));
        if (p.Square == OffBoard) {
            if (p.X != 0 || p.Y != 0)
                return fail(error, piece + " is captured but has a column and row");
            continue;
        }
        if (p.X < 1 || p.X > 10 || p.Y < 1 || p.Y > 10 || p.Square != SquareFromXY(p.X, p.Y))
            return fail(error, piece + " stands on no square of the board");
        if (!isDark(p.X, p.Y))
            return fail(error, piece + " stands on a light square");
        if (seen[static_cast<std::size_t>(p.Square)] != 0)
            return fail(error, piece + " shares square " + std::to_string(p.Square) + " with piece " +
                                   std::to_string(seen[static_cast<std::size_t>(p.Square)]));
        seen[static_cast<std::size_t>(p.Square)] = n;
    }
    // A side without pieces is a game that is over, which the window announces; no game leaves both without.
    if (CountPlayerPieces(b.pieces, 1) == 0 && CountPlayerPieces(b.pieces, 2) == 0)
        return fail(error, "the board holds no pieces");
    return true;
}

} // namespace

// 40 records of 18 bytes make 720, and the two 32-bit words after them bring the total to 728.
std::string EncodeBoardFile(const BoardFile& board) {
    std::string out;
    out.reserve(BoardFileSize);
    for (int n = 1; n <= PieceCount; ++n) {
        const PieceRec& p = board.pieces[n];
        put32(out, p.Owner);
        put32(out, p.X);
        put32(out, p.Y);
        put32(out, p.Square);
        put16(out, p.King);
    }
    put32(out, board.currentPlayer);
    put32(out, board.onePlayer ? -1 : 0);
    return out;
}

std::optional<BoardFile> DecodeBoardFile(std::string_view bytes, std::string* error) {
    // The size is checked first, so every read below, up to offset 727, stays inside the bytes.
    if (bytes.size() != BoardFileSize) {
        fail(error, "it holds " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(BoardFileSize));
        return std::nullopt;
    }
    BoardFile b;
    for (int n = 1; n <= PieceCount; ++n) {
        // Piece 40's record starts at 18 * 39 = 702 and ends at 720, where the side to move
        // begins.
        const std::size_t at = 18 * static_cast<std::size_t>(n - 1);
        PieceRec& p = b.pieces[n];
        p.Owner = get32(bytes, at);
        p.X = get32(bytes, at + 4);
        p.Y = get32(bytes, at + 8);
        p.Square = get32(bytes, at + 12);
        p.King = get16(bytes, at + 16);
    }
    b.currentPlayer = get32(bytes, 720);
    // Any nonzero word reads as one player, not only the -1 that EncodeBoardFile writes.
    b.onePlayer = get32(bytes, 724) != 0;
    if (!check(b, error))
        return std::nullopt;
    return b;
}

bool SaveBoardFile(const std::filesystem::path& path, const BoardFile& board, std::string* error) {
    return platform::writeFileAtomically(path, EncodeBoardFile(board), error);
}

std::optional<BoardFile> LoadBoardFile(const std::filesystem::path& path, std::string* error) {
    // A file of another size is refused before it is read, however large it is.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be found, the read below decides instead. DecodeBoardFile checks the
    // size again in case the file changed in between.
    if (!ec && size != BoardFileSize) {
        fail(error, "it holds " + std::to_string(size) + " bytes instead of " + std::to_string(BoardFileSize));
        return std::nullopt;
    }
    std::string bytes;
    if (!platform::readWholeFile(path, bytes, platform::FileKind::SavedGame)) {
        if (error)
            *error = "The board file cannot be read.";
        return std::nullopt;
    }
    return DecodeBoardFile(bytes, error);
}

} // namespace checkers
