// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small boards written as text for the box puzzle's tests. A board given as rows sets only those cells; every
// other cell holds nothing and counts as occupied, so a few rows make a closed room.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace box_puzzle::test {

inline std::string block(int level, const std::vector<std::string>& rows) {
    std::string text = levelHeader(level) + "\r\n";
    for (const std::string& row : rows) {
        text += row + "\r\n";
    }
    for (std::size_t r = rows.size(); r < kRows; ++r) {
        text += "\r\n";
    }
    return text;
}

inline Game gameFrom(const std::vector<std::string>& rows, int level = 1) {
    Game game;
    game.setLevel(level);
    game.loadLevelFromText(block(level, rows));
    return game;
}

// The tiles of the top-left `rows` x `cols` cells: ' ' empty, B crate, O ball, = and # walls, . grating,
// j and J the man, ? a cell no level has set.
inline std::vector<std::string> tilesOf(const Game& game, std::size_t rows, std::size_t cols) {
    std::vector<std::string> out;
    for (int r = 1; r <= static_cast<int>(rows); ++r) {
        std::string line;
        for (int c = 1; c <= static_cast<int>(cols); ++c) {
            const char ch = letterOf(game.board().tile(c, r));
            line += ch == '\0' ? '?' : ch;
        }
        out.push_back(line);
    }
    return out;
}

// A level file in a fresh temporary folder, removed with the object.
class TempLevelFile {
public:
    explicit TempLevelFile(const std::string& text, const std::string& name = "Level.box") {
        dir_ = std::filesystem::temp_directory_path() /
               ("box_puzzle_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
                std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
        path_ = dir_ / name;
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempLevelFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempLevelFile(const TempLevelFile&) = delete;
    TempLevelFile& operator=(const TempLevelFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

} // namespace box_puzzle::test
