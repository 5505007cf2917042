// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Position files: one level block ("level" + number, then 15 rows of 20 characters, CR LF line ends) that holds
// the board as it stands, and, when the man stands on a teleport, the man line after it (see ManLine), then a mark
// line for each teleport or exit a crate or ball covers (see MarkLine), then the carrying line when the man holds
// the crate above him (kCarryingLine) and the hanging line when a crate or ball hangs in mid-air (kHangingLine).
// Opening one reads the number from the first line; the block itself is read as a level. Files without these lines
// read as before.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace box_puzzle {

inline constexpr std::string_view kSavedFileError = "Saved file error,Please try another file!";

inline constexpr std::string_view kNoManToSave =
    "There is no man on the board, so this position could not be played again. Nothing was saved.";
inline constexpr std::string_view kNoLevelToSave =
    "Every level has been passed, so this board belongs to no level and could not be opened again. Nothing was saved.";
inline constexpr std::string_view kNoManInFile =
    "This saved position has no man in it, so it cannot be played. Please try another file!";

// The position file of the game's board: every cell's level-file character, the man line when his cell shows
// another letter than his own, the mark lines of covered teleports and exit, the carrying line when he carries and
// the hanging line when a crate or ball hangs.
std::string positionFileText(const Game& game);
// Why the board cannot be saved now, or nothing: no man stands on it (the file would reopen without one), or the
// last level's exit was reached and the game's level is past the last one (Open takes no such level number).
std::optional<std::string> positionSaveRefusal(const Game& game);

// The level number Open takes from a position file's first line: the last character of a 6-character line, the
// last two of a 7-character one, read as a decimal number; nothing for any other length.
std::optional<int> levelFromFirstLine(std::string_view firstLine);

struct PositionHeader {
    enum class Status { Unreadable, BadHeader, Damaged, NoMan, Ok } status = Status::Unreadable;
    int level = 0;
};
// Reads a position file's first line and checks its board: Unreadable for a file that cannot be read or is empty
// (Open ends quietly), BadHeader for a first line Open refuses, Damaged for a board cut short (fewer than 15 rows of
// 20 characters after the first line, which would mix the rows it has with the board shown), a man line that
// does not name a free cell of the board, a second man line, a mark line that does not parse, a carrying line
// twice or without a crate right above the man, or a hanging line twice; Open shows kSavedFileError for these.
// NoMan for a board without a man (no "j" or "J" and no man line), which would leave the man where the board shown
// had him; Open shows kNoManInFile.
PositionHeader readPositionHeader(const std::filesystem::path& file);

} // namespace box_puzzle
