// SPDX-License-Identifier: GPL-3.0-or-later
#include "maze_chase_rules.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace maze_chase {

namespace {

// The one wall layout of every level; "." marks the cells that hold a pill or a power pill.
constexpr std::array<std::string_view, kRows> kLayout{
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWW", //  0
    "W............WW............W", //  1
    "W.WWWW.WWWWW.WW.WWWWW.WWWW.W", //  2
    "W.WWWW.WWWWW.WW.WWWWW.WWWW.W", //  3
    "W.WWWW.WWWWW.WW.WWWWW.WWWW.W", //  4
    "W..........................W", //  5
    "W.WWWW.WW.WWWWWWWW.WW.WWWW.W", //  6
    "W.WWWW.WW.WWWWWWWW.WW.WWWW.W", //  7
    "W......WW....WW....WW......W", //  8
    "WWWWWW.WWWWW.WW.WWWWW.WWWWWW", //  9
    "     W.WWWWW.WW.WWWWW.W     ", // 10
    "     W.WW...    ...WW.W     ", // 11
    "     W.WW.WWWWWWWW.WW.W     ", // 12
    "WWWWWW.WW.W      W.WW.WWWWWW", // 13
    "  ........W      W........  ", // 14: the tunnel
    "WWWWWW.WW.W      W.WW.WWWWWW", // 15
    "     W.WW.WWWWWWWW.WW.W     ", // 16
    "     W.WW...    ...WW.W     ", // 17
    "     W.WW.WWWWWWWW.WW.W     ", // 18
    "WWWWWW.WW.WWWWWWWW.WW.WWWWWW", // 19
    "W............WW............W", // 20
    "W.WWWW.WWWWW.WW.WWWWW.WWWW.W", // 21
    "W.WWWW.WWWWW.WW.WWWWW.WWWW.W", // 22
    "W...WW.......  .......WW...W", // 23: the player's start
    "WWW.WW.WW.WWWWWWWW.WW.WW.WWW", // 24
    "WWW.WW.WW.WWWWWWWW.WW.WW.WWW", // 25
    "W......WW....WW....WW......W", // 26
    "W.WWWWWWWWWW.WW.WWWWWWWWWW.W", // 27
    "W.WWWWWWWWWW.WW.WWWWWWWWWW.W", // 28
    "W..........................W", // 29
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWW", // 30
};

// A (row, column) position, used here only to list the power pills.
struct Cell {
    int row;
    int col;
};

// The power pills of each level as (row, column): fewer and fewer, none at level 10.
const std::array<std::vector<Cell>, kLevels> kPowerPills{{
    {{1, 6},
     {1, 21},
     {5, 1},
     {5, 26},
     {8, 1},
     {8, 26},
     {14, 6},
     {14, 21},
     {17, 10},
     {17, 17},
     {20, 12},
     {20, 15},
     {23, 1},
     {23, 6},
     {23, 21},
     {23, 26},
     {29, 1},
     {29, 13},
     {29, 26}},
    {{1, 6},
     {1, 21},
     {5, 1},
     {5, 26},
     {8, 1},
     {8, 26},
     {14, 6},
     {14, 21},
     {17, 10},
     {17, 17},
     {20, 12},
     {20, 15},
     {23, 1},
     {23, 26},
     {29, 1},
     {29, 13},
     {29, 26}},
    {{1, 6},
     {1, 21},
     {5, 1},
     {5, 26},
     {14, 6},
     {14, 21},
     {17, 10},
     {17, 17},
     {20, 12},
     {20, 15},
     {23, 1},
     {23, 26},
     {29, 1},
     {29, 26}},
    {{1, 6}, {1, 21}, {5, 1}, {5, 26}, {14, 6}, {14, 21}, {17, 10}, {17, 17}, {23, 1}, {23, 26}, {29, 1}, {29, 26}},
    {{1, 6}, {1, 21}, {5, 1}, {5, 26}, {14, 6}, {14, 21}, {23, 1}, {23, 26}, {29, 1}, {29, 26}},
    {{1, 6}, {1, 21}, {5, 1}, {5, 26}, {23, 1}, {23, 26}, {29, 1}, {29, 26}},
    {{1, 6}, {1, 21}, {14, 6}, {20, 21}, {29, 1}, {29, 26}},
    {{5, 6}, {5, 21}, {20, 6}, {20, 21}},
    {{5, 21}, {20, 6}},
    {},
}};

// Copies the shared layout into each of the ten levels, then writes 'o' over that level's
// power-pill cells. MazeMap::load counts an 'o' as a pill just like a '.', so replacing a '.'
// leaves the level's pill total unchanged.
std::array<std::array<std::string, kRows>, kLevels> buildLevels() {
    std::array<std::array<std::string, kRows>, kLevels> levels;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t r = 0; r < kRows; ++r)
            levels[l][r] = std::string(kLayout[r]);
        for (const Cell& c : kPowerPills[l])
            levels[l][static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)] = 'o';
    }
    return levels;
}

