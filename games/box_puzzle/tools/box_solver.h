// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A breadth-first search over the box puzzle's positions. It finds the shortest key sequence that brings the man
// onto the exit, which is how the shipped levels' solutions are made and their difficulty is measured.
//
// The search plays the moves on a compact board of its own (one byte a cell, the man's facing in his tile, no
// letters, no frames) and stores each position as a short row of 16-bit words: the man, the crates, the balls
// and the gratings still standing. QuickBoard is that board; the tests check it move for move against Game, and
// every solution found is replayed through Game before it is written.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace box_puzzle {

// What a move did, as bits: the features a solution uses.
enum Feature : unsigned {
    kFeatureDrop = 1u << 0,     // the man fell at least one cell
    kFeatureClimb = 1u << 1,    // the man climbed, with or without a crate
    kFeatureCarry = 1u << 2,    // the man lifted a crate
    kFeatureSetDown = 1u << 3,  // the man set a crate down or walked on and let it drop behind him
    kFeatureRoll = 1u << 4,     // a pushed ball rolled
    kFeatureTeleport = 1u << 5, // the man hopped from one teleport to the other
    kFeatureGrating = 1u << 6,  // a grating vanished
};
// The features as words, in the order of the bits ("drop climb carry"); "-" for none.
std::string featureNames(unsigned features);

// The solver's copy of the rules on a compact board. It plays the eight moves exactly as Game does, but looks
// only at tiles (letters never change what a move does) and records neither frames nor loads.
class QuickBoard {
public:
    static constexpr int kStride = kColumns + 2;         // columns 0..21
    static constexpr int kCells = (kRows + 3) * kStride; // rows -1..16
    static constexpr int at(int col, int row) { return (row + 1) * kStride + col; }

    explicit QuickBoard(const Game& game);

    struct Result {
        unsigned features = 0;
        bool reachedExit = false;
    };
    Result press(Key key);

    std::int8_t tile(int index) const { return tiles_[static_cast<std::size_t>(index)]; }
    int man() const { return man_; }
    bool carrying() const { return carrying_; }
    // Whether the game shows the same tiles, man and carrying.
    bool sameAs(const Game& game) const;

private:
    friend class PositionCodec;
    bool isFree(int i) const { return tiles_[static_cast<std::size_t>(i)] == kEmpty; }
    void set(int i, int tile) { tiles_[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(tile); }
    bool manStands() const;
    int manDir() const { return tile(man_) == kManRight ? 1 : -1; }
    void drop(int kind, int i);
    void dropAll();
    void fallMan();
    void grating(int i);
    bool teleport();
    bool exitTest();
    void rollBall(int i, int dir);
    void walk(int dir);
    void walkCarrying(int dir);
    void climb();
    void climbCarrying();
    void pickUp();
    void putDown();

    std::array<std::int8_t, kCells> tiles_{};
    int man_ = 0;
    bool carrying_ = false;
    int teleport1_ = -1;
    int teleport2_ = -1;
    int exit_ = -1;
    Result result_;
};

struct SolveResult {
    std::optional<std::string> steps; // "1" left, "2" down, "3" right, "5" up; nothing when there is no way
    std::size_t positions = 0;        // positions explored
    bool exhausted = false;           // every reachable position was explored (so "no way" is certain)
    unsigned features = 0;            // the features the solution uses
    std::vector<Cell> manCells;       // every cell the man stood on during the search (for authoring)
};

// Searches from the game's current board; stops after `limit` positions.
SolveResult solve(const Game& start, std::size_t limit = 8'000'000);

// The features a key sequence uses, and whether it takes the man onto the exit with its last key (replayed
// through Game itself).
struct Replayed {
    bool reachesExitAtEnd = false; // the exit is reached by the last key and not before
    bool reachesExit = false;      // the exit is reached on the way
    unsigned features = 0;
};
Replayed replay(const Game& start, std::string_view steps);

// The steps of a stored solution (the step lines up to the end mark, pauses dropped).
std::string solutionSteps(std::string_view fileText, int level);

// The keys of a solution that are plain walking: those in runs of four or more of the same walking key ("1" or
// "3"). A shorter run is a step placed with care; a long one only carries the man across the field.
std::size_t walkingKeys(std::string_view steps);

// The features a level's solution must use for its elements to count: crates must be carried, balls rolled,
// teleports taken and gratings opened. From the level's rows or from its board.
unsigned requiredFeatures(const std::vector<std::string>& rows);
unsigned requiredFeatures(const Board& board);

// One row per level of a level file with solutions: the shortest solution's length, the stored one's, the
// positions the search explored to find the shortest (the measure of the thought a level asks for), the share of
// the stored solution that is walking, the features the shortest solution uses, and the difficulty targets.
//
// The targets: the stored solution is a shortest one, finishes its level and uses every element of the level; no
// stored solution of an earlier level finishes the level. From level 6 on, the levels come in bands of five
// (6 to 10, 11 to 15, 16 to 20, 21 to 25) that need 30, 30, 60 and 100 moves and 1,000, 3,000, 10,000 and
// 30,000 positions, and the easiest level of each band explores more positions than the median level of the five
// before it; at most half of each of their stored solutions is walking.
struct LevelReport {
    int level = 0;
    std::size_t shortest = 0; // 0 when none was found
    std::size_t stored = 0;
    std::size_t positions = 0;
    std::size_t walking = 0; // keys of the stored solution that are walking
    unsigned features = 0;
    int solvedByEarlier = 0;         // the first earlier level whose solution finishes this one, or 0
    std::vector<std::string> missed; // the targets the level misses
};
std::size_t minimumMoves(int level);
std::size_t minimumPositions(int level);
// Whether the level's stored solution may be more than half walking (the five levels that bring in the elements).
bool mayWalkMostly(int level);
std::vector<LevelReport> reportLevels(std::string_view fileText, std::size_t limit = 8'000'000);
// Adds the band target to the rows (levels 1 to 25 in order): the easiest level of each band of five from level 6
// on explores more positions than the median of the five levels before the band.
void checkBands(std::vector<LevelReport>& rows);
std::string reportTable(const std::vector<LevelReport>& rows);

} // namespace box_puzzle
