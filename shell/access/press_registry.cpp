// SPDX-License-Identifier: GPL-3.0-or-later
#include "press_registry.h"

#include "press_path.h"

#include <QWidget>

#include <unordered_map>

namespace shell {
namespace {

// Made at the first call; keyed by QObject so findPressEntry takes any object a reader's factory
// is given.
std::unordered_map<const QObject*, PressEntry>& entries() {
    static std::unordered_map<const QObject*, PressEntry> all;
    return all;
}

} // namespace

PressEntry& pressEntry(QWidget* control) {
    // The destroyed connection is made only when try_emplace adds the entry, so once per widget.
    const auto [it, added] = entries().try_emplace(control);
    if (added)
        QObject::connect(control, &QObject::destroyed, [control] { entries().erase(control); });
    return it->second;
}

const PressEntry* findPressEntry(const QObject* control) {
    const auto it = entries().find(control);
    return it == entries().end() ? nullptr : &it->second;
}

void runPress(QWidget* control) {
    const PressEntry* entry = findPressEntry(control);
    // A copy: the press may destroy the control, and its entry with it.
    const std::function<void()> press = entry ? entry->press : std::function<void()>();
    if (press)
        press();
    else
        clickLikeTheMouse(control);
}

void setReaderChecked(QWidget* control, bool checked) {
    std::optional<bool>& told = pressEntry(control).readerChecked;
    // Example: false, true, true records false silently, sends one event for true, then returns
    // early; while hidden, a change is recorded but not told.
    const bool first = !told;
    if (!first && *told == checked)
        return;
    told = checked;
    if (first || !control->isVisible())
        return;
    // The mask flags which state changed; a reader reads the new value from state().
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace shell
