// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test runs where the program would return to its event loop.

#include <QCoreApplication>

namespace test_support {

// Delivers what the windows left to the event loop: an option's or a check box's handler runs there, once the
// button has finished changing. Deferred deletes stay where they are.
inline void runPosted() {
    QCoreApplication::sendPostedEvents();
}

} // namespace test_support
