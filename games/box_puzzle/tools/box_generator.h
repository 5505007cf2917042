// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Proposes box puzzle levels and keeps the ones that ask the most thought: those whose shortest solution the
// breadth-first search finds only after exploring the most positions. A level is drawn as floors of wall across
// the field with gaps, a few gratings and steps, and then the crates, balls, teleports, the man and the exit are
// put on cells where something can stand. A hill climb moves objects and opens or closes floor cells, keeping each
// change that leaves the level solvable, using every element it holds and no easier: a level that misses its
// moves or walks for more than half of its solution is worse than one that does not, and among those alike, the
// one that explores fewer positions is worse.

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
    std::size_t minMoves = 0; // moves the shortest solution should need
};

struct Proposal {
    std::vector<std::string> rows; // 15 rows of 20 characters
    std::size_t moves = 0;
    std::size_t positions = 0;
    std::size_t walking = 0; // keys of the shortest solution that are walking (see walkingKeys)
    unsigned features = 0;
    unsigned missing = 0; // features the level's elements ask for that the shortest solution leaves out
};

// The hardest level found, or one with no rows when none was solvable.
Proposal generateLevel(const Recipe& recipe);

// Goes on climbing from a level given as rows; the recipe gives the features it must use (with the ones its
// elements ask for), the seed, the steps, the limit and the moves. Its moves are 0 when the level itself is
// unsolvable; its missing features are those the best level found still leaves out.
Proposal improveLevel(const std::vector<std::string>& rows, const Recipe& recipe);

// Solves a level given as rows; moves is 0 when the search found no way within the limit.
Proposal rate(const std::vector<std::string>& rows, std::size_t limit);

} // namespace box_puzzle
