// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_modes.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform {
namespace {

DisplayModes* g_installed = nullptr;

// X errors during a switch are answers, not reasons to end the program (Xlib's default handler exits).
int g_xError = 0;
int recordXError(Display*, XErrorEvent* e) {
    g_xError = e->error_code;
    return 0;
}

// No mode switching: the screen's size as Qt sees it.
class UnavailableDisplayModes : public DisplayModes {
public:
    bool available() override { return false; }
    ScreenSize screenSize() override {
        if (auto* s = QGuiApplication::primaryScreen()) {
            const QSize px = s->size();
            return {px.width(), px.height()};
        }
        return {};
    }
    bool supports(int, int) override { return false; }
    bool setMode(int, int, int) override { return false; }
};

// XRandR on the X server the program shows its windows on. The colour depth of an X screen is fixed: a request
// for another depth is refused, so a caller that tries several depths ends on the one the server has. XWayland
// takes no connection at all: there every request is refused and the screen is measured by Qt.
class XRandrDisplayModes : public DisplayModes {
public:
    // The connection to the X server is opened on the first question that needs it: measuring the screen at start
    // is answered by Qt, so a start that asks nothing opens none.
    bool connect() {
        if (tried_)
            return dpy_ != nullptr;
        tried_ = true;
        XServerFacts facts;
        facts.waylandDisplaySet = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        // In a Wayland session the answer is known without a connection.
        if (isXWayland(facts))
            return false;
        dpy_ = XOpenDisplay(nullptr);
        if (dpy_) {
            int eventBase = 0, errorBase = 0;
            if (!XRRQueryExtension(dpy_, &eventBase, &errorBase) || isXWayland(learnFacts(facts))) {
                XCloseDisplay(dpy_);
                dpy_ = nullptr;
            }
        }
        return dpy_ != nullptr;
    }
    ~XRandrDisplayModes() override {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    bool available() override { return connect(); }

    ScreenSize screenSize() override {
        // Until a mode is asked for, Qt's view of the screen is the X server's.
        if (!dpy_)
            return fallback_.screenSize();
        Target t = target();
        ScreenSize size = fallback_.screenSize();
        if (t.crtc) {
            size = {static_cast<int>(t.crtc->width), static_cast<int>(t.crtc->height)};
        } else {
            size = rootSize(DefaultRootWindow(dpy_));
        }
        t.release();
        return size;
    }

    bool supports(int width, int height) override {
        if (!connect())
            return false;
        Target t = target();
        const bool found = t.output && findMode(t, width, height) != 0;
        t.release();
        return found;
    }

    bool setMode(int width, int height, int depth) override {
        if (!connect() || width <= 0 || height <= 0)
            return false;
        const int screenDepth = DefaultDepth(dpy_, DefaultScreen(dpy_));
        if (depth != 0 && depth != screenDepth && !(depth == 32 && screenDepth == 24))
            return false;
        Target t = target();
        if (!t.res || !t.crtc || !t.output) {
            t.release();
            return false;
        }
        const RRMode mode = findMode(t, width, height);
        bool ok = false;
        if (mode) {
            XSync(dpy_, False);
            g_xError = 0;
            auto* previous = XSetErrorHandler(recordXError);
            Window root = DefaultRootWindow(dpy_);
            const int scr = DefaultScreen(dpy_);
            const bool single = t.activeCrtcs == 1;
            // The screen's size now. Xlib's DisplayWidth and DisplayHeight keep the size the connection was opened
            // with, and this connection was opened before the switch: going back from 800 x 600 by them would set
            // the large mode on the small screen, which the server refuses.
            const ScreenSize current = rootSize(root);
            const int curW = current.width, curH = current.height;
            auto resizeScreen = [&] {
                // The physical size keeps the pixel density of the screen as the connection found it.
                const int openedW = DisplayWidth(dpy_, scr), openedH = DisplayHeight(dpy_, scr);
                const int mmW = DisplayWidthMM(dpy_, scr) * width / (openedW ? openedW : 1);
                const int mmH = DisplayHeightMM(dpy_, scr) * height / (openedH ? openedH : 1);
                XRRSetScreenSize(dpy_, root, width, height, mmW, mmH);
            };
            const bool grow = width > curW || height > curH;
            if (single && grow)
                resizeScreen();
            ok = XRRSetCrtcConfig(dpy_, t.res, t.output->crtc, CurrentTime, t.crtc->x, t.crtc->y, mode,
                                  t.crtc->rotation, &t.outputId, 1) == RRSetConfigSuccess;
            if (ok && single && !grow)
                resizeScreen();
            XSync(dpy_, False);
            XSetErrorHandler(previous);
            ok = ok && g_xError == 0;
        }
        t.release();
        return ok;
    }

private:
    // Adds what the server says of itself to `facts`: its XWAYLAND extension and its outputs' names.
    XServerFacts learnFacts(XServerFacts facts) {
        int opcode = 0, eventBase = 0, errorBase = 0;
        facts.xwaylandExtension = XQueryExtension(dpy_, "XWAYLAND", &opcode, &eventBase, &errorBase);
        if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy_, DefaultRootWindow(dpy_))) {
            for (int i = 0; i < res->noutput; ++i) {
                if (XRROutputInfo* o = XRRGetOutputInfo(dpy_, res, res->outputs[i])) {
                    facts.outputNames.emplace_back(o->name, static_cast<std::size_t>(o->nameLen));
                    XRRFreeOutputInfo(o);
                }
            }
            XRRFreeScreenResources(res);
        }
        return facts;
    }

