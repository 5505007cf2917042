// SPDX-License-Identifier: GPL-3.0-or-later
#include "pyramid_settings.h"

#include "platform/ascii_text.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

namespace pyramid {

namespace {

using platform::trimmed;

// Whether the file's bytes can be read as a file: a folder in its place, or a read error, reads as no file. (The
// stream library reports some read errors by throwing, so the readers below are guarded too.)
bool readable(const std::filesystem::path& file) {
    std::error_code ec;
    return !std::filesystem::is_directory(file, ec);
}

// A value as the classic profile read gives it: the text up to the first NUL, blanks removed.
std::string cleanValue(std::string v) {
    if (const auto nul = v.find('\0'); nul != std::string::npos)
        v.resize(nul);
    return std::string(trimmed(v));
}

// The key's value in the file, so read; a file that cannot be read reads as one without the key.
std::string readValue(const std::filesystem::path& file, const char* key) {
    std::string v;
    try {
        if (readable(file))
            v = platform::readIniString(file, kSettingsSection, key, "");
    } catch (const std::exception&) {
        v.clear(); // unreadable: as a missing key
    }
    return cleanValue(std::move(v));
}

// A number read back: `notNumber` for a text that is none (the empty text too unless `empty` is given).
int readNumber(const std::string& text, int notNumber, int lo, int hi, std::optional<int> empty = std::nullopt) {
    if (text.empty() && empty)
        return *empty;
    const auto n = parseNumber(text);
    return n ? roundHalfEven(*n, lo, hi) : notNumber;
}

const char* boolText(bool b) {
    return b ? "True" : "False";
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    const std::string_view t = trimmed(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
            ++j;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
        i = j;
    }
    if (i != t.size())
        return std::nullopt;
    // Read as in the C locale: under a German one strtod would stop at the '.' of "7.6".
    const std::string s(t);
    const double v = platform::strtodInC(s.c_str(), nullptr);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

int roundHalfEven(double value, int lo, int hi) {
    if (!(value >= lo)) // NaN too
        return lo;
    if (value >= hi)
        return hi;
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    return static_cast<int>(std::clamp(r, static_cast<double>(lo), static_cast<double>(hi)));
}

std::optional<bool> parseBoolean(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty() || platform::equalsIgnoringAsciiCase(t, "False"))
        return false;
    if (platform::equalsIgnoringAsciiCase(t, "True"))
        return true;
    if (const auto n = parseNumber(t))
        return *n != 0.0;
    return std::nullopt;
}

namespace {

// The settings from each key's value (the empty text for a missing key), as the game reads them.
LoadedSettings readSettings(const std::function<std::string(const char* key)>& valueOf) {
    LoadedSettings out;
    Settings& s = out.settings;
    auto flag = [&](const char* key) {
        const std::string v = valueOf(key);
        const auto b = parseBoolean(v);
        if (!b)
            out.problems.push_back(std::string(key) + "=" + v);
        return b.value_or(false);
    };
    s.showCards = flag("Show Cards");
    s.take = readNumber(valueOf("Take"), 3, -32768, 32767) == 1 ? 1 : 3;
    const int back = readNumber(valueOf("Cardback"), kFirstBack, -1, kLastBack + 1);
    s.cardBack = back < kFirstBack || back > kLastBack ? kFirstBack : back;
    s.randomDeck = flag("Random Deck");
    s.gameNumber = readNumber(valueOf("Game"), 1, 0, kCounterMax, 0);
    s.sound = true;
    s.stats.wins = readNumber(valueOf("Wins"), 0, 0, kCounterMax);
    s.stats.upTo3 = readNumber(valueOf("1-3"), 0, 0, kCounterMax);
    s.stats.upTo9 = readNumber(valueOf("4-9"), 0, 0, kCounterMax);
    s.stats.upTo18 = readNumber(valueOf("10-18"), 0, 0, kCounterMax);
    s.stats.upTo28 = readNumber(valueOf("19-28"), 0, 0, kCounterMax);
    return out;
}

} // namespace

LoadedSettings loadSettings(const std::filesystem::path& file) {
    return readSettings([&](const char* key) { return readValue(file, key); });
}

std::vector<std::pair<std::string, std::string>> settingsValues(const Settings& s) {
    return {
        {"Show Cards", boolText(s.showCards)},     {"Take", std::to_string(s.take)},
        {"Cardback", std::to_string(s.cardBack)},  {"Random Deck", boolText(s.randomDeck)},
        {"Game", std::to_string(s.gameNumber)},    {"Sound", boolText(s.sound)},
        {"Wins", std::to_string(s.stats.wins)},    {"1-3", std::to_string(s.stats.upTo3)},
        {"4-9", std::to_string(s.stats.upTo9)},    {"10-18", std::to_string(s.stats.upTo18)},
        {"19-28", std::to_string(s.stats.upTo28)},
    };
}

namespace {

// Changes the section in one locked read and write of the file.
platform::SaveResult updateSection(const std::filesystem::path& file,
                                   const std::function<void(platform::IniSection&)>& change) {
    if (!readable(file))
        return platform::SaveStatus::Damaged;
    try {
        return platform::updateIniSection(file, kSettingsSection, change);
    } catch (const std::exception&) {
        return platform::SaveStatus::Failed;
    }
}

// A count as the file holds it plus what this copy added to it (less, after a reset), within the counts' range.
int addedCount(int stored, int read, int now) {
    return std::clamp(stored + (now - read), 0, kCounterMax);
}

// An option as this copy set it where it changed it, else as the file holds it.
template <typename T> T changedOption(const T& stored, const T& read, const T& now) {
    return now != read ? now : stored;
}

// What to store, from what the file holds now (`stored`), what this copy read (`read`) and what it holds (`now`).
Settings merged(const Settings& stored, const Settings& read, const Settings& now) {
    Settings m;
    m.showCards = changedOption(stored.showCards, read.showCards, now.showCards);
    m.take = changedOption(stored.take, read.take, now.take);
    m.cardBack = changedOption(stored.cardBack, read.cardBack, now.cardBack);
    m.randomDeck = changedOption(stored.randomDeck, read.randomDeck, now.randomDeck);
    m.sound = changedOption(stored.sound, read.sound, now.sound);
    m.gameNumber = addedCount(stored.gameNumber, read.gameNumber, now.gameNumber);
    m.stats.wins = addedCount(stored.stats.wins, read.stats.wins, now.stats.wins);
    m.stats.upTo3 = addedCount(stored.stats.upTo3, read.stats.upTo3, now.stats.upTo3);
    m.stats.upTo9 = addedCount(stored.stats.upTo9, read.stats.upTo9, now.stats.upTo9);
    m.stats.upTo18 = addedCount(stored.stats.upTo18, read.stats.upTo18, now.stats.upTo18);
    m.stats.upTo28 = addedCount(stored.stats.upTo28, read.stats.upTo28, now.stats.upTo28);
    return m;
}

} // namespace

platform::SaveResult writeDefaults(const std::filesystem::path& file, bool soundDevice) {
    Settings d;
    d.showCards = false;
    d.take = 3;
    d.cardBack = 58;
    d.randomDeck = false;
    d.gameNumber = 0;
    d.sound = soundDevice;
    return updateSection(file, [&](platform::IniSection& section) {
        for (const auto& [key, value] : settingsValues(d))
            if (!section.get(key))
                section.set(key, value);
    });
}

platform::SaveResult saveSettings(const std::filesystem::path& file, const Settings& read, const Settings& now) {
    return updateSection(file, [&](platform::IniSection& section) {
        // The file as it is now, read under the same lock as the write, as the game would read it.
        const Settings stored =
            readSettings([&](const char* key) { return cleanValue(section.get(key).value_or("")); }).settings;
        const auto before = settingsValues(read), after = settingsValues(now);
        const auto values = settingsValues(merged(stored, read, now));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto& [key, value] = values[i];
            const std::optional<std::string> held = section.get(key);
            // The sound flag is never read back: the load switches it on, and the file is told so where it does not
            // say so already.
            const bool changed = key == std::string_view("Sound")
                                     ? parseBoolean(cleanValue(held.value_or(""))) != std::optional<bool>(now.sound)
                                     : before[i].second != after[i].second;
            if (changed || !held)
                section.set(key, value);
        }
    });
}

bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

} // namespace pyramid
