// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_reader.h"

#include "board_cursor.h"
#include "press_path.h"
#include "reader_notice.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace shell {

// The board is held as a QPointer, so every method below treats a destroyed board widget as
// invalid; the key is copied and the place description moved in.
BoardPlaceAccessible::BoardPlaceAccessible(QWidget* board, const std::array<int, 3>& key, BoardPlace place)
    : board_(board), key_(key), place_(std::move(place)) {}

// Valid needs both the board widget alive and the place on the board; a place that announceChanges
// took off stays invalid until place() brings it back with setOnBoard(true).
bool BoardPlaceAccessible::isValid() const {
    return board_ && onBoard();
}
QObject* BoardPlaceAccessible::object() const {
    // No QObject backs a place, so BoardAccessible::place registers it with Qt by id rather than
    // letting Qt find it through an object.
    return nullptr;
}
QWindow* BoardPlaceAccessible::window() const {
    return board_ ? board_->window()->windowHandle() : nullptr;
}
QAccessibleInterface* BoardPlaceAccessible::parent() const {
    // The parent is the board widget's own interface, looked up through Qt; an invalid place
    // reports no parent.
    return isValid() ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
}
QAccessibleInterface* BoardPlaceAccessible::child(int) const {
    return nullptr;
}
int BoardPlaceAccessible::childCount() const {
    return 0;
}
int BoardPlaceAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}
QAccessibleInterface* BoardPlaceAccessible::childAt(int, int) const {
    return nullptr;
}

QString BoardPlaceAccessible::text(QAccessible::Text t) const {
    // Only Name is answered, read afresh from place_.name on each call; every other text, and any
    // text of an invalid place, is empty.
    return isValid() && t == QAccessible::Name ? place_.name() : QString();
}
void BoardPlaceAccessible::setText(QAccessible::Text, const QString&) {}

// place_.rect is in board coordinates and only its top-left corner is mapped to global, keeping
// the size: a cell at (40,80) sized 40x40, on a board whose origin is at global (100,200), reports
// (140,280) sized 40x40.
QRect BoardPlaceAccessible::rect() const {
    if (!isValid())
        return {};
    const std::optional<QRect> r = place_.rect();
    if (!r)
        return {};
    return {board_->mapToGlobal(r->topLeft()), r->size()};
}

QAccessible::Role BoardPlaceAccessible::role() const {
    return place_.role;
}

// Order matters: the board's visibility is set first so place_.state adds its flags on top, then
// the cursor adds its own only to places with a press, the ones pressedKeys hands it.
QAccessible::State BoardPlaceAccessible::state() const {
    QAccessible::State s;
    // A place that went reads as invalid and invisible, with no other flags.
    if (!isValid()) {
        s.invalid = true;
        s.invisible = true;
        return s;
    }
    s.invisible = !board_->isVisible();
    if (place_.state)
        place_.state(s);
    if (BoardCursor* cursor = BoardCursor::of(board_); cursor && place_.press)
        cursor->addState(key_, s);
    return s;
}

void* BoardPlaceAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Only a place with a press offers the action interface; one without reads as a plain cell.
    return t == QAccessible::ActionInterface && place_.press ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList BoardPlaceAccessible::actionNames() const {
    if (!place_.press || !isValid() || !board_->isEnabled() || !board_->isVisibleTo(board_->window()))
        return {};
    // On a board with a cursor a place takes a reader's request for the focus, as a click on it gives the focus.
    if (BoardCursor::of(board_))
        return {pressAction(), setFocusAction()};
    return {pressAction()};
}
QStringList BoardPlaceAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

// The focus action also needs a press, as actionNames does, and goes straight to the cursor
// without pressForReader.
void BoardPlaceAccessible::doAction(const QString& name) {
    if (name == setFocusAction() && isValid() && place_.press) {
        if (BoardCursor* cursor = BoardCursor::of(board_))
            cursor->focusForReader(key_, board_);
        return;
    }
    // Any other name, or a place gone or without a press, does nothing.
    if (name != pressAction() || !isValid() || !place_.press)
        return;
    // The press is copied: the board may drop this interface before it runs. The cursor comes to the place
    // pressed, as a click brings it.
    pressForReader(board_, [here = std::weak_ptr<int>(here_), board = board_, key = key_, press = place_.press] {
        // The weak pointer expires once setOnBoard(false) resets here_, so a press queued before
        // the place left the board is dropped although the copied callback still runs.
        if (!here.lock())
            return;
        if (BoardCursor* cursor = BoardCursor::of(board))
            cursor->moveTo(key);
        press();
    });
}

// Resetting here_ expires every weak pointer doAction took from it; a new token is made only on
// coming back, so calling with true on a place already on the board keeps presses already queued.
void BoardPlaceAccessible::setOnBoard(bool on) {
    if (!on)
        here_.reset();
    else if (!here_)
        here_ = std::make_shared<int>();
}

