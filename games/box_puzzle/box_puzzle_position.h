#pragma once
// Position files: one level block ("level" + number, then 15 rows of 20 characters, CR LF line ends) that holds
// the board as it stands. Opening one reads the number from the first line; the block itself is read as a level.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace box_puzzle {

inline constexpr std::string_view kSavedFileError = "Saved file error,Please try another file!";

// The position file of the game's board: every cell's level-file character.
std::string positionFileText(const Game& game);

// The level number Open takes from a position file's first line: the last character of a 6-character line, the
// last two of a 7-character one, read as a decimal number; nothing for any other length.
std::optional<int> levelFromFirstLine(std::string_view firstLine);

struct PositionHeader {
    enum class Status { Unreadable, BadHeader, Damaged, Ok } status = Status::Unreadable;
    int level = 0;
};
// Reads a position file's first line and checks its board: Unreadable for a file that cannot be read or is empty
// (Open ends quietly), BadHeader for a first line Open refuses, Damaged for a board cut short (fewer than 15 rows of
// 20 characters after the first line, which would mix the rows it has with the board shown); Open shows
// kSavedFileError for both.
PositionHeader readPositionHeader(const std::filesystem::path& file);

} // namespace box_puzzle
