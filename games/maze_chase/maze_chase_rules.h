// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maze chase's rules: the maze and its ten levels, the player's movement, the four ghosts, the fruit, the
// points and lives, and the flow of a game for one or two alternating players. Plain C++: the window feeds in the
// held arrow keys and a random generator, calls one routine per event or timer tick and draws what the state
// shows; what the rules want heard is left in `sounds`.

#include "platform/random.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace maze_chase {

constexpr int kCols = 28;
constexpr int kRows = 31;
constexpr int kCell = 16;
constexpr int kLevels = 10;
constexpr int kPillsPerLevel = 286;

// Directions and their step tables.
enum Direction : std::int16_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
constexpr std::array<int, 4> MazeDX{0, 0, -1, 1};
constexpr std::array<int, 4> MazeDY{-1, 1, 0, 0};
constexpr std::array<int, 4> MazeStep{-1, 1, -1, 1};
constexpr std::array<std::int16_t, 4> MazeReverse{kDown, kUp, kRight, kLeft};

constexpr std::array<std::int32_t, 4> MazeGhostPoints{200, 400, 800, 1600};

// Cell contents.
constexpr std::int16_t kWall = -1;
constexpr std::int16_t kEmpty = 0;
constexpr std::int16_t kPill = 1;
constexpr std::int16_t kPowerPill = 2;

struct MazeCell {
    bool Junction = false;
    bool OpenUp = false;
    bool OpenDown = false;
    bool OpenLeft = false;
    bool OpenRight = false;
    std::int16_t Tile = kEmpty;      // for the player whose turn it is
    std::int16_t OtherTile = kEmpty; // for the other player of a two-player game
};

// 28 columns by 31 rows, indexed [column][row].
class MazeMap {
public:
    MazeCell& at(int col, int row) { return cells_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }
    const MazeCell& at(int col, int row) const {
        return cells_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
    }
    static bool inside(int col, int row) { return col >= 0 && col < kCols && row >= 0 && row < kRows; }
    // The tile of a cell; anything outside the grid counts as a wall.
    std::int16_t tile(int col, int row) const { return inside(col, row) ? at(col, row).Tile : kWall; }

    // Fills the Tile layer from a level's text (OtherTile is left alone), derives the open sides and junctions and
    // answers the number of pills and power pills.
    int load(const std::array<std::string, kRows>& text);
    // Exchanges Tile and OtherTile in every cell.
    void swapLayers();

private:
    std::array<std::array<MazeCell, kRows>, kCols> cells_{};
};

// The text of level 1 to 10: 31 rows of 28 characters, "W" wall, "." pill, "o" power pill, blank empty.
const std::array<std::string, kRows>& levelText(int level);

struct MazePlayerState {
    bool FruitShown = false;
    bool FruitGone = false;
    bool Dying = false;
    bool AtePill = false;
    bool FreshStart = false;
    std::int32_t Score = 0;
    std::int32_t Tick = 0;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Lives = 0;
    std::int16_t Direction = kRight;
    std::int16_t SubTile = 0;
    std::int16_t Speed = 1;
    std::int16_t Level = 1;
    std::int16_t GhostsEaten = 0;
    std::int16_t BlinkCount = 0;
    std::int16_t PillsLeft = 0;
    std::int16_t MouthFrame = 0;
    std::int16_t MouthStep = 1;
    std::int16_t MouthDelay = 0;
};

struct MazeGhost {
    bool Out = false;
    bool Eaten = false;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Direction = kUp;
    std::int16_t SubTile = 0;
    std::int16_t HousePasses = 0;
    std::int16_t Speed = 1;
    std::int16_t FrightTicks = 0;
    std::int16_t SkipToggle = 0;
};

// Slot 0 the player, 1 to 4 the ghosts, 5 the fruit.
struct MazeSpriteSlot {
    std::int16_t RestoreX = 0;
    std::int16_t RestoreY = 0;
    std::int16_t DrawX = 0;
    std::int16_t DrawY = 0;
    std::int16_t SheetX = 0;
    std::int16_t SheetY = 0;
};

