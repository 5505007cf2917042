// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chess board file ("*.Nif"): plain text, 66 lines each ending with a carriage return and line feed: the game
// mode, the side to move (1 white, 0 black, -1 no game) and the 64 squares' codes column by column ((0, 0),
// (0, 1), ..., (7, 7)). A file is read and checked whole before anything of it is used, and written whole or not
// at all.

#include "chess_rules.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace chess {

inline constexpr const char* kFileTitle = "Rookwell NiFile Algorithm";
inline constexpr const char* kFileFilter = "Chess Board NiFile (*.Nif)";
inline constexpr int kFileLines = 66;

// What a board file holds.
struct NiFileContent {
    std::string mode;
    int playerTurn = 0;
    Board board;
};

// The file's text for the game as it stands.
std::string NiFileText(const ChessGame& game);
// Writes the file whole; an error message when it could not be written (the old file then stays as it was).
[[nodiscard]] std::optional<std::string> SaveNiFile(const ChessGame& game, const std::filesystem::path& path);

// Whether a chosen name may be read: not empty, not the bare pattern "*.Nif", and ending in ".NIF" in any case.
bool niFileNameAccepted(std::string_view name);
// Why a name that does not end in ".Nif" is refused.
std::string niFileNameRefusal(const std::filesystem::path& path);

// The content of a board file's text, or the reason it is refused.
struct NiFileRead {
    std::optional<NiFileContent> content;
    std::string error;
};
NiFileRead parseNiFile(std::string_view text);
NiFileRead readNiFile(const std::filesystem::path& path);

// A line read as a number: the number at its start (0 when it has none), rounded to the nearest whole number with
// halves to the even one; nothing when it is too large to be read.
std::optional<long long> niNumber(std::string_view line);

// Puts a read file into the game: Load Game takes the file's mode, Edit Board sets "EditMode". The board has no
// last move.
enum class NiUse { LoadGame, EditBoard };
void applyNiFile(ChessGame& game, const NiFileContent& content, NiUse use);

} // namespace chess
