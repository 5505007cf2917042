// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Units of the original layouts: twips (15 to a pixel) and colours stored as 0x00BBGGRR.

#include <cstdint>

namespace platform {

constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A colour as files and settings hold it: red in the low byte, then green, then blue.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
           (static_cast<std::uint32_t>(b & 0xFF) << 16);
}
constexpr int redOf(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

} // namespace platform
