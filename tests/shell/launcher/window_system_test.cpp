// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_system.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// Restores the variable as the test found it.
struct SavedVariable {
    // Kept apart from the value, since qgetenv gives an empty array both for an unset variable and
    // for one set empty.
    const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    const QByteArray value = qgetenv("QT_XCB_NO_MITSHM");
    ~SavedVariable() {
        if (wasSet)
            qputenv("QT_XCB_NO_MITSHM", value);
        else
            qunsetenv("QT_XCB_NO_MITSHM");
    }
};

// Unset, prepareWindowSystem sets the variable to "1"; set, even to an empty value, it counts as
// the user's choice and is left unchanged.
TEST(WindowSystem, PicturesGoThroughTheConnectionUnlessTheUserChose) {
    const SavedVariable saved;
    qunsetenv("QT_XCB_NO_MITSHM");
    shell::prepareWindowSystem();
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), "1");

    qputenv("QT_XCB_NO_MITSHM", QByteArray());
    shell::prepareWindowSystem();
    EXPECT_TRUE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), "");
}

} // namespace
