// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The events a window of our own making sends to a screen reader (a board's place renamed, the focus moved to a
// place). They go to the platform's accessibility, which takes them only while a reader is on; a test watches them
// here instead, as no reader is on under the offscreen platform.

#include <QAccessible>

#include <functional>

namespace shell {

// Whether anyone hears the events: a reader, or a test that watches them. Working out what changed is skipped
// otherwise.
bool readerListening();

// Sends one event to the reader, and to the test that watches.
void tellReader(QAccessibleEvent& event);

// While it lives, every event sent through tellReader also goes to `watch`.
class ScopedReaderWatch {
public:
    explicit ScopedReaderWatch(std::function<void(QAccessibleEvent&)> watch);
    ~ScopedReaderWatch();
    ScopedReaderWatch(const ScopedReaderWatch&) = delete;
    ScopedReaderWatch& operator=(const ScopedReaderWatch&) = delete;

private:
    std::function<void(QAccessibleEvent&)> previous_;
};

} // namespace shell
