// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rules of the falling-blocks game: the 14 x 25 board, the seven pieces and their moves, the fall tick, row
// removal, row streaks and speed levels, and the one-player game that the window `frmTumble` drives.
//
// Nothing here knows about Qt. The window owns its timers and mirrors them from the state below after every call:
// the fall timer runs while `fallEnabled()` and ticks every `fallInterval()` ms, the wipe timer (50 ms) runs while
// `wipeEnabled()`, and each key-repeat timer runs while its held-key flag reads true. The streak window needs no
// timer: every call that can score a row takes the current time of a monotonic millisecond clock. Random draws come
// from the `platform::Random` passed in, so a test replays a game exactly.

#include "platform/virtual_keys.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Random;
}

namespace falling_blocks {

// A monotonic clock reading in milliseconds (any origin; only differences are used).
using Millis = std::int64_t;

inline constexpr int kColumns = 14;
inline constexpr int kRows = 25;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kTypeCount = 7;
inline constexpr std::int16_t kEmpty = 0;
inline constexpr std::int16_t kFilled = -1;

inline constexpr int kMinSpeedLevel = 1;
inline constexpr int kMaxSpeedLevel = 9;
// Every falling-blocks window starts at this level when it loads.
inline constexpr int kStartSpeedLevel = 3;
// Interval of the fall timer during a fast fall (Down, or Shift+Z).
inline constexpr int kFastFallInterval = 1;
// Rows scored within this many milliseconds of the first row of a streak earn the rising streak values.
inline constexpr Millis kStreakWindowMs = 500;
inline constexpr int kFirstRowValue = 100;
// Interval of the game-over wipe and of the two-player topple.
inline constexpr int kAnimationInterval = 50;
// Interval of the key-repeat timers: Left 60 ms, Right 50 ms in the one-player window; 60 ms for all four in the
// two-player window.
inline constexpr int kRepeatLeftInterval = 60;
inline constexpr int kRepeatRightInterval = 50;

// `gSpeedTable`: the fall tick in ms of a speed level 1..9 (600, 500, 400, 300, 200, 150, 100, 80, 50).
int speedTick(int level);
// The typed speed keys of both windows: ">" and "." one level up (+1), "<" and "," one level down (-1); 0 for any
// other character.
int speedCharStep(char ch);
// The one-player level step: the next level comes when `Speed_Points` is greater than this; -1 at level 9.
int levelThreshold(int level);
// The row value that follows `value` in a streak: 100 -> 150 -> 250 -> 500 -> 1000, then 1000 stays.
int nextRowValue(int value);
// The cell image index of cell (x, y): (y - 1) * 14 + x, 1..350 on the board.
int Convert_2D_to_1D(int x, int y);

// One drawn type 1..7: floor(r * 7) + 1.
int drawType(platform::Random& rng);
// The first type of a game or of a restarted board: a 5 or a 6 is drawn once more and the second draw stands.
int drawFirstType(platform::Random& rng);
// The type after a piece of type `current`: a draw equal to `current` is drawn once more and the second draw stands.
int drawNextType(platform::Random& rng, int current);

struct Block {
    int x = 0;
    int y = 0;
    bool operator==(const Block&) const = default;
};

// The falling piece: its type 1..7, its rotation state and its four numbered blocks.
struct Falling_Piece {
    int Type = 0;
    int Rotation = 0;
    std::array<Block, 4> blocks{};
    bool operator==(const Falling_Piece&) const = default;
};

// A piece of `type` at its spawn cells, in its spawn rotation state.
Falling_Piece spawnPiece(int type);
// The block numbers (1..4) that touch the left and the right wall first, for a type and rotation state.
int leftmostBlock(int type, int rotation);
int rightmostBlock(int type, int rotation);

// The occupancy of the 14 x 25 cells (0 empty, -1 filled) and what each cell image shows: 0 the blank picture,
// 1..7 the tile of that piece type. Columns 1..14 from the left, rows 1..25 from the top; reading a cell outside
// the board gives 0 and writing one does nothing.
class Board_Grid {
public:
    static bool inside(int x, int y) { return x >= 1 && x <= kColumns && y >= 1 && y <= kRows; }
    std::int16_t at(int x, int y) const { return inside(x, y) ? cells_[index(x, y)] : kEmpty; }
    bool filled(int x, int y) const { return at(x, y) != kEmpty; }
    void set(int x, int y, std::int16_t value);
    int tile(int x, int y) const { return inside(x, y) ? tiles_[index(x, y)] : 0; }
    void setTile(int x, int y, int tile);
    // Every cell empty and every cell image blank.
    void clear();
    // A row is full when all fourteen cells are filled.
    bool rowFull(int y) const;
    // Closes the board over row r: rows r-1 .. 1 move down by one, cells and pictures together, and row 1 becomes
    // empty. Row 1 is removed by emptying it.
    void Copy_Rows_Down(int r);
    bool operator==(const Board_Grid&) const = default;

private:
    static int index(int x, int y) { return (y - 1) * kColumns + (x - 1); }
    std::array<std::int16_t, kCellCount> cells_{};
    std::array<std::int8_t, kCellCount> tiles_{};
};

// What a fall step did.
enum class FallResult {
    Moved,     // the piece moved one row down
    Locked,    // the piece locked, a new piece was made and moved one row down
    ToppedOut, // the piece came to rest with a block above the board: it is not locked
};

// What a hard drop did.
enum class DropResult {
    Locked,            // the piece reached its resting place, locked, and the next piece waits at its spawn cells
    StoppedAboveBoard, // the piece stopped with a block above the board: nothing locked; the next fall step tops out
};

// One player's board: the grid, the falling piece and the next type, with the moves of the game. The one-player
// game holds one; the two-player match holds two of the same type. `onRow` is called once for every full row
// before it is removed, top row first; the game scores the row there.
class Board {
public:
    using RowScorer = std::function<void()>;