// Subtracts two comparisons to get -1, 0 or 1. For example, sign(-7) is 0 - 1 = -1.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// Keeps a coordinate on the maze across the tunnel: 416 pixels are 26 cells.
std::int16_t wrapX(int x) {
    // Keeps x in [16, 432). For example, 433 becomes 17 and 15 becomes 431.
    if (x >= 432)
        x -= 416;
    else if (x < 16)
        x += 416;
    return static_cast<std::int16_t>(x);
}

// Gives the offset within a 16-pixel cell along the direction of travel; 0 means the sprite is at
// a cell centre. MazeStep adds for down or right and subtracts for up or left. The +16 keeps the
// remainder non-negative: moving left from 0 at speed 2 gives (0 - 2 + 16) % 16 = 14.
std::int16_t nextSubTile(int subTile, int direction, int speed) {
    return static_cast<std::int16_t>((subTile + MazeStep[static_cast<std::size_t>(direction)] * speed + 16) % 16);
}

// Left or right with equal chance.
std::int16_t randomSide(platform::Random& rng) {
    return rng.next() <= 0.5 ? kLeft : kRight;
}

} // namespace

// Builds all ten levels once, on the first call. The level is clamped to 1..10, so 0 reads level 1
// and 12 reads level 10.
const std::array<std::string, kRows>& levelText(int level) {
    static const auto levels = buildLevels();
    return levels[static_cast<std::size_t>(std::clamp(level, 1, kLevels) - 1)];
}

// The final return is reached only for a value outside the enumeration.
std::string_view soundName(Sound s) {
    switch (s) {
    case Sound::StartMusic:
        return "startMusic";
    case Sound::StartMusicOld:
        return "startMusicold";
    case Sound::EatPill:
        return "eatpill";
    case Sound::PowerPill:
        return "fruiteat";
    case Sound::FruitEat:
        return "Fruiteat";
    case Sound::GhostEat:
        return "ghosteat";
    case Sound::Killed:
        return "killed";
    case Sound::ExtraLife:
        return "extralife";
    }
    return {};
}

// Works in two passes. The first sets each Tile from the text and clears every flag. The second
// derives the open sides and junctions from the finished Tile layer, so it must run after the
// first.
int MazeMap::load(const std::array<std::string, kRows>& text) {
    int pills = 0;
    for (int row = 0; row < kRows; ++row) {
        const std::string& line = text[static_cast<std::size_t>(row)];
        for (int col = 0; col < kCols; ++col) {
            // Columns past the end of a short line read as blanks, which makes them empty cells.
            const char ch = static_cast<std::size_t>(col) < line.size() ? line[static_cast<std::size_t>(col)] : ' ';
            MazeCell& cell = at(col, row);
            cell.Junction = cell.OpenUp = cell.OpenDown = cell.OpenLeft = cell.OpenRight = false;
            switch (ch) {
            case 'W':
                cell.Tile = kWall;
                break;
            case '.':
                cell.Tile = kPill;
                ++pills;
                break;
            case 'o':
                cell.Tile = kPowerPill;
                ++pills;
                break;
            default:
                cell.Tile = kEmpty;
                break;
            }
        }
    }
    // The border cells and the walls keep every flag clear.
    for (int row = 1; row < kRows - 1; ++row) {
        for (int col = 1; col < kCols - 1; ++col) {
            MazeCell& cell = at(col, row);
            if (cell.Tile == kWall)
                continue;
            cell.OpenUp = at(col, row - 1).Tile != kWall;
            cell.OpenDown = at(col, row + 1).Tile != kWall;
            cell.OpenLeft = at(col - 1, row).Tile != kWall;
            cell.OpenRight = at(col + 1, row).Tile != kWall;
            // The mask bits are 1 up, 2 down, 4 left and 8 right. A T-junction open up, left and
            // right gives 13 and counts as a junction. A left-right corridor gives 12 and does
            // not. A corner such as up plus left gives 5 and does count, which is what lets ghosts
            // turn there.
            const int mask =
                (cell.OpenUp ? 1 : 0) | (cell.OpenDown ? 2 : 0) | (cell.OpenLeft ? 4 : 0) | (cell.OpenRight ? 8 : 0);
            // Closed cells, dead ends and straight corridors give no choice.
            cell.Junction = !(mask == 0 || mask == 1 || mask == 2 || mask == 3 || mask == 4 || mask == 8 || mask == 12);
        }
    }
    return pills;
}

