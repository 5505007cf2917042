// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worm game's rules: a worm steered by the arrow keys over a field of cells, growing by one cell and scoring
// the level for each food it eats, until it runs into the wall or into itself. The window owns the timer, the
// keys and the drawing; it calls `tick` on every timer tick and mirrors the state afterwards.
//
// Standard library only; the random generator comes in as a parameter so a test can replay a game exactly.

#include "platform/random.h"
#include "platform/virtual_keys.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace worm {

// The key codes the game looks at (the classic virtual-key codes).
namespace vk = platform::vk;

// `WormState`: 0 idle (before the first game and after a game over), 1 running, 2 paused, 3 crashed (the worm hit
// something; the game ends in the same tick).
enum WormStateCode : int { kIdle = 0, kRunning = 1, kPaused = 2, kCrashed = 3 };
// What a cell of `WormField` holds.
enum CellValue : int { kEmpty = 0, kWormCell = 1, kFood = 2 };
// `WormDirection`.
enum Direction : int { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

constexpr int kCellSize = 8;    // pixels of a cell, both ways
constexpr int kStartLength = 6; // cells of a new worm, head included
constexpr int kDefaultWidth = 20, kDefaultHeight = 15, kDefaultLevel = 2;
constexpr int kMinLevel = 1, kMaxLevel = 7;
// The field sizes the game plays. The start position needs six cells on the bottom row and a seventh to step
// into; the largest field is the settings dialog's largest, which still fits the board picture.
constexpr int kMinFieldWidth = 7, kMinFieldHeight = 1, kMaxFieldSize = 60;
// The board picture in pixels.
constexpr int kBoardWidth = 566, kBoardHeight = 553;

// Width, height and level of a game, already held to the ranges above.
struct GameSettings {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    int level = kDefaultLevel;
    bool operator==(const GameSettings&) const = default;
};

// The game timer's interval for a level: 1 -> 150 ms ... 7 -> 10 ms (a level outside 1..7 gets level 2's).
int timerInterval(int level);
// Where a field of `fieldWidth` x `fieldHeight` cells lies on a board of the given pixel size: centred, each
// coordinate rounded halves to even.
Point boardOrigin(int boardWidth, int boardHeight, int fieldWidth, int fieldHeight);

// What a tick did.
enum class TickResult { Nothing, Moved, Ate, GameOver };
// A window-level key that the window itself acts on.
enum class WindowCommand { None, NewGame, Option, HiScore };

class WormGame {
public:
    // `WormNewGame`: a fresh worm of six cells on the bottom row going right, a food, score 0, state running and
    // the timer on. Sizes and a level outside the game's ranges are held to them.
    void WormNewGame(const GameSettings& s, platform::Random& rng);

    // A tick of the game timer: steps while running; a crash ends the game in the same tick (GameOver, after
    // which the state is idle and the timer off; the score stays until `scoreHandedOver`).
    TickResult tick(platform::Random& rng);

    // The window's keys (every key, whichever control has the focus): Space pauses or resumes, F2 to F4 are the
    // window's commands, F1 does nothing here; any other key is taken as the last key while running.
    WindowCommand windowKey(int key);
    // Whether `windowKey` takes this key for the game now: Space while a game runs or is paused, any other key but
    // F1 to F4 while it runs (as the last key).
    bool takesKey(int key) const;
    // The board's keys, after the window's: P pauses, C continues, whatever the state.
    void boardKey(int key);

    // The score table has taken the finished game's score: the score goes back to 0.
    void scoreHandedOver() { WormScore_ = 0; }

    int WormState() const { return WormState_; }
    int WormLevel() const { return WormLevel_; }
    std::int32_t WormScore() const { return WormScore_; }
    int WormLastKey() const { return WormLastKey_; }
    int WormDirection() const { return WormDirection_; }
    int WormFieldWidth() const { return width_; }
    int WormFieldHeight() const { return height_; }
    Point head() const { return head_; }
    // The body behind the head: entry 0 next to the head, the last entry the tail.
    const std::deque<Point>& WormBody() const { return body_; }
    int WormLength() const { return static_cast<int>(body_.size()) + 1; }
    std::optional<Point> food() const { return food_; }
    // The value of cell (x, y); 0 outside the field.
    int cell(int x, int y) const;
    // Whether a game was ever started (the field exists), and how many were: a window tells a new game so.
    bool hasField() const { return !field_.empty(); }
    int gamesBegun() const { return gamesBegun_; }
    // Whether the game timer should be on: from a new game until the game ends. A pause leaves it on (its ticks
    // do nothing); keys after a game over never turn it on again.
    bool timerEnabled() const { return timerEnabled_; }
    int interval() const { return timerInterval(WormLevel_); }
    // Counts every change of the field, so a view redraws only what changed.
    std::uint64_t fieldRevision() const { return revision_; }

private:
    bool WormStep(platform::Random& rng);
    std::optional<Point> WormPlaceFood(platform::Random& rng) const;
    void setCell(Point p, int v);

    int width_ = 0;
    int height_ = 0;
    int WormState_ = kIdle;
    int WormLevel_ = kDefaultLevel;
    std::int32_t WormScore_ = 0;
    int WormLastKey_ = vk::Right;
    int WormDirection_ = kRight;
    Point head_;
    // No fixed limit: the worm may grow until it fills the field. A step moves the whole body by one entry, so it
    // takes a cell at the front and gives one up at the back.
    std::deque<Point> body_;
    std::optional<Point> food_;
    std::vector<int> field_; // column-major: cell (x, y) at x * height + y
    bool timerEnabled_ = false;
    std::uint64_t revision_ = 0;
    int gamesBegun_ = 0;
};

} // namespace worm
