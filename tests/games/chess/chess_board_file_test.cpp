// SPDX-License-Identifier: GPL-3.0-or-later
// The chess board file: the text Save writes, the names that may be read, and files that are refused whole.

#include "games/chess/chess_board_file.h"
#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace chess;

namespace {

// Joins the strings into file text, each followed by "\r\n" with the last one included, as the
// saved file ends every line; {"a", "1"} gives "a\r\n1\r\n". The tests build both the expected
// text and the damaged files with it.
std::string lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v)
        s += l + "\r\n";
    return s;
}

// A two-player game after InitiateNewGame: the start position with white to move, which Save
// writes as "1" on its second line.
ChessGame newTwoPlayerGame() {
    ChessGame g;
    g.GameMode = kModePP;
    g.InitiateNewGame();
    return g;
}

// The expected prefix is the mode, the side and then the squares column by column, each column
// from row 0 down to row 7. Column 0 reads 1, 6, four empty squares, 16, 11: black's rook and pawn
// first, white's pawn and rook last. The 66 line ends are the mode, the side and 64 squares, and
// the text ends on column 7's white pawn and rook.
TEST(ChessBoardFile, SaveAfterNewWritesSixtySixLinesColumnByColumn) {
    const std::string text = NiFileText(newTwoPlayerGame());
    EXPECT_EQ(text.substr(0, 60), lines({"OfflinePP", "1", "1", "6", "0", "0", "0", "0", "16", "11", "2", "6", "0", "0",
                                         "0", "0", "16", "12"})
                                      .substr(0, 60));
    EXPECT_TRUE(text.starts_with(
        lines({"OfflinePP", "1", "1", "6", "0", "0", "0", "0", "16", "11", "2", "6", "0", "0", "0", "0", "16", "12"})));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 66);
    EXPECT_TRUE(text.ends_with("16\r\n11\r\n"));

    // No game: the empty mode and -1, which is read back as no game.
    ChessGame none;
    none.ClearChessGame();
    // Saving a cleared game and reading it back must succeed: the empty mode line and the side -1
    // are taken as content, not refused as damage.
    const NiFileRead back = parseNiFile(NiFileText(none));
    ASSERT_TRUE(back.content) << back.error;
    EXPECT_EQ(back.content->mode, "");
    EXPECT_EQ(back.content->playerTurn, kNoGame);
}

// The mode line is free text, and squares may hold codes without a piece (10, 255). After white's
// pawn step the side read back is black, and every square must come back unchanged.
TEST(ChessBoardFile, RoundTripKeepsModeSideAndEveryCode) {
    ChessGame g = newTwoPlayerGame();
    g.GameMode = "Any text, even Server";
    g.MakeMove(4, 6, 4, 4);
    g.ChessBoard(3, 3) = 10;
    g.ChessBoard(2, 4) = 255;
    const NiFileRead r = parseNiFile(NiFileText(g));
    ASSERT_TRUE(r.content) << r.error;
    EXPECT_EQ(r.content->mode, g.GameMode);
    EXPECT_EQ(r.content->playerTurn, kBlackTurn);
    EXPECT_EQ(r.content->board, g.ChessBoard);
}

// A name is accepted when it ends in ".nif" in any letter case, even with nothing before the dot
// or with a space in the folder. A name without the dot, with more after the extension, with a
// longer extension or with no name at all is refused.
TEST(ChessBoardFile, NamesThatMayBeRead) {
    const std::vector<std::pair<std::string, bool>> names = {
        {"game.Nif", true}, {"game.nif", true},   {"GAME.NIF", true}, {"/tmp/a b/x.nIf", true},
        {"", false},        {"*.Nif", false},     {"game", false},    {"game.Nif.txt", false},
        {"nif", false},     {"game.Nifx", false}, {".NIF", true},
    };
    for (const auto& [name, ok] : names)
        EXPECT_EQ(niFileNameAccepted(name), ok) << name;
    // The same under every locale: under a Turkish one the C library's toupper keeps 'i', so "game.nif" was refused.
    for (const char* locale : test_support::kOtherLocales) {
        // active() must hold; otherwise the locale was not switched, and the loop below would only
        // repeat the checks under the default locale.
        const test_support::ScopedLocale scope(locale);
        ASSERT_TRUE(scope.active());
        for (const auto& [name, ok] : names)
            EXPECT_EQ(niFileNameAccepted(name), ok) << name << " under " << locale;
    }
}

// niNumber reads a number from the start of a line. Leading spaces and a sign are taken, and a
// fraction is rounded with halves to the even side (2.5 to 2, 3.5 to 4). Trailing text is ignored,
// a line without digits reads 0, "1e400" reads only its 1, and a value too large for long long
// gives no value at all.
TEST(ChessBoardFile, NumbersAsTheLinesGiveThem) {
    const std::vector<std::pair<std::string, std::optional<long long>>> cases = {
        {"12", 12}, {" 7", 7}, {"2.5", 2}, {"3.5", 4}, {"0.4", 0},   {"12abc", 12},
        {"abc", 0}, {"", 0},   {"-1", -1}, {"+3", 3},  {"1e400", 1}, {"99999999999999999999", {}},
    };
    for (const auto& [line, value] : cases)
        EXPECT_EQ(niNumber(line), value) << line;
}

