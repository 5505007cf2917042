// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_entry.h"

#include "platform/file_lock.h"

namespace scores {
namespace {

bool beatsTenth(const ScoreTable& sorted, std::int32_t score) {
    return sorted[kEntries - 1].EntryScore < score;
}

// Puts the entry in place of the tenth one; sorting keeps it below older entries with the same score.
void place(ScoreTable& table, const HiscoreRecord& entry) {
    table[kEntries - 1] = entry;
    SortScores(table);
}

} // namespace

EntryResult enterScore(const std::filesystem::path& file, const ScoreTable& defaults, std::optional<std::int32_t> score,
                       const EntryPrompts& prompts) {
    EntryResult result;
    // Reading takes no lock and writes nothing: a write replaces the file whole, so it reads whole without the lock,
    // and a missing file is shown as its default entries until a score is entered.
    const ReadResult first = ReadScoreFile(file);
    const bool damaged = isDamaged(first);
    result.table = first.status == ReadStatus::Missing ? defaults : first.table;
    SortScores(result.table);
    if (damaged && prompts.damaged)
        prompts.damaged(first);
    if (!score || !beatsTenth(result.table, *score))
        return result;

    // The wait: nothing is held while the player types.
    const std::optional<std::string> name = prompts.askName ? prompts.askName() : std::nullopt;
    if (!name)
        return result;
    const HiscoreRecord entry{fitName(*name), *score};

    // A damaged file is replaced only with the player's consent, asked once and never under the lock.
    std::optional<bool> replace;
    if (damaged)
        replace = prompts.replaceDamaged && prompts.replaceDamaged();
    for (;;) {
        {
            platform::FileLock lock(file);
            if (lock.busy()) {
                result.busy = true;
            } else {
                result.busy = false;
                const ReadResult now = ReadScoreFile(file);
                if (!isDamaged(now)) {
                    // The file as it stands now, with whatever another copy entered meanwhile.
                    ScoreTable merged = now.status == ReadStatus::Missing ? defaults : now.table;
                    SortScores(merged);
                    result.table = merged;
                    if (!beatsTenth(merged, *score))
                        return result; // better scores came in while the name was asked
                    place(result.table, entry);
                    result.entered = WriteScoreFile(file, result.table, now.trailing, &result.writeError);
                    result.created = result.entered && now.status == ReadStatus::Missing;
                    return result;
                }
                if (replace) {
                    if (!*replace)
                        return result;
                    // The whole entries the damaged file holds, as shown, with the new one; no trailing bytes are kept.
                    result.table = now.table;
                    SortScores(result.table);
                    place(result.table, entry);
                    result.entered = WriteScoreFile(file, result.table, {}, &result.writeError);
                    return result;
                }
            }
        }
        if (result.busy) {
            // Asked with the lock let go; the name is kept for the next try.
            if (!prompts.retryLocked || !prompts.retryLocked())
                return result;
            continue;
        }
        // Damaged by another copy while the name was asked: the player is asked now, with the lock let go.
        replace = prompts.replaceDamaged && prompts.replaceDamaged();
    }
}

} // namespace scores
