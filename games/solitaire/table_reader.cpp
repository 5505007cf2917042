// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_reader.h"

#include "frm_solitaire_main.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace solitaire {
namespace {

using Place = frmSolitaireMain::Place;

// One place of the table: a button named by what lies there. It asks the window each time, so it never holds a
// stale table.
class PlaceAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PlaceAccessible(frmSolitaireMain* window, Place place) : window_(window), place_(place) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return window_ && t == QAccessible::Name ? window_->placeText(place_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!window_)
            return {};
        const QRect r = window_->placeRect(place_);
        return {window_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!window_) {
            s.invalid = true;
            return s;
        }
        s.invisible = !window_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !window_)
            return;
        // From the event loop, as Qt's own buttons press: the hall of fame a winning move opens does not hold up
        // the reader's call.
        QMetaObject::invokeMethod(
            window_.data(),
            [window = window_, place = place_] {
                if (window)
                    window->pressPlace(place);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<frmSolitaireMain> window_;
    Place place_;
};

// The window: its own controls first, then the table's places, each place's interface registered once and given
// back the same each time. Its description says which cards are held between two presses.
class TableAccessible : public QAccessibleWidget {
public:
    explicit TableAccessible(frmSolitaireMain* window) : QAccessibleWidget(window) {}
    ~TableAccessible() override {
        for (const auto& [key, id] : places_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            if (const QString held = table()->heldText(); !held.isEmpty())
                return held;
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(table()->readerPlaces().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int controls = QAccessibleWidget::childCount();
        if (index < controls)
            return QAccessibleWidget::child(index);
        const std::vector<Place> places = table()->readerPlaces();
        if (index - controls >= static_cast<int>(places.size()))
            return nullptr;
        return place(places[static_cast<std::size_t>(index - controls)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const int i = QAccessibleWidget::indexOfChild(child); i >= 0)
            return i;
        const std::vector<Place> places = table()->readerPlaces();
        for (std::size_t i = 0; i < places.size(); ++i)
            if (place(places[i]) == child)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (const Place& p : table()->readerPlaces())
            if (table()->placeRect(p).contains(at))
                return place(p);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    frmSolitaireMain* table() const { return static_cast<frmSolitaireMain*>(widget()); }
    QAccessibleInterface* place(const Place& p) const {
        const int key = static_cast<int>(p.kind) * 10000 + p.pile * 100 + p.card;
        auto it = places_.find(key);
        if (it == places_.end())
            it = places_.emplace(key, QAccessible::registerAccessibleInterface(new PlaceAccessible(table(), p))).first;
        return QAccessible::accessibleInterface(it->second);
    }

    mutable std::map<int, QAccessible::Id> places_;
};

QAccessibleInterface* tableAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(frmSolitaireMain::staticMetaObject.className()))
        if (auto* window = qobject_cast<frmSolitaireMain*>(object))
            return new TableAccessible(window);
    return nullptr;
}

} // namespace

void installTableReader() {
    static const bool installed = [] {
        QAccessible::installFactory(tableAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace solitaire
