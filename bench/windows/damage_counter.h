// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the pixels the X server of $DISPLAY draws on the screen: the DAMAGE extension reports every rectangle
// drawn on the root window or on any window inside it, whether the picture came through the connection or
// through shared memory. Kept apart from the Qt code, as Xlib's headers define names Qt uses.

#include <sys/types.h>

#include <memory>

// The process of the X server of $DISPLAY: the one at the other end of a connection to it (the credentials the kernel
// gives of a local socket's peer), so that what is measured is the server this program draws on and no other that
// runs on the machine; -1 where the display is reached otherwise (over TCP) or cannot be opened.
pid_t xServerPid();

class DamageCounter {
public:
    // Connects to the X server and asks for its reports; ok() is false when there is no server or no DAMAGE.
    DamageCounter();
    ~DamageCounter();
    DamageCounter(const DamageCounter&) = delete;
    DamageCounter& operator=(const DamageCounter&) = delete;

    bool ok() const;
    // The connection's file descriptor, to poll beside others; call read() when it is readable.
    int fd() const;
    // Reads the reports that have come and, while counting, adds up their pixels.
    void read();
    // Counts from now (what came before is read and left out) ...
    void start();
    // ... to now; answers the pixels drawn in between.
    long long stop();

private:
    struct Connection;
    std::unique_ptr<Connection> c_;
    bool counting_ = false;
    long long pixels_ = 0;
};
