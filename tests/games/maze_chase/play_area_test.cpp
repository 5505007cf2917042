// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the play area a step of the game changes: what the window repaints after it.

#include "games/maze_chase/play_area_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace maze_chase;

namespace {

// The window's play area is 448 by 495 pixels, and changedRegion clips to it, so anything drawn
// outside it is never repainted.
const QRect kArea(0, 0, 448, 495);

// Puts the fruit in sprite slot 5 at its drawing place, shown and not yet gone. It serves as one
// case's change and as the starting state of the removal case.
void showFruit(MazeGame& g) {
    g.player.FruitShown = true;
    g.player.FruitGone = false;
    g.spriteSlots[5] = {0, 0, kFruitDrawX, kFruitDrawY, fruitSheetX(1), fruitSheetY(1)};
}

} // namespace

TEST(PlayAreaRegion, EachStepRepaintsWhatItChangedAndNothingElse) {
    // A game as it starts: the player at (224, 376), ghost 2 in the house at (192, 224).
    const QRect player(208, 360, 32, 32), ghost2(176, 208, 32, 32), fruit(kFruitDrawX, kFruitDrawY, 32, 32);
    // Each case runs `before` on a freshly started game. It then takes a picture, applies
    // `change`, and takes a second picture; only the difference between the two pictures may be
    // repainted.
    const struct {
        const char* step;
        std::function<void(MazeGame&)> before; // what stands before the step, beyond the game's start
        std::function<void(MazeGame&, int& mazeDrawn)> change;
        QRegion repainted;
    } cases[] = {
        {"nothing moves (a pause, the READY blink)", {}, [](MazeGame&, int&) {}, QRegion()},
        {"a ghost moves a pixel to the right",
         {},
         [](MazeGame& g, int&) { ++g.spriteSlots[2].DrawX; },
         QRegion(QRect(176, 208, 33, 32))},
        {"the player moves a pixel up and chews",
         {},
         [](MazeGame& g, int&) {
             // DrawX and DrawY are the sprite's top-left corner. The old place (208, 360) and the
             // new place (208, 359) together make a 32 by 33 rectangle; the new sheet row changes
             // pixels only inside it.
             --g.spriteSlots[0].DrawY;
             g.spriteSlots[0].SheetY = 160;
         },
         QRegion(QRect(208, 359, 32, 33))},
        {"two sprites far apart move",
         {},
         [](MazeGame& g, int&) {
             // Two sprites far apart give two separate rectangles, not one box around both.
             ++g.spriteSlots[0].DrawX;
             ++g.spriteSlots[2].DrawY;
         },
         QRegion(QRect(208, 360, 33, 32)) + QRect(176, 208, 32, 33)},
        {"a frightened ghost blinks to its own picture where it stands",
         {},
         [](MazeGame& g, int&) { g.spriteSlots[2].SheetX = 128; },
         QRegion(ghost2)},
        {"a pill is eaten",
         {},
         [](MazeGame& g, int&) { g.map.at(12, 23).Tile = kEmpty; },
         QRegion(QRect(192, 368, 16, 16))},
        {"the fruit comes up", {}, [](MazeGame& g, int&) { showFruit(g); }, QRegion(fruit)},
        {"the fruit is removed", showFruit, [](MazeGame& g, int&) { g.player.FruitGone = true; }, QRegion(fruit)},
        {"the player leaves through the tunnel: only the part inside the play area",
         {},
         [](MazeGame& g, int&) {
             // At DrawX -20 the 32-pixel sprite spans x -20 to 12. Clipping to kArea keeps x 0 to
             // 12, a 12-pixel strip.
             g.spriteSlots[0].DrawX = -20;
             g.spriteSlots[0].DrawY = 216;
         },
         QRegion(player) + QRect(0, 216, 12, 32)},
        {"a new level, a change of turn or a new game draws the maze anew",
         {},
         [](MazeGame& g, int& mazeDrawn) {
             // Raising the maze count makes the whole area differ. The pill eaten with it, cell
             // (192, 368, 16, 16), adds nothing.
             ++mazeDrawn;
             g.map.at(12, 23).Tile = kEmpty;
         },
         QRegion(kArea)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The same seed for every case gives each one an identical start, so the first picture
        // depends only on `before`.
        platform::Random rng(5);
        MazeGame g;
        g.startOnePlayer(rng);
        if (c.before)
            c.before(g);
        int mazeDrawn = 1;
        const PlayAreaPicture before = pictureOf(g, mazeDrawn);
        c.change(g, mazeDrawn);
        const QRegion repainted = changedRegion(before, pictureOf(g, mazeDrawn), kArea);
        EXPECT_EQ(repainted, c.repainted)
            << repainted.boundingRect().x() << "," << repainted.boundingRect().y() << " "
            << repainted.boundingRect().width() << "x" << repainted.boundingRect().height();
    }
}

TEST(PlayAreaRegion, AreasThatTouchAreRepaintedTogetherAndAreasApartOneByOne) {
    using Groups = std::vector<QRect>;
    const struct {
        const char* what;
        QRegion region;
        // Areas that overlap or share an edge merge, directly or through a chain. For example, the
        // sprite ending at x 132 and the pill cell starting there become one 48 by 32 group.
        Groups groups;
    } cases[] = {
        {"nothing", QRegion(), Groups{}},
        {"a sprite moved down and right: three bands, one group", QRegion(10, 10, 32, 32) + QRect(12, 14, 32, 32),
         Groups{QRect(10, 10, 34, 36)}},
        {"a pill's cell beside the player", QRegion(100, 100, 32, 32) + QRect(132, 108, 16, 16),
         Groups{QRect(100, 100, 48, 32)}},
        {"two sprites far apart", QRegion(0, 0, 32, 32) + QRect(300, 400, 32, 32),
         Groups{QRect(0, 0, 32, 32), QRect(300, 400, 32, 32)}},
        {"a chain: the first and the last meet through the middle one",
         QRegion(0, 0, 32, 32) + QRect(100, 0, 32, 32) + QRect(30, 20, 72, 32), Groups{QRect(0, 0, 132, 52)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Groups groups = separateGroups(c.region);
        // Sorting by top, then left, keeps the check independent of the order in which
        // separateGroups returns its groups.
        std::sort(groups.begin(), groups.end(),
                  [](QRect a, QRect b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
        EXPECT_EQ(groups, c.groups);
    }
}
