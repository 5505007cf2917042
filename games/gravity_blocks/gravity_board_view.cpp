// SPDX-License-Identifier: GPL-3.0-or-later
#include "gravity_board_view.h"

#include "gravity_blocks_art.h"
#include "shell/access/board_cursor.h"
#include "shell/access/board_reader.h"
#include "shell/access/reader_factory.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <optional>
#include <utility>
#include <vector>

namespace gravity_blocks {

namespace {

// The board: its cells are its children, each a button named by the block on it, in rows from the top. Each cell's
// interface is kept by its column and row, so a new board of another width keeps it on its own cell.
class BoardAccessible : public shell::BoardAccessible {
public:
    explicit BoardAccessible(GravityBoardView* view) : shell::BoardAccessible(view) {}

protected:
    std::vector<PlaceKey> placeKeys() const override {
        const GravityEngine* e = view()->engine;
        return e ? shell::gridKeys(e->puzzleWidth(), e->puzzleHeight()) : std::vector<PlaceKey>{};
    }
    shell::BoardPlace makePlace(const PlaceKey& key) const override {
        GravityBoardView* board = view();
        const int col = key[0], row = key[1];
        return shell::BoardPlace{[board, col, row] { return board->cellText(col, row); },
                                 [board, col, row]() -> std::optional<QRect> {
                                     if (!board->engine)
                                         return std::nullopt;
                                     const int w = board->engine->blockWidth(), h = board->engine->blockHeight();
                                     return QRect(1 + col * w, 1 + row * h, w, h);
                                 },
                                 {},
                                 [board, col, row] { board->pressCell(col, row); }};
    }

private:
    GravityBoardView* view() const { return static_cast<GravityBoardView*>(widget()); }
};

// The block pictures in words, by block type.
const char* const kBlockNames[kBlockPictures] = {"Yellow circle", "Cyan diamond", "Green triangle",
                                                 "Blue square",   "Pink star",    "White cross"};

// The live block on a cell, or -1 for an empty cell or one off the board.
int liveBlock(const GravityEngine& e, int col, int row) {
    const int i = e.GravityBlockAtCell(col, row);
    return i >= 0 && e.block(i).Alive ? i : -1;
}

// How many blocks the group of the live block on (col, row) holds: like blocks touching side by side or one above
// the other.
int groupSize(const GravityEngine& e, int col, int row) {
    const int type = e.block(liveBlock(e, col, row)).BlockType;
    std::vector<bool> seen(static_cast<std::size_t>(e.puzzleWidth() * e.puzzleHeight()), false);
    std::vector<std::pair<int, int>> todo{{col, row}};
    seen[static_cast<std::size_t>(row * e.puzzleWidth() + col)] = true;
    int size = 0;
    while (!todo.empty()) {
        const auto [c, r] = todo.back();
        todo.pop_back();
        ++size;
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nc = c + dc, nr = r + dr;
            const int n = liveBlock(e, nc, nr);
            if (n < 0 || e.block(n).BlockType != type || seen[static_cast<std::size_t>(nr * e.puzzleWidth() + nc)])
                continue;
            seen[static_cast<std::size_t>(nr * e.puzzleWidth() + nc)] = true;
            todo.emplace_back(nc, nr);
        }
    }
    return size;
}

} // namespace

GravityBoardView::GravityBoardView(QWidget* parent) : QWidget(parent) {
    // The board's reader is installed before the first accessible event (the name below): that event makes and
    // keeps an interface for the widget, which would otherwise be a plain one without the cells.
    shell::installReader<GravityBoardView, BoardAccessible>();
    setObjectName("picBoard");
    setAccessibleName("Gravity blocks board");
    // One stop of the Tab key, with a cursor the arrow keys move among the cells; F2 goes on to the window.
    new shell::BoardCursor(this, shell::readerPlaces(this));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString GravityBoardView::cellText(int col, int row) const {
    const QString place = QString("row %1 column %2").arg(row + 1).arg(col + 1);
    const int i = engine ? liveBlock(*engine, col, row) : -1;
    if (i < 0)
        return "Empty, " + place;
    const int type = engine->block(i).BlockType;
    QString text = QString(type >= 0 && type < kBlockPictures ? kBlockNames[type] : "Block") + ", " + place;
    const int size = groupSize(*engine, col, row);
    text += QString(", group of %1").arg(size);
    if (size < engine->minBlocksToClick())
        text += ", too small";
    return text;
}

void GravityBoardView::pressCell(int col, int row) {
    if (onPress)
        onPress(col, row);
}

void GravityBoardView::resetCanvas(int outerWidth, int outerHeight) {
    resize(outerWidth, outerHeight);
    canvas_ = QImage(std::max(1, outerWidth - 2), std::max(1, outerHeight - 2), QImage::Format_RGB32);
    canvas_.fill(kEmptyGrey);
    update();
    announceCells();
}

void GravityBoardView::announceCells() {
    shell::boardChanged(this); // a reader hears the cells that came, went or were renamed
}

void GravityBoardView::apply(const std::vector<Paint>& paints) {
    if (paints.empty())
        return;
    QPainter p(&canvas_);
    const QImage& strip = blockStrip();
    const QImage& fades = fadeFrames();
    const QImage& blank = blankCell();
    const int w = blank.width(), h = blank.height();
    QRegion painted;
    for (const Paint& paint : paints) {
        const QPoint at(paint.left, paint.top);
        painted += QRect(at + QPoint(1, 1), QSize(w, h)); // the drawing lies inside the one-pixel border
        switch (paint.kind) {
        case Paint::Kind::Block:
            p.drawImage(at, strip, QRect(paint.type * w, 0, w, h));
            break;
        case Paint::Kind::Blank:
            p.drawImage(at, blank);
            break;
        case Paint::Kind::Fade:
            p.drawImage(at, fades, QRect(paint.frame * w, paint.type * h, w, h));
            break;
        }
    }
    update(painted & rect());
    announceCells();
}

void GravityBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawImage(1, 1, canvas_);
}

void GravityBoardView::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp)
        onMouseUp(e->button(), e->position() - QPointF(1, 1));
}

void GravityBoardView::keyPressEvent(QKeyEvent* e) {
    if (onKeyDown)
        onKeyDown(e);
}

} // namespace gravity_blocks