    struct Target {
        XRRScreenResources* res = nullptr;
        XRROutputInfo* output = nullptr;
        XRRCrtcInfo* crtc = nullptr;
        RROutput outputId = 0;
        int activeCrtcs = 0;
        void release() {
            if (crtc)
                XRRFreeCrtcInfo(crtc);
            if (output)
                XRRFreeOutputInfo(output);
            if (res)
                XRRFreeScreenResources(res);
            crtc = nullptr;
            output = nullptr;
            res = nullptr;
        }
    };

    // The size of the screen as the server has it now (a round trip, unlike the size Xlib noted at connection).
    ScreenSize rootSize(Window root) {
        Window unusedRoot = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        if (!XGetGeometry(dpy_, root, &unusedRoot, &x, &y, &w, &h, &border, &depth))
            return {};
        return {static_cast<int>(w), static_cast<int>(h)};
    }

    // The output's mode of this size, or 0.
    static RRMode findMode(const Target& t, int width, int height) {
        for (int i = 0; i < t.output->nmode; ++i)
            for (int j = 0; j < t.res->nmode; ++j)
                if (t.res->modes[j].id == t.output->modes[i] && static_cast<int>(t.res->modes[j].width) == width &&
                    static_cast<int>(t.res->modes[j].height) == height)
                    return t.res->modes[j].id;
        return 0;
    }

    // The primary output, or the first connected output that shows a picture.
    Target target() {
        Target t;
        Window root = DefaultRootWindow(dpy_);
        t.res = XRRGetScreenResourcesCurrent(dpy_, root);
        if (!t.res)
            return t;
        for (int i = 0; i < t.res->ncrtc; ++i) {
            XRRCrtcInfo* c = XRRGetCrtcInfo(dpy_, t.res, t.res->crtcs[i]);
            if (c && c->mode)
                ++t.activeCrtcs;
            if (c)
                XRRFreeCrtcInfo(c);
        }
        RROutput primary = XRRGetOutputPrimary(dpy_, root);
        auto pick = [&](RROutput id) {
            XRROutputInfo* o = XRRGetOutputInfo(dpy_, t.res, id);
            if (o && o->connection == RR_Connected && o->crtc) {
                t.output = o;
                t.outputId = id;
                t.crtc = XRRGetCrtcInfo(dpy_, t.res, o->crtc);
                return true;
            }
            if (o)
                XRRFreeOutputInfo(o);
            return false;
        };
        if (primary && pick(primary))
            return t;
        for (int i = 0; i < t.res->noutput; ++i)
            if (pick(t.res->outputs[i]))
                return t;
        return t;
    }

    Display* dpy_ = nullptr;
    bool tried_ = false;
    UnavailableDisplayModes fallback_;
};

DisplayModes& platformModes() {
    static std::unique_ptr<DisplayModes> modes;
    if (!modes) {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            modes = std::make_unique<XRandrDisplayModes>();
        else
            modes = std::make_unique<UnavailableDisplayModes>();
    }
    return *modes;
}

} // namespace

bool isXWayland(const XServerFacts& facts) {
    if (facts.waylandDisplaySet || facts.xwaylandExtension)
        return true;
    for (const std::string& name : facts.outputNames)
        if (name.starts_with("XWAYLAND"))
            return true;
    return false;
}

DisplayModes& displayModes() {
    return g_installed ? *g_installed : platformModes();
}

void setDisplayModes(DisplayModes* modes) {
    g_installed = modes;
}

bool FakeDisplayModes::supports(int width, int height) {
    for (const Mode& m : accepted)
        if (m.width == width && m.height == height)
            return true;
    return false;
}

bool FakeDisplayModes::setMode(int width, int height, int d) {
    calls.push_back({width, height, d});
    for (const Mode& m : accepted) {
        if (m.width == width && m.height == height && (d == 0 || m.depth == d)) {
            size = {width, height};
            if (d != 0)
                depth = d;
            return true;
        }
    }
    return false;
}

} // namespace platform
