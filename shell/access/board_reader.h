// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards a game draws itself (a chess board, a field of blocks, a card table) as a screen reader walks them: each
// place on the board is a button named by what lies there, read from the board's widget each time it is asked, so
// it never holds a stale position, and pressed as a click on the board would press it (`pressForReader`).
//
// The board's interface keeps one interface for each place, under the place's key, and gives it back the same
// each time. When the board has changed (`boardChanged`) a reader hears what changed, and only that: a place that
// went is removed (and stays invalid and inert: no name, no press), a place that came is added, a place whose name
// changed is renamed, a place picked or let go is told its selection changed, and the board's own description when it
// changed. A hidden board tells nothing. A place is heard once for one change: the focused place renamed is told by
// its new name only where it kept the focus; one that takes the focus with the change is told as the focus alone.

#include "board_cursor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace shell {

// What a reader asks of one place. Each callback is called only while the board's widget lives and the place is
// on the board.
struct BoardPlace {
    std::function<QString()> name;
    // In the board widget's own coordinates; none while the board has no layout.
    std::function<std::optional<QRect>()> rect;
    // Adds the place's own flags to the state (the board's visibility is already in it); may be empty.
    std::function<void(QAccessible::State&)> state;
    // What the press action does, once `pressForReader` lets it act. A place without one (a cell a click does
    // nothing on) offers no action.
    std::function<void()> press;
    // How the place reads: a button, or a cell of a board that is played by keys.
    QAccessible::Role role = QAccessible::Button;
};

// One place as a reader meets it: a button with a press action (or a cell without one), a child of the board
// widget's interface. On a board with a cursor (board_cursor.h) a place with a press reads as focusable, and as
// focused while the cursor stands on it; a reader's press moves the cursor there.
class BoardPlaceAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    BoardPlaceAccessible(QWidget* board, const std::array<int, 3>& key, BoardPlace place);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface*) const override;
    QAccessibleInterface* childAt(int, int) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    QStringList keyBindingsForAction(const QString&) const override;
    void doAction(const QString& name) override;

    // Whether the place is on the board; one that went is invalid and inert until it comes back.
    bool onBoard() const { return here_ != nullptr; }
    void setOnBoard(bool on);

private:
    QPointer<QWidget> board_;
    std::array<int, 3> key_;
    BoardPlace place_;
    // Held while the place is on the board: a press asked while it is runs only if it still is.
    std::shared_ptr<int> here_ = std::make_shared<int>();
};

// The board widget's interface: the widget's own controls first, then the board's places in the board's order.
// A board says which places it has (their keys, in order) and what each is. On a board with a cursor, its focus
// child is the place the cursor stands on, and a reader's request for the focus on the board acts only where a
// click could give it, as on a board of widgets (`CursorBoardAccessible`).
class BoardAccessible : public CursorBoardAccessible {
public:
    // Names one place, as the board likes: a column and a row, or a kind and two numbers.
    using PlaceKey = std::array<int, 3>;

    explicit BoardAccessible(QWidget* board, QAccessible::Role role = QAccessible::Client);
    ~BoardAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Tells a reader what changed since it was last told (see above); `takesFocus`, a place the change gives the
    // focus, is told as the focus by whoever moves it there, not again as renamed.
    void announceChanges(const QAccessibleInterface* takesFocus = nullptr);

    // The board's places as its cursor walks them (board_cursor.h): those with a press, in order; what one is; and
    // its interface.
    std::vector<PlaceKey> pressedKeys() const;
    BoardPlace describe(const PlaceKey& key) const { return makePlace(key); }
    QAccessibleInterface* placeInterface(const PlaceKey& key) const { return place(key); }

protected:
    virtual std::vector<PlaceKey> placeKeys() const = 0;
    virtual BoardPlace makePlace(const PlaceKey& key) const = 0;

private:
    struct Slot {
        QAccessible::Id id = 0;
        QString told;              // the name a reader last heard or read
        bool toldSelected = false; // and whether the place was selected then
    };
    BoardPlaceAccessible* placeOf(const Slot& slot) const;
    // The place under `key`, made the first time it is asked for and brought back if it had gone.
    BoardPlaceAccessible* place(const PlaceKey& key) const;

    mutable std::map<PlaceKey, Slot> places_;
    // The places a reader last learnt of, from the board's count or from what it was told; none before either.
    mutable std::optional<std::set<PlaceKey>> listed_;
    std::optional<QString> toldDescription_;
};

// The places of a grid of `columns` by `rows`, row by row from the top: {column, row, 0}.
std::vector<BoardAccessible::PlaceKey> gridKeys(int columns, int rows);

// The places of a board read as a `BoardAccessible`, for its cursor (`BoardCursor`): those its reader presses, each
// pressed as the reader presses it.
BoardCursor::Places readerPlaces(QWidget* board);

// After a board's picture changed: a reader hears what changed (`BoardAccessible::announceChanges`), nothing while
// no reader is active; a cursor on the board follows its place (`BoardCursor::placesChanged`), and a place it moves to
// is told as the focus. On a board without a cursor, `focusMoved` says that the focus child moved with the picture (the
// box puzzle's man stepped): the new one is told as the focus, while the board has the focus.
void boardChanged(QWidget* board, bool focusMoved = false);

} // namespace shell
