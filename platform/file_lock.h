// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lock that two copies of the program take before they read a file and write it back: an exclusive flock on a
// hidden lock file beside it (".<name>.lock"), held while the object lives. The file itself cannot carry the lock,
// as every write replaces it by a rename. A copy that dies drops its lock with it.
//
// Hold it only for the read and the write, never across a box or a wait: the other copy blocks until it is free.

#include <filesystem>

namespace platform {

class FileLock {
public:
    // Waits until the lock of `file` is free and takes it. The folder of the file is created when missing.
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be made (a read-only folder): the caller goes on unlocked, as a copy
    // alone would.
    bool held() const { return fd_ >= 0; }

    // The lock file of `file`.
    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

} // namespace platform
