// SPDX-License-Identifier: GPL-3.0-or-later
// The games' settings: the worm's and the pyramid's INI files, and the checkers and solitaire values as the
// settings store hands them over.

#include "checks.h"

#include "games/checkers/checkers_settings.h"
#include "games/pyramid/pyramid_settings.h"
#include "games/solitaire/solitaire_rules.h"
#include "games/worm/worm_settings.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <map>

namespace fuzzcheck {
namespace {

// "name=value" lines as a store's values (the first of a name counts).
std::map<std::string, std::string> valuesIn(std::string_view text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (const std::size_t eq = line.find('='); eq != std::string_view::npos)
            values.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    return values;
}

// The values as the settings store hands them over to checkers: a name the map lacks is missing. The map outlives
// the reader.
checkers::SettingsReader readerOf(const std::map<std::string, std::string>& values) {
    return [&values](const std::string& name) -> std::optional<std::string> {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

} // namespace

Failure checkWormSettings(std::string_view input) {
    const auto file = scratchFolder() / "Verme.ini";
    putFile(file, input);
    const bool damaged = platform::isDamagedIniFile(file);
    const worm::GameSettings s = worm::readGameSettings(file);
    if (s.width < worm::kMinFieldWidth || s.width > worm::kMaxFieldSize || s.height < worm::kMinFieldHeight ||
        s.height > worm::kMaxFieldSize || s.level < worm::kMinLevel || s.level > worm::kMaxLevel)
        return "settings outside their ranges";
    if (damaged && fileBytes(file) != std::string(input))
        return "reading a damaged file changed it";
    // Once the defaults of missing keys are in, reading again changes neither the file nor the settings.
    const auto afterFirst = fileBytes(file);
    if (worm::readGameSettings(file) != s || fileBytes(file) != afterFirst)
        return "a second read gave other settings or changed the file";
    const worm::DialogValues d = worm::readDialogValues(file);
    if (d.levelIndex != s.level - 1)
        return "the dialog shows another level than the game plays";
    if (damaged)
        return std::nullopt;
    // Ok with nothing changed writes nothing.
    const auto shown = fileBytes(file);
    if (!worm::writeDialogValues(file, d, d.horz, d.vert, d.levelIndex) || fileBytes(file) != shown)
        return "the dialog's Ok with nothing changed changed the file";
    // What the dialog writes, it shows again (typed into a dialog that showed other values, so that all three are
    // written), into the section the file holds: a second one is never added.
    const std::size_t sections = std::max<std::size_t>(sectionLines(input, worm::kSection), 1);
    if (!worm::writeDialogValues(file, worm::DialogValues{"", "", -1}, d.horz, d.vert, d.levelIndex))
        return "writing the dialog's values failed";
    if (worm::readDialogValues(file) != d)
        return "the dialog's values do not read back";
    if (sectionLines(fileBytes(file).value_or(""), worm::kSection) != sections)
        return "writing the dialog's values added a second section";
    return std::nullopt;
}

Failure checkPyramidSettings(std::string_view input) {
    const auto file = scratchFolder() / "Pyramid.ini";
    putFile(file, input);
    const pyramid::LoadedSettings loaded = pyramid::loadSettings(file);
    const pyramid::Settings& s = loaded.settings;
    auto counter = [](int v) { return v >= 0 && v <= pyramid::kCounterMax; };
    if ((s.take != 1 && s.take != 3) || s.cardBack < pyramid::kFirstBack || s.cardBack > pyramid::kLastBack ||
        !counter(s.gameNumber) || !counter(s.stats.wins) || !counter(s.stats.upTo3) || !counter(s.stats.upTo9) ||
        !counter(s.stats.upTo18) || !counter(s.stats.upTo28) || !s.sound)
        return "settings outside their ranges";
    if (fileBytes(file) != std::string(input))
        return "reading changed the file";
    if (platform::isDamagedIniFile(file)) {
        if (pyramid::saveSettings(file, s, s))
            return "a save into a damaged file reported success";
        if (fileBytes(file) != std::string(input))
            return "a damaged file was changed";
        return std::nullopt;
    }
    // What is saved reads back the same, with the same problems, into the section the file holds: a second one is
    // never added.
    const std::size_t sections = std::max<std::size_t>(sectionLines(input, pyramid::kSettingsSection), 1);
    if (!pyramid::saveSettings(file, s, s))
        return "saving the settings failed";
    const pyramid::LoadedSettings back = pyramid::loadSettings(file);
    if (back.settings != s || back.problems != loaded.problems)
        return "saved settings do not read back the same";
    if (sectionLines(fileBytes(file).value_or(""), pyramid::kSettingsSection) != sections)
        return "a save added a second section";
    // Saved again with nothing changed, nothing is written.
    const auto saved = fileBytes(file);
    if (!pyramid::saveSettings(file, s, s) || fileBytes(file) != saved)
        return "a save with nothing changed changed the file";
    // A win saved later is added to what the file holds, and nothing else changes.
    pyramid::Settings won = s;
    won.stats.wins = std::min(s.stats.wins + 1, pyramid::kCounterMax);
    if (!pyramid::saveSettings(file, s, won))
        return "saving a win failed";
    if (pyramid::loadSettings(file).settings != won)
        return "a saved win is not added to the file's";
    return std::nullopt;
}

Failure checkCheckersSettings(std::string_view input) {
    const auto values = valuesIn(input);
    const checkers::SettingsReader read = readerOf(values);
    const checkers::CheckersSettings s = checkers::SettingsFromValues(read);
    if (checkers::NormaliseSettings(s) != s)
        return "read settings are not in their ranges";
    if ((s.MoveSpeed != 100 && s.MoveSpeed != 500 && s.MoveSpeed != 1000) || s.MaxDepth < checkers::MinDepth ||
        s.MaxDepth > checkers::MaxDepthLimit || s.MaxThoughtTime < 0 || s.MemoryLimit < 0 || s.Name1.empty() ||
        s.Name2.empty())
        return "settings outside their ranges";
    // What is stored reads back the same.
    std::map<std::string, std::string> stored;
    for (const auto& [name, text] : checkers::SettingsToValues(s))
        stored[name] = text;
    const checkers::SettingsReader readStored = readerOf(stored);
    if (checkers::SettingsFromValues(readStored) != s)
        return "stored settings do not read back the same";
    // The opening completes the file once: what it writes, added to what the file held, reads back the same and
    // leaves nothing to complete; the values the game itself stores need none.
    std::map<std::string, std::string> completed = values;
    for (const auto& [name, text] : checkers::valuesToComplete(read, s))
        completed[name] = text;
    const checkers::SettingsReader readCompleted = readerOf(completed);
    if (checkers::SettingsFromValues(readCompleted) != s || !checkers::valuesToComplete(readCompleted, s).empty())
        return "completing the stored values changed the settings or left something to complete";
    if (!checkers::valuesToComplete(readStored, s).empty())
        return "the values the game stores are completed again";
    return std::nullopt;
}

Failure checkSolitaireSettings(std::string_view input) {
    const auto values = valuesIn(input);
    solitaire::Settings s;
    solitaire::loadSettings(s, [&](const char* key, const char* def) {
        const auto it = values.find(key);
        return it == values.end() ? std::string(def) : it->second;
    });
    // The counts the program finds on the disk; a few backgrounds exist.
    const int fronts = 1 + static_cast<int>(input.size() % 4), backs = 1 + static_cast<int>(input.size() % 12);
    const int sounds = static_cast<int>(input.size() % 3);
    solitaire::validateSettings(
        s, fronts, backs, [](int i) { return i >= 0 && i < 3; }, sounds);
    if (s.front < 0 || s.front >= fronts || s.back < 0 || s.back >= backs || s.background < 0 || s.background >= 3 ||
        s.ordinaryMove < 0 || s.goalMove < 0 || (sounds > 0 && (s.ordinaryMove >= sounds || s.goalMove >= sounds)))
        return "settings outside their ranges";
    return std::nullopt;
}

} // namespace fuzzcheck
