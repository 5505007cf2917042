// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_board_view.h"

#include "games/box_puzzle/box_puzzle_art.h"

#include "shell/access/board_reader.h"
#include "shell/access/reader_factory.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace box_puzzle {

namespace {

constexpr int kCells = kColumns * kRows;

// What a tile shows, in words.
QString tileName(int tile) {
    switch (tile) {
    case kNothing:
        return "Blocked";
    case kEmpty:
        return "Empty";
    case kCrate:
        return "Crate";
    case kBall:
        return "Ball";
    case kWall:
        return "Brick wall";
    case kWall2:
        return "Stone wall";
    case kTeleport1:
        return "First teleport";
    case kTeleport2:
        return "Second teleport";
    case kManLeft:
        return "Man facing left";
    case kManRight:
        return "Man facing right";
    case kExit:
        return "Exit";
    case kGrating:
        return "Grating";
    default:
        return "Unknown";
    }
}

// The overlay drawn over a cell, in words, or an empty string.
QString markerName(const Board& board, const Cell& cell) {
    if (cell == board.exit)
        return "exit";
    if (cell == board.teleport1)
        return "first teleport";
    if (cell == board.teleport2)
        return "second teleport";
    return {};
}

// A cell as a reader hears it: what stands there, on which marker, and where.
QString cellText(const Board& board, int col, int row) {
    const int tile = board.tile(col, row);
    const QString marker = markerName(board, Cell{col, row});
    QString what;
    if (marker.isEmpty())
        what = tileName(tile);
    else if (tile == kEmpty)
        what = marker.left(1).toUpper() + marker.mid(1);
    else
        what = tileName(tile) + " on the " + marker;
    return what + ", " + BoxBoardView::placeName(col, row);
}

// The cells are the board's children, row by row from the top; each is kept by its column and row.
int indexOf(int col, int row) {
    return (row - 1) * kColumns + (col - 1);
}

class BoardAccessible : public shell::BoardAccessible {
public:
    explicit BoardAccessible(BoxBoardView* view) : shell::BoardAccessible(view) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return view()->boardName();
        if (t == QAccessible::Description)
            return view()->contents();
        return shell::BoardAccessible::text(t);
    }

    // The cells, row by row from the top, each kept by its column and row.
    std::vector<PlaceKey> placeKeys() const override {
        std::vector<PlaceKey> keys;
        keys.reserve(kCells);
        for (int row = 1; row <= kRows; ++row)
            for (int col = 1; col <= kColumns; ++col)
                keys.push_back({col, row, 0});
        return keys;
    }
    shell::BoardPlace makePlace(const PlaceKey& key) const override {
        BoxBoardView* const board = view();
        const int col = key[0], row = key[1];
        return shell::BoardPlace{[board, col, row] { return board->cellText(col, row); },
                                 [col, row] { return QRect(cellLeft(col), cellTop(row), kCellPixels, kCellPixels); },
                                 [board, col, row](QAccessible::State& s) {
                                     // The man's cell is where the keys act: it takes the focus with the board.
                                     const bool man = board->board().man == Cell{col, row};
                                     s.focusable = man;
                                     s.focused = man && board->hasFocus();
                                 },
                                 {},
                                 QAccessible::Cell};
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(at))
            return nullptr;
        const int col = at.x() / kCellPixels + 1, row = at.y() / kCellPixels + 1;
        return col <= kColumns && row <= kRows ? cell(col, row) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const Cell man = view()->board().man;
        if (!view()->hasFocus() || man.col < 1 || man.col > kColumns || man.row < 1 || man.row > kRows)
            return nullptr;
        return cell(man.col, man.row);
    }

private:
    QAccessibleInterface* cell(int col, int row) const {
        return child(QAccessibleWidget::childCount() + indexOf(col, row));
    }
    BoxBoardView* view() const { return static_cast<BoxBoardView*>(widget()); }
};

