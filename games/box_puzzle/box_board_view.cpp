// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_board_view.h"

#include "games/box_puzzle/box_puzzle_art.h"

#include "shell/board_reader.h"
#include "shell/reader_events.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace box_puzzle {

namespace {

constexpr int kCells = kColumns * kRows;

QString place(int col, int row) {
    return QString("row %1 column %2").arg(row).arg(col);
}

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
    return what + ", " + place(col, row);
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

    int childCount() const override { return kCells; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kCells)
            return nullptr;
        const int col = index % kColumns + 1, row = index / kColumns + 1;
        return place({col, row, 0}, [view = view(), col, row] {
            return shell::BoardPlace{
                [view, col, row] { return view->cellText(col, row); },
                [col, row] { return QRect(cellLeft(col), cellTop(row), kCellPixels, kCellPixels); },
                [view, col, row](QAccessible::State& s) {
                    // The man's cell is where the keys act: it takes the focus with the board.
                    const bool man = view->board().man == Cell{col, row};
                    s.focusable = man;
                    s.focused = man && view->hasFocus();
                },
                {},
                QAccessible::Cell};
        });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::optional<PlaceKey> key = keyOf(child);
        return key ? indexOf((*key)[0], (*key)[1]) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(at))
            return nullptr;
        const int col = at.x() / kCellPixels + 1, row = at.y() / kCellPixels + 1;
        return col <= kColumns && row <= kRows ? child(indexOf(col, row)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const Cell man = view()->board().man;
        if (!view()->hasFocus() || man.col < 1 || man.col > kColumns || man.row < 1 || man.row > kRows)
            return nullptr;
        return child(indexOf(man.col, man.row));
    }

private:
    BoxBoardView* view() const { return static_cast<BoxBoardView*>(widget()); }
};

QAccessibleInterface* boardAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(BoxBoardView::staticMetaObject.className()))
        if (auto* view = qobject_cast<BoxBoardView*>(object))
            return new BoardAccessible(view);
    return nullptr;
}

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
            parts << QString("%1 at %2").arg(name, place(cell.col, cell.row));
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
    static const bool readerInstalled = [] {
        QAccessible::installFactory(boardAccessible);
        return true;
    }();
    Q_UNUSED(readerInstalled);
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
    if (shell::readerListening() && isVisible()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        shell::tellReader(renamed);
    }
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

void BoxBoardView::announce(const Board& before) const {
    if (!shell::readerListening() || !isVisible())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<BoxBoardView*>(this));
    if (!iface)
        return;
    // Only the cells that read otherwise now: the man's old and new cell on a step, the cells a fall passes.
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (box_puzzle::cellText(before, col, row) != box_puzzle::cellText(board_, col, row)) {
                QAccessibleEvent renamed(iface->child(indexOf(col, row)), QAccessible::NameChanged);
                shell::tellReader(renamed);
            }
    if (contentsOf(before) != contentsOf(board_)) {
        QAccessibleEvent described(iface, QAccessible::DescriptionChanged);
        shell::tellReader(described);
    }
    // The keys move the man: a reader on the board follows him as the focus.
    if (board_.man != before.man && hasFocus())
        if (QAccessibleInterface* man = iface->focusChild()) {
            QAccessibleEvent moved(man, QAccessible::Focus);
            shell::tellReader(moved);
        }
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
