#include "games/box_puzzle/box_puzzle_position.h"

#include "platform/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace box_puzzle {

std::string positionFileText(const Game& game) {
    const Board& b = game.board();
    std::string text = levelHeader(game.level()) + "\r\n";
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const char ch = b.letter(col, row);
            // A cell no level has set keeps its column with a character that reading leaves alone.
            text += ch == '\0' ? '?' : ch;
        }
        text += "\r\n";
    }
    return text;
}

std::optional<int> levelFromFirstLine(std::string_view firstLine) {
    if (firstLine.size() != 6 && firstLine.size() != 7) {
        return std::nullopt;
    }
    const std::string_view digits = firstLine.substr(5);
    // The classic numeric reading: blanks skipped, an optional sign and decimal point, 0 when no digit is read.
    std::string number;
    bool point = false;
    for (char ch : digits) {
        if (ch == ' ' || ch == '\t') {
            continue;
        }
        if ((ch == '-' || ch == '+') && number.empty()) {
            number += ch;
        } else if (ch >= '0' && ch <= '9') {
            number += ch;
        } else if (ch == '.' && !point) {
            point = true;
            number += ch;
        } else {
            break;
        }
    }
    const double value = std::strtod(number.c_str(), nullptr);
    return static_cast<int>(std::nearbyint(value));
}

PositionHeader readPositionHeader(const std::filesystem::path& file) {
    std::string text;
    if (!platform::readWholeFile(file, text) || text.empty()) {
        return {};
    }
    const std::vector<std::string_view> lines = splitLines(text);
    const std::optional<int> level = levelFromFirstLine(lines.front());
    if (!level) {
        return {PositionHeader::Status::BadHeader, 0};
    }
    // Reading a block sets only the cells it holds, so a board cut short would leave the rest of the board shown.
    const auto shortRow = [](std::string_view row) { return row.size() < static_cast<std::size_t>(kColumns); };
    if (lines.size() < 1 + static_cast<std::size_t>(kRows) ||
        std::any_of(lines.begin() + 1, lines.begin() + 1 + kRows, shortRow)) {
        return {PositionHeader::Status::Damaged, 0};
    }
    return {PositionHeader::Status::Ok, *level};
}

} // namespace box_puzzle
