#pragma once
// A breadth-first search over the box puzzle's positions, driven by the game's own moves. It finds the shortest
// key sequence that brings the man onto the exit, which is how the shipped levels' solutions are made and checked.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace box_puzzle {

struct SolveResult {
    std::optional<std::string> steps; // "1" left, "2" down, "3" right, "5" up; nothing when there is no way
    std::size_t positions = 0;        // positions explored
    std::vector<Cell> manCells;       // every cell the man stood on during the search (for authoring)
};

// Searches from the game's current board; stops after `limit` positions.
SolveResult solve(const Game& start, std::size_t limit = 4'000'000);

} // namespace box_puzzle
