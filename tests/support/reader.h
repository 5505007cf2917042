// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as a screen reader meets it, for tests: a window's nodes found by their role and the name a reader
// hears, walking Qt's accessibility interfaces from the window; their press and toggle actions; the events Qt sends
// a reader; and a modal box held open over the program.

#include "tests/support/event_loop.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>
#include <vector>

// Qt passes events to a reader only while the platform's reader bridge is active, and the offscreen platform's
// never is by itself. These are the declarations of Qt's private platform API that switch it on (the offscreen
// platform keeps Qt's base bridge, which is what `QAccessible::isActive()` asks); Qt has no public switch.
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};

namespace test_support {

inline QString readerName(QAccessibleInterface* node) {
    return node ? node->text(QAccessible::Name) : QString();
}

inline bool offersAction(QAccessibleInterface* node, const QString& action) {
    QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
    return actions && actions->actionNames().contains(action);
}

// The reader asks a node for an action, offered or not, and the call returns; nothing more runs.
inline void askAction(QAccessibleInterface* node, const QString& action) {
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->actionInterface(), nullptr) << readerName(node).toStdString() << " has no actions";
    node->actionInterface()->doAction(action);
}

// The reader's action on a node, then what the event loop runs after it: the action, which runs there as a click
// would, and for a toggle the handlers of the change it made, which run there after it (`shell::onToggled`). Fails
// the test when the node offers no such action.
inline void readerActs(QAccessibleInterface* node, const QString& action) {
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(offersAction(node, action)) << readerName(node).toStdString() << " offers no " << action.toStdString();
    node->actionInterface()->doAction(action);
    runPosted();
    if (action == QAccessibleActionInterface::toggleAction())
        runPosted();
}
inline void readerPresses(QAccessibleInterface* node) {
    readerActs(node, QAccessibleActionInterface::pressAction());
}
inline void readerToggles(QAccessibleInterface* node) {
    readerActs(node, QAccessibleActionInterface::toggleAction());
}
inline void readerPresses(QWidget* control) {
    readerPresses(QAccessible::queryAccessibleInterface(control));
}
inline void readerToggles(QWidget* control) {
    readerToggles(QAccessible::queryAccessibleInterface(control));
}

// A screen reader's view of one window.
class Reader {
public:
    explicit Reader(QWidget* window) : window_(window) {}

    // The nodes a reader meets, in its order, that are shown and have `role` and a name matching `name` whole.
    std::vector<QAccessibleInterface*> all(QAccessible::Role role, const QString& name) const {
        std::vector<QAccessibleInterface*> found;
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(name));
        std::set<QAccessibleInterface*> seen;
        collect(QAccessible::queryAccessibleInterface(window_), role, pattern, found, seen);
        return found;
    }
    // The first of them; fails the test when there is none.
    QAccessibleInterface* find(QAccessible::Role role, const QString& name) const {
        const std::vector<QAccessibleInterface*> found = all(role, name);
        if (found.empty()) {
            ADD_FAILURE() << "a reader finds no " << static_cast<int>(role) << " named " << name.toStdString();
            return nullptr;
        }
        return found.front();
    }
    // Every node of the window, shown or not, as a reader walks it.
    std::vector<QAccessibleInterface*> nodes() const {
        std::vector<QAccessibleInterface*> found;
        std::set<QAccessibleInterface*> seen;
        walk(QAccessible::queryAccessibleInterface(window_), found, seen);
        return found;
    }

private:
    static void collect(QAccessibleInterface* node, QAccessible::Role role, const QRegularExpression& pattern,
                        std::vector<QAccessibleInterface*>& found, std::set<QAccessibleInterface*>& seen) {
        if (!node || !seen.insert(node).second || node->state().invisible)
            return;
        if (node->role() == role && pattern.match(node->text(QAccessible::Name)).hasMatch())
            found.push_back(node);
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i), role, pattern, found, seen);
    }
    static void walk(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& found,
                     std::set<QAccessibleInterface*>& seen) {
        if (!node || !seen.insert(node).second)
            return;
        found.push_back(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), found, seen);
    }

    QWidget* window_;
};

// The events Qt sends a reader while the object lives, with a reader active for that time.
class ReaderEvents {
public:
    struct Event {
        QAccessible::Event type;
        QAccessible::Id id = 0;   // the node's, for an event of a node that still lives
        QString name;             // the node's name when the event was sent
        bool shown = false;       // whether the node was shown then
        QPointer<QObject> object; // the object the event is about, if any and not going
        QString objectName;       // its object name when the event was sent
    };

    ReaderEvents() {
        EXPECT_EQ(current(), nullptr) << "one recording at a time";
        current() = this;
        previous_ = QAccessible::installUpdateHandler(&record);
        QGuiApplicationPrivate::platform_integration->accessibility()->setActive(true);
        EXPECT_TRUE(QAccessible::isActive()) << "this platform's reader bridge could not be switched on";
    }
    ~ReaderEvents() {
        QGuiApplicationPrivate::platform_integration->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
        current() = nullptr;
    }
    ReaderEvents(const ReaderEvents&) = delete;
    ReaderEvents& operator=(const ReaderEvents&) = delete;

    std::vector<Event> events;

    std::vector<Event> of(QAccessible::Event type) const {
        std::vector<Event> found;
        for (const Event& e : events)
            if (e.type == type)
                found.push_back(e);
        return found;
    }
    // The events, one a line, for a test's message.
    std::string list() const {
        std::string out;
        for (const Event& e : events)
            out += QString("%1 \"%2\"%3\n")
                       .arg(qAccessibleEventString(e.type), e.name, e.shown ? "" : " (hidden)")
                       .toStdString();
        return out;
    }

private:
    static ReaderEvents*& current() {
        static ReaderEvents* recording = nullptr;
        return recording;
    }
    static void record(QAccessibleEvent* event) {
        Event e{event->type(), 0, {}, false, {}, {}};
        // A node that is going is not asked anything: its object may be half destroyed.
        if (event->type() != QAccessible::ObjectDestroyed) {
            if (QAccessibleInterface* node = event->accessibleInterface()) {
                e.id = QAccessible::uniqueId(node);
                e.name = node->text(QAccessible::Name);
                e.shown = !node->state().invisible;
            }
            if (QObject* object = event->object()) {
                e.object = object;
                e.objectName = object->objectName();
            }
        }
        current()->events.push_back(e);
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

// A modal box open over the program while the object lives, as the program's message boxes are: it keeps the mouse
// from every other window.
class OpenModalBox {
public:
    explicit OpenModalBox(const QString& text = "A box is open")
        : box_(new QMessageBox(QMessageBox::Information, "Box", text, QMessageBox::Ok)) {
        box_->setWindowModality(Qt::ApplicationModal);
        box_->show();
        EXPECT_EQ(QApplication::activeModalWidget(), box_.data()) << "the box is not modal";
    }
    ~OpenModalBox() { delete box_.data(); }
    OpenModalBox(const OpenModalBox&) = delete;
    OpenModalBox& operator=(const OpenModalBox&) = delete;

    QMessageBox* box() const { return box_; }

private:
    QPointer<QMessageBox> box_;
};

} // namespace test_support
