// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_settings.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace checkers {

namespace {

enum class Kind { Number, Name };
// One stored setting: its stored name and a member pointer to the int or string it reads and
// writes; only the pointer that matches `kind` is set and dereferenced, the other is null.
struct Field {
    const char* name;
    Kind kind;
    int CheckersSettings::*number;
    std::string CheckersSettings::*text;
};

// Every conversion walks this table, so its order fixes the order of the stored values, and
// changedValues and valuesToComplete match the entries of two lists by their index.
const std::array<Field, 13> Fields{{
    {"Move Speed", Kind::Number, &CheckersSettings::MoveSpeed, nullptr},
    {"Force Move", Kind::Number, &CheckersSettings::ForceMove, nullptr},
    {"Gametype Mode", Kind::Number, &CheckersSettings::GametypeMode, nullptr},
    {"Alpha Beta Pruning Mode", Kind::Number, &CheckersSettings::AlphaBetaPruning, nullptr},
    {"Max Thought Time", Kind::Number, &CheckersSettings::MaxThoughtTime, nullptr},
    {"Pruning Threshold", Kind::Number, &CheckersSettings::PruningThreshold, nullptr},
    {"Memory Limit", Kind::Number, &CheckersSettings::MemoryLimit, nullptr},
    {"Cheat", Kind::Number, &CheckersSettings::CheatMode, nullptr},
    {"Name 1", Kind::Name, nullptr, &CheckersSettings::Name1},
    {"Name 2", Kind::Name, nullptr, &CheckersSettings::Name2},
    {"Advanced", Kind::Number, &CheckersSettings::AdvancedMode, nullptr},
    {"Autoswitch", Kind::Number, &CheckersSettings::AutoSwitch, nullptr},
    {"MaxDepth", Kind::Number, &CheckersSettings::MaxDepth, nullptr},
}};

} // namespace

// Numbers are written in decimal by std::to_string and names as they stand, so a MaxDepth of 5
// becomes the pair ("MaxDepth", "5").
std::vector<std::pair<std::string, std::string>> SettingsToValues(const CheckersSettings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Field& f : Fields)
        values.emplace_back(f.name, f.kind == Kind::Number ? std::to_string(settings.*f.number) : settings.*f.text);
    return values;
}

std::vector<std::pair<std::string, std::string>> changedValues(const CheckersSettings& before,
                                                               const CheckersSettings& after) {
    const auto old = SettingsToValues(before);
    auto values = SettingsToValues(after);
    std::vector<std::pair<std::string, std::string>> changed;
    // Both lists come from the same table, so entry i names the same setting in each; comparing
    // number texts compares values, since to_string spells each int one way.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].second != old[i].second)
            changed.push_back(std::move(values[i]));
    return changed;
}

std::vector<std::pair<std::string, std::string>> valuesToComplete(const SettingsReader& read,
                                                                  const CheckersSettings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    const auto texts = SettingsToValues(settings);
    // A setting counts as held when the store has it and its stored text reads back as the value
    // in `settings`; anything else yields the text the game writes.
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const Field& f = Fields[i];
        const std::optional<std::string> stored = read(f.name);
        // Numbers compare through LeadingNumber, so a stored " 12 plies" stands for 12, while
        // names must match exactly; a stored MaxDepth of "1", which normalises to 2, is written
        // back as "2".
        const bool asItStands = stored && (f.kind == Kind::Number ? LeadingNumber(*stored) == settings.*f.number
                                                                  : *stored == settings.*f.text);
        if (!asItStands)
            values.push_back(texts[i]);
    }
    return values;
}

int LeadingNumber(std::string_view text) {
    // Only spaces and tabs are skipped; i marks where the parsed text starts, sign included.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        ++j;
    const std::size_t digitsFrom = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9')
        ++j;
    std::size_t digits = j - digitsFrom;
    // Digits before and after the point are counted together, so ".5" and "5." are numbers, while
    // "." or "-" alone read as 0.
    if (j < text.size() && text[j] == '.') {
        const std::size_t f = ++j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            ++j;
        digits += j - f;
    }
    if (digits == 0)
        return 0;
    // An exponent is taken only when at least one digit follows it; for "3e" or "3e+" j stays
    // before the 'e', so the text reads as 3.
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        const std::size_t e = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            ++k;
        if (k > e)
            j = k;
    }
    std::string_view number = text.substr(i, j - i);
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped here and "+7"
    // parses as 7.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double v = 0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    if (!std::isfinite(v))
        return v > 0 ? INT_MAX : INT_MIN;
    // In the default rounding mode this rounds half to even: 2.5 gives 2 and 3.5 gives 4.
    v = std::nearbyint(v); // half to even
    // The clamp keeps the cast defined: "5000000000" reads as INT_MAX.
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

