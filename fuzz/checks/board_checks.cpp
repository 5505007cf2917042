// SPDX-License-Identifier: GPL-3.0-or-later
// Chess and checkers board files, and the box puzzle's levels, solutions and saved positions.

#include "checks.h"

#include "games/box_puzzle/box_puzzle_position.h"
#include "games/box_puzzle/box_puzzle_replay.h"
#include "games/box_puzzle/box_puzzle_rules.h"
#include "games/checkers/checkers_board_file.h"
#include "games/chess/chess_board_file.h"

#include <algorithm>

namespace fuzzcheck {

Failure checkChessBoard(std::string_view input) {
    const chess::NiFileRead read = chess::parseNiFile(input);
    if (!read.content) {
        if (read.error.empty())
            return "a refused board without a reason";
        return std::nullopt;
    }
    const chess::NiFileContent& c = *read.content;
    if (c.playerTurn < -1 || c.playerTurn > 255)
        return "a side to move outside its range";
    // Loaded into a game and saved, the board reads back the same.
    chess::ChessGame game;
    chess::applyNiFile(game, c, chess::NiUse::LoadGame);
    const chess::NiFileRead back = chess::parseNiFile(chess::NiFileText(game));
    if (!back.content || back.content->mode != c.mode || back.content->playerTurn != c.playerTurn ||
        back.content->board != c.board)
        return "a saved board does not read back the same";
    // Whatever the board holds, the end-of-game test runs on it.
    (void)game.CheckChessGameOver();
    return std::nullopt;
}

Failure checkCheckersBoard(std::string_view input) {
    std::string why;
    const std::optional<checkers::BoardFile> board = checkers::DecodeBoardFile(input, &why);
    if (!board) {
        if (why.empty())
            return "a refused board without a reason";
        return std::nullopt;
    }
    if (input.size() != checkers::BoardFileSize)
        return "a board of the wrong size was taken";
    const std::string encoded = checkers::EncodeBoardFile(*board);
    if (encoded.size() != checkers::BoardFileSize)
        return "a board encodes to the wrong size";
    const std::optional<checkers::BoardFile> back = checkers::DecodeBoardFile(encoded);
    if (!back || *back != *board)
        return "a saved board does not read back the same";
    return std::nullopt;
}

namespace {

// Every cell holds a tile code, the man stands on the board or nowhere.
Failure boardSound(const box_puzzle::Board& b) {
    for (int col = 0; col <= box_puzzle::kColumns + 1; ++col)
        for (int row = 0; row <= box_puzzle::kRows + 1; ++row) {
            const int t = b.tile(col, row);
            if (t < box_puzzle::kNothing || t > box_puzzle::kGrating)
                return "a cell holds no tile code";
        }
    for (const box_puzzle::Cell* c : {&b.man, &b.teleport1, &b.teleport2, &b.exit})
        if (c->exists() && (c->col < 1 || c->col > box_puzzle::kColumns || c->row < 1 || c->row > box_puzzle::kRows))
            return "the man, a teleport or the exit stands off the board";
    return std::nullopt;
}

// Every tile of the board in reading order, and the tiles sorted (the pieces, wherever they rest).
std::pair<std::vector<std::int16_t>, std::vector<std::int16_t>> tilesOf(const box_puzzle::Board& b) {
    std::vector<std::int16_t> tiles;
    for (int row = 1; row <= box_puzzle::kRows; ++row)
        for (int col = 1; col <= box_puzzle::kColumns; ++col)
            tiles.push_back(b.tile(col, row));
    std::vector<std::int16_t> sorted = tiles;
    std::sort(sorted.begin(), sorted.end());
    return {tiles, sorted};
}

// Saves the game's board as a position and opens it in a fresh game. The file must be one Open takes, with the man,
// the teleports and the exit where they were, every tile as it was (also crates and balls the moves left hanging)
// and the same carrying. A board with more than one man tile is not checked: the file cannot say which of them the
// player moves.
Failure savedPositionReopens(const box_puzzle::Game& game) {
    const box_puzzle::Board& b = game.board();
    const auto isMan = [](std::int16_t t) { return t == box_puzzle::kManLeft || t == box_puzzle::kManRight; };
    const auto [tiles, pieces] = tilesOf(b);
    if (box_puzzle::positionSaveRefusal(game) || std::count_if(tiles.begin(), tiles.end(), isMan) != 1)
        return std::nullopt;
    const auto reopen = [](const box_puzzle::Game& saved, box_puzzle::Game& opened) -> Failure {
        const auto file = scratchFolder() / "position.txt";
        putFile(file, box_puzzle::positionFileText(saved));
        const box_puzzle::PositionHeader header = box_puzzle::readPositionHeader(file);
        if (header.status != box_puzzle::PositionHeader::Status::Ok || header.level != saved.level())
            return "a saved position is one Open refuses";
        if (opened.load(file, header.level).load != box_puzzle::LoadStatus::Loaded)
            return "a saved position does not load";
        return std::nullopt;
    };
    box_puzzle::Game once;
    if (Failure f = reopen(game, once))
        return f;
    const box_puzzle::Board& o = once.board();
    if (o.man != b.man || o.teleport1 != b.teleport1 || o.teleport2 != b.teleport2 || o.exit != b.exit)
        return "a saved position reopens with the man, a teleport or the exit elsewhere";
    if (once.carrying() != game.carrying())
        return "a saved position reopens with the carrying changed";
    if (tilesOf(o).second != pieces)
        return "a saved position reopens with other pieces";
    if (tilesOf(o).first != tiles)
        return "a saved position reopens with a piece elsewhere";
    box_puzzle::Game twice;
    if (Failure f = reopen(once, twice))
        return f;
    if (tilesOf(twice.board()).first != tilesOf(o).first || !(twice.board().man == o.man))
        return "a position saved again reopens otherwise";
    return std::nullopt;
}

// The level set an opened position goes on in: a block for each level, written once.
std::filesystem::path positionLevelSet() {
    static const std::filesystem::path file = [] {
        std::string text;
        for (int level = 1; level <= box_puzzle::kLastLevel; ++level)
            text += box_puzzle::levelHeader(level) + "\r\nJ X\r\n===\r\n";
        const auto path = scratchFolder() / "levels.box";
        putFile(path, text);
        return path;
    }();
    return file;
}

} // namespace

// The first byte picks the level, the rest is the level file's text; after loading, the keys of the bytes'
// low bits are played.
Failure checkBoxLevel(std::string_view input) {
    if (input.empty())
        return std::nullopt;
    box_puzzle::Game game;
    game.setRecordFrames(false);
    game.setLevel(1 + static_cast<unsigned char>(input[0]) % box_puzzle::kLastLevel);
    const std::string_view text = input.substr(1);
    const box_puzzle::Outcome loaded = game.loadLevelFromText(text);
    if (loaded.load == box_puzzle::LoadStatus::Loaded && !box_puzzle::holdsALevel(text))
        return "a level was loaded from a file that holds none";
    if (Failure f = boardSound(game.board()))
        return f;
    if (loaded.load != box_puzzle::LoadStatus::Loaded)
        return std::nullopt;
    for (std::size_t i = 0; i < std::min<std::size_t>(text.size(), 16); ++i) {
        const box_puzzle::Outcome o = game.press(static_cast<box_puzzle::Key>(text[i] & 3));
        if (Failure f = boardSound(game.board()))
            return f;
        if (o.reachedExit || o.load != box_puzzle::LoadStatus::None)
            break;
    }
    return std::nullopt;
}

Failure checkBoxSolution(std::string_view input) {
    (void)box_puzzle::readItems(input);
    for (int level = 1; level <= 3; ++level) {
        const auto steps = box_puzzle::findSolution(input, level);
        if (steps && steps->size() > static_cast<std::size_t>(box_puzzle::kMaxStepLines))
            return "a solution of more than the step lines a replay takes";
    }
    return std::nullopt;
}

Failure checkBoxPosition(std::string_view input) {
    const auto file = scratchFolder() / "saved.txt";
    putFile(file, input);
    const box_puzzle::PositionHeader header = box_puzzle::readPositionHeader(file);
    if (fileBytes(file) != std::string(input))
        return "opening changed the file";
    using Status = box_puzzle::PositionHeader::Status;
    if (input.empty() != (header.status == Status::Unreadable))
        return "an empty file and an unreadable one are told apart wrongly";
    if (header.status != Status::Ok)
        return std::nullopt;
    // The number is the last one or two characters of the first line, read with an optional sign ("level-1" gives
    // -1, which the level numbers 1 to 25 do not have but which loads nothing worse than a missing block).
    if (header.level < -9 || header.level > 99)
        return "a level number outside what two characters hold";
    // A position Open takes loads as a level with every cell of its board.
    box_puzzle::Game game;
    const auto levelSet = positionLevelSet();
    const box_puzzle::Outcome o = game.openPosition(file, header.level, levelSet);
    // Open reads the header's level number only, so a first line that is no level header with a board below it
    // passes; loading then refuses the file with a message.
    if (o.load == box_puzzle::LoadStatus::FileError && box_puzzle::holdsALevel(input))
        return "a position Open takes could not be read";
    if (o.load == box_puzzle::LoadStatus::None)
        return "a position Open takes loaded nothing";
    if (Failure f = boardSound(game.board()))
        return f;
    if (o.load != box_puzzle::LoadStatus::Loaded)
        return std::nullopt;
    // A few moves from the bytes' low bits, stopping where the level ends, then a save: the saved position is one
    // Open takes, and it reopens with the man, the teleports and the exit where they were and the same pieces.
    game.setRecordFrames(false);
    for (std::size_t i = 0; i < std::min<std::size_t>(input.size(), 12); ++i) {
        const box_puzzle::Outcome moved = game.press(static_cast<box_puzzle::Key>(input[i] & 3));
        // Its exit finishes its level: the next one comes from the level set, not from the position file.
        if (moved.load != box_puzzle::LoadStatus::None &&
            (game.levelFile() != levelSet || game.level() != header.level + 1))
            return "the exit of an opened position does not lead on to the next level of its level set";
        if (moved.reachedExit || moved.load != box_puzzle::LoadStatus::None)
            return boardSound(game.board());
    }
    return savedPositionReopens(game);
}

} // namespace fuzzcheck
