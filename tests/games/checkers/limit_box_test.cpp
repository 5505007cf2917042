// SPDX-License-Identifier: GPL-3.0-or-later
// The search-limit boxes' one check, driven by their table: what each box accepts, how it shows the value and
// what it says when it refuses a text.

#include "games/checkers/checkers_limit_boxes.h"

#include <gtest/gtest.h>

#include <climits>

using namespace checkers;

namespace {

const LimitBox& box(const char* name) {
    for (const LimitBox& b : LimitBoxes)
        if (std::string_view(b.name) == name)
            return b;
    throw std::out_of_range(name);
}

struct Case {
    const char* box;
    const char* typed;
    int stored;
    LimitBoxOutcome expected;
};

constexpr const char* kDepthTooSmall = "The maximum ply depth must be greater than 1";
constexpr const char* kDepthNotNumeric = "The Maximum Ply Depth must be numeric!";
constexpr const char* kMarginNotNumeric = "The Array Upper Bound Error Margin must be numeric";

TEST(CheckersLimitBoxes, EachBoxAcceptsItsRangeAndRefusesTheRest) {
    const Case cases[] = {
        // The depth: more than 1, at most the search's limit, shown as stored.
        {"txtDepth", "2", 5, {true, 2, "2", ""}},
        {"txtDepth", "2.5", 5, {true, 2, "2", ""}},
        {"txtDepth", " 7 ", 5, {true, 7, "7", ""}},
        {"txtDepth", "500", 5, {true, MaxDepthLimit, "64", ""}},
        {"txtDepth", "1", 7, {false, 7, "7", kDepthTooSmall}},
        {"txtDepth", "1.4", 7, {false, 7, "7", kDepthTooSmall}},
        {"txtDepth", "-3", 7, {false, 7, "7", kDepthTooSmall}},
        {"txtDepth", "deep", 7, {false, 7, "7", kDepthNotNumeric}},
        {"txtDepth", "", 7, {false, 7, "7", kDepthNotNumeric}},
        {"txtDepth", "99999999999", 7, {false, 7, "7", kDepthNotNumeric}},
        // The threshold: any number, shown as typed.
        {"txtThreshold", "55", 40, {true, 55, "55", ""}},
        {"txtThreshold", "-12", 40, {true, -12, "-12", ""}},
        {"txtThreshold", "2.5", 40, {true, 2, "2.5", ""}},
        {"txtThreshold", "letters", 40, {false, 40, "40", kMarginNotNumeric}},
        // The think time: its unit is cut off; a negative time becomes 0 and is shown so.
        {"txtMaxTime", "10", 0, {true, 10, "10", ""}},
        {"txtMaxTime", "10 Sec", 0, {true, 10, "10", ""}},
        {"txtMaxTime", "-4", 10, {true, 0, "0", ""}},
        {"txtMaxTime", "soon", 10, {false, 10, "10", kMarginNotNumeric}},
        {"txtMaxTime", "soon Sec", 10, {false, 10, "10", kMarginNotNumeric}},
        {"txtMaxTime", " Sec", 10, {false, 10, "10", kMarginNotNumeric}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLimitBox(box(c.box), c.typed, c.stored), c.expected) << c.box << " \"" << c.typed << "\"";
}

} // namespace