// Only the pill layer changes hands. Walls, open sides and junctions stay shared because both
// players use the same layout.
void MazeMap::swapLayers() {
    for (auto& column : cells_)
        for (MazeCell& cell : column)
            std::swap(cell.Tile, cell.OtherTile);
}

// For example, "  -42abc" gives -42 and "abc" gives 0. "99999999999" gives INT32_MAX, and
// "-99999999999" gives INT32_MIN.
std::int32_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT32_MAX + 1 stops long digit strings from overflowing long long. It still
        // lets "-2147483648" come out exactly as INT32_MIN after negation.
        if (value > std::numeric_limits<std::int32_t>::max())
            value = static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// Sets the defaults through windowLoaded, so they have one source.
MazeGame::MazeGame() {
    windowLoaded();
}

void MazeGame::windowLoaded() {
    fruitEaten.fill(false);
    enhanced = true;
    speed = 1;
    running = false;
    playerCount = 1;
}

// Ignored while a game runs. Each accepted toggle queues the PowerPill sound.
void MazeGame::toggleVariant() {
    if (running)
        return;
    enhanced = !enhanced;
    play(Sound::PowerPill);
}

void MazeGame::nextSpeed() {
    if (running)
        return;
    // Doubling cycles 1, 2, 4; the next doubling would give 8, which wraps back to 1.
    speed *= 2;
    if (speed == 8)
        speed = 1;
    play(Sound::PowerPill);
}

void MazeGame::startOnePlayer(platform::Random& rng) {
    if (running)
        return;
    playerCount = 1;
    MazeNewGame(rng);
    running = true;
}

// Player 2's saved record gets three lives and FreshStart. That makes the first turn change in
// PacDied start a new game for player 2 instead of resuming one.
void MazeGame::startTwoPlayers(platform::Random& rng) {
    if (running)
        return;
    playerCount = 2;
    currentPlayer = 0;
    players[1].Lives = 3;
    players[1].FreshStart = true;
    MazeNewGame(rng);
    running = true;
}

void MazeGame::MazeLoadLevel(int level) {
    player.PillsLeft = static_cast<std::int16_t>(map.load(levelText(level)));
}