// Where the sprite sheet holds the fruit of a level.
constexpr int fruitSheetX(int level) {
    return 32 * ((level - 1) % 4);
}
constexpr int fruitSheetY(int level) {
    return 256 + 32 * ((level - 1) / 4);
}
// Where the fruit is drawn (its centre is the middle of row 17, column 14).
constexpr int kFruitDrawX = 216;
constexpr int kFruitDrawY = 264;
// The life icon of the status bar: the player facing right with the mouth wide open.
constexpr int kLifeSheetX = 96;
constexpr int kLifeSheetY = 224;

// The sounds of the game, by their file names.
enum class Sound { StartMusic, StartMusicOld, EatPill, PowerPill, FruitEat, GhostEat, Killed, ExtraLife };
std::string_view soundName(Sound s);

// The arrow keys held down in this tick.
struct HeldKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

// What a tick of the game loop asks of the window besides drawing the state.
struct TickResult {
    enum Kind { Play, Died, LevelChanged };
    Kind kind = Play;
    bool fruitAppeared = false; // the fruit has just come up
    bool fruitRemoved = false;  // the fruit's place was cleared
    bool ateCell = false;       // a pill was eaten at (ateCol, ateRow)
    int ateCol = 0;
    int ateRow = 0;
};

// What a lost life led to.
enum class DeathResult { SameTurn, TurnPassed, OtherPlayerStarts, GameOver };

class MazeGame {
public:
    MazeGame();

    // The window's set-up at load: fruits eaten cleared, variant enhanced, speed 1, no game, one player.
    void windowLoaded();

    // --- Keys between games ---
    // E: the other variant. S: the next speed (1, 2, 4, 1, ...).
    void toggleVariant();
    void nextSpeed();
    // 1 and 2: a game for one or two players.
    void startOnePlayer(platform::Random& rng);
    void startTwoPlayers(platform::Random& rng);

    // --- Maze ---
    void MazeLoadLevel(int level);

    // --- One tick of play, in the order the loop runs them ---
    void MazeMovePlayer(const HeldKeys& keys);
    void MazeMoveGhosts(platform::Random& rng);
    void MazeCheckCollisions();
    // The whole tick: moves, collisions, the fruit's times, the tick count, then the lost life (left to the window,
    // which calls PacDied once the "killed" sound has ended), the level change, or the sprites' pictures.
    TickResult tick(const HeldKeys& keys, platform::Random& rng);

    // --- Points, lives, positions ---
    void MazeAddScore(std::int32_t points);
    void MazeExtraLife();
    void MazeResetPositions(platform::Random& rng);
    // Starts a game for the live player record (also player 2's first turn).
    void MazeNewGame(platform::Random& rng);
    // The next level (after level 10, level 10 again) with its 1000 points.
    void changeLevel(platform::Random& rng);
    // A lost life: the change of turn and the end of the game.
    DeathResult PacDied(platform::Random& rng);
    // Advances the blink count and chooses each ghost's picture before the sprites are drawn.
    void prepareSprites();

    // The fruit is on the maze and can be eaten.
    bool fruitVisible() const { return player.FruitShown && !player.FruitGone; }
    // The READY blink lasts longer at the start of a game or level.
    int readyLength() const { return player.FreshStart ? 9 : 6; }

    // --- State ---
    MazeMap map;
    MazePlayerState player;                 // the live record
    std::array<MazePlayerState, 2> players; // saved records of a two-player game
    std::array<MazeGhost, 4> ghosts;        // ghosts 1 to 4
    std::array<MazeSpriteSlot, 6> spriteSlots;
    std::array<bool, kLevels> fruitEaten{};
    std::int32_t bestScore = 0;
    int speed = 1;
    bool enhanced = true;
    bool running = false;
    int playerCount = 1;
    int currentPlayer = 0;

    // Sounds asked for since the window last took them, in order.
    std::vector<Sound> sounds;

private:
    void play(Sound s) { sounds.push_back(s); }
    void moveGhost(int i, platform::Random& rng);
    void steerGhost(int i);
    void eatFruitIfTouched();
};

// The 32-bit number a stored text gives: its leading decimal number (blanks skipped, an optional sign), 0 when
// there is none, held to the 32-bit range.
std::int32_t leadingNumber(std::string_view text);

} // namespace maze_chase
