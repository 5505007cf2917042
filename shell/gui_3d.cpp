// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_3d.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include "platform/units.h"

namespace shell {
namespace {

// A component moved out of 0..255 is left as it was rather than clamped: red 250 moved by +125
// would be 375, so red stays 250 while green and blue may still move.
std::uint32_t moved(std::uint32_t colour, int step) {
    const RGBParts c = SplitRGB(colour);
    auto move = [step](int v) { return (v + step >= 0 && v + step <= 255) ? v + step : v; };
    return platform::rgb(move(c.red), move(c.green), move(c.blue));
}

} // namespace

// Blue is the third byte, green the second and red the low byte: 33023 gives blue 0, green 33023 /
// 256 = 128 and red 33023 - 32768 = 255.
RGBParts SplitRGB(std::int64_t colour) {
    const std::int64_t blue = colour / 65536;
    const std::int64_t green = (colour - blue * 65536) / 256;
    const std::int64_t red = colour - blue * 65536 - green * 256;
    return {static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue)};
}

std::uint32_t LightenColor(std::uint32_t colour, int amount) {
    return moved(colour, 5 * amount);
}
std::uint32_t DarkenColor(std::uint32_t colour, int amount) {
    return moved(colour, -5 * amount);
}

std::vector<FrameBox> frameBoxes(int L, int T, int width, int height, std::uint32_t base, int style) {
    // Both tones lie 125 steps from the base (25 x 5); a base component of 200 gives 75 in the
    // dark tone but stays 200 in the light one.
    std::uint32_t dark = DarkenColor(base, 25);
    std::uint32_t light = LightenColor(base, 25);
    if (style == 1)
        std::swap(dark, light);
    // R and B are one past the control's last column and row. The left and top bands are one-pixel
    // lines at L-1..L-9 and T-1..T-9, the right boxes are two columns wide and each overlaps the
    // next out to R+9, and the bottom rows run from B to B+8.
    const int R = L + width, B = T + height;
    return {
        {L - 1, T - 2, L - 1, B + 2, dark},  {L - 2, T - 2, L - 2, B + 2, dark},
        {L - 3, T - 2, L - 3, B + 2, dark},  {L - 4, T - 6, L - 4, B + 5, base},
        {L - 5, T - 6, L - 5, B + 5, base},  {L - 6, T - 6, L - 6, B + 5, base},
        {L - 7, T - 7, L - 7, B + 8, light}, {L - 8, T - 7, L - 8, B + 8, light},
        {L - 9, T - 7, L - 9, B + 8, light}, {R, T - 2, R + 1, B - 1, light},
        {R + 1, T - 2, R + 2, B - 1, light}, {R + 2, T - 2, R + 3, B - 1, light},
        {R + 3, T - 5, R + 4, B + 5, base},  {R + 4, T - 5, R + 5, B + 5, base},
        {R + 5, T - 5, R + 6, B + 5, base},  {R + 6, T - 8, R + 7, B + 7, dark},
        {R + 7, T - 8, R + 8, B + 7, dark},  {R + 8, T - 8, R + 9, B + 7, dark},
        {L - 2, T - 1, R, T - 1, dark},      {L - 2, T - 2, R + 1, T - 2, dark},
        {L - 3, T - 3, R + 2, T - 3, dark},  {L - 5, T - 4, R + 5, T - 4, base},
        {L - 5, T - 5, R + 5, T - 5, base},  {L - 5, T - 6, R + 5, T - 6, base},
        {L - 9, T - 7, R + 7, T - 7, light}, {L - 9, T - 8, R + 8, T - 8, light},
        {L - 9, T - 9, R + 9, T - 9, light}, {L, B, R + 2, B, light},
        {L - 1, B + 1, R + 2, B + 1, light}, {L - 2, B + 2, R + 2, B + 2, light},
        {L - 5, B + 3, R + 5, B + 3, base},  {L - 5, B + 4, R + 5, B + 4, base},
        {L - 5, B + 5, R + 5, B + 5, base},  {L - 6, B + 6, R + 9, B + 6, dark},
        {L - 7, B + 7, R + 9, B + 7, dark},  {L - 8, B + 8, R + 9, B + 8, dark},
    };
}

void Draw3DFrame(QPainter& painter, const QRect& control, std::uint32_t base, int style) {
    for (const FrameBox& b : frameBoxes(control.x(), control.y(), control.width(), control.height(), base, style)) {
        const QColor c(platform::redOf(b.colour), platform::greenOf(b.colour), platform::blueOf(b.colour));
        // A QRect built from two points includes both of them, so a box with x1 == x2 fills one
        // column; where boxes meet, the later ones paint over the earlier.
        painter.fillRect(QRect(QPoint(b.x1, b.y1), QPoint(b.x2, b.y2)).normalized(), c);
    }
}

} // namespace shell