void MazeGame::MazeMovePlayer(const HeldKeys& keys) {
    MazePlayerState& p = player;
    p.AtePill = false;
    p.FreshStart = false;
    spriteSlots[0].RestoreX = static_cast<std::int16_t>(p.X - 16);
    spriteSlots[0].RestoreY = static_cast<std::int16_t>(p.Y - 16);

    // Cell centres sit at 16 * col + 8, where SubTile is 0. For example, X = 232 is the centre of
    // column 14.
    const int col = (p.X - 8) / 16;
    const int row = (p.Y - 8) / 16;
    // Up, down, left, right: a later key overrides an earlier one.
    const std::array<bool, 4> held{keys.up, keys.down, keys.left, keys.right};
    // Direction changes only at a cell centre and only toward a non-wall cell. Keys are tested up,
    // down, left, right, so the last valid one wins.
    for (int d = 0; d < 4; ++d) {
        if (held[static_cast<std::size_t>(d)] && p.SubTile == 0 &&
            map.tile(col + MazeDX[static_cast<std::size_t>(d)], row + MazeDY[static_cast<std::size_t>(d)]) != kWall)
            p.Direction = static_cast<std::int16_t>(d);
    }

    const auto dir = static_cast<std::size_t>(p.Direction);
    bool blocked = false;
    // At a centre the cell ahead decides what happens. A wall stops the player for this tick, and
    // a pill is removed from the live layer and scored.
    if (p.SubTile == 0) {
        // A pill is eaten as the player leaves the centre of the cell before it.
        const int aheadCol = col + MazeDX[dir];
        const int aheadRow = row + MazeDY[dir];
        switch (map.tile(aheadCol, aheadRow)) {
        case kWall:
            blocked = true;
            break;
        case kPill:
            --p.PillsLeft;
            map.at(aheadCol, aheadRow).Tile = kEmpty;
            p.AtePill = true;
            play(Sound::EatPill);
            MazeAddScore(10);
            break;
        case kPowerPill: {
            p.GhostsEaten = 0;
            --p.PillsLeft;
            map.at(aheadCol, aheadRow).Tile = kEmpty;
            play(Sound::PowerPill);
            p.AtePill = true;
            MazeAddScore(100);
            // The fright lasts fewer ticks at higher levels and speeds. Level 1 at speed 1 gives
            // 900 ticks, level 3 at speed 2 gives 350, and level 10 gives 0.
            const auto fright = static_cast<std::int16_t>((1000 - 100 * p.Level) / speed);
            // Only ghosts outside the house that are not already eyes are frightened, and each of
            // them turns back.
            for (MazeGhost& g : ghosts) {
                if (g.Out && !g.Eaten) {
                    g.FrightTicks = fright;
                    g.Direction = MazeReverse[static_cast<std::size_t>(g.Direction)];
                }
            }
            break;
        }
        default:
            break;
        }
    }
    if (!blocked) {
        // Only horizontal moves wrap through the tunnel.
        p.X = wrapX(p.X + MazeDX[dir] * p.Speed);
        p.Y = static_cast<std::int16_t>(p.Y + MazeDY[dir] * p.Speed);
        p.SubTile = nextSubTile(p.SubTile, p.Direction, p.Speed);
    }

    // The mouth chews also while the player stands still.
    if (++p.MouthDelay >= 5) {
        p.MouthDelay = 0;
        p.MouthFrame = static_cast<std::int16_t>(p.MouthFrame + p.MouthStep);
        if (p.MouthFrame == 3 || p.MouthFrame == 0)
            p.MouthStep = static_cast<std::int16_t>(-p.MouthStep);
    }

    spriteSlots[0].DrawX = static_cast<std::int16_t>(p.X - 16);
    spriteSlots[0].DrawY = static_cast<std::int16_t>(p.Y - 16);
    // The sheet column follows the direction and the row follows the mouth frame, so the mouth
    // frames use sheet rows 128 to 224.
    spriteSlots[0].SheetX = static_cast<std::int16_t>(32 * p.Direction);
    spriteSlots[0].SheetY = static_cast<std::int16_t>(128 + 32 * p.MouthFrame);
}

void MazeGame::MazeMoveGhosts(platform::Random& rng) {
    for (int i = 0; i < 4; ++i)
        moveGhost(i, rng);
}

