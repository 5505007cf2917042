// SPDX-License-Identifier: GPL-3.0-or-later
#include "pyramid_instance.h"

#include "platform/program_folder.h"

#include <QLockFile>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>

namespace pyramid {

bool anotherCopyOfTheProgramRuns() {
    static std::unique_ptr<QLockFile> lock;
    static std::optional<bool> other;
    if (!other) {
        std::error_code ec;
        const std::filesystem::path root = platform::ProgramFolder::dataRoot();
        std::filesystem::create_directories(root, ec);
        lock = std::make_unique<QLockFile>(QString::fromStdString((root / "quorrel.running.lock").string()));
        // A lock left by a copy that died is taken over (QLockFile checks whether its process still lives).
        other = !lock->tryLock(0) && lock->error() == QLockFile::LockFailedError;
    }
    return *other;
}

} // namespace pyramid
