// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box puzzle's board and rules: a side view of 20 x 15 cells in which a man walks, climbs one cell, lifts a
// crate onto his head and sets it down, pushes balls that roll, and falls when nothing holds him. Crates and balls
// fall too; a pair of teleports sends the man from one to the other, a grating vanishes once the man walks off the
// cell above it, and the exit loads the next level.
//
// Every action runs to its end at once and reports the boards to show on the way (one frame per one-cell step of
// a fall or a roll), so the window only plays frames and never decides a rule. Nothing here knows the window.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace box_puzzle {

// Tile codes. The code is also the number of the tile's picture and of the editor's brush.
enum Tile : std::int16_t {
    kNothing = 0,   // never set by a level; occupied, drawn as nothing
    kEmpty = 1,     // the only free tile; also the tile of teleport and exit cells
    kCrate = 2,     // "B"
    kBall = 3,      // "O"
    kWall = 4,      // "="
    kWall2 = 5,     // "#"
    kTeleport1 = 6, // "T": picture and brush only, the cell holds kEmpty under an overlay
    kTeleport2 = 7, // "t": as kTeleport1
    kManLeft = 8,   // "j"
    kManRight = 9,  // "J"
    kExit = 10,     // "X": as kTeleport1
    kGrating = 11,  // "."
};

inline constexpr int kColumns = 20;
inline constexpr int kRows = 15;
inline constexpr int kCellPixels = 30;
// The position of a teleport or exit that the level does not have.
inline constexpr int kNowhere = 100;
inline constexpr int kLastLevel = 25;

inline constexpr std::string_view kAllLevelsPassed = "Congratulations,You have passed all levels!";
inline constexpr std::string_view kUnableToLoad = "Error: Unable to load ";

// Left and top pixel of a cell on the board (columns and rows count from 1).
inline constexpr int cellLeft(int column) {
    return (column - 1) * kCellPixels;
}
inline constexpr int cellTop(int row) {
    return (row - 1) * kCellPixels;
}

