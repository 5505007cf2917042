// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_puzzle_position.h"

#include "platform/ascii_text.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace box_puzzle {

std::string positionFileText(const Game& game) {
    const Board& b = game.board();
    // Each cell is written from what it holds: the letters the moves leave behind do not always keep a teleport's
    // or the exit's (a man carrying a crate writes his own over it, a falling crate a blank).
    std::array<std::string, kRows> rows;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const char held = letterOf(b.tile(col, row));
            // A cell no level has set keeps its column with a character that reading leaves alone.
            rows[row - 1] += b.letter(col, row) == '\0' ? '?' : held != '\0' ? held : b.letter(col, row);
        }
    }
    const std::int16_t man = b.tile(b.man.col, b.man.row);
    const bool manStands = b.man.exists() && (man == kManLeft || man == kManRight);
    // A teleport or the exit shows its letter on a free cell and under the man (the man line then says where he
    // stands); under a crate, a ball or another marker a mark line after the block keeps it.
    std::vector<MarkLine> marks;
    for (const MarkLine& marker : {MarkLine{b.teleport1, 'T'}, MarkLine{b.teleport2, 't'}, MarkLine{b.exit, 'X'}}) {
        if (!marker.cell.exists())
            continue;
        char& shown = rows[marker.cell.row - 1][marker.cell.col - 1];
        const bool open = b.tile(marker.cell.col, marker.cell.row) == kEmpty || (manStands && marker.cell == b.man);
        if (open && shown != 'T' && shown != 't' && shown != 'X')
            shown = marker.letter;
        else
            marks.push_back(marker);
    }
    std::string text = levelHeader(game.level()) + "\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    if (manStands && rows[b.man.row - 1][b.man.col - 1] != letterOf(man))
        text += manLineText({b.man, man}) + "\r\n";
    for (const MarkLine& mark : marks)
        text += markLineText(mark) + "\r\n";
    // The crate above him is the "B" in the block; only this line tells a carried crate from one resting there.
    if (game.carrying())
        text += std::string(kCarryingLine) + "\r\n";
    // Reading settles the board unless told that it holds pieces in mid-air.
    if (somethingHangs(b))
        text += std::string(kHangingLine) + "\r\n";
    return text;
}

std::optional<std::string> positionSaveRefusal(const Game& game) {
    const Board& b = game.board();
    const std::int16_t man = b.tile(b.man.col, b.man.row);
    if (!b.man.exists() || (man != kManLeft && man != kManRight))
        return std::string(kNoManToSave);
    if (game.level() < 1 || game.level() > kLastLevel)
        return std::string(kNoLevelToSave);
    return std::nullopt;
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
    // Read as in the C locale: under a German or Turkish one strtod would read ".7" as 0.
    const double value = platform::strtodInC(number.c_str(), nullptr);
    return static_cast<int>(std::nearbyint(value));
}

PositionHeader readPositionHeader(const std::filesystem::path& file) {
    std::string text;
    if (!platform::readWholeFile(file, text, platform::FileKind::Level) || text.empty()) {
        return {};
    }
    const std::vector<std::string_view> lines = splitLines(text);
    // A position is always of one of the levels; another number (0 for a first line without digits, a negative one)
    // is no position this program saved.
    const std::optional<int> level = levelFromFirstLine(lines.front());
    if (!level || *level < 1 || *level > kLastLevel) {
        return {PositionHeader::Status::BadHeader, 0};
    }
    // Reading a block sets only the cells it holds, so a board cut short would leave the rest of the board shown.
    const auto shortRow = [](std::string_view row) { return row.size() < static_cast<std::size_t>(kColumns); };
    if (lines.size() < 1 + static_cast<std::size_t>(kRows) ||
        std::any_of(lines.begin() + 1, lines.begin() + 1 + kRows, shortRow)) {
        return {PositionHeader::Status::Damaged, 0};
    }
    // The man: a "j" or "J" in the block's 20 columns, or the man line after it on a cell the block leaves free.
    bool man = std::any_of(lines.begin() + 1, lines.begin() + 1 + kRows, [](std::string_view row) {
        return row.substr(0, kColumns).find_first_of("jJ") != std::string_view::npos;
    });
    // Where reading puts him: the last "j" or "J" of the block, unless a man line moves him.
    Cell manCell;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (lines[row][col - 1] == 'j' || lines[row][col - 1] == 'J')
                manCell = Cell{col, row};
    // The lines after the block: at most one man line, mark lines, and at most one carrying and one hanging line;
    // one that starts like a man or mark line but does not parse is a damaged one.
    bool manLine = false;
    bool carrying = false;
    bool hanging = false;
    for (std::size_t at = 1 + kRows; at < lines.size(); ++at) {
        if (looksLikeManLine(lines[at])) {
            const std::optional<ManLine> line = parseManLine(lines[at]);
            const auto freeLetter = [](char c) { return c == ' ' || c == 'T' || c == 't' || c == 'X'; };
            if (manLine || !line || !freeLetter(lines[line->cell.row][line->cell.col - 1]))
                return {PositionHeader::Status::Damaged, 0};
            manLine = man = true;
            manCell = line->cell;
        } else if (looksLikeMarkLine(lines[at])) {
            if (!parseMarkLine(lines[at]))
                return {PositionHeader::Status::Damaged, 0};
        } else if (lines[at] == kCarryingLine) {
            if (carrying)
                return {PositionHeader::Status::Damaged, 0};
            carrying = true;
        } else if (lines[at] == kHangingLine) {
            if (hanging)
                return {PositionHeader::Status::Damaged, 0};
            hanging = true;
        } else {
            break;
        }
    }
    if (!man)
        return {PositionHeader::Status::NoMan, 0};
    // A carried crate is the "B" right above the man; a carrying line without one says what the board cannot be.
    if (carrying && (manCell.row < 2 || lines[manCell.row - 1][manCell.col - 1] != 'B'))
        return {PositionHeader::Status::Damaged, 0};
    return {PositionHeader::Status::Ok, *level};
}

} // namespace box_puzzle
