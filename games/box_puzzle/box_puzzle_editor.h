// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level editor's rules: a brush numbered like the tile codes, the cell under the mouse, and what a left click
// paints there. The editor changes the board in memory only; Save writes it as a position file. Like the Game, the
// program keeps one Editor for its whole run, so the cursor cell outlives the window.

#include "games/box_puzzle/box_puzzle_rules.h"

namespace box_puzzle {

class Editor {
public:
    bool active() const { return active_; }
    int brush() const { return brush_; }
    // The cell under the mouse as last tracked; (0, 0) before the first tracking.
    Cell cursor() const { return cursor_; }

    // The cell that holds board pixel (x, y); the border cells for pixels beyond the board.
    static Cell cellAtPixel(int x, int y);

    // Enters or leaves the editor: the brush goes back to 1 and crates and balls settle. Leaving keeps the man
    // carrying only when a crate is still above him.
    Outcome toggle(Game& game);
    // Follows the mouse in the editor; true when the cursor entered another cell (the window then repaints the board
    // and previews the brush at the cursor).
    bool track(int x, int y);
    // A right click in the editor: the next brush, 1 after 11.
    void nextBrush() {
        if (active_) {
            brush_ = brush_ % kGrating + 1;
        }
    }
    // A left click in the editor: paints the brush into the cursor's cell; false when the cell may not be painted.
    bool paint(Game& game) const;

private:
    bool active_ = false;
    int brush_ = 1;
    Cell cursor_{0, 0};
};

} // namespace box_puzzle
