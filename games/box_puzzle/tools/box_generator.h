// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Proposes box puzzle levels and keeps the ones the solver rates hardest. A level is drawn as floors of wall
// across the field with gaps, a few gratings and steps, and then the crates, balls, teleports, the man and the
// exit are put on cells where something can stand. A hill climb moves objects and opens or closes floor cells,
// keeping each change that leaves the level solvable, using every element it holds, and no shorter to solve.

#include "games/box_puzzle/tools/box_solver.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace box_puzzle {

struct Recipe {
    int crates = 2;
    int balls = 0;
    bool teleports = false;
    int gratings = 0;
    int floors = 3;              // floors of wall above the ground
    std::size_t limit = 300'000; // positions a search may explore before the level counts as too big
    int restarts = 4;
    int steps = 1500; // hill-climb steps from each start
    std::uint32_t seed = 1;
};

struct Proposal {
    std::vector<std::string> rows; // 15 rows of 20 characters
    std::size_t moves = 0;
    std::size_t positions = 0;
    unsigned features = 0;
};

// The hardest level found, or one with no rows when none was solvable.
Proposal generateLevel(const Recipe& recipe);

// Goes on climbing from a level given as rows; the recipe gives the features it must keep using (with the ones
// its elements ask for), the seed, the steps and the limit. Its moves are 0 when the level itself is unsolvable.
Proposal improveLevel(const std::vector<std::string>& rows, const Recipe& recipe);

// Solves a level given as rows; moves is 0 when the search found no way within the limit.
Proposal rate(const std::vector<std::string>& rows, std::size_t limit);

// The features a level's solution must use for its elements to count: crates must be carried, balls rolled,
// teleports taken and gratings opened.
unsigned requiredFeatures(const std::vector<std::string>& rows);

} // namespace box_puzzle
