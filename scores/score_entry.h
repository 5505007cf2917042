// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Entering a finished game's score in its score file: plain C++, the whole path from a score to the file.
//
// The file is read, and nothing is written for reading it: a missing file is its default entries until a score is
// entered. When the score beats the tenth entry the player is asked for a name, and only then is the file read again
// and the entry merged into what it holds now (the default entries, where it is still missing), under a lock between
// copies of the program. An entry another copy wrote while the name box was open is kept. A
// copy that keeps the lock past the usual wait is not waited for: the player may try again.

#include "score_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace scores {

// What the entry asks of the player. Each may be left empty: no damage is told, no name is given (the score is
// not entered), a damaged file is not replaced.
struct EntryPrompts {
    // The file was read damaged (short or unreadable) and is left as it is. Told once, before anything is asked.
    std::function<void(const ReadResult& damaged)> damaged;
    // The new entry's name (UTF-8), or nothing when the player declined.
    std::function<std::optional<std::string>()> askName;
    // Whether a damaged file may be replaced by the table shown and the new entry.
    std::function<bool()> replaceDamaged;
    // Another copy of the program kept the file's lock past the wait, so the entry could not be written yet: whether
    // to try again (the name is kept). Asked with nothing held.
    std::function<bool()> retryLocked;
};

struct EntryResult {
    // The entries as the file holds them afterwards (or as it would, where it could not be written), best first.
    ScoreTable table;
    bool created = false;   // the file was missing and the entry made it, from the default entries
    bool entered = false;   // the new entry was written into the file
    bool busy = false;      // it was not: another copy kept the file locked, and the player gave up trying
    std::string writeError; // why the last write failed; empty when none did
};

// Reads the score file `file` (`defaults` where it is missing) and enters `score` when it is given and beats the
// tenth entry: the name is asked, then the entry takes the place of the tenth entry of the file as it stands by then,
// below older entries with the same score. Without a score, or with one that is not entered, nothing is written.
EntryResult enterScore(const std::filesystem::path& file, const ScoreTable& defaults, std::optional<std::int32_t> score,
                       const EntryPrompts& prompts);

} // namespace scores
