// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the maze chase's play area shows, taken from the game after each step, and the part of it a step changed.
// The window repaints only that part: a tick of play costs the sprites' old and new places and an eaten pill's
// cell, not the whole maze.

#include "maze_chase_rules.h"

#include <QPoint>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <vector>

namespace maze_chase {

// One sprite as drawn: its top-left corner and its picture's place on the sprite sheet; not shown, nothing.
struct DrawnSprite {
    bool shown = false;
    QPoint at;
    QPoint sheet;
    bool operator==(const DrawnSprite&) const = default;
};

struct PlayAreaPicture {
    int mazeDrawn = 0;                               // times the maze was drawn whole: each game, level, turn
    std::array<std::int16_t, kCols * kRows> tiles{}; // the live player's pills, column after column
    std::array<DrawnSprite, 6> sprites{};            // the player, ghosts 1 to 4, the fruit
};

// The picture the game shows on a maze drawn whole `mazeDrawn` times.
PlayAreaPicture pictureOf(const MazeGame& game, int mazeDrawn);

// Where `before` and `after` differ inside `area`: all of it when the maze was drawn anew; otherwise the cell of
// each pill that went or came and, for each sprite that moved, took another picture, came or went, the rectangle
// it left and the one it took.
QRegion changedRegion(const PlayAreaPicture& before, const PlayAreaPicture& after, const QRect& area);

// The rectangles of `region` gathered into groups that neither overlap nor touch, each given as its bounding
// rectangle: a moving sprite's old and new places make one group, sprites apart make one each.
std::vector<QRect> separateGroups(const QRegion& region);

// The 16 x 16 cell (col, row) and the 32 x 32 sprite whose top-left corner is `at`.
QRect cellRect(int col, int row);
QRect spriteRect(QPoint at);

} // namespace maze_chase
