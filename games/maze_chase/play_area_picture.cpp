// SPDX-License-Identifier: GPL-3.0-or-later
#include "play_area_picture.h"

namespace maze_chase {

// Column and row scaled by kCell: cell (3, 2) starts at (3·kCell, 2·kCell).
QRect cellRect(int col, int row) {
    return QRect(kCell * col, kCell * row, kCell, kCell);
}

// A sprite spans two cells each way, so its old and new rectangles overlap on a move of less than
// 2·kCell.
QRect spriteRect(QPoint at) {
    return QRect(at, QSize(2 * kCell, 2 * kCell));
}

PlayAreaPicture pictureOf(const MazeGame& game, int mazeDrawn) {
    PlayAreaPicture picture;
    picture.mazeDrawn = mazeDrawn;
    for (int col = 0; col < kCols; ++col)
        for (int row = 0; row < kRows; ++row)
            picture.tiles[static_cast<std::size_t>(col * kRows + row)] = game.map.at(col, row).Tile;
    // A skipped fruit slot keeps its default, not shown, so a fruit that left differs from the
    // previous picture and its old place is repainted.
    for (std::size_t i = 0; i < picture.sprites.size(); ++i) {
        const MazeSpriteSlot& slot = game.spriteSlots[i];
        // Slots 0 to 4 are drawn always, the fruit's only while it is on the maze.
        if (i == 5 && !game.fruitVisible())
            continue;
        picture.sprites[i] = {true, QPoint(slot.DrawX, slot.DrawY), QPoint(slot.SheetX, slot.SheetY)};
    }
    return picture;
}

QRegion changedRegion(const PlayAreaPicture& before, const PlayAreaPicture& after, const QRect& area) {
    if (before.mazeDrawn != after.mazeDrawn)
        return QRegion(area);
    QRegion changed;
    for (int col = 0; col < kCols; ++col)
        for (int row = 0; row < kRows; ++row) {
            const auto i = static_cast<std::size_t>(col * kRows + row);
            if (before.tiles[i] != after.tiles[i])
                changed += cellRect(col, row);
        }
    for (std::size_t i = 0; i < after.sprites.size(); ++i) {
        const DrawnSprite& was = before.sprites[i];
        const DrawnSprite& is = after.sprites[i];
        // Equality covers shown, place and sheet picture, so a sprite changing only its picture in
        // place is repainted too.
        if (was == is)
            continue;
        if (was.shown)
            changed += spriteRect(was.at);
        if (is.shown)
            changed += spriteRect(is.at);
    }
    return changed & area;
}

std::vector<QRect> separateGroups(const QRegion& region) {
    std::vector<QRect> groups;
    for (QRect group : region) {
        // Swallows every group this one touches, then looks again: the grown group may touch more.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto it = groups.begin(); it != groups.end(); ++it)
                if (it->adjusted(-1, -1, 1, 1).intersects(group)) {
                    group |= *it;
                    // Erasing invalidates the iterator, so the scan starts over.
                    groups.erase(it);
                    grew = true;
                    break;
                }
        }
        groups.push_back(group);
    }
    return groups;
}

} // namespace maze_chase