    const Board_Grid& grid() const { return grid_; }
    Board_Grid& grid() { return grid_; }
    const Falling_Piece& piece() const { return piece_; }
    Falling_Piece& piece() { return piece_; }
    int Next_Type() const { return nextType_; }
    void setNextType(int type) { nextType_ = type; }
    // True once a piece has been made: the preview and the piece are shown from then on.
    bool hasPiece() const { return piece_.Type != 0; }
    // Whether the four piece images are shown (a game-over wipe or a topple hides them until the next piece).
    bool pieceVisible() const { return pieceVisible_; }
    void hidePiece() { pieceVisible_ = false; }

    // Draws the first type (5 and 6 drawn again once) and makes it the falling piece.
    void startFirstPiece(platform::Random& rng);
    // `Create_Piece`: the pending next type becomes the falling piece at its spawn cells; a new next type is drawn.
    void Create_Piece(platform::Random& rng);

    // Wall tests shared by the turns: the type's leftmost block is in column 2 or more, its rightmost in 13 or less.
    bool Can_Shift_Blocks_Left() const;
    bool Can_Shift_Blocks_Right() const;
    // A quarter turn from the turn table; true when the piece turned. A turn is refused when the wall test fails or
    // when any listed cell or any cell a block moves into is filled, outside the columns or below the floor; cells
    // above the board never block.
    bool Rotate_Blocks();
    // Shifts by one column unless a block on the board has a filled neighbour on that side or the wall stops it.
    void Shift_Blocks_Left();
    void Shift_Blocks_Right();
    // True when the piece cannot fall one more row (a block on the floor or over a filled cell; blocks above row 0
    // are not tested).
    bool Check_For_Collision() const;
    // True when any block of the piece lies above the board (row 0 or less).
    bool pieceAboveBoard() const;

    // Fills the cells of the piece's blocks and gives their images the piece's tile.
    void lockPiece();
    // `Check_For_Row`: scores (through `onRow`) and removes every full row, top to bottom; returns how many.
    int Check_For_Row(const RowScorer& onRow);
    // `Shoot_Blocks_Down`: the hard drop. Falls row by row, running the row test after every step, then locks and
    // makes the next piece, which waits at its spawn cells for the next fall step.
    DropResult Shoot_Blocks_Down(platform::Random& rng, const RowScorer& onRow);
    // One fall tick: the collision test, then either locking the piece (or topping out) or moving it one row
    // down, then the row test.
    FallResult fallStep(platform::Random& rng, const RowScorer& onRow);

    // Empties the board and blanks its pictures (a new game); the piece and the next type stay.
    void clear() { grid_.clear(); }

private:
    void moveDown();
    bool turnCellFree(int x, int y) const;

    Board_Grid grid_;
    Falling_Piece piece_;
    int nextType_ = 0;
    bool pieceVisible_ = false;
};

// Virtual-key codes the windows pass in for their keys.
namespace vk = platform::vk;

// What a key asks of the window beyond the state it changed.
enum class WindowRequest {
    None,
    SwitchToTwoPlayers, // close the one-player window and open the two-player one
    SwitchToOnePlayer,  // close the two-player window and open the one-player one
    EndProgram,         // end the program at once
};

// What a tick of the game-over wipe asks of the window.
enum class WipeStep {
    Idle,           // the wipe is not running: nothing happened
    RowBlanked,     // one more row of cell images was blanked and the piece hidden
    ShowScoreTable, // the 26th tick: the wipe is over; set the pending score and show the score table
};

// Adds without passing the 32-bit limit.
std::int32_t addSaturated(std::int32_t a, std::int32_t b);

// A player's row streak (`gRowValue`): the first row earns 100, and every further row scored within
// `kStreakWindowMs` of the row that began the streak earns the next value (150, 250, 500, then 1000 each). The
// streak is not prolonged by later rows; once its window has passed the next row earns 100 again.
class Streak {
public:
    // The value the next row earns, as of the last call.
    std::int32_t rowValue() const { return rowValue_; }
    bool running() const { return running_; }
    // Ends the streak when its window has passed (what the streak timer's tick did).
    void expire(Millis now);
    // Scores one row at `now`: returns the value it earns and advances the streak.
    std::int32_t scoreRow(Millis now);
    // A new game or restarted board: the value goes back to 100; a running streak still ends on its own clock.
    void resetValue() { rowValue_ = kFirstRowValue; }

private:
    std::int32_t rowValue_ = kFirstRowValue;
    bool running_ = false;
    Millis start_ = 0;
};

// The score state of the one-player game.
struct OnePlayerScore {
    std::int32_t gGameScore = 0;
    // Points earned since the last level step.
    std::int32_t Speed_Points = 0;
    int gSpeedLevel = kStartSpeedLevel;
    Streak streak;
};

// `Update_Score` of the one-player game: adds the row's streak value to the speed points and the score, advances
// the streak and makes at most one level step. Returns true when the fall interval is to be set to the level's tick
// (levels 1 to 8; this also ends a fast fall), false at level 9.
bool Update_Score(OnePlayerScore& s, Millis now);

// The one-player game of `frmTumble`: its board, score, streak, speed level and the state of its timers.
class OnePlayerGame {
public:
    // Loading the window: the first piece waits at its spawn cells, score 0, level 3, every timer off.
    explicit OnePlayerGame(platform::Random& rng);