void MazeGame::moveGhost(int i, platform::Random& rng) {
    MazeGhost& g = ghosts[static_cast<std::size_t>(i)];
    MazeSpriteSlot& slot = spriteSlots[static_cast<std::size_t>(i + 1)];
    // Records where the sprite was drawn before it moves.
    slot.RestoreX = static_cast<std::int16_t>(g.X - 16);
    slot.RestoreY = static_cast<std::int16_t>(g.Y - 16);

    if (!g.Out) {
        // The house: the ghosts bounce, pass the centre and leave by the exit row in the order 1, 3, 2, 4.
        const int x = g.X;
        const int y = g.Y;
        // Vertical movers in the house bounce between y 224 and 240. Each bounce clears Eaten,
        // which turns returned eyes back into a ghost.
        if ((y == 224 || y == 240) && (g.Direction == kUp || g.Direction == kDown)) {
            g.Direction = MazeReverse[static_cast<std::size_t>(g.Direction)];
            g.Eaten = false;
        }
        // A ghost turns up to leave the house only from its second pass over the centre.
        if (x == 224 && y == 224) {
            ++g.HousePasses;
            if (g.HousePasses > 1)
                g.Direction = kUp;
        }
        // A side ghost heads for the centre only once a certain other ghost is out. At x 192 it
        // waits for ghosts[2], and at x 256 it waits for ghosts[1].
        if (x == 192 && ghosts[2].Out)
            g.Direction = kRight;
        if (x == 256 && ghosts[1].Out)
            g.Direction = kLeft;
        if (x == 224 && (g.Direction == kLeft || g.Direction == kRight))
            g.Direction = kUp;
        // Row 184 is outside the house door. X 224 lies halfway between two cell centres, which is
        // why SubTile is 8 there.
        if (y == 184) {
            g.SubTile = 8;
            g.Direction = randomSide(rng);
            g.Out = true;
        }
    } else if (g.Eaten && g.X == 224 && g.Y == 184) {
        // Home as eyes: back into the house at the old speed.
        g.Speed = static_cast<std::int16_t>(g.Speed / 2);
        g.Out = false;
        g.Direction = kDown;
    }

    bool stuck = false;
    // Steering happens only at a cell centre.
    if (g.Out && g.SubTile == 0) {
        const std::int16_t before = g.Direction;
        steerGhost(i);
        // A -1 means no side could be taken. The old direction is kept, and the ghost does not
        // move this tick.
        stuck = g.Direction < 0;
        if (stuck)
            g.Direction = before;
    }

    // SkipToggle flips every tick. A frightened ghost therefore moves on every other tick only, at
    // half its pace.
    g.SkipToggle = static_cast<std::int16_t>(1 - g.SkipToggle);
    const bool skip = g.FrightTicks > 0 && g.SkipToggle == 0;
    if (!skip && !stuck) {
        const auto dir = static_cast<std::size_t>(g.Direction);
        g.X = wrapX(g.X + MazeDX[dir] * g.Speed);
        g.Y = static_cast<std::int16_t>(g.Y + MazeDY[dir] * g.Speed);
        g.SubTile = nextSubTile(g.SubTile, g.Direction, g.Speed);
    }
    if (g.FrightTicks > 0)
        --g.FrightTicks;

    slot.DrawX = static_cast<std::int16_t>(g.X - 16);
    slot.DrawY = static_cast<std::int16_t>(g.Y - 16);
    slot.SheetX = static_cast<std::int16_t>(32 * i);
    // This picture is later replaced for eyes (column 160) and for frightened ghosts (column 128).
    slot.SheetY = static_cast<std::int16_t>(32 * g.Direction);
}

