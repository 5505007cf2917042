// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_system.h"

#include <QByteArray>
#include <QtGlobal>

namespace shell {

void prepareWindowSystem() {
    // Qt reads the variable when it opens the connection to the X server; any value turns shared memory off.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

} // namespace shell