BoardAccessible::BoardAccessible(QWidget* board, QAccessible::Role role) : CursorBoardAccessible(board, role) {}

// Each place interface is deleted through its registered id, including places that had gone off
// the board.
BoardAccessible::~BoardAccessible() {
    for (const auto& [key, slot] : places_)
        QAccessible::deleteAccessibleInterface(slot.id);
}

// Counting is also how a reader learns which places exist, so the keys are stored in listed_;
// announceChanges later sends any key outside that set as created.
int BoardAccessible::childCount() const {
    const std::vector<PlaceKey> keys = placeKeys();
    listed_.emplace(keys.begin(), keys.end());
    return QAccessibleWidget::childCount() + static_cast<int>(keys.size());
}

// Indexes run over the widget's controls first, then places in placeKeys order: with 2 controls
// and keys {A,B,C}, index 3 is B. placeKeys is read again on each call.
QAccessibleInterface* BoardAccessible::child(int index) const {
    const int controls = QAccessibleWidget::childCount();
    if (index < controls)
        return QAccessibleWidget::child(index);
    const std::vector<PlaceKey> keys = placeKeys();
    if (index - controls >= static_cast<int>(keys.size()))
        return nullptr;
    return place(keys[static_cast<std::size_t>(index - controls)]);
}

// Controls are matched by Qt first; a place is found by comparing each slot's registered
// interface, then its current position in placeKeys is offset by the control count, or -1 if its
// key is no longer listed.
int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const int i = QAccessibleWidget::indexOfChild(child); i >= 0)
        return i;
    if (!child || !child->isValid())
        return -1;
    for (const auto& [key, slot] : places_) {
        if (QAccessible::accessibleInterface(slot.id) != child)
            continue;
        const std::vector<PlaceKey> keys = placeKeys();
        const auto at = std::find(keys.begin(), keys.end(), key);
        return at == keys.end() ? -1 : QAccessibleWidget::childCount() + static_cast<int>(at - keys.begin());
    }
    return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    // Places are hit-tested before the widget's controls, in board order, the first containing
    // rect winning; x and y are global, as rect() is.
    for (const PlaceKey& key : placeKeys())
        if (BoardPlaceAccessible* p = place(key); p->rect().contains(x, y))
            return p;
    return QAccessibleWidget::childAt(x, y);
}

std::vector<BoardAccessible::PlaceKey> BoardAccessible::pressedKeys() const {
    std::vector<PlaceKey> keys = placeKeys();
    // makePlace is asked once per key, only to see whether it has a press; no interface is made
    // here.
    std::erase_if(keys, [this](const PlaceKey& key) { return !makePlace(key).press; });
    return keys;
}

BoardPlaceAccessible* BoardAccessible::placeOf(const Slot& slot) const {
    // The cast holds because every id in places_ was registered from a BoardPlaceAccessible; null
    // means Qt holds no interface under that id.
    return static_cast<BoardPlaceAccessible*>(QAccessible::accessibleInterface(slot.id));
}

// No slot, or a slot whose interface is gone: a new one is made and registered, its current name
// and selection taken as already told so no rename follows at once. A place that had gone is
// revived with its told values refreshed.
BoardPlaceAccessible* BoardAccessible::place(const PlaceKey& key) const {
    const auto it = places_.find(key);
    BoardPlaceAccessible* p = it == places_.end() ? nullptr : placeOf(it->second);
    if (!p) {
        p = new BoardPlaceAccessible(widget(), key, makePlace(key));
        places_[key] = Slot{QAccessible::registerAccessibleInterface(p), p->text(QAccessible::Name),
                            static_cast<bool>(p->state().selected)};
    } else if (!p->onBoard()) {
        p->setOnBoard(true);
        it->second.told = p->text(QAccessible::Name);
        it->second.toldSelected = p->state().selected;
    }
    return p;
}

