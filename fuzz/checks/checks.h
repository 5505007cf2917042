// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Property checks of the loaders, one input at a time. Each fuzz target runs one of them on every input libFuzzer
// makes, and the test suite replays the committed seed and regression inputs through them, so a fault found once
// stays mended without the fuzzing compiler.
//
// A check answers nothing when every property held, else what failed. Properties go beyond "no crash": what is
// written reads back the same, a refused file is left byte for byte as it was, values read are in their ranges.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fuzzcheck {

using Failure = std::optional<std::string>;
using Check = Failure (*)(std::string_view input);

struct Target {
    const char* name; // also the folder of its seeds and regression inputs
    Check check;
};

// Every target, in a fixed order.
std::span<const Target> targets();
const Target* findTarget(std::string_view name);

// The checks themselves.
Failure checkScoreFile(std::string_view input);
Failure checkScoreName(std::string_view input);
Failure checkIniFile(std::string_view input);
Failure checkSettingsStore(std::string_view input);
Failure checkWormSettings(std::string_view input);
Failure checkPyramidSettings(std::string_view input);
Failure checkCheckersSettings(std::string_view input);
Failure checkSolitaireSettings(std::string_view input);
Failure checkChessBoard(std::string_view input);
Failure checkCheckersBoard(std::string_view input);
Failure checkBoxLevel(std::string_view input);
Failure checkBoxSolution(std::string_view input);
Failure checkBoxPosition(std::string_view input);
Failure checkWave(std::string_view input);
Failure checkSmtpReply(std::string_view input);

// Helpers of the checks.

// A folder of this process for the inputs' files, made once and removed at its end.
std::filesystem::path scratchFolder();
// A new empty folder there, for a check that must not meet a previous input's path (the settings store's file
// cache knows paths); the previous one is removed.
std::filesystem::path freshFolder();
// Writes the bytes as the whole file (plainly: the checks must not depend on the code under test to set up).
void putFile(const std::filesystem::path& file, std::string_view bytes);
// The file's bytes, or nothing when it is missing.
std::optional<std::string> fileBytes(const std::filesystem::path& file);
// How many lines of an INI text open the section (its name between '[' and ']', blanks around it left out, letters
// in any ASCII case): lines end at a carriage return, a line feed or both, and a UTF-8 mark at the start is read past.
// A save that finds the section never adds a second.
std::size_t sectionLines(std::string_view text, std::string_view section);

} // namespace fuzzcheck
