// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_board_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace checkers;

namespace {

// Copies four bytes from a byte offset into an int; memcpy avoids an unaligned read from the
// string buffer.
std::int32_t read32(const std::string& bytes, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4); // the build machines are little-endian, as the file is
    return v;
}

void write32(std::string& bytes, std::size_t at, std::int32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

// A scratch folder per test, named from gtest's random seed and the test's name; any leftover from
// an earlier run is removed before it is created, and the folder is removed on destruction.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("checkers-board-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

} // namespace

TEST(CheckersBoardFile, StartingPositionLayout) {
    const std::string bytes = EncodeBoardFile({StartingPieces(), 1, true});
    // 728 bytes is 40 piece records of 18 bytes each (720), then a 4-byte side to move at offset
    // 720 and a 4-byte one-player flag at 724.
    ASSERT_EQ(bytes.size(), 728u);
    // Piece record p starts at 18 * (p - 1), with Owner, X, Y and Square as 4-byte ints at offsets
    // 0, 4, 8 and 12 and the king flag at 16.
    EXPECT_EQ(read32(bytes, 0), 1);   // Owner
    EXPECT_EQ(read32(bytes, 4), 2);   // X
    EXPECT_EQ(read32(bytes, 8), 7);   // Y
    EXPECT_EQ(read32(bytes, 12), 61); // Square
    EXPECT_EQ(bytes[16], 0);          // King
    EXPECT_EQ(bytes[17], 0);
    EXPECT_EQ(read32(bytes, 18 * 39 + 12), 38); // piece 40's square
    EXPECT_EQ(read32(bytes, 720), 1);
    // A true one-player flag is written as four 0xFF bytes, the int -1.
    EXPECT_EQ(bytes.substr(724), std::string(4, '\xFF'));
}

TEST(CheckersBoardFile, RoundTripsThroughBytesAndFiles) {
    PieceList pieces = PiecesOnSquares({61, 52}, {3}, {14, 36}, {87});
    pieces[5].King = -1; // a captured king keeps its flag
    const BoardFile boards[] = {{StartingPieces(), 1, true}, {pieces, 2, false}};
    TempDir dir;
    for (const BoardFile& b : boards) {
        // Each board must survive both the in-memory encode and decode and a save and load through
        // a real file.
        EXPECT_EQ(DecodeBoardFile(EncodeBoardFile(b)), b);
        const auto file = dir.path / "game.brd";
        ASSERT_TRUE(SaveBoardFile(file, b));
        EXPECT_EQ(std::filesystem::file_size(file), 728u);
        std::string error;
        EXPECT_EQ(LoadBoardFile(file, &error), b) << error;
    }
    // Any nonzero flag means the computer plays side 2.
    std::string bytes = EncodeBoardFile(boards[1]);
    // Overwrites the one-player field of a board saved with the flag off.
    write32(bytes, 724, 5);
    EXPECT_TRUE(DecodeBoardFile(bytes)->onePlayer);
}

TEST(CheckersBoardFile, DamagedFilesAreRefusedWhole) {
    // The base file holds two men per side and every other record captured; each case below
    // damages one copy of it.
    const std::string good = EncodeBoardFile({PiecesOnSquares({61, 63}, {}, {1, 3}, {}), 1, true});
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* says;
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "0 bytes"},
        {"one byte short", [](std::string& b) { b.pop_back(); }, "727 bytes"},
        {"one byte long", [](std::string& b) { b.push_back('\0'); }, "729 bytes"},
        {"side to move 3", [](std::string& b) { write32(b, 720, 3); }, "side to move"},
        {"side to move 0", [](std::string& b) { write32(b, 720, 0); }, "side to move"},
        {"wrong owner", [](std::string& b) { write32(b, 0, 2); }, "belongs to player"},
        {"owner of a captured piece", [](std::string& b) { write32(b, 18 * 30, 7); }, "belongs to player"},
        {"king flag 1", [](std::string& b) { b[16] = 1; }, "king flag"},
        {"square not matching X and Y", [](std::string& b) { write32(b, 12, 63); }, "no square"},
        {"column off the board", [](std::string& b) { write32(b, 4, 11); }, "no square"},
        {"light square", [](std::string& b) { write32(b, 4, 1), write32(b, 12, 60); }, "light square"},
        {"two pieces on one square", [](std::string& b) { write32(b, 18 + 4, 2), write32(b, 18 + 12, 61); },
         "shares square 61"},
        {"captured piece with a place", [](std::string& b) { write32(b, 18 * 5 + 4, 3); }, "captured"},
        {"no pieces at all",
         [](std::string& b) {
             // Records 0, 1, 20 and 21 are the four placed pieces of the base file; clearing each
             // to X 0, Y 0 and OffBoard leaves both sides empty.
             for (int p : {0, 1, 20, 21})
                 write32(b, 18 * p + 4, 0), write32(b, 18 * p + 8, 0), write32(b, 18 * p + 12, OffBoard);
         },
         "no pieces"},
    };
    // The undamaged bytes decode, so each refusal below comes only from its own damage.
    ASSERT_TRUE(DecodeBoardFile(good));
    // A side without pieces is a finished game, not a damaged file: the window announces its end.
    for (const PieceList& over : {PiecesOnSquares({61}, {}, {}, {}), PiecesOnSquares({}, {}, {}, {98})}) {
        std::string error;
        EXPECT_TRUE(DecodeBoardFile(EncodeBoardFile({over, 1, true}), &error)) << error;
    }
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(DecodeBoardFile(bytes, &error));
        // The error text must name the fault, matched by substring.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        const auto file = dir.path / "bad.brd";
        // The damaged bytes also go to disk, so LoadBoardFile is checked to refuse the same
        // faults.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_FALSE(LoadBoardFile(file, &error));
    }
    std::string error;
    // A missing file fails with a message rather than an empty error.
    EXPECT_FALSE(LoadBoardFile(dir.path / "missing.brd", &error));
    EXPECT_FALSE(error.empty());
}

TEST(CheckersBoardFile, FailedSaveLeavesTheOldFile) {
    TempDir dir;
    const auto file = dir.path / "keep.brd";
    ASSERT_TRUE(SaveBoardFile(file, {StartingPieces(), 1, true}));
    // A folder at the save path makes the save fail; the file saved before must still load with
    // its old contents.
    std::filesystem::create_directories(dir.path / "blocked.brd"); // a folder where the file would go
    std::string error;
    EXPECT_FALSE(SaveBoardFile(dir.path / "blocked.brd", {StartingPieces(), 2, false}, &error));
    EXPECT_EQ(LoadBoardFile(file), (BoardFile{StartingPieces(), 1, true}));
}
