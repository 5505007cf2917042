// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_puzzle_editor.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace box_puzzle {

namespace {

// (p + 15) / 30 in single precision, halves to the even neighbour, kept within 1..limit.
int cellIndex(int pixel, int limit) {
    const float quotient = (static_cast<float>(pixel) + 15.0f) / 30.0f;
    const long rounded = std::lrint(std::clamp(quotient, -1.0f, 1000.0f));
    return static_cast<int>(std::clamp<long>(rounded, 1, limit));
}

// Moves a teleport or the exit to `target`. The old cell turns empty, unless the man stands there: then he stays.
void moveMarker(Board& b, Cell& marker, Cell target, char letter) {
    if (marker.exists()) {
        const std::int16_t t = b.tile(marker.col, marker.row);
        if (t == kManLeft || t == kManRight) {
            b.set(marker.col, marker.row, t, letterOf(t));
        } else {
            b.set(marker.col, marker.row, kEmpty, ' ');
        }
    }
    b.set(target.col, target.row, kEmpty, letter);
    marker = target;
}

// The letter a cell shows once the man has left it: a teleport's or the exit's, where one lies.
char letterLeftBehind(const Board& b, Cell cell) {
    if (cell == b.teleport1) {
        return 'T';
    }
    if (cell == b.teleport2) {
        return 't';
    }
    if (cell == b.exit) {
        return 'X';
    }
    return ' ';
}

} // namespace

Cell Editor::cellAtPixel(int x, int y) {
    return Cell{cellIndex(x, kColumns), cellIndex(y, kRows)};
}

bool Editor::track(int x, int y) {
    if (!active_) {
        return false;
    }
    const Cell cell = cellAtPixel(x, y);
    const bool moved = !(cell == cursor_);
    cursor_ = cell;
    return moved;
}

Outcome Editor::toggle(Game& game) {
    active_ = !active_;
    brush_ = 1;
    Outcome settled = game.dropAll();
    if (!active_ && game.carrying()) {
        const Board& b = game.board();
        if (b.tile(b.man.col, b.man.row - 1) != kCrate) {
            game.setCarrying(false);
            settled.changed = true;
            if (settled.frames.empty()) {
                settled.frames.push_back(b);
            }
        }
    }
    return settled;
}

bool Editor::paint(Game& game) const {
    if (!active_) {
        return false;
    }
    Board& b = game.editBoard();
    const Cell target = cursor_;
    const char current = b.letter(target.col, target.row);
    if (current == '\0' || std::string_view(" BO=#.").find(current) == std::string_view::npos) {
        return false;
    }
    // The man's own cell is never painted over, whatever letter it shows.
    if (target == b.man) {
        return false;
    }
    switch (brush_) {
    case kTeleport1:
        moveMarker(b, b.teleport1, target, 'T');
        break;
    case kTeleport2:
        moveMarker(b, b.teleport2, target, 't');
        break;
    case kExit:
        moveMarker(b, b.exit, target, 'X');
        break;
    case kManLeft:
    case kManRight:
        if (b.man.exists()) {
            b.set(b.man.col, b.man.row, kEmpty, letterLeftBehind(b, b.man));
        }
        b.set(target.col, target.row, static_cast<std::int16_t>(brush_), letterOf(brush_));
        b.man = target;
        break;
    default:
        b.set(target.col, target.row, static_cast<std::int16_t>(brush_), letterOf(brush_));
        break;
    }
    return true;
}

} // namespace box_puzzle
