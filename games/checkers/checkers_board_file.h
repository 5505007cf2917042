// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board file "*.brd": 728 bytes, little-endian, no header. The 40 piece records (Owner, X, Y, Square as
// 32-bit signed, King as 16-bit signed: 18 bytes each, piece 1 first), then the side to move (32-bit) and the
// one-player flag (32-bit, -1 when the computer plays side 2, 0 for two players).
// A file is checked whole before anything of it is used.

#include "checkers_board.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace checkers {

inline constexpr std::size_t BoardFileSize = 728;

struct BoardFile {
    PieceList pieces;
    int currentPlayer = 1;
    bool onePlayer = true;
    friend bool operator==(const BoardFile&, const BoardFile&) = default;
};

std::string EncodeBoardFile(const BoardFile& board);
// The board, or nothing with `error` set to a one-line reason when the bytes are no sound board.
std::optional<BoardFile> DecodeBoardFile(std::string_view bytes, std::string* error = nullptr);

// Writes the file whole or not at all.
[[nodiscard]] bool SaveBoardFile(const std::filesystem::path& path, const BoardFile& board,
                                 std::string* error = nullptr);
std::optional<BoardFile> LoadBoardFile(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace checkers
