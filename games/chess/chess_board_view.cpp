// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_board_view.h"

#include "chess_art.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <array>

namespace chess {

namespace {

// One square as a screen reader meets it: a button named by what stands on it. It reads the board's widget each
// time it is asked, so it never holds a stale position.
class SquareAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SquareAccessible(ChessBoardView* view, int x, int y) : view_(view), x_(x), y_(y) {}

    bool isValid() const override { return !view_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return view_ && t == QAccessible::Name ? view_->squareText(x_, y_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!view_)
            return {};
        return {view_->mapToGlobal(QPoint(x_ * kSquareSize, y_ * kSquareSize)), QSize(kSquareSize, kSquareSize)};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!view_) {
            s.invalid = true;
            return s;
        }
        s.invisible = !view_->isVisible();
        s.selectable = true;
        s.selected = view_->squareSelected(x_, y_);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !view_)
            return;
        // From the event loop, as Qt's own buttons press: a box the press opens does not hold up the reader's call.
        QMetaObject::invokeMethod(
            view_.data(),
            [view = view_, x = x_, y = y_] {
                if (view)
                    view->pressSquare(x, y);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<ChessBoardView> view_;
    int x_, y_;
};

// The board: its squares are its children, registered once and given back the same each time.
class BoardAccessible : public QAccessibleWidget {
public:
    explicit BoardAccessible(ChessBoardView* view) : QAccessibleWidget(view) {}
    ~BoardAccessible() override {
        for (QAccessible::Id id : squares_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return kSquares; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kSquares)
            return nullptr;
        QAccessible::Id& id = squares_[static_cast<std::size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new SquareAccessible(static_cast<ChessBoardView*>(widget()), index % 8, index / 8));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < kSquares; ++i)
            if (squares_[static_cast<std::size_t>(i)] &&
                QAccessible::accessibleInterface(squares_[static_cast<std::size_t>(i)]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(at))
            return nullptr;
        return child(squareAt(at.y()) * 8 + squareAt(at.x()));
    }

private:
    static constexpr int kSquares = 64;
    mutable std::array<QAccessible::Id, kSquares> squares_{};
};

QAccessibleInterface* boardAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(ChessBoardView::staticMetaObject.className()))
        if (auto* view = qobject_cast<ChessBoardView*>(object))
            return new BoardAccessible(view);
    return nullptr;
}

QString columnRow(int x, int y) {
    return QString(QChar(columnLetter(x))) + QString::number(y + 1);
}

} // namespace

ChessBoardView::ChessBoardView(QWidget* parent) : QWidget(parent) {
    // The board's reader is installed before the first accessible event (the name below): that event makes and
    // keeps an interface for the widget, which would otherwise be a plain one without the squares.
    static const bool readerInstalled = [] {
        QAccessible::installFactory(boardAccessible);
        return true;
    }();
    Q_UNUSED(readerInstalled);
    setObjectName("picFrontBuffer");
    setAccessibleName("Chess board");
    setFixedSize(kSize, kSize);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    // The mouse comes over the middle of the square, then presses the left button there.
    const int px = x * kSquareSize + kSquareSize / 2, py = y * kSquareSize + kSquareSize / 2;
    if (onMouseMove)
        onMouseMove(px, py);
    if (onMouseDown)
        onMouseDown(Qt::LeftButton, px, py);
}

void ChessBoardView::setPosition(const Board& board, bool selected, int selX, int selY) {
    if (board == board_ && selected == selected_ && selX == selX_ && selY == selY_)
        return;
    board_ = board;
    selected_ = selected;
    selX_ = selX;
    selY_ = selY;
    update();
    // A reader that keeps the squares' names hears that they changed.
    if (QAccessible::isActive())
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this))
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleEvent changed(iface->child(i), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&changed);
            }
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
