// SPDX-License-Identifier: GPL-3.0-or-later
#include "pyramid_instance.h"

#include "platform/file_lock.h"
#include "platform/program_folder.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace pyramid {

bool anotherCopyOfTheProgramRuns() {
    static std::unique_ptr<platform::FileLock> lock;
    static std::optional<bool> other;
    if (!other) {
        // Held until the program ends. The kernel lets go of the lock of a copy that died, so a lock file left on
        // disk never counts as a running copy. A lock file that cannot be made tells nothing: this copy goes on as
        // the only one.
        lock = std::make_unique<platform::FileLock>(platform::ProgramFolder::dataRoot() / "quorrel.running",
                                                    std::chrono::milliseconds(0));
        other = lock->busy();
    }
    return *other;
}

} // namespace pyramid
