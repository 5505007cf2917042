// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the first ghost out, unfrightened, on the player's own tile and far enough into it that the maze chase's next
// step finds the player caught.

#include "games/maze_chase/maze_chase_rules.h"

namespace test_support {

inline void putGhostOnPlayer(maze_chase::MazeGame& game) {
    maze_chase::MazeGhost& g = game.ghosts[0];
    g.Out = true;
    g.Eaten = false;
    g.FrightTicks = 0;
    g.X = game.player.X;
    g.Y = game.player.Y;
    g.SubTile = 3;
}

} // namespace test_support
