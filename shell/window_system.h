// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program talks to the window system; called before the application object is made.

namespace shell {

// On an X server, the windows' pictures go through the connection instead of shared memory. With shared memory
// Qt waits for the server to finish reading a part of the picture before it paints that part again, so each
// repaint of a small area (solitaire's clock, once a second) costs two more wakeups. Through the connection only
// the changed areas are sent, and as the games that move repaint only what a step changed, the program and the X
// server together spend no more CPU time on them than with shared memory (the windows benchmark plays them both
// ways). A value the user set in QT_XCB_NO_MITSHM is left alone, and other window systems ignore the setting.
void prepareWindowSystem();

} // namespace shell