void BoardAccessible::announceChanges(const QAccessibleInterface* takesFocus) {
    // While hidden only sending is skipped; told names, selection, listed_ and the description
    // still advance, so a change made while hidden is not told later.
    const bool tell = widget()->isVisible();
    const auto send = [tell](QAccessibleInterface* iface, QAccessible::Event what) {
        if (!tell)
            return;
        QAccessibleEvent event(iface, what);
        QAccessible::updateAccessibility(&event);
    };
    const std::vector<PlaceKey> keys = placeKeys();
    const std::set<PlaceKey> now(keys.begin(), keys.end());

    // Removed while still valid, so that a reader learns from where; inert from then on.
    for (const auto& [key, slot] : places_)
        if (BoardPlaceAccessible* p = placeOf(slot); p && p->onBoard() && !now.count(key)) {
            // Sent before setOnBoard(false), so the place is still valid, with its parent, when
            // the reader gets the event.
            send(p, QAccessible::ObjectDestroyed);
            p->setOnBoard(false);
        }

    for (const PlaceKey& key : keys) {
        const auto it = places_.find(key);
        const bool made = it != places_.end() && placeOf(it->second);
        const bool back = made && !placeOf(it->second)->onBoard();
        // A place coming back, or a key absent from what the reader last learnt, is sent as
        // created; place() sets its told values, so no rename or selection event follows for it in
        // this pass. Before any count listed_ is empty and nothing is sent as created.
        if (back || (listed_ && !listed_->count(key))) {
            send(place(key), QAccessible::ObjectCreated);
            continue;
        }
        if (!made)
            continue; // never asked for: a reader has nothing of it to update
        BoardPlaceAccessible* p = placeOf(it->second);
        const QAccessible::State state = p->state(); // once: it asks the cursor, which goes over every place
        if (const QString name = p->text(QAccessible::Name); name != it->second.told) {
            it->second.told = name;
            send(p, QAccessible::NameChanged);
            // The place with the focus is heard by its new name, from its board (as `tellIfFocused` tells a
            // control); one that takes the focus now is heard as the focus, and a checkable one by its state.
            if (tell && p != takesFocus && state.focused && !state.checkable && !state.invisible)
                tellReader(widget(), name);
        }
        // A piece picked or let go: readers speak the selection from its own event.
        if (const bool isSelected = state.selected; isSelected != it->second.toldSelected) {
            it->second.toldSelected = isSelected;
            if (tell) {
                // The state-change event marks only the selected flag as changed.
                QAccessible::State changed;
                changed.selected = true;
                QAccessibleStateChangeEvent event(p, changed);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    // These keys become what the reader knows; the next pass sends as created only keys outside
    // them.
    listed_ = now;

    const QString description = text(QAccessible::Description);
    // The first call only records the description; a later one sends DescriptionChanged when it
    // differs, e.g. "A" recorded, then "B" sent.
    if (toldDescription_ && *toldDescription_ != description)
        send(this, QAccessible::DescriptionChanged);
    toldDescription_ = description;
}

// Row by row, third element 0: a 3 by 2 grid gives
// (0,0,0),(1,0,0),(2,0,0),(0,1,0),(1,1,0),(2,1,0). A zero or negative count gives no keys, and max
// keeps reserve from a negative product.
std::vector<BoardAccessible::PlaceKey> gridKeys(int columns, int rows) {
    std::vector<BoardAccessible::PlaceKey> keys;
    keys.reserve(static_cast<std::size_t>(std::max(0, columns * rows)));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            keys.push_back({column, row, 0});
    return keys;
}

namespace {

BoardAccessible* boardReader(QWidget* board) {
    // Null when the board's interface is not a BoardAccessible.
    return board ? dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board)) : nullptr;
}

} // namespace

BoardCursor::Places readerPlaces(QWidget* board) {
    // Each callback holds only a QPointer and looks up the board's interface on every call, so
    // once the widget is gone or read otherwise it answers with no keys, no rect, no press or no
    // interface. The press callback runs the place's press directly.
    const QPointer<QWidget> b(board);
    BoardCursor::Places places;
    places.keys = [b] {
        const BoardAccessible* reader = boardReader(b);
        return reader ? reader->pressedKeys() : std::vector<BoardCursor::Key>{};
    };
    places.rect = [b](const BoardCursor::Key& key) -> std::optional<QRect> {
        const BoardAccessible* reader = boardReader(b);
        return reader ? reader->describe(key).rect() : std::nullopt;
    };
    places.press = [b](const BoardCursor::Key& key) {
        const BoardAccessible* reader = boardReader(b);
        const std::function<void()> press = reader ? reader->describe(key).press : std::function<void()>();
        if (press)
            press();
    };
    places.reader = [b](const BoardCursor::Key& key) -> QAccessibleInterface* {
        const BoardAccessible* reader = boardReader(b);
        return reader ? reader->placeInterface(key) : nullptr;
    };
    return places;
}

void boardChanged(QWidget* board, bool focusMoved) {
    BoardCursor* cursor = BoardCursor::of(board);
    // With no reader active nothing is announced, but the cursor still gets placesChanged.
    BoardAccessible* iface = QAccessible::isActive() ? boardReader(board) : nullptr;
    if (iface) {
        // The place that takes the focus with this change: the one the cursor goes to, or the board's new focus child.
        QAccessibleInterface* takesFocus = cursor                             ? cursor->placeToTell()
                                           : focusMoved && board->isVisible() ? iface->focusChild()
                                                                              : nullptr;
        iface->announceChanges(takesFocus);
        // Without a cursor the Focus event is sent here, after announceChanges, which skipped that
        // place's rename as takesFocus.
        if (!cursor && takesFocus) {
            QAccessibleEvent moved(takesFocus, QAccessible::Focus);
            QAccessible::updateAccessibility(&moved);
        }
    }
    // After what a reader hears of the change: a place the cursor moves to as its own went is told last.
    if (cursor)
        cursor->placesChanged();
}

} // namespace shell
