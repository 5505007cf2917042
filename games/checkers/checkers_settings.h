// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thirteen checkers settings, their stored form (text values by name under one key path), the defaults of a
// first start and the normalisation of what is read back.

#include "checkers_rules.h"
#include "checkers_search.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace checkers {

inline constexpr const char* SettingsKeyPath = "Software\\Brackwater\\Quorrel";

struct CheckersSettings {
    int MoveSpeed = 500;       // pause in milliseconds between the shown steps of a move: 100, 500 or 1000
    int ForceMove = -1;        // compulsory capture: -1 on, 0 off
    int GametypeMode = 1;      // 1 against the computer, 2 two players
    int AlphaBetaPruning = 0;  // the capture extension: 1 on; 0 off (2: the check box's third state, off)
    int MaxThoughtTime = 0;    // search time limit in seconds, 0 for none
    int PruningThreshold = 40; // shown and edited only
    int MemoryLimit = 0;       // the node store's size when a search last hit its limit
    int CheatMode = 0;         // 1 on; 0 off (2: the check box's third state, off)
    std::string Name1 = "Attacker";
    std::string Name2 = "Nemesis";
    int AdvancedMode = 0; // kept and written back
    int AutoSwitch = 0;   // kept and written back
    int MaxDepth = 5;     // search depth in plies, 2 or more

    friend bool operator==(const CheckersSettings&, const CheckersSettings&) = default;
};

inline constexpr int MinDepth = 2;
inline constexpr int MaxDepthLimit = 64;

// The stored values in their order: name and text ("Move Speed" first, "MaxDepth" last).
std::vector<std::pair<std::string, std::string>> SettingsToValues(const CheckersSettings& settings);
// The stored values of `after` that differ from those of `before`, in the same order.
std::vector<std::pair<std::string, std::string>> changedValues(const CheckersSettings& before,
                                                               const CheckersSettings& after);

// Reads the values through `read` (nothing for a missing value). A missing number reads as 0 and a missing name
// as the empty text; an empty first name marks a first start, which takes the defaults of the names, the depth,
// the threshold, the game type and compulsory capture. Everything is then brought into its valid range.
using SettingsReader = std::function<std::optional<std::string>(const std::string& name)>;
CheckersSettings SettingsFromValues(const SettingsReader& read, bool* firstRun = nullptr);

// The stored values of `settings` (read through `read` and normalised) that the store does not hold as the game
// reads them: a value the store lacks, or one whose stored text reads otherwise (the defaults of a first start, a
// value brought into range). A value spelt otherwise than the game writes it but read as it stands (" 12 plies",
// "04") is not among them. In the order of SettingsToValues.
std::vector<std::pair<std::string, std::string>> valuesToComplete(const SettingsReader& read,
                                                                  const CheckersSettings& settings);

// Brings every setting into its valid range (an unknown speed becomes 500, a depth below 2 becomes 2, an empty
// second name becomes the default, and so on).
CheckersSettings NormaliseSettings(CheckersSettings settings);

// The leading number of a stored text, rounded half to even: spaces skipped, 0 when the text does not start
// with a number ("7abc" is 7, " 12" is 12, "2.5" is 2, "3.5" is 4). Clamped to the 32-bit range.
int LeadingNumber(std::string_view text);

SearchSettings SearchSettingsFrom(const CheckersSettings& settings, std::uint32_t nodeLimit = DefaultNodeLimit);
RuleOptions RuleOptionsFrom(const CheckersSettings& settings, bool autoDebug);

} // namespace checkers