struct Cell {
    int col = kNowhere;
    int row = kNowhere;
    bool exists() const { return col != kNowhere && row != kNowhere; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

// What the board shows: a tile code and a level-file character per cell, the man, the teleports and the exit.
// Columns 0..20 and rows 0..15 are stored; column 0 and row 0 stay kNothing, and every cell outside columns
// 1..20 and rows 1..15 reads as occupied.
class Board {
public:
    std::int16_t tile(int col, int row) const;
    // The cell's level-file character; '\0' for a cell no level has set.
    char letter(int col, int row) const;
    bool isFree(int col, int row) const { return tile(col, row) == kEmpty; }
    // Sets the tile and the character of a board cell; cells outside columns 1..20, rows 1..15 are left alone.
    void set(int col, int row, std::int16_t tile, char letter);
    void setTile(int col, int row, std::int16_t tile);

    Cell man;
    Cell teleport1;
    Cell teleport2;
    Cell exit;

    friend bool operator==(const Board&, const Board&) = default;

private:
    static bool inside(int col, int row) { return col >= 1 && col <= kColumns && row >= 1 && row <= kRows; }
    std::array<std::array<std::int16_t, kRows + 1>, kColumns + 1> tiles_{};
    std::array<std::array<char, kRows + 1>, kColumns + 1> letters_{};
};

// The level-file character of a tile code ('\0' for codes without one).
char letterOf(int tile);

enum class Key { Left, Up, Right, Down };

enum class LoadStatus {
    None,     // the action loaded nothing
    Loaded,   // the level's block was read
    NoBlock,  // the file holds no block for the level: the congratulation message, teleports and exit gone
    FileError // the file could not be read: the board and level stay as they were
};

// What an action did and what the window shows for it.
struct Outcome {
    bool changed = false;      // the board, the level or the carrying changed
    std::vector<Board> frames; // boards to show in turn; when changed, the last one is the board as it is now
    bool reachedExit = false;  // the man stepped, climbed or fell onto the exit
    LoadStatus load = LoadStatus::None;
    std::string message; // a message box's text, or empty
};

// The game's state: the board, the carrying, the level and the file it came from. The program keeps one Game for
// its whole run, so the board outlives the window; every action is one call that finishes before it returns.
class Game {
public:
    Game() = default;

    const Board& board() const { return board_; }
    bool carrying() const { return carrying_; }
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    // The file Restart Level reads: a level set, or a saved position the player opened.
    const std::filesystem::path& levelFile() const { return levelFile_; }
    // The level set the game's level belongs to: reaching the exit reads the next level from it. It is the level
    // file itself except after a saved position was opened.
    const std::filesystem::path& levelSet() const { return levelSet_; }
    // A level set, as a real path (the window resolves the program's own names through the program folder); it
    // becomes the level file and the level set.
    void setLevelFile(std::filesystem::path file) {
        levelFile_ = file;
        levelSet_ = std::move(file);
    }

    // Reads the block of level() from levelFile(), and the man, mark, carrying and hanging lines right after it
    // where there are any, and settles crates and balls unless a hanging line says not to. The man carries only
    // where a carrying line says so and a crate stands on his head. A file that cannot be read leaves everything as it
    // was and says so in the message; a file without the block shows the congratulation message and leaves the board
    // without teleports and exit.
    Outcome loadLevel();
    // Reads `level` from the level set `file`; both become the game's only when the file could be read.
    Outcome load(const std::filesystem::path& file, int level);
    // Reads `level` from a saved position `file`, a position of that level of `levelSet`: Restart Level reads the
    // position again, and its exit leads on to the next level of the set, as the level's own exit does. All three
    // become the game's only when the file could be read.
    Outcome openPosition(const std::filesystem::path& file, int level, const std::filesystem::path& levelSet);
    // The same from the text of a level file that is already in memory.
    Outcome loadLevelFromText(std::string_view fileText);

    // One arrow key, as the player's keyboard and the solution replay give it; chosen by the carrying state.
    Outcome press(Key key);

    // The moves themselves, for callers that pick one directly.
    Outcome moveLeft();
    Outcome moveRight();
    Outcome moveLeftCarrying();
    Outcome moveRightCarrying();
    Outcome climb();
    Outcome climbCarrying();
    Outcome pickUp();
    Outcome putDown();

    // Lets every crate and ball fall as far as it can, bottom rows first.
    Outcome dropAll();

    // For the level editor and the level search, which change the board directly.
    Board& editBoard() { return board_; }
    void setCarrying(bool carrying) { carrying_ = carrying; }

    // Searches switch the frames off: an outcome then holds at most the final board.
    void setRecordFrames(bool record) { recordFrames_ = record; }

private:
    friend class Action;
    Board board_;
    bool carrying_ = false;
    int level_ = 1;
    std::filesystem::path levelFile_;
    std::filesystem::path levelSet_;
    bool recordFrames_ = true;
};

// The level-file header of a level ("level7") and the solution marker ("moves7").
std::string levelHeader(int level);
std::string movesMarker(int level);
// Whether a file's text holds at least one level block header ("level" and a number on a line of its own).
bool holdsALevel(std::string_view fileText);

// The line a position file may hold right after its block's 15 rows: the man's cell and facing, for a man whose
// cell shows another letter (a teleport's, after he walked onto it or hopped there), which the block cannot hold.
// "man 7 12 J": column, row and his letter. Readers that know only the block skip it as a line between blocks.
struct ManLine {
    Cell cell;
    std::int16_t tile = kManRight;
    friend bool operator==(const ManLine&, const ManLine&) = default;
};
std::string manLineText(const ManLine& man);
// The man line a text line holds, or nothing when it is none (also for a cell outside the board).
std::optional<ManLine> parseManLine(std::string_view line);
// Whether a line starts like a man line, so that one that does not parse is a damaged one rather than another line.
bool looksLikeManLine(std::string_view line);

// A line after the man line for each teleport or exit the block cannot show because a crate, a ball or another
// marker covers its cell: "mark 4 9 T", column, row and the marker's letter ("T", "t" or "X").
struct MarkLine {
    Cell cell;
    char letter = 'T';
    friend bool operator==(const MarkLine&, const MarkLine&) = default;
};
std::string markLineText(const MarkLine& mark);
std::optional<MarkLine> parseMarkLine(std::string_view line);
bool looksLikeMarkLine(std::string_view line);

// The line after the mark lines of a position whose man holds the crate above his head: read back, he goes on
// carrying it (a crate merely resting on his head stays behind when he walks). A reader that knows only the block
// and the lines above skips it, and the crate then rests on his head.
inline constexpr std::string_view kCarryingLine = "carrying";

// The line after the mark lines of a position in which a crate or ball hangs in mid-air, where the man left it by
// walking or hopping from under it: read back, nothing is let fall, so the board is the one saved. Without it,
// reading settles crates and balls as it does for every level.
inline constexpr std::string_view kHangingLine = "hanging";

// Whether a crate or ball of the board has a free cell below it.
bool somethingHangs(const Board& board);

// Splits a text file into lines, dropping the CR of CR LF line ends.
std::vector<std::string_view> splitLines(std::string_view text);

} // namespace box_puzzle