// Chooses a ghost's direction at a cell centre; leaves -1 in Direction when no side may be taken.
void MazeGame::steerGhost(int i) {
    MazeGhost& g = ghosts[static_cast<std::size_t>(i)];
    const int col = g.X / 16;
    const int row = g.Y / 16;
    int targetCol = player.X / 16;
    int targetRow = player.Y / 16;
    if (i > 0) {
        // Ghosts 2, 3 and 4 aim 4, 8 and 12 cells ahead of the player while they are farther than 2, 3 or 4 cells.
        const int distance = std::abs(targetCol - col) + std::abs(targetRow - row);
        // For example, ghosts[2] five cells from the player has distance 5, which is more than 3.
        // It then aims 8 cells ahead in the player's direction.
        if (distance > i + 1) {
            const auto pd = static_cast<std::size_t>(player.Direction);
            targetCol += MazeDX[pd] * 4 * i;
            targetRow += MazeDY[pd] * 4 * i;
        }
    }
    // Eyes ignore the player and head for column 14, row 11.
    if (g.Eaten) {
        targetCol = 14;
        targetRow = 11;
    }
    // Away from a junction the ghost keeps its current direction.
    if (!MazeMap::inside(col, row) || !map.at(col, row).Junction)
        return;

    const MazeCell& cell = map.at(col, row);
    int sx = sign(targetCol - col);
    int sy = sign(targetRow - row);
    // Flipping both signs makes a frightened ghost prefer moving away from the player.
    if (g.FrightTicks > 0) {
        sx = -sx;
        sy = -sy;
    }
    const int back = MazeReverse[static_cast<std::size_t>(g.Direction)];
    const std::array<bool, 4> open{cell.OpenUp, cell.OpenDown, cell.OpenLeft, cell.OpenRight};
    auto allowed = [&](int d) { return open[static_cast<std::size_t>(d)] && d != back; };

    // The choice is made in up to three rounds. The first round offers the directions toward the
    // target. The second offers directions along an axis where the ghost is level with the target.
    // The last offers any open side. Later offers overwrite earlier ones, so with the target up
    // and to the left and both open, left wins. Reversing is never allowed.
    int choice = -1;
    auto offer = [&](int d, bool wanted) {
        if (wanted && allowed(d))
            choice = d;
    };
    offer(kUp, sy < 0);
    offer(kDown, sy > 0);
    offer(kLeft, sx < 0);
    offer(kRight, sx > 0);
    if (choice < 0) {
        offer(kUp, sy == 0);
        offer(kDown, sy == 0);
        offer(kLeft, sx == 0);
        offer(kRight, sx == 0);
    }
    if (choice < 0) {
        for (int d = 0; d < 4; ++d)
            offer(d, true);
    }
    g.Direction = static_cast<std::int16_t>(choice);
}

void MazeGame::MazeCheckCollisions() {
    MazePlayerState& p = player;
    for (int i = 0; i < 4; ++i) {
        MazeGhost& g = ghosts[static_cast<std::size_t>(i)];
        // A ghost touches the player when both axis offsets are under 16 pixels.
        if (std::abs(p.X - g.X) >= 16 || std::abs(p.Y - g.Y) >= 16)
            continue;
        if (g.FrightTicks > 0) {
            play(Sound::GhostEat);
            ++p.GhostsEaten;
            // Each power pill resets GhostsEaten. The first to fourth ghosts eaten score 200, 400,
            // 800 and 1600, and any more score 1600.
            MazeAddScore(MazeGhostPoints[static_cast<std::size_t>(std::clamp<int>(p.GhostsEaten, 1, 4) - 1)]);
            g.Eaten = true;
            g.FrightTicks = 0;
            g.Speed = static_cast<std::int16_t>(g.Speed * 2);
            // Eyes move a whole step at a time: round the position down to a multiple of the new speed.
            const auto keep = static_cast<std::int16_t>(~(g.Speed - 1));
            g.X = static_cast<std::int16_t>(g.X & keep);
            g.Y = static_cast<std::int16_t>(g.Y & keep);
            g.SubTile = static_cast<std::int16_t>(g.SubTile & keep);
        } else if (!g.Eaten && !p.Dying) {
            p.Dying = true;
            play(Sound::Killed);
        }
    }
    // Eaten ghosts get the eyes picture, replacing the column moveGhost set.
    for (int i = 0; i < 4; ++i)
        if (ghosts[static_cast<std::size_t>(i)].Eaten)
            spriteSlots[static_cast<std::size_t>(i + 1)].SheetX = 160;
    eatFruitIfTouched();
}

void MazeGame::eatFruitIfTouched() {
    MazePlayerState& p = player;
    // The fruit can be eaten only while the player's Y is exactly 280 and X is within 16 of 232.
    // It scores 500 per level and marks that level's fruit as eaten.
    if (p.FruitShown && !p.FruitGone && std::abs(p.X - 232) < 16 && p.Y == 280) {
        p.FruitShown = false;
        MazeAddScore(500 * p.Level);
        fruitEaten[static_cast<std::size_t>(std::clamp<int>(p.Level, 1, kLevels) - 1)] = true;
        play(Sound::FruitEat);
    }
}

