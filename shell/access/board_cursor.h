// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard within a board (a chess board, a field of blocks, a card table, a board of square pictures): the
// board is one stop of the Tab key, and a cursor stands on one of its places, the places a click acts on. The arrow
// keys move the cursor to the nearest place that way, by where the places lie on the board (a place in line with
// the cursor's first), and at the edge it stays; while the board has the focus, the focus mark is drawn around the
// place and a screen reader is told the place as the focus (the board's interface gives it as its focus child, and
// a Focus event goes out for it as the cursor moves); Space or Enter press the place with the board's own press of
// it, the one a reader's press runs. A click on a place, and a reader's press, move the cursor there; the board
// takes the focus by Tab and by a click.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace shell {

class BoardCursor : public QObject {
public:
    // Names one place, as the board likes (the key of its reader's place, board_reader.h).
    using Key = std::array<int, 3>;

    // What the cursor asks of a board's places; each is asked only while the board lives.
    struct Places {
        // The places a click acts on now, in the board's order.
        std::function<std::vector<Key>()> keys;
        // Where a place lies, in the board's coordinates; none while it has no room on the board.
        std::function<std::optional<QRect>(const Key&)> rect;
        // The board's own press of the place, the one a reader's press runs; it may destroy the board.
        std::function<void(const Key&)> press;
        // The place as a reader meets it; for a place that is a widget, the widget's interface when left empty.
        std::function<QAccessibleInterface*(const Key&)> reader;
        // For a board whose places are its child widgets: the widget that is the place, whose mouse presses move
        // the cursor there. Empty for a board that draws its places: a press on the board moves the cursor to the
        // place under the mouse.
        std::function<QWidget*(const Key&)> widget;
    };

    // The cursor of `board` (a child of it) over `places`; a board read as a `BoardAccessible` lends it the places
    // its reader presses (`readerPlaces`, board_reader.h).
    BoardCursor(QWidget* board, Places places);
    ~BoardCursor() override;

    // The cursor of `board`, if it has one.
    static BoardCursor* of(const QWidget* board);

    // The place the cursor stands on: the one it was put on while that is a place of the board, else the place
    // nearest to where it stood, and at first the board's first place; none while the board has no place.
    std::optional<Key> at();
    // Puts the cursor on `key`, a place of the board (nothing for any other key).
    void moveTo(const Key& key);
    // The place that is the widget `place`, on a board whose places are widgets.
    std::optional<Key> keyOf(const QWidget* place) const;
    // After the board's places changed or moved: the mark follows the cursor, which goes to the nearest place where
    // its own went, and a reader is told of a place the focus moved to.
    void placesChanged();

    // A reader's request for the focus on `key`, a place of the board: as a click's focus, the board takes the focus
    // with the cursor on the place; only where a click could reach `reached` (the place's widget, or the board).
    void focusForReader(const Key& key, QWidget* reached);

    // The interface of the place the cursor stands on while the board has the focus; none otherwise.
    QAccessibleInterface* focusedPlace();
    // That place where a reader is yet to be told it as the focus (it is not the place told last); none otherwise.
    QAccessibleInterface* placeToTell();
    // How a place reads: focusable, and focused while the cursor stands on it and the board has the focus.
    void addState(const Key& key, QAccessible::State& state);

    QWidget* board() const { return board_; }
    // The mark drawn around the place while the board has the focus.
    QWidget* mark() const { return mark_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QRect> rectOf(const Key& key) const;
    QAccessibleInterface* readerOf(const Key& key) const;
    bool isPlace(const Key& key) const;
    // An arrow key: the cursor goes to the next place that way.
    void move(int arrow);
    void press();
    void placeMark();
    void tellFocus();
    void watchPlaceWidgets();

    QPointer<QWidget> board_;
    Places places_;
    QPointer<QWidget> mark_;
    std::optional<Key> key_;
    std::optional<QRect> lastRect_; // where the cursor last stood
    // Where the cursor was before it moved up or down (x), or left or right (y): a move among places that lie
    // alike goes to the one nearest to it, so that the cursor goes straight on over a board of diagonal squares.
    QPoint goal_;
    std::optional<Key> toldKey_; // the place a reader was last told as the focus since the board took it
};

// For a widget that is a place of a board with a cursor: focusable, and focused while the cursor stands on it and the
// board has the focus. Nothing for any other widget.
void addPlaceState(const QWidget* place, QAccessible::State& state);
// For such a widget: whether it is a place now, so that it takes a reader's request for the focus
// (QAccessibleActionInterface::setFocusAction), and the request, as `BoardCursor::focusForReader` takes it. False, and
// nothing done, for any other widget.
bool isBoardPlace(const QWidget* place);
bool focusPlaceForReader(QWidget* place);
// For such a widget: the board's cursor comes to it, as a click brings it; a reader's press brings it there before
// the press. Nothing for any other widget.
void moveCursorTo(QWidget* place);

// The interface of a board whose places are its child widgets: the widget's own, whose focus child, while the board
// has the focus, is the place the cursor stands on.
class CursorBoardAccessible : public QAccessibleWidget {
public:
    explicit CursorBoardAccessible(QWidget* board, QAccessible::Role role = QAccessible::Client);
    QAccessibleInterface* focusChild() const override;
    // The focus a reader asks for on the board, only where a click could give it.
    void doAction(const QString& name) override;
};

} // namespace shell
