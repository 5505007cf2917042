// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stored solutions and their replay. A solution block stands in the level file: a marker line "moves" + level,
// then up to 50 step lines of up to 200 steps each. "1" left, "2" down, "3" right, "5" up, "0" ends the replay,
// any other character (and every position past the end of a shorter line) is a pause step. Each step is
// followed by a pause of a tenth of a second; the clock comes in from the caller.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace box_puzzle {

inline constexpr int kMaxStepLines = 50;
inline constexpr int kStepsPerLine = 200;
inline constexpr std::chrono::milliseconds kStepPause{100};

// The file's items as the classic delimited text input reads them: an item ends at a comma or a line end, blanks
// before an item are skipped, and an item in double quotes is taken without them.
std::vector<std::string> readItems(std::string_view fileText);

// The step lines that follow the first item equal to "moves" + level (at most 50); nothing when no item is.
std::optional<std::vector<std::string>> findSolution(std::string_view fileText, int level);

// The arrow key of a step character, or nothing for a pause.
std::optional<Key> stepKey(char step);

class SolutionReplay {
public:
    using Clock = std::chrono::milliseconds;

    bool running() const { return running_; }

    // Reloads the game's level from `solutionFile` (dropping progress and edits) and reads the level's
    // solution; the replay runs when there is one. The first step is due at once.
    Outcome start(Game& game, const std::filesystem::path& solutionFile, Clock now);
    // A stop click: the replay ends before its next step.
    void stop() { running_ = false; }
    // Takes the step whose pause has run out, if any: its move's outcome (unchanged for a pause step). The
    // replay ends by itself at the end mark, after 50 step lines, or at the end of its block.
    std::optional<Outcome> poll(Game& game, Clock now);
    // Starts the current pause anew (the window calls it when it has played a step's frames).
    void restartPause(Clock now) { due_ = now + kStepPause; }
    Clock due() const { return due_; }

private:
    std::vector<std::string> lines_;
    std::size_t line_ = 0;
    std::size_t position_ = 0;
    bool running_ = false;
    Clock due_{0};
};

} // namespace box_puzzle
