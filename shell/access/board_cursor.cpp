// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_cursor.h"

#include "keyboard_focus.h"
#include "press_path.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace shell {
namespace {

std::unordered_map<const QWidget*, BoardCursor*>& cursors() {
    static std::unordered_map<const QWidget*, BoardCursor*> all;
    return all;
}

bool plainKey(const QKeyEvent& e) {
    return (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The edges of a rectangle, the right and bottom ones just past it.
struct Edges {
    int left, top, right, bottom;
    explicit Edges(const QRect& r) : left(r.x()), top(r.y()), right(r.x() + r.width()), bottom(r.y() + r.height()) {}
    // The centre, doubled so that it stays whole.
    int centreX2() const { return left + right; }
    int centreY2() const { return top + bottom; }
};

} // namespace

// ---- the choice of the next place: the place that way nearest to the cursor's, one in line with it first

namespace {

enum class Way { Left, Right, Up, Down };

bool horizontal(Way way) {
    return way == Way::Left || way == Way::Right;
}

// Whether `to` lies `way` from `from`: beyond it, not only overlapping it.
bool lies(Way way, const Edges& from, const Edges& to) {
    switch (way) {
    case Way::Left:
        return (from.right > to.right || from.left >= to.right) && from.left > to.left;
    case Way::Right:
        return (from.left < to.left || from.right <= to.left) && from.right < to.right;
    case Way::Up:
        return (from.bottom > to.bottom || from.top >= to.bottom) && from.top > to.top;
    case Way::Down:
        return (from.top < to.top || from.bottom <= to.top) && from.bottom < to.bottom;
    }
    return false;
}

// Whether `to` lies wholly beyond the edge of `from` that faces `way`.
bool whollyBeyond(Way way, const Edges& from, const Edges& to) {
    switch (way) {
    case Way::Left:
        return from.left >= to.right;
    case Way::Right:
        return from.right <= to.left;
    case Way::Up:
        return from.top >= to.bottom;
    case Way::Down:
        return from.bottom <= to.top;
    }
    return false;
}

// Whether `to` is in line with `from` across `way`: the two overlap in the other direction.
bool inLine(Way way, const Edges& from, const Edges& to) {
    return horizontal(way) ? to.top < from.bottom && to.bottom > from.top
                           : to.left < from.right && to.right > from.left;
}

// Whether a move `way` may reach `to`. A board is read in rows: sideways a move keeps to the places in line with
// the cursor's; up or down it may go to the next row at a slant (as over the diagonal squares of checkers), but
// no further to the side than ahead.
bool inSight(Way way, const Edges& from, const Edges& to) {
    if (horizontal(way))
        return inLine(way, from, to);
    return std::abs(to.centreX2() - from.centreX2()) <= std::abs(to.centreY2() - from.centreY2());
}

// The gap `way` between the two, from the edge of `from` to the near edge of `to`.
int gap(Way way, const Edges& from, const Edges& to) {
    switch (way) {
    case Way::Left:
        return std::max(0, from.left - to.right);
    case Way::Right:
        return std::max(0, to.left - from.right);
    case Way::Up:
        return std::max(0, from.top - to.bottom);
    case Way::Down:
        return std::max(0, to.top - from.bottom);
    }
    return 0;
}

// The distance `way` from the edge of `from` to the far edge of `to`.
int reach(Way way, const Edges& from, const Edges& to) {
    switch (way) {
    case Way::Left:
        return std::max(1, from.left - to.left);
    case Way::Right:
        return std::max(1, to.right - from.right);
    case Way::Up:
        return std::max(1, from.top - to.top);
    case Way::Down:
        return std::max(1, to.bottom - from.bottom);
    }
    return 1;
}

// How far the centres lie apart across `way`, doubled.
int offset2(Way way, const Edges& from, const Edges& to) {
    return horizontal(way) ? std::abs(from.centreY2() - to.centreY2()) : std::abs(from.centreX2() - to.centreX2());
}

// Whether `a`, in line with `from`, wins over `b`, out of line: sideways always; up or down unless `b` lies wholly
// nearer than `a` begins.
bool inLineWins(Way way, const Edges& from, const Edges& a, const Edges& b) {
    if (inLine(way, from, b) || !inLine(way, from, a))
        return false;
    if (!whollyBeyond(way, from, b) || horizontal(way))
        return true;
    return gap(way, from, a) < reach(way, from, b);
}

// The gap weighed far above the offset, so that a place straight on beats one nearer but far to the side.
long long weighed(Way way, const Edges& from, const Edges& to) {
    const long long g = 2LL * gap(way, from, to), o = offset2(way, from, to);
    return 13 * g * g + o * o;
}

// -1 when `a` is the better next place `way` from `from`, 1 when `b` is, 0 when neither is.
int compare(Way way, const Edges& from, const Edges& a, const Edges& b) {
    if (inLineWins(way, from, a, b))
        return -1;
    if (inLineWins(way, from, b, a))
        return 1;
    const long long wa = weighed(way, from, a), wb = weighed(way, from, b);
    return wa < wb ? -1 : wa > wb ? 1 : 0;
}

} // namespace

// ---- the cursor

BoardCursor::BoardCursor(QWidget* board, Places places)
    : QObject(board), board_(board), places_(std::move(places)),
      mark_(makePlaceMark(board, [cursor = QPointer<BoardCursor>(this)] {
          if (cursor)
              cursor->placeMark();
      })) {
    cursors()[board] = this;
    board->setFocusPolicy(Qt::StrongFocus);
    board->installEventFilter(this);
}

BoardCursor::~BoardCursor() {
    for (auto it = cursors().begin(); it != cursors().end(); ++it)
        if (it->second == this) {
            cursors().erase(it);
            break;
        }
}

BoardCursor* BoardCursor::of(const QWidget* board) {
    const auto it = cursors().find(board);
    return it == cursors().end() ? nullptr : it->second;
}

std::optional<QRect> BoardCursor::rectOf(const Key& key) const {
    return board_ && places_.rect ? places_.rect(key) : std::nullopt;
}

QAccessibleInterface* BoardCursor::readerOf(const Key& key) const {
    if (!board_)
        return nullptr;
    if (places_.reader)
        return places_.reader(key);
    QWidget* w = places_.widget ? places_.widget(key) : nullptr;
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

bool BoardCursor::isPlace(const Key& key) const {
    if (!board_ || !places_.keys)
        return false;
    const std::vector<Key> keys = places_.keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::optional<BoardCursor::Key> BoardCursor::at() {
    const std::vector<Key> keys = board_ && places_.keys ? places_.keys() : std::vector<Key>{};
    if (keys.empty())
        return std::nullopt;
    if (!key_ || std::find(keys.begin(), keys.end(), *key_) == keys.end()) {
        // Its place went: the place nearest to where it stood takes over; at first, the board's first place.
        key_ = keys.front();
        if (lastRect_) {
            const Edges was(*lastRect_);
            long long best = std::numeric_limits<long long>::max();
            for (const Key& key : keys) {
                const std::optional<QRect> r = rectOf(key);
                if (!r)
                    continue;
                const Edges e(*r);
                const long long dx = e.centreX2() - was.centreX2(), dy = e.centreY2() - was.centreY2();
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    key_ = key;
                }
            }
        }
        if (const std::optional<QRect> r = rectOf(*key_))
            goal_ = r->center();
    }
    if (const std::optional<QRect> r = rectOf(*key_))
        lastRect_ = r;
    return key_;
}

void BoardCursor::moveTo(const Key& key) {
    if (!isPlace(key))
        return;
    key_ = key;
    if (const std::optional<QRect> r = rectOf(key)) {
        lastRect_ = r;
        goal_ = r->center();
    }
    placeMark();
    tellFocus();
}

void BoardCursor::focusForReader(const Key& key, QWidget* reached) {
    if (!board_ || !isPlace(key))
        return;
    otherActionForReader(reached, [&] {
        // The cursor first, so that the place is told once, as the board takes the focus.
        moveTo(key);
        if (board_)
            board_->setFocus(Qt::OtherFocusReason);
    });
}

std::optional<BoardCursor::Key> BoardCursor::keyOf(const QWidget* place) const {
    if (!board_ || !place || !places_.widget || !places_.keys)
        return std::nullopt;
    for (const Key& key : places_.keys())
        if (places_.widget(key) == place)
            return key;
    return std::nullopt;
}

void BoardCursor::placesChanged() {
    watchPlaceWidgets();
    placeMark();
    tellFocus();
}

QAccessibleInterface* BoardCursor::focusedPlace() {
    if (!board_ || !board_->hasFocus())
        return nullptr;
    const std::optional<Key> key = at();
    return key ? readerOf(*key) : nullptr;
}

QAccessibleInterface* BoardCursor::placeToTell() {
    if (!board_ || !board_->hasFocus())
        return nullptr;
    const std::optional<Key> key = at();
    return key && key != toldKey_ ? readerOf(*key) : nullptr;
}

void BoardCursor::addState(const Key& key, QAccessible::State& state) {
    if (!isPlace(key))
        return;
    state.focusable = true;
    state.focused = board_->hasFocus() && at() == key;
}

void BoardCursor::move(int arrow) {
    const Way way = arrow == Qt::Key_Left    ? Way::Left
                    : arrow == Qt::Key_Right ? Way::Right
                    : arrow == Qt::Key_Up    ? Way::Up
                                             : Way::Down;
    const std::optional<Key> from = at();
    if (!from)
        return;
    const std::optional<QRect> fromRect = rectOf(*from);
    if (!fromRect)
        return;
    const Edges here(*fromRect);
    // Among places alike, the one nearest to where the cursor was before it turned, then the first.
    const auto toGoal = [&](const Edges& e) {
        return horizontal(way) ? std::abs(e.centreY2() - 2 * goal_.y()) : std::abs(e.centreX2() - 2 * goal_.x());
    };
    std::optional<Key> best;
    std::optional<Edges> bestEdges;
    for (const Key& key : places_.keys()) {
        const std::optional<QRect> r = rectOf(key);
        if (key == *from || !r)
            continue;
        const Edges e(*r);
        if (!lies(way, here, e) || !inSight(way, here, e))
            continue;
        const int better = bestEdges ? compare(way, here, e, *bestEdges) : -1;
        if (better < 0 || (better == 0 && toGoal(e) < toGoal(*bestEdges))) {
            best = key;
            bestEdges = e;
        }
    }
    // The keyboard moved the focus: the marks show, this one also at the edge, where the cursor stays.
    keysMovedFocus();
    if (!best)
        return; // the edge of the board
    key_ = best;
    lastRect_ = rectOf(*best);
    // A move sideways sets where later moves up or down go on from, and a move up or down the other way round.
    if (horizontal(way))
        goal_.setX(lastRect_->center().x());
    else
        goal_.setY(lastRect_->center().y());
    placeMark();
    tellFocus();
}

void BoardCursor::press() {
    const std::optional<Key> key = at();
    if (!key || !places_.press)
        return;
    // A copy: the press may destroy the board, and this cursor with it.
    const std::function<void(const Key&)> pressPlace = places_.press;
    pressPlace(*key);
}

void BoardCursor::placeMark() {
    if (!mark_ || !board_)
        return;
    const std::optional<Key> key = board_->hasFocus() && focusMarksShow() ? at() : std::nullopt;
    const std::optional<QRect> r = key ? rectOf(*key) : std::nullopt;
    if (!r) {
        mark_->hide();
        return;
    }
    // Around the place, inside the board: at the board's edge the mark lies over the place's edge.
    mark_->setGeometry(focusMarkAround(*r) & board_->rect());
    if (!mark_->isVisible()) {
        mark_->raise();
        mark_->show();
    }
}

void BoardCursor::tellFocus() {
    if (!board_ || !board_->hasFocus()) {
        toldKey_.reset();
        return;
    }
    const std::optional<Key> key = at();
    if (!key || key == toldKey_)
        return;
    toldKey_ = key;
    if (!QAccessible::isActive() || !board_->isVisible())
        return;
    if (QAccessibleInterface* place = readerOf(*key)) {
        QAccessibleEvent focus(place, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void BoardCursor::watchPlaceWidgets() {
    if (!board_ || !places_.widget || !places_.keys)
        return;
    for (const Key& key : places_.keys())
        if (QWidget* w = places_.widget(key))
            w->installEventFilter(this); // once: installing it again moves it to the front
}

bool BoardCursor::eventFilter(QObject* watched, QEvent* event) {
    if (!board_)
        return false;
    if (watched != board_) {
        // A press of the mouse on a place that is a widget.
        if (event->type() == QEvent::MouseButtonPress)
            if (const std::optional<Key> key = keyOf(static_cast<QWidget*>(watched)))
                moveTo(*key);
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        toldKey_.reset();
        placeMark();
        // A reader hears the board take the focus first (Qt tells it once the focus has moved), then the place.
        QMetaObject::invokeMethod(this, &BoardCursor::tellFocus, Qt::QueuedConnection);
        return false;
    case QEvent::FocusOut:
        toldKey_.reset();
        placeMark();
        return false;
    case QEvent::Show:
        watchPlaceWidgets();
        return false;
    case QEvent::MouseButtonPress: {
        // A press on a place the board draws, where no widget of the board lies over it.
        if (places_.widget)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (board_->childAt(at))
            return false;
        for (const Key& key : places_.keys())
            if (const std::optional<QRect> r = rectOf(key); r && r->contains(at)) {
                moveTo(key);
                break;
            }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key a control on the board did not take passes here on its way up: it is the control's, not the
        // cursor's.
        if (keyPassingUp(board_))
            return false;
        if (!plainKey(*key))
            return false;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            move(key->key());
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A key held down presses once.
            if (!key->isAutoRepeat())
                press();
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

// ---- how a place and the board read

void addPlaceState(const QWidget* place, QAccessible::State& state) {
    BoardCursor* cursor = place ? BoardCursor::of(place->parentWidget()) : nullptr;
    if (!cursor)
        return;
    if (const std::optional<BoardCursor::Key> key = cursor->keyOf(place))
        cursor->addState(*key, state);
}

bool isBoardPlace(const QWidget* place) {
    const BoardCursor* cursor = place ? BoardCursor::of(place->parentWidget()) : nullptr;
    return cursor && cursor->keyOf(place).has_value();
}

bool focusPlaceForReader(QWidget* place) {
    BoardCursor* cursor = place ? BoardCursor::of(place->parentWidget()) : nullptr;
    const std::optional<BoardCursor::Key> key = cursor ? cursor->keyOf(place) : std::nullopt;
    if (!key)
        return false;
    cursor->focusForReader(*key, place);
    return true;
}

void moveCursorTo(QWidget* place) {
    BoardCursor* cursor = place ? BoardCursor::of(place->parentWidget()) : nullptr;
    if (const std::optional<BoardCursor::Key> key = cursor ? cursor->keyOf(place) : std::nullopt)
        cursor->moveTo(*key);
}

CursorBoardAccessible::CursorBoardAccessible(QWidget* board, QAccessible::Role role) : QAccessibleWidget(board, role) {}

QAccessibleInterface* CursorBoardAccessible::focusChild() const {
    if (BoardCursor* cursor = BoardCursor::of(widget()))
        if (QAccessibleInterface* place = cursor->focusedPlace())
            return place;
    return QAccessibleWidget::focusChild();
}

void CursorBoardAccessible::doAction(const QString& name) {
    otherActionForReader(widget(), [&] { QAccessibleWidget::doAction(name); });
}

} // namespace shell
