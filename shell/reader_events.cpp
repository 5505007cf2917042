// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_events.h"

#include <utility>

namespace shell {

namespace {

// The watch sits in a function-local static, so every caller shares one and it starts empty;
// readerListening and tellReader take an empty watch to mean that no test is watching.
std::function<void(QAccessibleEvent&)>& watcher() {
    static std::function<void(QAccessibleEvent&)> watch;
    return watch;
}

} // namespace

bool readerListening() {
    return QAccessible::isActive() || watcher();
}

void tellReader(QAccessibleEvent& event) {
    if (watcher())
        watcher()(event);
    QAccessible::updateAccessibility(&event);
}

// std::exchange installs the new watch and keeps the one it replaced, so nested watches put each
// other back in reverse order as they are destroyed.
ScopedReaderWatch::ScopedReaderWatch(std::function<void(QAccessibleEvent&)> watch)
    : previous_(std::exchange(watcher(), std::move(watch))) {}

ScopedReaderWatch::~ScopedReaderWatch() {
    watcher() = std::move(previous_);
}

} // namespace shell