QString counted(int n, const char* one, const char* many) {
    return QString("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// What a level holds, for the board's description: where the exit and the teleports are, and how many crates,
// balls and gratings there are.
QString contentsOf(const Board& board) {
    QStringList parts;
    const std::pair<const Cell&, const char*> markers[] = {
        {board.exit, "exit"}, {board.teleport1, "first teleport"}, {board.teleport2, "second teleport"}};
    for (const auto& [cell, name] : markers)
        if (cell.exists())
            parts << QString("%1 at %2").arg(name, BoxBoardView::placeName(cell.col, cell.row));
    int crates = 0, balls = 0, gratings = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col) {
            const int tile = board.tile(col, row);
            crates += tile == kCrate;
            balls += tile == kBall;
            gratings += tile == kGrating;
        }
    if (crates > 0)
        parts << counted(crates, "crate", "crates");
    if (balls > 0)
        parts << counted(balls, "ball", "balls");
    if (gratings > 0)
        parts << counted(gratings, "grating", "gratings");
    QString text = parts.join(", ");
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

BoxBoardView::BoxBoardView(QWidget* parent) : QWidget(parent) {
    // The board's reader is installed before the first accessible event (the name below): that event makes and
    // keeps an interface for the widget, which would otherwise be a plain one without the cells.
    shell::installReader<BoxBoardView, BoardAccessible>();
    setObjectName("BoxGamePicture");
    setAccessibleName("Board");
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoxBoardView::setBoard(const Board& board) {
    if (board == board_)
        return;
    const Board before = board_;
    board_ = board;
    update();
    announce(before);
}

void BoxBoardView::setLevel(int level) {
    if (level == level_)
        return;
    level_ = level;
    if (QAccessible::isActive() && isVisible()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

QString BoxBoardView::placeName(int col, int row) {
    return QString("row %1 column %2").arg(row).arg(col);
}

QString BoxBoardView::cellText(int col, int row) const {
    return box_puzzle::cellText(board_, col, row);
}

QString BoxBoardView::boardName() const {
    if (level_ > kLastLevel)
        return accessibleName() + ", all levels passed";
    if (level_ >= 1)
        return accessibleName() + QString(", level %1").arg(level_);
    return accessibleName();
}

QString BoxBoardView::contents() const {
    return contentsOf(board_);
}

void BoxBoardView::announce(const Board& before) {
    if (!QAccessible::isActive() || !isVisible())
        return;
    // Only the cells that read otherwise now (the man's old and new cell on a step, the cells a fall passes) and
    // what the level holds, when that changed. The keys move the man: a reader on the board follows him as the focus.
    shell::boardChanged(this, board_.man != before.man);
}

void BoxBoardView::setPreview(std::optional<Preview> preview) {
    if (preview == preview_)
        return;
    preview_ = preview;
    update();
}

void BoxBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Cells no level has set have no picture: the board's own black shows there.
    p.fillRect(rect(), Qt::black);
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (const QPixmap& pic = tilePicture(board_.tile(col, row)); !pic.isNull())
                p.drawPixmap(cellLeft(col), cellTop(row), pic);
    if (preview_)
        p.drawPixmap(cellLeft(preview_->cell.col), cellTop(preview_->cell.row), tilePicture(preview_->brush));
    // The overlays lie on top of the board: a man or crate in their cells shows through them.
    const std::pair<const Cell&, Overlay> overlays[] = {
        {board_.teleport1, Overlay::Teleport1}, {board_.teleport2, Overlay::Teleport2}, {board_.exit, Overlay::Exit}};
    for (const auto& [cell, which] : overlays)
        if (cell.exists())
            p.drawPixmap(cellLeft(cell.col), cellTop(cell.row), overlayPicture(which));
}

void BoxBoardView::keyPressEvent(QKeyEvent* e) {
    if (onKeyDown)
        onKeyDown(e);
}

void BoxBoardView::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) {
        const QPoint at = e->position().toPoint();
        onMouseMove(at.x(), at.y());
    }
}

void BoxBoardView::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(e->button());
}

} // namespace box_puzzle
