// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The accessibility events the program sends, as a screen reader gets them. Qt sends none while no reader is active,
// which on the offscreen platform is always; so this test program stands in for an active one. It defines Qt's own
// QAccessible::isActive and QAccessible::updateAccessibility (the dynamic linker binds the program's definitions
// before the library's): while a ReaderEvents records, a reader is active and every event is recorded; otherwise
// both go on to Qt's own.

#include <QAccessible>
#include <QPointer>
#include <QString>

#include <vector>

namespace test_support {

class ReaderEvents {
public:
    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        QString objectName; // as it was when sent
    };

    ReaderEvents();
    ~ReaderEvents();
    ReaderEvents(const ReaderEvents&) = delete;
    ReaderEvents& operator=(const ReaderEvents&) = delete;

    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }
    // The events sent for `object`.
    int count(const QObject* object) const;
    // One line an event, "<object name> <event>", in the order sent.
    QStringList lines() const;

    // Called by the stand-in for Qt's function.
    void record(QAccessibleEvent* event);

private:
    std::vector<Event> events_;
};

} // namespace test_support
