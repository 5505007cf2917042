// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_board_file.h"

#include "platform/ascii_text.h"
#include "platform/atomic_file.h"

#include <cctype>
#include <cmath>
#include <system_error>
#include <vector>

namespace chess {

namespace {

// A board file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

std::vector<std::string_view> splitLines(std::string_view text) {
    // A line ends at a carriage return (a line feed after it is skipped) or at a line feed alone; a last line
    // without an end counts too.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // So "a\r\nb\rc\n" gives "a", "b" and "c": a carriage return followed by a line feed ends
        // one line, not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A text that ends with a line end adds no empty last line; "a\n\n" gives "a" and one empty
    // line.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace

std::string NiFileText(const ChessGame& game) {
    std::string text = game.GameMode + "\r\n" + std::to_string(game.PlayerTurn) + "\r\n";
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            text += std::to_string(game.ChessBoard(x, y)) + "\r\n";
    return text;
}

std::optional<std::string> SaveNiFile(const ChessGame& game, const std::filesystem::path& path) {
    std::string why;
    // Success is the empty optional; only a failure carries text.
    if (platform::writeFileAtomically(path, NiFileText(game), &why))
        return std::nullopt;
    return "The board could not be saved to \"" + path.string() + "\": " + why;
}

bool niFileNameAccepted(std::string_view name) {
    // The size test also keeps the substr below from starting before the text. The bare pattern is
    // refused even though it ends in ".Nif".
    if (name.empty() || name == "*.Nif" || name.size() < 4)
        return false;
    // By ASCII letter case: under a Turkish locale the C library's toupper keeps 'i'.
    return platform::equalsIgnoringAsciiCase(name.substr(name.size() - 4), ".NIF");
}

std::string niFileNameRefusal(const std::filesystem::path& path) {
    return "\"" + path.filename().string() +
           "\" is not read: a chess board file's name ends in \".Nif\". Choose a file with that ending.";
}

// Skips leading blanks and tabs, then reads an optional sign, digits and a fraction, ignoring
// whatever follows. So "  7 pawns" reads as 7, and "abc" or "-" read as 0.
std::optional<long long> niNumber(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        negative = line[i++] == '-';
    double value = 0;
    bool digits = false;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
        value = value * 10 + (line[i] - '0');
        digits = true;
    }
    if (i < line.size() && line[i] == '.') {
        double scale = 0.1;
        for (++i; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i, scale /= 10) {
            value += (line[i] - '0') * scale;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (negative)
        value = -value;
    // Digits are summed in a double, so a very long number grows toward infinity instead of
    // overflowing. A magnitude of 1e15 or more is refused, which keeps the cast below in range.
    if (!(std::fabs(value) < 1e15))
        return std::nullopt;
    // Halves go to the even neighbour.
    const double f = std::floor(value);
    auto whole = static_cast<long long>(f);
    const double diff = value - f;
    // Worked: 2.5 has floor 2, which is even, so it stays 2; 3.5 goes to 4; -2.5 has floor -3,
    // which is odd, so it goes to -2.
    if (diff > 0.5 || (diff == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

NiFileRead parseNiFile(std::string_view text) {
    NiFileRead r;
    const std::vector<std::string_view> lines = splitLines(text);
    // Only a text with too few lines is refused; lines after the 66th are ignored.
    if (lines.size() < static_cast<std::size_t>(kFileLines)) {
        r.error = "The file ends after " + std::to_string(lines.size()) + " lines; a chess board file has " +
                  std::to_string(kFileLines) + ".";
        return r;
    }
    NiFileContent c;
    c.mode = std::string(lines[0]);
    // Any number from -1 to 255 is accepted as the side, not only the three values the message
    // names.
    const std::optional<long long> side = niNumber(lines[1]);
    // Save writes -1 for no game, so it is read back as such.
    if (!side || *side < -1 || *side > 255) {
        r.error = "Line 2 does not give the side to move (1 white, 0 black, -1 no game).";
        return r;
    }
    c.playerTurn = static_cast<int>(*side);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const int lineNo = 3 + x * 8 + y;
            const std::optional<long long> code = niNumber(lines[lineNo - 1]);
            // The first bad square ends the read with no content, so a caller never gets a
            // half-filled board.
            if (!code || *code < 0 || *code > 255) {
                r.error = "Line " + std::to_string(lineNo) + " does not hold a square's code (0 to 255).";
                return r;
            }
            c.board(x, y) = static_cast<std::uint8_t>(*code);
        }
    r.content = std::move(c);
    return r;
}

NiFileRead readNiFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size limit applies only when the size could be found; otherwise the error code sends the
    // read to the failure below with the same message as an unreadable file.
    if (!ec && size > kLargestFile)
        return {std::nullopt, "\"" + path.string() + "\" is too large to be a chess board file."};
    std::string text;
    if (ec || !platform::readWholeFile(path, text, platform::FileKind::SavedGame))
        return {std::nullopt, "The file \"" + path.string() + "\" could not be read."};
    return parseNiFile(text);
}

void applyNiFile(ChessGame& game, const NiFileContent& content, NiUse use) {
    // Edit Board drops the file's mode, while the side and board are taken as read in both uses.
    // Clearing LastMove keeps the status from describing a move made on the previous board.
    game.GameMode = use == NiUse::EditBoard ? std::string(kModeEdit) : content.mode;
    game.PlayerTurn = content.playerTurn;
    game.ChessBoard = content.board;
    game.LastMove.reset();
}

} // namespace chess
