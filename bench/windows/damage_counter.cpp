// SPDX-License-Identifier: GPL-3.0-or-later
#include "damage_counter.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/socket.h>

pid_t xServerPid() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED answers only for a local socket; over TCP the call fails or the pid is not
    // positive, and -1 is returned. The display is opened only for this question.
    const bool known =
        getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
    XCloseDisplay(display);
    return known ? peer.pid : -1;
}

struct DamageCounter::Connection {
    Display* display = nullptr;
    Damage damage = 0;
    // DAMAGE's events arrive numbered from this base: a report is eventBase + XDamageNotify.
    int eventBase = 0;
};

DamageCounter::DamageCounter() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int eventBase = 0, errorBase = 0;
    // Without the extension, c_ stays empty: ok() is false, fd() is -1 and the other methods do
    // nothing.
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        XCloseDisplay(display);
        return;
    }
    c_ = std::make_unique<Connection>();
    c_->display = display;
    c_->eventBase = eventBase;
    // Raw rectangles: one report for each drawing, none held back until the last one is acknowledged.
    c_->damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    // Makes the server hold the damage object before construction returns, so drawing from here on
    // is reported.
    XSync(display, False);
}

DamageCounter::~DamageCounter() {
    if (!c_)
        return;
    XDamageDestroy(c_->display, c_->damage);
    XCloseDisplay(c_->display);
}

bool DamageCounter::ok() const {
    return c_ != nullptr;
}

int DamageCounter::fd() const {
    return c_ ? ConnectionNumber(c_->display) : -1;
}

void DamageCounter::read() {
    if (!c_)
        return;
    while (XPending(c_->display) > 0) {
        XEvent event;
        XNextEvent(c_->display, &event);
        if (counting_ && event.type == c_->eventBase + XDamageNotify) {
            const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            // Summed as 64-bit, since many full-screen rectangles (1920 × 1080 = 2073600 each)
            // soon pass an int.
            pixels_ += static_cast<long long>(damage->area.width) * damage->area.height;
        }
    }
}

void DamageCounter::start() {
    // Drains reports already queued, so drawing from before the start is left out.
    read();
    pixels_ = 0;
    counting_ = true;
}

long long DamageCounter::stop() {
    read();
    counting_ = false;
    return pixels_;
}
