// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bevelled frame drawn around a control in three tones of one base colour: three bands of three pixels on
// each side (ten pixels on the right), raised outside and sunken inside.

#include <cstdint>
#include <vector>

class QPainter;
class QRect;

namespace shell {

struct RGBParts {
    int red, green, blue;
    bool operator==(const RGBParts&) const = default;
};

// A colour (red in the low byte) split into its three components.
RGBParts SplitRGB(std::int64_t colour);
// Each component moved up (or down) by 5 x amount; a component that would leave 0..255 keeps its value.
std::uint32_t LightenColor(std::uint32_t colour, int amount);
std::uint32_t DarkenColor(std::uint32_t colour, int amount);

struct FrameBox {
    int x1, y1, x2, y2;
    std::uint32_t colour;
    bool operator==(const FrameBox&) const = default;
};

// The 36 boxes of the frame around a control at (left, top) of the given size, in drawing order. Style 1 swaps
// the light and the dark tone.
std::vector<FrameBox> frameBoxes(int left, int top, int width, int height, std::uint32_t baseColour, int frameStyle);

// Draws the frame around `control` (in the painter's coordinates).
void Draw3DFrame(QPainter& painter, const QRect& control, std::uint32_t baseColour, int frameStyle);

} // namespace shell
