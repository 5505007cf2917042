// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_reader.h"

#include "frm_solitaire_main.h"
#include "shell/board_reader.h"
#include "shell/reader_factory.h"

#include <QAccessible>

#include <optional>
#include <vector>

namespace solitaire {
namespace {

using Place = frmSolitaireMain::Place;

// The window: its own controls first, then the table's places, each a button named by what lies there, each
// place's interface kept by its kind, pile and card. Its description says which cards are held between two presses.
class TableAccessible : public shell::BoardAccessible {
public:
    explicit TableAccessible(frmSolitaireMain* window) : shell::BoardAccessible(window) {}

    // A description answers with the held-cards text while the window reports one; an empty held
    // text, like every other text kind, falls back to the widget's own.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            if (const QString held = table()->heldText(); !held.isEmpty())
                return held;
        return QAccessibleWidget::text(t);
    }
    // Counts the widget's controls plus the places the window lists now, so the count follows the
    // table as it changes.
    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(table()->readerPlaces().size());
    }
    // Controls keep the indexes below their count and places follow in the window's order, so with
    // 3 controls index 5 is places[2]; an index past the last place answers null.
    QAccessibleInterface* child(int index) const override {
        const int controls = QAccessibleWidget::childCount();
        if (index < controls)
            return QAccessibleWidget::child(index);
        const std::vector<Place> places = table()->readerPlaces();
        if (index - controls >= static_cast<int>(places.size()))
            return nullptr;
        return place(places[static_cast<std::size_t>(index - controls)]);
    }
    // A child the widget does not know is matched by its place key against the current list; a
    // child without a key, or whose place is no longer listed, answers -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const int i = QAccessibleWidget::indexOfChild(child); i >= 0)
            return i;
        const std::optional<PlaceKey> key = keyOf(child);
        if (!key)
            return -1;
        const std::vector<Place> places = table()->readerPlaces();
        for (std::size_t i = 0; i < places.size(); ++i)
            if (keyFor(places[i]) == *key)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        return -1;
    }
    // The point comes in screen coordinates and is mapped into the window; the first listed place
    // whose rectangle holds it wins, ahead of the controls.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (const Place& p : table()->readerPlaces())
            if (table()->placeRect(p).contains(at))
                return place(p);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    frmSolitaireMain* table() const { return static_cast<frmSolitaireMain*>(widget()); }
    // Places equal in kind, pile and card share one key, and so one interface.
    static PlaceKey keyFor(const Place& p) { return {static_cast<int>(p.kind), p.pile, p.card}; }
    // The factory captures the window and the place by value, so the name and rectangle are asked
    // of the window when read, and a press presses that same place.
    QAccessibleInterface* place(const Place& p) const {
        return shell::BoardAccessible::place(keyFor(p), [window = table(), p] {
            return shell::BoardPlace{[window, p] { return window->placeText(p); },
                                     [window, p]() -> std::optional<QRect> { return window->placeRect(p); },
                                     {},
                                     [window, p] { window->pressPlace(p); }};
        });
    }
};

} // namespace

// Ties TableAccessible to frmSolitaireMain windows through the shell's reader factory.
void installTableReader() {
    shell::installReader<frmSolitaireMain, TableAccessible>();
}

} // namespace solitaire
