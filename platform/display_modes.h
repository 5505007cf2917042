// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display's size and mode: measure the screen, switch it to a width, height and colour depth, switch back.
// On X11 the switch goes through XRandR and lasts only while the program runs; elsewhere (Wayland, XWayland, the
// offscreen platform) the switch is not available and every request is refused.

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

class DisplayModes {
public:
    virtual ~DisplayModes() = default;
    // Whether this display can switch modes at all.
    virtual bool available() = 0;
    // The screen's size in pixels, measured now.
    virtual ScreenSize screenSize() = 0;
    // Whether the display offers a mode of this size at all.
    virtual bool supports(int width, int height) = 0;
    // Switches to width x height; `depth` is the colour depth in bits, 0 to keep the present one. True when the
    // display took the mode.
    virtual bool setMode(int width, int height, int depth) = 0;
};

// What the program learns of the X server it shows its windows on, to tell XWayland from a real X server.
struct XServerFacts {
    bool waylandDisplaySet = false;       // WAYLAND_DISPLAY names a Wayland compositor's socket
    bool xwaylandExtension = false;       // the server offers the XWAYLAND extension
    std::vector<std::string> outputNames; // the names of its XRandR outputs
};

// True when the X server is XWayland, the X server of a Wayland session. Its screen cannot be switched: the
// compositor owns the display, and a mode XWayland accepts changes only what X programs are told. Any one sign is
// enough: a Wayland socket named in the environment, the XWAYLAND extension, or an output named XWAYLAND<n>.
bool isXWayland(const XServerFacts& facts);

// The display modes of the platform the program runs on.
DisplayModes& displayModes();
// Installs other display modes (tests); nullptr brings back the platform's. The caller keeps ownership.
void setDisplayModes(DisplayModes* modes);

// A display for tests: a screen of a given size and depth that accepts the modes listed.
class FakeDisplayModes : public DisplayModes {
public:
    struct Mode {
        int width, height, depth;
    };
    struct Call {
        int width, height, depth;
        bool operator==(const Call&) const = default;
    };
    FakeDisplayModes(int width, int height, int bitsPerPixel) : size{width, height}, depth(bitsPerPixel) {}

    ScreenSize size;
    int depth;
    std::vector<Mode> accepted;
    std::vector<Call> calls;

    bool available() override { return true; }
    ScreenSize screenSize() override { return size; }
    bool supports(int width, int height) override;
    bool setMode(int width, int height, int depth) override;
};

} // namespace platform