CheckersSettings NormaliseSettings(CheckersSettings s) {
    // Only the two names come from the defaults here; each number falls back to a fixed value.
    const CheckersSettings defaults;
    if (s.MoveSpeed != 100 && s.MoveSpeed != 500 && s.MoveSpeed != 1000)
        s.MoveSpeed = 500;
    // Compulsory capture stays on only for -1; any other value, 1 included, turns it off.
    if (s.ForceMove != -1)
        s.ForceMove = 0;
    // The window plays against the computer only for 1 and lets two people play for anything else, so any other
    // stored value is read as 2.
    if (s.GametypeMode != 1)
        s.GametypeMode = 2;
    // Values 0..2 are kept as stored; SearchSettingsFrom and RuleOptionsFrom treat only 1 as on,
    // so 2 acts as off.
    if (s.AlphaBetaPruning < 0 || s.AlphaBetaPruning > 2)
        s.AlphaBetaPruning = 0;
    if (s.CheatMode < 0 || s.CheatMode > 2)
        s.CheatMode = 0;
    s.MaxThoughtTime = std::max(s.MaxThoughtTime, 0);
    s.MemoryLimit = std::max(s.MemoryLimit, 0);
    // MaxDepth is kept within 2..64: a stored 0 becomes 2 and 100 becomes 64.
    s.MaxDepth = std::clamp(s.MaxDepth, MinDepth, MaxDepthLimit);
    if (s.AdvancedMode != 0 && s.AdvancedMode != 1)
        s.AdvancedMode = 0;
    if (s.AutoSwitch != 0 && s.AutoSwitch != 1)
        s.AutoSwitch = 0;
    if (s.Name1.empty())
        s.Name1 = defaults.Name1;
    if (s.Name2.empty())
        s.Name2 = defaults.Name2;
    return s;
}

CheckersSettings SettingsFromValues(const SettingsReader& read, bool* firstRun) {
    CheckersSettings s;
    // A missing number reads as 0 and a missing name as empty text, before any defaults apply.
    for (const Field& f : Fields) {
        const std::optional<std::string> v = read(f.name);
        if (f.kind == Kind::Number)
            s.*f.number = v ? LeadingNumber(*v) : 0;
        else
            s.*f.text = v.value_or(std::string());
    }
    // An empty first name marks a first start, whether it is missing or stored empty; six settings
    // then take their defaults over what was read, so a MaxDepth read as 0 becomes 5 instead of
    // being clamped to 2.
    const bool first = s.Name1.empty();
    if (first) {
        const CheckersSettings defaults;
        s.Name1 = defaults.Name1;
        s.Name2 = defaults.Name2;
        s.MaxDepth = defaults.MaxDepth;
        s.PruningThreshold = defaults.PruningThreshold;
        s.GametypeMode = defaults.GametypeMode;
        s.ForceMove = defaults.ForceMove;
    }
    if (firstRun)
        *firstRun = first;
    // Normalisation comes last, so first-start and stored values alike end in range; on a first
    // start a missing MoveSpeed still becomes 500 here.
    return NormaliseSettings(s);
}

SearchSettings SearchSettingsFrom(const CheckersSettings& settings, std::uint32_t nodeLimit) {
    SearchSettings s;
    s.maxDepth = settings.MaxDepth;
    s.maxThoughtTime = settings.MaxThoughtTime;
    // This tests for nonzero while RuleOptionsFrom tests for -1; the two agree on normalised
    // settings, where ForceMove is only -1 or 0.
    s.forceMove = settings.ForceMove != 0;
    s.captureExtension = settings.AlphaBetaPruning == 1;
    s.nodeLimit = nodeLimit;
    return s;
}

RuleOptions RuleOptionsFrom(const CheckersSettings& settings, bool autoDebug) {
    RuleOptions o;
    o.forceMove = settings.ForceMove == -1;
    o.cheatMode = settings.CheatMode == 1;
    o.autoDebug = autoDebug;
    // GametypeMode 1 plays against the computer, and only 2 sets twoPlayer.
    o.twoPlayer = settings.GametypeMode == 2;
    return o;
}

} // namespace checkers
