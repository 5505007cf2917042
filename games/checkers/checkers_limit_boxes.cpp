// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_limit_boxes.h"

#include "checkers_status.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace checkers {

namespace {
// Shared by the threshold and think-time rows, so both refuse a non-numeric text with the same
// words.
constexpr const char* kMarginNotNumeric = "The Array Upper Bound Error Margin must be numeric";
} // namespace

// With a null `tooSmall`, the threshold accepts any number unchanged (its range is all of int),
// and the think time takes a negative number as 0 instead of refusing it; only the depth row
// refuses a small number.
const std::array<LimitBox, 3> LimitBoxes = {{
    {"txtDepth", "Max Ply Depth", 16, "Click to change maximum ply depth", &CheckersSettings::MaxDepth, MinDepth,
     MaxDepthLimit, "The maximum ply depth must be greater than 1", "The Maximum Ply Depth must be numeric!", "", true,
     true},
    {"txtThreshold", "Pruning Threshold", 58,
     "Click to change Alpha Beta Pruning threshold, score at which it prunes (100 = even score)",
     &CheckersSettings::PruningThreshold, INT_MIN, INT_MAX, nullptr, kMarginNotNumeric, "", false, true},
    // The think time's box says the same as the threshold's when it refuses a text.
    {"txtMaxTime", "Max Think Time", 100, "Click to set maximum tinking time for the computer player",
     &CheckersSettings::MaxThoughtTime, 0, INT_MAX, nullptr, kMarginNotNumeric, " Sec", false, false},
}};

// The unit is cut off only when the text ends with it exactly: "30 Sec" in the think-time box
// becomes "30", while "30Sec" stays as typed and is left to BoxNumber.
LimitBoxOutcome CheckLimitBox(const LimitBox& box, std::string_view typed, int stored) {
    const std::string_view unit = box.unit;
    if (!unit.empty() && typed.size() >= unit.size() && typed.substr(typed.size() - unit.size()) == unit)
        typed.remove_suffix(unit.size()); // the focus was lost without an edit
    LimitBoxOutcome out;
    const std::optional<int> n = BoxNumber(typed);
    if (!n || (*n < box.least && box.tooSmall)) {
        out.value = stored;
        out.shown = std::to_string(stored);
        out.message = n ? box.tooSmall : box.notNumeric;
        return out;
    }
    out.accepted = true;
    out.value = std::clamp(*n, box.least, box.most);
    // Example: "-5" in the think-time box is clamped to 0 and so is shown as "0"; an unchanged
    // threshold number keeps the spelling that was typed.
    out.shown = box.showsStored || out.value != *n ? std::to_string(out.value) : std::string(typed);
    return out;
}

} // namespace checkers