    const Board& board() const { return board_; }
    Board& board() { return board_; }
    const OnePlayerScore& score() const { return score_; }
    OnePlayerScore& score() { return score_; }
    std::int32_t gGameScore() const { return score_.gGameScore; }
    std::int32_t gRowValue() const { return score_.streak.rowValue(); }
    std::int32_t Speed_Points() const { return score_.Speed_Points; }
    int gSpeedLevel() const { return score_.gSpeedLevel; }

    // The fall timer: its enabled flag is the game's running flag.
    bool fallEnabled() const { return fallEnabled_; }
    int fallInterval() const { return fallInterval_; }
    bool running() const { return fallEnabled_; }
    // The game-over wipe timer.
    bool wipeEnabled() const { return wipeEnabled_; }
    // True from the piece that topped out until the next new game.
    bool gameOver() const { return gameOver_; }
    // A game is in play: falling, or paused by the player (the Pause button reads Continue); not before the first
    // start, when the first piece waits for Space, P or F3, and not once it is over.
    bool inPlay() const { return !gameOver_ && (fallEnabled_ || paused()); }
    // The player paused the game: the Pause button reads Continue.
    bool paused() const { return pauseCaption_ == "Continue"; }
    // Held-key flags `KeyLeft`, `KeyRight`: run each key-repeat timer while its flag reads true.
    bool keyLeft() const { return keyLeft_; }
    bool keyRight() const { return keyRight_; }
    // Caption of the Pause button: "Pause" or "Continue".
    const std::string& pauseCaption() const { return pauseCaption_; }
    // How many games `Begin_New_Game` began: a window tells a new game from one set running again.
    int gamesBegun() const { return gamesBegun_; }

    // `Begin_New_Game` (New button, F2): score and speed points 0, then a new game that runs at once.
    void Begin_New_Game(platform::Random& rng);
    // `Toggle_Pause` (Pause button, P, F3, Space while standing still). Does nothing once the game is over.
    void Toggle_Pause();
    // Speed arrows (and F5/F6, ">", ".", "<", ","): one level up or down within 1..9, in any state.
    void speedUp();
    void speedDown();

    // Tick of the fall timer.
    FallResult fallTick(platform::Random& rng, Millis now);
    // Tick of the game-over wipe timer.
    WipeStep wipeTick();
    // Ticks of the key-repeat timers: shift while the held-key flag reads true.
    void repeatLeftTick();
    void repeatRightTick();

    // Keys of the board. `shiftOnly` is true when Shift is the only modifier held.
    WindowRequest keyDown(int key, bool shiftOnly, platform::Random& rng, Millis now);
    void keyPress(char ch);
    void keyUp(int key);
    // The keys `keyDown` acts on in some state (the game's help names them): the moves, Shift+Z, pause, new game,
    // F5/F6 and the switch to two players.
    static bool takesKey(int key);
    // The characters `keyPress` acts on: the speed keys.
    static bool takesChar(char ch) { return speedCharStep(ch) != 0; }

    // The moves of the running game (the keys use them; each does nothing while the game stands still).
    bool rotate();
    void shiftLeft();
    void shiftRight();
    void hardDrop(platform::Random& rng, Millis now);

private:
    void New_Game(platform::Random& rng);
    void scoreRow(Millis now);

    Board board_;
    OnePlayerScore score_;
    bool fallEnabled_ = false;
    int fallInterval_ = 0;
    bool wipeEnabled_ = false;
    int wipeRow_ = 0;
    bool gameOver_ = false;
    bool keyLeft_ = false;
    bool keyRight_ = false;
    std::string pauseCaption_ = "Pause";
    int gamesBegun_ = 0;
};

} // namespace falling_blocks
