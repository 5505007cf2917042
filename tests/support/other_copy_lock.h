// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Another copy of the program keeping the lock of a file for as long as this object lives. The lock is taken here on
// an open file description of its own (an flock belongs to one), so that the program's own locks in this process
// meet it as they meet another copy's; and meanwhile every lock waits for it only a short while, so that a save it
// keeps out gives up as busy at once instead of after the usual wait. A test that lets it go before its scope ends
// holds it in a std::optional or std::unique_ptr.

#include "platform/file_lock.h"

#include <chrono>
#include <filesystem>

namespace test_support {

class OtherCopyLock {
public:
    // How long a lock waits for this one.
    static constexpr std::chrono::milliseconds kShortWait{20};

    // Takes the lock of `file` now, without waiting: a test asserts held() before it relies on it.
    explicit OtherCopyLock(const std::filesystem::path& file) : lock_(file, std::chrono::milliseconds(0)) {}
    OtherCopyLock(const OtherCopyLock&) = delete;
    OtherCopyLock& operator=(const OtherCopyLock&) = delete;

    bool held() const { return lock_.held(); }

private:
    platform::ScopedLockWait shortWait_{kShortWait};
    platform::FileLock lock_;
};

} // namespace test_support
