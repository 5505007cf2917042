// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one lock between copies of the program: taken before a file is read and written back, an exclusive flock on
// a hidden lock file beside it (".<name>.lock"; beside the file a symbolic link leads to, so that a copy reaching
// the file through a link and one reaching it directly take the same lock), held while the object lives. The file
// itself cannot carry the lock, as every write replaces it by a rename. A copy that dies drops its lock with it, so a
// lock file left on disk by a killed copy holds nothing back.
//
// Hold it only for the read and the write, never across a box or a wait. Another copy holds it that long only, so
// a lock still held after a short wait belongs to a copy that hangs (stopped, in a debugger, on a stalled network
// home): every wait is bounded, and the caller then reports that it could not save instead of freezing.

#include <chrono>
#include <filesystem>

namespace platform {

class FileLock {
public:
    // How long a lock waits for another holder unless told otherwise (tests shorten it: ScopedLockWait).
    static constexpr std::chrono::milliseconds kDefaultWait{2000};

    // Takes the lock of `file`, waiting for another holder at most the usual wait (kDefaultWait). The folder of
    // the file is created when missing.
    explicit FileLock(const std::filesystem::path& file);
    // Takes the lock of `file` if it comes free within `wait` (zero: only if it is free now).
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
    // The wait of FileLock(file) now.
    static std::chrono::milliseconds usualWait();

private:
    friend class ScopedLockWait;
    void take(const std::filesystem::path& file, std::chrono::milliseconds wait);

    int fd_ = -1;
    bool busy_ = false;
};

// Sets the usual wait of every lock for the life of a scope (tests, which hold a lock in another process or thread
// and need not wait two seconds to see a save give up).
class ScopedLockWait {
public:
    explicit ScopedLockWait(std::chrono::milliseconds wait);
    ~ScopedLockWait();
    ScopedLockWait(const ScopedLockWait&) = delete;
    ScopedLockWait& operator=(const ScopedLockWait&) = delete;

private:
    std::chrono::milliseconds previous_;
};

} // namespace platform