TickResult MazeGame::tick(const HeldKeys& keys, platform::Random& rng) {
    TickResult r;
    MazeMovePlayer(keys);
    MazeMoveGhosts(rng);
    MazeCheckCollisions();

    MazePlayerState& p = player;
    if (p.AtePill) {
        const auto dir = static_cast<std::size_t>(p.Direction);
        r.ateCell = true;
        // RestoreX + 8 equals the old X - 8, so this repeats MazeMovePlayer's own cell arithmetic.
        // Adding the direction gives the cell ahead, where the pill was eaten.
        r.ateCol = (spriteSlots[0].RestoreX + 8) / 16 + MazeDX[dir];
        r.ateRow = (spriteSlots[0].RestoreY + 8) / 16 + MazeDY[dir];
    }
    // At speed 1 the fruit comes up at tick 4000 and is cleared at 5000. At speed 2 these become
    // 2000 and 2500.
    const int fruitUp = 4000 / speed;
    const int fruitDown = 5000 / speed;
    // The second case clears the fruit's place once it has been eaten, because eating cleared
    // FruitShown after fruitUp had passed.
    if (p.Tick == fruitDown || (p.Tick >= fruitUp && !p.FruitShown && !p.FruitGone)) {
        p.FruitGone = true;
        r.fruitRemoved = true;
    }
    // The tick is counted before the outcome checks. A level change then resets it to 0.
    ++p.Tick;

    // On a death no sprites are prepared; the window calls PacDied later.
    if (p.Dying) {
        r.kind = TickResult::Died;
        return r;
    }
    if (p.PillsLeft < 1) {
        changeLevel(rng);
        r.kind = TickResult::LevelChanged;
        return r;
    }
    if (p.Tick == fruitUp) {
        p.FruitShown = true;
        p.FruitGone = false;
        r.fruitAppeared = true;
        // Slot 5 holds the fruit. Its picture depends on the level.
        spriteSlots[5].DrawX = kFruitDrawX;
        spriteSlots[5].DrawY = kFruitDrawY;
        spriteSlots[5].SheetX = static_cast<std::int16_t>(fruitSheetX(p.Level));
        spriteSlots[5].SheetY = static_cast<std::int16_t>(fruitSheetY(p.Level));
    }
    prepareSprites();
    return r;
}

void MazeGame::prepareSprites() {
    // BlinkCount runs from 0 to 15. In a fright's last 200 / speed ticks, the ghost shows its own
    // picture on the 8 ticks where BlinkCount is at most 7.
    player.BlinkCount = static_cast<std::int16_t>((player.BlinkCount + 1) % 16);
    for (int i = 0; i < 4; ++i) {
        const MazeGhost& g = ghosts[static_cast<std::size_t>(i)];
        if (g.FrightTicks <= 0)
            continue;
        // In the last moments of a fright the ghost alternates between its own and the frightened picture.
        const bool ending = g.FrightTicks < 200 / speed && player.BlinkCount <= 7;
        if (!ending)
            spriteSlots[static_cast<std::size_t>(i + 1)].SheetX = 128;
    }
}

// The sum is taken in 64 bits and clamped to [0, INT32_MAX]. Each threshold this one addition
// crosses gives one extra life. Going from 24900 to 25900 crosses only 25000, so it gives one
// life.
void MazeGame::MazeAddScore(std::int32_t points) {
    const std::int32_t before = player.Score;
    player.Score = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(before) + points, 0,
                                                                      std::numeric_limits<std::int32_t>::max()));
    for (std::int32_t threshold : {10000, 25000, 50000, 100000})
        if (before < threshold && player.Score >= threshold)
            MazeExtraLife();
    if (player.Score > bestScore)
        bestScore = player.Score;
}

void MazeGame::MazeExtraLife() {
    ++player.Lives;
    play(Sound::ExtraLife);
}

