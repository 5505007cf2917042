// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard_focus.h"

#include "press_registry.h"

#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace shell {
namespace {

// The mark's lines, from the outside in: a white line between two black ones shows on a dark picture and on a light
// one alike. They lie just outside the control's edges, so that the mark covers nothing the control draws, and no
// further out than the gap between two dice, so that it covers nothing of the die beside it either.
constexpr Qt::GlobalColor kMarkLines[] = {Qt::black, Qt::white, Qt::black};
constexpr int kMarkMargin = static_cast<int>(std::size(kMarkLines));

// The mark's placement, answered for the mark alone: above the control (not under it, where the control's picture
// would hide it), reaching kMarkMargin beyond its edges, not cut to a shape.
class MarkStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return kMarkMargin;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Qt's focus frame follows the control it is given (its moves and size, its parents, its place among its siblings)
// and is left out of what a screen reader reads; this one draws the mark in place of the style's frame.
class FocusMark : public QFocusFrame {
public:
    explicit FocusMark(const char* name, QWidget* parent = nullptr) : QFocusFrame(parent) {
        setObjectName(name);
        auto* style = new MarkStyle;
        style->setParent(this);
        setStyle(style);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Where the mark reaches past its parent's edge (a control at the edge of its window), its lines lie inside
        // the parent, over the control's edge, as a board's place mark does at the board's edge.
        QRect r = rect();
        if (const QWidget* parent = parentWidget())
            r &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
        r.adjust(0, 0, -1, -1);
        for (const Qt::GlobalColor colour : kMarkLines) {
            p.setPen(colour);
            p.drawRect(r);
            r.adjust(1, 1, -1, -1);
        }
    }
};

// The windows the keyboard treats in their own way (the controls and their presses are in the one registry of
// presses, press_registry.h), and the mark.
struct Registry {
    // The windows whose board keeps the focus when one of their controls is clicked.
    std::unordered_set<const QObject*> boardWindows;
    QPointer<FocusMark> mark;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool pressKey(const QKeyEvent& e) {
    const int key = e.key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether a click on `control` gives it the focus: everywhere but in a window whose board keeps it.
bool clickFocuses(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (registry().boardWindows.count(w))
            return false;
    return true;
}

// ---- when the marks show

// The input that came last: a key, or a press of the mouse (not a click the program makes for a key or a reader).
enum class Input { None, Keys, Mouse };

// A board's place mark, with its owner's way to place it.
struct PlaceMark {
    QPointer<QWidget> mark;
    std::function<void()> place;
};

struct MarkState {
    Input last = Input::None;
    bool show = false;
    std::vector<PlaceMark> placeMarks;
};

MarkState& markState() {
    static MarkState state;
    return state;
}

void follow(QWidget* now);

void showMarks(bool show) {
    MarkState& state = markState();
    if (state.show == show)
        return;
    state.show = show;
    follow(show ? QApplication::focusWidget() : nullptr);
    std::erase_if(state.placeMarks, [](const PlaceMark& p) { return p.mark.isNull(); });
    // A copy: placing a mark may make or end a board.
    const std::vector<PlaceMark> marks = state.placeMarks;
    for (const PlaceMark& p : marks) {
        if (!p.mark)
            continue;
        if (show && p.place)
            p.place(); // shown where its board has the focus
        else if (!show)
            p.mark->hide();
    }
}

// Watches the input of the whole program for what shows and hides the marks. Tab and Backtab show them, also where
// the focus stays (a window's only stop). The focus moving shows them while a key was the last input, or, before
// any input, where it moved as Tab or a shortcut moves it; never after a press of the mouse, however the focus moves
// then (Qt moves it on as Tab would from a control a click greyed). A press of the mouse hides them.
class MarkWatch : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        MarkState& state = markState();
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            // A key the program sends itself (the help's F1 from the strip's Help button) is not the player's.
            if (!event->spontaneous())
                break;
            state.last = Input::Keys;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                showMarks(true);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click the program makes for a key or a reader's press is not the player's mouse.
            if (event->spontaneous()) {
                state.last = Input::Mouse;
                showMarks(false);
            }
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A click's focus, the player's or one the program gives as a click would, shows nothing.
            if (reason == Qt::MouseFocusReason)
                break;
            const bool byKeys =
                reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
            if (state.last == Input::Keys || (byKeys && state.last == Input::None))
                showMarks(true);
            break;
        }
        default:
            break;
        }
        return false;
    }
};

