// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_reader.h"

#include "pressable.h"

#include <QWidget>
#include <QWindow>

#include <utility>

namespace shell {

BoardPlaceAccessible::BoardPlaceAccessible(QWidget* board, BoardPlace place)
    : board_(board), place_(std::move(place)) {}

// A place stays valid only while its board widget lives: the QPointer turns null when the widget
// is destroyed, which is why every other method checks `board_` first.
bool BoardPlaceAccessible::isValid() const {
    return !board_.isNull();
}
// No QObject of its own: a place is only a part of what the board draws.
QObject* BoardPlaceAccessible::object() const {
    return nullptr;
}
QWindow* BoardPlaceAccessible::window() const {
    return board_ ? board_->window()->windowHandle() : nullptr;
}
QAccessibleInterface* BoardPlaceAccessible::parent() const {
    // The parent is whatever interface Qt gives for the board widget, so a reader walks up from a
    // place to its board.
    return board_ ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
}
// A place is a leaf with no children, so the child queries below give nothing.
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

// Only the name is answered, and it is asked of the board each time, so it follows the game as it
// moves.
QString BoardPlaceAccessible::text(QAccessible::Text t) const {
    return board_ && t == QAccessible::Name ? place_.name() : QString();
}
void BoardPlaceAccessible::setText(QAccessible::Text, const QString&) {}

// The place's rect is in board coordinates and is moved to screen ones: a place at (40, 80), 30 x
// 30, on a board whose origin lies at screen (100, 200), gives (140, 280), 30 x 30. The rect is
// empty while the board is gone or has no layout.
QRect BoardPlaceAccessible::rect() const {
    if (!board_)
        return {};
    const std::optional<QRect> r = place_.rect();
    if (!r)
        return {};
    return {board_->mapToGlobal(r->topLeft()), r->size()};
}

QAccessible::Role BoardPlaceAccessible::role() const {
    return QAccessible::Button;
}

// A gone board marks the place invalid and adds nothing more; otherwise the place is invisible
// with its board, and then gets its own flags.
QAccessible::State BoardPlaceAccessible::state() const {
    QAccessible::State s;
    if (!board_) {
        s.invalid = true;
        return s;
    }
    s.invisible = !board_->isVisible();
    if (place_.state)
        place_.state(s);
    return s;
}

// Only the action part is offered, as this object itself.
void* BoardPlaceAccessible::interface_cast(QAccessible::InterfaceType t) {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

// No action while the board is disabled or hidden in its window, so a reader never offers a press
// that could not act.
QStringList BoardPlaceAccessible::actionNames() const {
    if (!board_ || !board_->isEnabled() || !board_->isVisibleTo(board_->window()))
        return {};
    return {pressAction()};
}
QStringList BoardPlaceAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

void BoardPlaceAccessible::doAction(const QString& name) {
    if (name != pressAction() || !board_)
        return;
    // The press is copied: the board may drop this interface before it runs.
    pressForReader(board_, place_.press);
}

BoardAccessible::BoardAccessible(QWidget* board, QAccessible::Role role) : QAccessibleWidget(board, role) {}

// Each place registered by `place` is unregistered and deleted here, with its board's interface.
BoardAccessible::~BoardAccessible() {
    for (const auto& [key, id] : places_)
        QAccessible::deleteAccessibleInterface(id);
}

// Qt's const queries reach this, hence the mutable map. The first call for a key registers a new
// place and keeps its id; every later call gives back the same interface from that id.
QAccessibleInterface* BoardAccessible::place(const PlaceKey& key, const std::function<BoardPlace()>& make) const {
    auto it = places_.find(key);
    if (it == places_.end())
        it = places_.emplace(key, QAccessible::registerAccessibleInterface(new BoardPlaceAccessible(widget(), make())))
                 .first;
    return QAccessible::accessibleInterface(it->second);
}

// Linear search over the places; null or an interface made elsewhere gives none.
std::optional<BoardAccessible::PlaceKey> BoardAccessible::keyOf(const QAccessibleInterface* child) const {
    if (!child)
        return std::nullopt;
    for (const auto& [key, id] : places_)
        if (QAccessible::accessibleInterface(id) == child)
            return key;
    return std::nullopt;
}

} // namespace shell
