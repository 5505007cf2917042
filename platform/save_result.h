// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a save of a file that copies of the program share ended, so that the player hears why it did not take.

namespace platform {

enum class SaveStatus {
    Saved,   // written, or nothing had to change
    Busy,    // another copy kept the file's lock past the wait: nothing was written
    Damaged, // the file is damaged and is left as it is
    Failed,  // the file could not be written (a full disk, a read-only folder)
};

// A save's result is never dropped: the player is told when a save did not take (platform::whyNotSaved).
struct [[nodiscard]] SaveResult {
    SaveStatus status = SaveStatus::Saved;

    SaveResult(SaveStatus s = SaveStatus::Saved) : status(s) {}
    // From a plain success or failure.
    static SaveResult from(bool written) { return written ? SaveStatus::Saved : SaveStatus::Failed; }
    explicit operator bool() const { return status == SaveStatus::Saved; }
    bool busy() const { return status == SaveStatus::Busy; }
    bool operator==(const SaveResult&) const = default;
};

} // namespace platform