void watchMarks() {
    static MarkWatch* watch = [] {
        auto* w = new MarkWatch;
        qApp->installEventFilter(w);
        return w;
    }();
    (void)watch;
}

// Moves the mark to the control that has the focus now, or hides it; hidden too while the marks do not show.
void follow(QWidget* now) {
    Registry& r = registry();
    if (now && takesKeyboardFocus(now) && markState().show) {
        // The mark goes with the window it was last put in: a new one is made when that window has closed.
        if (!r.mark)
            r.mark = new FocusMark("focusMark");
        r.mark->setWidget(now);
    } else if (r.mark) {
        r.mark->setWidget(nullptr);
    }
}

// Space and Enter on a control press it; the focus moving moves the mark.
class KeyboardFocus : public QObject {
public:
    KeyboardFocus() {
        watchMarks();
        connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) { follow(now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* control = static_cast<QWidget*>(watched);
        // A key a control inside this one did not take passes here on its way up: it is not this control's.
        if (keyPassingUp(control))
            return false;
        if (!pressKey(*key) || !takesKeyboardFocus(control))
            return false;
        key->accept();
        // A grey control keeps the focus only while play goes on elsewhere (playGoesOn): it takes no press.
        if (!control->isEnabled())
            return true;
        if (!key->isAutoRepeat())
            runPress(control);
        return true;
    }
};

KeyboardFocus& keyboardFocus() {
    static KeyboardFocus* instance = new KeyboardFocus;
    return *instance;
}

// The keys of the games played by keys: while a game takes a key, the key goes to it from wherever the focus is in
// the window the game is shown in.
class PlayKeys : public QObject {
public:
    // The windows whose game is played by keys, with the keys it takes now.
    std::unordered_map<QWidget*, std::function<bool(const QKeyEvent&)>> windows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        // Only where the key arrives first: on its way up from the focus it passes the parents too.
        if (keyPassingUp(receiver))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is the keyboard's way from control to control, whatever game runs; a modifier alone is the start of
        // a shortcut (Alt for the menu bar).
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return false;
        default:
            break;
        }
        for (const auto& [window, takes] : windows) {
            if (!window->isVisible() || window->window() != receiver->window())
                continue;
            // The board the game reads its keys from: the window's focus proxy, or the window itself, whose own
            // controls pass the key on to it. A key at the board, or at one of the windows that hold it (on its way
            // up from the board, or where no control has the focus), is where it goes already.
            QWidget* board = window->focusProxy() ? window->focusProxy() : window;
            if (receiver == board || receiver->isAncestorOf(board) ||
                (board != window && board->isAncestorOf(receiver)) || !takes || !takes(*key))
                return false;
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                           key->nativeModifiers(), key->text(), key->isAutoRepeat(), static_cast<quint16>(key->count()),
                           key->device());
            QCoreApplication::sendEvent(board, &copy);
            key->accept();
            return true;
        }
        return false;
    }
};

PlayKeys& playKeys() {
    static PlayKeys* instance = [] {
        auto* filter = new PlayKeys;
        qApp->installEventFilter(filter);
        return filter;
    }();
    return *instance;
}

