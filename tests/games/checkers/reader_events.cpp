// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_events.h"

#include <dlfcn.h>

namespace test_support {
namespace {

ReaderEvents* recording = nullptr;

// RTLD_NEXT skips this program and returns the next definition of the symbol in lookup order, here
// Qt's own; the result is null when none is found.
template <typename Function> Function qtOwn(const char* symbol) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

QString eventName(QAccessible::Event type) {
    switch (type) {
    case QAccessible::NameChanged:
        return "name";
    case QAccessible::StateChanged:
        return "state";
    case QAccessible::ValueChanged:
        return "value";
    case QAccessible::DescriptionChanged:
        return "description";
    case QAccessible::ObjectShow:
        return "show";
    case QAccessible::ObjectHide:
        return "hide";
    case QAccessible::Focus:
        return "focus";
    default:
        // A type without a short word prints as "event 0x" followed by its number in hexadecimal.
        return QString("event 0x%1").arg(static_cast<int>(type), 0, 16);
    }
}

} // namespace

ReaderEvents::ReaderEvents() {
    recording = this;
}

ReaderEvents::~ReaderEvents() {
    recording = nullptr;
}

void ReaderEvents::record(QAccessibleEvent* event) {
    QObject* object = event->object();
    // The name is copied at send time because the object may be renamed later; the QPointer turns
    // null if the object is destroyed.
    events_.push_back({event->type(), object, object ? object->objectName() : QString()});
}

int ReaderEvents::count(const QObject* object) const {
    int n = 0;
    for (const Event& e : events_)
        if (e.object == object)
            ++n;
    return n;
}

QStringList ReaderEvents::lines() const {
    QStringList out;
    for (const Event& e : events_)
        out << e.objectName + " " + eventName(e.type);
    return out;
}

} // namespace test_support

// The stand-ins for Qt's own functions (see reader_events.h).
bool QAccessible::isActive() {
    // Reporting a reader as active makes Qt build and send the events at all.
    if (test_support::recording)
        return true;
    using Own = bool (*)();
    // Looked up once, on the first call made while nothing records.
    static const Own own = test_support::qtOwn<Own>("_ZN11QAccessible8isActiveEv");
    // Without Qt's definition no reader counts as active.
    return own && own();
}

void QAccessible::updateAccessibility(QAccessibleEvent* event) {
    if (test_support::recording) {
        test_support::recording->record(event);
        return;
    }
    using Own = void (*)(QAccessibleEvent*);
    static const Own own = test_support::qtOwn<Own>("_ZN11QAccessible19updateAccessibilityEP16QAccessibleEvent");
    if (own)
        own(event);
}