void MazeGame::MazeResetPositions(platform::Random& rng) {
    MazePlayerState& p = player;
    // X 224 with SubTile 8 places the player halfway between the centres of columns 13 and 14 on
    // row 23.
    p.X = 224;
    p.Y = 376;
    p.Direction = kRight;
    p.SubTile = 8;
    p.Speed = static_cast<std::int16_t>(speed);
    p.MouthFrame = 0;
    p.MouthStep = 1;
    p.MouthDelay = 0;

    struct Start {
        std::int16_t x, y, subTile;
    };
    // Ghost 1 starts on the exit row. On its first moveGhost it is therefore marked Out at once.
    constexpr std::array<Start, 4> starts{{{224, 184, 8}, {192, 224, 8}, {224, 240, 8}, {256, 224, 0}}};
    for (std::size_t i = 0; i < 4; ++i) {
        MazeGhost& g = ghosts[i];
        g.X = starts[i].x;
        g.Y = starts[i].y;
        g.SubTile = starts[i].subTile;
        g.Out = false;
        g.Eaten = false;
        g.Speed = static_cast<std::int16_t>(speed);
        g.FrightTicks = 0;
        // Ghost 1's HousePasses is not reset here.
        if (i > 0)
            g.HousePasses = 0;
    }
    ghosts[0].Direction = randomSide(rng);
    ghosts[1].Direction = kUp;
    ghosts[2].Direction = kDown;
    ghosts[3].Direction = kUp;

    auto place = [&](std::size_t s, int x, int y, int sheetX, int sheetY) {
        MazeSpriteSlot& slot = spriteSlots[s];
        slot.RestoreX = slot.DrawX = static_cast<std::int16_t>(x - 16);
        slot.RestoreY = slot.DrawY = static_cast<std::int16_t>(y - 16);
        slot.SheetX = static_cast<std::int16_t>(sheetX);
        slot.SheetY = static_cast<std::int16_t>(sheetY);
    };
    // The player shows the life icon until its first move picks a mouth frame.
    place(0, p.X, p.Y, kLifeSheetX, kLifeSheetY);
    for (std::size_t i = 0; i < 4; ++i)
        place(i + 1, ghosts[i].X, ghosts[i].Y, 32 * static_cast<int>(i), 32 * ghosts[i].Direction);
}

// Resets only the live record and the live pill layer. In a two-player game it also serves as
// player 2's first turn.
void MazeGame::MazeNewGame(platform::Random& rng) {
    MazePlayerState& p = player;
    p.Lives = 3;
    p.Level = 1;
    p.Score = 0;
    p.Tick = 0;
    p.FruitShown = false;
    p.FruitGone = false;
    p.Dying = false;
    p.FreshStart = true;
    MazeLoadLevel(1);
    MazeResetPositions(rng);
    play(enhanced ? Sound::StartMusic : Sound::StartMusicOld);
}

void MazeGame::changeLevel(platform::Random& rng) {
    MazePlayerState& p = player;
    p.Tick = 0;
    p.FruitShown = false;
    p.FruitGone = false;
    // The level stops at 10, so beyond it level 10 is loaded again.
    p.Level = static_cast<std::int16_t>(std::min(p.Level + 1, kLevels));
    p.FreshStart = true;
    MazeAddScore(1000);
    MazeLoadLevel(p.Level);
    MazeResetPositions(rng);
    play(enhanced ? Sound::StartMusic : Sound::StartMusicOld);
}

DeathResult MazeGame::PacDied(platform::Random& rng) {
    player.Dying = false;
    --player.Lives;
    // Saves the live record, including the life just lost, before any turn change.
    players[static_cast<std::size_t>(currentPlayer)] = player;

    if (playerCount == 2 && players[static_cast<std::size_t>(1 - currentPlayer)].Lives > 0) {
        // Swapping puts the incoming player's pills in the live layer and parks the outgoing
        // player's pills.
        map.swapLayers();
        currentPlayer = 1 - currentPlayer;
        player = players[static_cast<std::size_t>(currentPlayer)];
        if (player.FreshStart) {
            MazeNewGame(rng);
            return DeathResult::OtherPlayerStarts;
        }
        MazeResetPositions(rng);
        return DeathResult::TurnPassed;
    }
    // The same player continues on the current maze, with eaten pills staying eaten.
    if (player.Lives >= 1) {
        MazeResetPositions(rng);
        return DeathResult::SameTurn;
    }
    // Game over clears the fruit tally and stops the game, which lets the keys between games work
    // again.
    fruitEaten.fill(false);
    running = false;
    return DeathResult::GameOver;
}

} // namespace maze_chase
