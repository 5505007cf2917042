// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lock that two copies of the program take before they read a file and write it back: an exclusive flock on a
// hidden lock file beside it (".<name>.lock"), held while the object lives. The file itself cannot carry the lock,
// as every write replaces it by a rename. A copy that dies drops its lock with it, so a lock file left on disk by a
// killed copy holds nothing back.
//
// Hold it only for the read and the write, never across a box or a wait: the other copy waits until it is free.

#include <chrono>
#include <filesystem>

namespace platform {

class FileLock {
public:
    // Waits until the lock of `file` is free and takes it. The folder of the file is created when missing.
    explicit FileLock(const std::filesystem::path& file);
    // Takes the lock of `file` if it comes free within `wait` (zero: only if it is free now). When another holder
    // keeps it longer the lock is not held and busy() is true.
    FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when another holder kept the lock past the wait (see busy()) or when the lock file could not be made
    // (a read-only folder): then the caller goes on unlocked, as a copy alone would.
    bool held() const { return fd_ >= 0; }
    // Whether the lock is held by another copy (or another lock of this one) that did not let go in time.
    bool busy() const { return busy_; }

    // The lock file of `file`.
    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

private:
    void take(const std::filesystem::path& file, bool bounded, std::chrono::milliseconds wait);

    int fd_ = -1;
    bool busy_ = false;
};

} // namespace platform