// The good file has a mode, side 1 and 64 squares with codes i % 17, so 0 through 16. Each damaged
// copy changes one thing, and each must give no content and a non-empty error.
TEST(ChessBoardFile, DamagedFilesAreRefusedWhole) {
    std::vector<std::string> good;
    good.push_back("OfflinePC");
    good.push_back("1");
    for (int i = 0; i < 64; ++i)
        good.push_back(std::to_string(i % 17));
    ASSERT_TRUE(parseNiFile(lines(good)).content);

    struct Case {
        const char* what;
        std::string text;
    };
    std::vector<std::string> ten(good.begin(), good.begin() + 10);
    std::vector<std::string> overflow = good;
    // Index 20 is the 21st line and the 19th square; 256 is one past the largest code a square
    // takes.
    overflow[20] = "256";
    std::vector<std::string> negative = good;
    negative[40] = "-1";
    std::vector<std::string> badSide = good;
    // -1, no game, is the lowest side accepted, so -2 is refused.
    badSide[1] = "-2";
    std::vector<std::string> hugeSide = good;
    hugeSide[1] = "99999999999999999999";
    const std::vector<Case> cases = {
        {"ten lines", lines(ten)},
        {"empty file", ""},
        {"a square above 255", lines(overflow)},
        {"a negative square", lines(negative)},
        {"a side below -1", lines(badSide)},
        {"a side too large to read", lines(hugeSide)},
    };
    for (const Case& c : cases) {
        const NiFileRead r = parseNiFile(c.text);
        EXPECT_FALSE(r.content) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    EXPECT_NE(parseNiFile(lines(ten)).error.find("10 lines"), std::string::npos);
    EXPECT_NE(parseNiFile(lines(overflow)).error.find("Line 21"), std::string::npos);
}

// Lines ended by "\n" alone are read as well; here side 0 and 64 squares of code 6.
TEST(ChessBoardFile, LineEndsAndExtraLines) {
    std::string lf = "EditGame\n0\n";
    for (int i = 0; i < 64; ++i)
        lf += "6\n";
    NiFileRead r = parseNiFile(lf);
    ASSERT_TRUE(r.content) << r.error;
    EXPECT_EQ(r.content->mode, "EditGame");
    EXPECT_EQ(r.content->board(7, 7), 6);
    // The last line may lack its end; lines past the 66th are not read.
    lf.pop_back();
    // With the final "\n" dropped, the 66th line gets "\r\n" and two more lines follow, which must
    // be ignored, so the last square still reads 6.
    lf += "\r\nmore\r\nlines";
    r = parseNiFile(lf);
    ASSERT_TRUE(r.content) << r.error;
    EXPECT_EQ(r.content->board(7, 7), 6);
}

TEST(ChessBoardFile, FilesOnDisk) {
    // Removed first so that a folder left by an earlier run cannot change the results, and removed
    // again at the end.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorrel_chess_board_file_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const ChessGame g = newTwoPlayerGame();

    const std::filesystem::path file = dir / "saved.Nif";
    // SaveNiFile returns an error only when it fails, so no value means the file was written.
    ASSERT_FALSE(SaveNiFile(g, file).has_value());
    NiFileRead r = readNiFile(file);
    ASSERT_TRUE(r.content) << r.error;
    EXPECT_EQ(r.content->board, Board::startPosition());

    // Missing files and folders are reported; a failed save leaves the old file as it was.
    r = readNiFile(dir / "missing.Nif");
    EXPECT_FALSE(r.content);
    EXPECT_NE(r.error.find("missing.Nif"), std::string::npos);
    EXPECT_FALSE(readNiFile(dir).content);
    // A folder with the file's name makes the save fail, and the error comes back as a value.
    std::filesystem::create_directories(dir / "blocker.Nif");
    EXPECT_TRUE(SaveNiFile(g, dir / "blocker.Nif").has_value());
    {
        // A 200 KiB file made of one line of '1's must be refused as content.
        std::ofstream big(dir / "big.Nif");
        big << std::string(200 * 1024, '1');
    }
    EXPECT_FALSE(readNiFile(dir / "big.Nif").content);
    std::filesystem::remove_all(dir);
}

// LoadGame keeps the file's mode and side. EditBoard replaces the mode with "EditMode" whatever
// the file says, and drops the last move.
TEST(ChessBoardFile, LoadGameTakesTheModeEditBoardSetsEditMode) {
    NiFileContent c;
    c.mode = "OfflineCC";
    c.playerTurn = kBlackTurn;
    c.board = Board::startPosition();
    ChessGame g;
    g.ClearChessGame();
    applyNiFile(g, c, NiUse::LoadGame);
    EXPECT_EQ(g.GameMode, "OfflineCC");
    EXPECT_EQ(g.PlayerTurn, kBlackTurn);
    EXPECT_EQ(g.ChessBoard, Board::startPosition());
    g.ClearChessGame();
    // The board read has no last move, whatever the game held before.
    g.LastMove = MadeMove{{4, 6, 4, 4}, kPawn + kWhite, kEmpty};
    applyNiFile(g, c, NiUse::EditBoard);
    EXPECT_EQ(g.GameMode, "EditMode");
    EXPECT_FALSE(g.LastMove.has_value());
}

} // namespace
