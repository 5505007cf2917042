// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards a game draws itself (a chess board, a field of blocks, a card table) as a screen reader walks them: each
// place on the board is a button named by what lies there, read from the board's widget each time it is asked, so
// it never holds a stale position, and pressed as a click on the board would press it (`pressForReader`).

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace shell {

// What a reader asks of one place. Each callback is called only while the board's widget lives.
struct BoardPlace {
    std::function<QString()> name;
    // In the board widget's own coordinates; none while the board has no layout.
    std::function<std::optional<QRect>()> rect;
    // Adds the place's own flags to the state (the board's visibility is already in it); may be empty.
    std::function<void(QAccessible::State&)> state;
    // What the press action does, once `pressForReader` lets it act.
    std::function<void()> press;
};

// One place as a reader meets it: a button with a press action, a child of the board widget's interface.
class BoardPlaceAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    BoardPlaceAccessible(QWidget* board, BoardPlace place);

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

private:
    QPointer<QWidget> board_;
    BoardPlace place_;
};

// The board widget's interface: it keeps its places' interfaces, each registered once under its key and given back
// the same each time, and removes them when it goes. A board says how many places it has, in which order and where.
class BoardAccessible : public QAccessibleWidget {
public:
    // Names one place, as the board likes: a column and a row, or a kind and two numbers.
    using PlaceKey = std::array<int, 3>;

    explicit BoardAccessible(QWidget* board, QAccessible::Role role = QAccessible::Client);
    ~BoardAccessible() override;

protected:
    // The interface of the place under `key`: made from `make()` the first time it is asked for.
    QAccessibleInterface* place(const PlaceKey& key, const std::function<BoardPlace()>& make) const;
    // The key of a place interface this board made, or none for any other interface.
    std::optional<PlaceKey> keyOf(const QAccessibleInterface* child) const;

private:
    mutable std::map<PlaceKey, QAccessible::Id> places_;
};

} // namespace shell