bool canTakeFocus(const QWidget* w) {
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

// Where play goes on in each window that says so, and the grey control whose focus waits to go there.
struct PlayPlaces : public QObject {
    struct Window {
        std::vector<QPointer<QWidget>> places;
        QPointer<QWidget> held;
        bool posted = false;
    };
    std::unordered_map<QWidget*, Window> windows;

    // Moves the focus held in `window` on to where play goes on, from the event loop: once the handler that greyed
    // the control has set every control as play now stands.
    void post(QWidget* window) {
        Window& w = windows[window];
        if (w.posted)
            return;
        w.posted = true;
        QMetaObject::invokeMethod(
            window, [this, window] { goOn(window); }, Qt::QueuedConnection);
    }

    void goOn(QWidget* window) {
        const auto it = windows.find(window);
        if (it == windows.end())
            return;
        Window& w = it->second;
        w.posted = false;
        QWidget* held = w.held;
        // The focus went elsewhere meanwhile (the game put it somewhere, another window took it), or the control
        // came back.
        if (!held || !window->isVisible() || window->window()->focusWidget() != held || canTakeFocus(held)) {
            w.held = nullptr;
            return;
        }
        for (const QPointer<QWidget>& place : w.places) {
            if (place && canTakeFocus(place)) {
                w.held = nullptr;
                place->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        // None can take it yet: the focus waits for one that comes back.
    }

protected:
    // A place where play goes on came back (enabled or shown): a focus held waits for it. The control held came
    // back itself: it keeps the focus, and a second greying holds it again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::Show) {
            for (auto& [window, w] : windows) {
                if (!w.held)
                    continue;
                if (w.held == watched && canTakeFocus(w.held))
                    w.held = nullptr;
                else
                    post(window);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

PlayPlaces& playPlaces() {
    static PlayPlaces* instance = new PlayPlaces;
    return *instance;
}

} // namespace

void takeKeyboardFocus(QWidget* control, std::function<void()> press) {
    KeyboardFocus& filter = keyboardFocus();
    PressEntry& entry = pressEntry(control);
    entry.press = std::move(press);
    if (entry.tabStop)
        return;
    entry.tabStop = true;
    // Tab reaches the control, and a click gives it the focus as it gives a Qt button the focus (but where the
    // window's board keeps it).
    control->setFocusPolicy(clickFocuses(control) ? Qt::StrongFocus : Qt::TabFocus);
    control->installEventFilter(&filter);
    if (control->hasFocus())
        follow(control);
}

bool takesKeyboardFocus(const QWidget* control) {
    const PressEntry* entry = findPressEntry(control);
    return entry && entry->tabStop;
}

void leaveTabOrder(QWidget* control) {
    if (!takesKeyboardFocus(control))
        return;
    pressEntry(control).tabStop = false;
    control->removeEventFilter(&keyboardFocus());
    control->setFocusPolicy(Qt::NoFocus);
    if (control->hasFocus())
        follow(nullptr);
}

void boardKeepsFocus(QWidget* window) {
    if (!registry().boardWindows.insert(window).second)
        return;
    QObject::connect(window, &QObject::destroyed, [window] { registry().boardWindows.erase(window); });
    // The controls it has already: Tab reaches them, a click no longer gives them the focus.
    for (QWidget* control : window->findChildren<QWidget*>())
        if (takesKeyboardFocus(control))
            control->setFocusPolicy(Qt::TabFocus);
}

void letPlayTakeKeys(QWidget* window, std::function<bool(const QKeyEvent&)> playTakes) {
    PlayKeys& filter = playKeys();
    const bool added = filter.windows.insert_or_assign(window, std::move(playTakes)).second;
    if (added)
        QObject::connect(window, &QObject::destroyed, [window] { playKeys().windows.erase(window); });
}

bool keyPassingUp(const QWidget* receiver) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != receiver && receiver->isAncestorOf(focus);
}

void playGoesOn(QWidget* window, std::vector<QWidget*> places) {
    const auto [it, added] = playPlaces().windows.try_emplace(window);
    it->second.places.assign(places.begin(), places.end());
    for (QWidget* place : places)
        place->installEventFilter(&playPlaces());
    if (added)
        QObject::connect(window, &QObject::destroyed, [window] { playPlaces().windows.erase(window); });
}

bool holdFocusForPlay(QWidget* window) {
    const auto it = playPlaces().windows.find(window);
    if (it == playPlaces().windows.end())
        return false;
    PlayPlaces::Window& p = it->second;
    QWidget* focus = window->window()->focusWidget();
    if (!window->isVisible() || !focus || !window->isAncestorOf(focus) || (focus->isEnabled() && focus->isVisible())) {
        // Tab, from a control that can keep the focus, or the window itself going: it moves on as always.
        p.held = nullptr;
        return false;
    }
    if (p.held == focus) {
        // Asked again of the control held: Tab (or Backtab) pressed meanwhile, which moves on from it.
        p.held = nullptr;
        return false;
    }
    p.held = focus;
    focus->installEventFilter(&playPlaces());
    playPlaces().post(window);
    return true;
}

QWidget* focusMark() {
    return registry().mark;
}

bool focusMarksShow() {
    return markState().show;
}

void keysMovedFocus() {
    markState().last = Input::Keys;
    showMarks(true);
}

QWidget* makePlaceMark(QWidget* parent, std::function<void()> place) {
    watchMarks();
    auto* mark = new FocusMark("placeMark", parent);
    mark->hide();
    std::vector<PlaceMark>& marks = markState().placeMarks;
    std::erase_if(marks, [](const PlaceMark& p) { return p.mark.isNull(); });
    marks.push_back({mark, std::move(place)});
    return mark;
}

QRect focusMarkAround(const QRect& place) {
    return place.adjusted(-kMarkMargin, -kMarkMargin, kMarkMargin, kMarkMargin);
}

} // namespace shell
