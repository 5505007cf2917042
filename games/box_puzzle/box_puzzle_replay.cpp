// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_puzzle_replay.h"

#include "platform/atomic_file.h"

namespace box_puzzle {

// Items from all lines go into one list. Blanks before an item are skipped. A quoted item runs to
// its closing quote, or to the line's end when none follows. An unquoted item runs to the next
// comma and keeps any trailing blanks. For example, the line a, "b c" x, gives "a", "b c" and "".
// An empty line gives one empty item.
std::vector<std::string> readItems(std::string_view fileText) {
    std::vector<std::string> items;
    for (std::string_view line : splitLines(fileText)) {
        std::size_t at = 0;
        do {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
                ++at;
            }
            std::string item;
            if (at < line.size() && line[at] == '"') {
                const std::size_t close = line.find('"', at + 1);
                const std::size_t end = close == std::string_view::npos ? line.size() : close;
                item.assign(line.substr(at + 1, end - at - 1));
                at = end == line.size() ? end : end + 1;
                // Whatever stands between the closing quote and the next comma is not part of the item.
                const std::size_t comma = line.find(',', at);
                at = comma == std::string_view::npos ? line.size() : comma;
            } else {
                const std::size_t comma = line.find(',', at);
                const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
                item.assign(line.substr(at, end - at));
                at = end;
            }
            items.push_back(std::move(item));
            if (at < line.size()) {
                ++at; // past the comma; a comma at the line's end leaves one more, empty, item
                if (at == line.size()) {
                    items.emplace_back();
                }
            }
        } while (at < line.size());
    }
    return items;
}

// The first item equal to the level's marker is found. The items after it, across line breaks and
// at most kMaxStepLines of them, are the step lines.
std::optional<std::vector<std::string>> findSolution(std::string_view fileText, int level) {
    const std::vector<std::string> items = readItems(fileText);
    const std::string marker = movesMarker(level);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == marker) {
            const std::size_t last = std::min(items.size(), i + 1 + kMaxStepLines);
            return std::vector<std::string>(items.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                            items.begin() + static_cast<std::ptrdiff_t>(last));
        }
    }
    return std::nullopt;
}

std::optional<Key> stepKey(char step) {
    switch (step) {
    case '1':
        return Key::Left;
    case '2':
        return Key::Down;
    case '3':
        return Key::Right;
    case '5':
        return Key::Up;
    default:
        return std::nullopt;
    }
}

// State is reset first, so a start that fails leaves no replay running. The file is loaded as the
// game's current level, then read again to find its steps.
Outcome SolutionReplay::start(Game& game, const std::filesystem::path& solutionFile, Clock now) {
    running_ = false;
    lines_.clear();
    line_ = 0;
    position_ = 0;
    Outcome loaded = game.load(solutionFile, game.level());
    if (loaded.load == LoadStatus::FileError) {
        return loaded;
    }
    std::string text;
    if (!platform::readWholeFile(solutionFile, text, platform::FileKind::Level)) {
        return loaded;
    }
    if (auto steps = findSolution(text, game.level())) {
        lines_ = std::move(*steps);
        running_ = true;
        // Setting due_ to now lets the first poll act at once.
        due_ = now;
    }
    return loaded;
}

// Each poll makes one step once due_ has passed. A line gives kStepsPerLine steps; positions past
// a short line's end read '\0', which presses no key but still waits one pause. When the lines run
// out, the next due poll ends the replay.
std::optional<Outcome> SolutionReplay::poll(Game& game, Clock now) {
    if (!running_ || now < due_) {
        return std::nullopt;
    }
    if (line_ >= lines_.size()) {
        running_ = false;
        return Outcome{};
    }
    const std::string& line = lines_[line_];
    const char step = position_ < line.size() ? line[position_] : '\0';
    if (++position_ == kStepsPerLine) {
        position_ = 0;
        ++line_;
    }
    // A '0' stops the replay at once, without waiting a pause.
    if (step == '0') {
        running_ = false;
        return Outcome{};
    }
    // The pause is set before the key is pressed, so a step that is not a direction also waits
    // kStepPause.
    due_ = now + kStepPause;
    if (auto key = stepKey(step)) {
        return game.press(*key);
    }
    return Outcome{};
}

} // namespace box_puzzle
