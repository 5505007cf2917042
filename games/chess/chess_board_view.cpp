// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_board_view.h"

#include "chess_art.h"
#include "shell/access/board_cursor.h"
#include "shell/access/board_reader.h"
#include "shell/access/reader_factory.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

namespace chess {

namespace {

// The board: its squares are its children, each a button named by what stands on it, in rows from the top.
class BoardAccessible : public shell::BoardAccessible {
public:
    explicit BoardAccessible(ChessBoardView* view) : shell::BoardAccessible(view) {}

protected:
    std::vector<PlaceKey> placeKeys() const override { return shell::gridKeys(8, 8); }
    shell::BoardPlace makePlace(const PlaceKey& key) const override {
        auto* view = static_cast<ChessBoardView*>(widget());
        const int x = key[0], y = key[1];
        return shell::BoardPlace{[view, x, y] { return view->squareText(x, y); },
                                 [x, y] { return QRect(x * kSquareSize, y * kSquareSize, kSquareSize, kSquareSize); },
                                 [view, x, y](QAccessible::State& s) {
                                     s.selectable = true;
                                     s.selected = view->squareSelected(x, y);
                                 },
                                 [view, x, y] { view->pressSquare(x, y); }};
    }
};

QString columnRow(int x, int y) {
    return QString(QChar(columnLetter(x))) + QString::number(y + 1);
}

} // namespace

ChessBoardView::ChessBoardView(QWidget* parent) : QWidget(parent) {
    // The board's reader is installed before the first accessible event (the name below): that event makes and
    // keeps an interface for the widget, which would otherwise be a plain one without the squares.
    shell::installReader<ChessBoardView, BoardAccessible>();
    setObjectName("picFrontBuffer");
    setAccessibleName("Chess board");
    setFixedSize(kSize, kSize);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // One stop of the Tab key, with a cursor the arrow keys move among the squares.
    new shell::BoardCursor(this, shell::readerPlaces(this));
}

QString ChessBoardView::squareText(int x, int y) const {
    const int code = board_(x, y);
    if (code == kEmpty)
        return "Empty square " + columnRow(x, y);
    // Codes without a piece rule are drawn as an unknown piece.
    const QString piece = QString::fromStdString(pieceName(code)).toLower();
    QString text = piece.isEmpty() ? QString("Unknown piece") : (isWhite(code) ? "White " : "Black ") + piece;
    text += " on " + columnRow(x, y);
    // The board's tints in words: a piece the other side could take, and the piece picked up.
    if (CheckPosition(board_, x, y, 0))
        text += ", can be taken";
    if (squareSelected(x, y))
        text += ", selected";
    return text;
}

void ChessBoardView::pressSquare(int x, int y) {
    if (onPress)
        onPress(x, y);
}

void ChessBoardView::setPosition(const Board& board, bool selected, int selX, int selY) {
    if (board == board_ && selected == selected_ && selX == selX_ && selY == selY_)
        return;
    board_ = board;
    selected_ = selected;
    selX_ = selX;
    selY_ = selY;
    update();
    shell::boardChanged(this); // a reader hears the squares whose names changed
}

void ChessBoardView::paintBoard(QPainter& p) const {
    p.fillRect(QRect(0, 0, kSize, kSize), Qt::black);
    p.drawPixmap(0, 0, boardPicture());
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const int code = board_(x, y);
            if (code == kEmpty)
                continue;
            const QRect square(x * kSquareSize, y * kSquareSize, kSquareSize, kSquareSize);
            // The attacked tint lies under the piece, the selection tint over it.
            if (CheckPosition(board_, x, y, 0))
                p.fillRect(square, attackTint());
            const QPixmap& piece = piecePicture(code);
            p.drawPixmap(square.topLeft(), piece.isNull() ? unknownPiecePicture() : piece);
            if (selected_ && x == selX_ && y == selY_)
                p.fillRect(square, selectionTint());
        }
}

void ChessBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintBoard(p);
}

void ChessBoardView::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

void ChessBoardView::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove)
        onMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

} // namespace chess
