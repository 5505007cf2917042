// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and waits, as an X client that sleeps until the server writes to it, for the first window of
// that name to be mapped; then prints the milliseconds from the start to the map and the program's process id,
// and leaves the program running.
//   wait_for_map <window-name> <timeout-ms> <program> [arguments...]
// It watches the root window's children, which is where top-level windows are mapped on a bare X server (Xvfb
// with no window manager). Nothing is polled, so the program measured shares the machine with no busy waiter.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool hasName(Display* display, Window window, const char* wanted) {
    char* name = nullptr;
    bool same = false;
    if (XFetchName(display, window, &name) && name) {
        same = std::strcmp(name, wanted) == 0;
        XFree(name);
    }
    return same;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // a window gone before its name was asked for
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: wait_for_map <window-name> <timeout-ms> <program> [arguments...]\n");
        return 2;
    }
    const char* wanted = argv[1];
    const long timeoutMs = std::atol(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wait_for_map: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False); // watching before the program starts

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("wait_for_map: fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        std::perror("wait_for_map: exec");
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && hasName(display, event.xmap.window, wanted)) {
                const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                std::printf("%.1f %d\n", ms, static_cast<int>(child));
                XCloseDisplay(display);
                return 0;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) == 0) {
            std::fprintf(stderr, "wait_for_map: no window \"%s\" mapped in %ld ms\n", wanted, timeoutMs);
            std::printf("timeout %d\n", static_cast<int>(child));
            XCloseDisplay(display);
            return 1;
        }
    }
}
