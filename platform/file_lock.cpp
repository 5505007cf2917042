// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_lock.h"

#include "atomic_file.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::atomic<std::chrono::milliseconds::rep> g_usualWait{FileLock::kDefaultWait.count()};

} // namespace

std::chrono::milliseconds FileLock::usualWait() {
    return std::chrono::milliseconds(g_usualWait.load());
}

ScopedLockWait::ScopedLockWait(std::chrono::milliseconds wait) : previous_(FileLock::usualWait()) {
    g_usualWait.store(wait.count());
}

ScopedLockWait::~ScopedLockWait() {
    g_usualWait.store(previous_.count());
}

fs::path FileLock::lockFileOf(const fs::path& file) {
    // Beside the file a link leads to, where a write puts its file: every copy that reaches one file, through a
    // link or directly, takes the same lock. A link that leads nowhere has its lock beside it (nothing is written
    // through it, and no folder is made where it points).
    const fs::path at = fileBehindLinks(file).value_or(file);
    return at.parent_path() / ("." + at.filename().string() + ".lock");
}

FileLock::FileLock(const fs::path& file) {
    take(file, usualWait());
}

FileLock::FileLock(const fs::path& file, std::chrono::milliseconds wait) {
    take(file, wait);
}

void FileLock::take(const fs::path& file, std::chrono::milliseconds wait) {
    // How often a wait looks again: flock cannot wait with a time limit, and a lock is held only for a
    // read and a write, so it is mostly free at the next look.
    constexpr auto kRetry = std::chrono::milliseconds(10);
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    // Anything but a plain file where the lock file belongs (a folder, a FIFO, a device) is no lock file: the save
    // goes on unlocked, as where the lock file cannot be made. It is opened so that nothing in its place can make
    // the open wait.
    fd_ = ::open(lockFileOf(file).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            busy_ = true;
            break;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kRetry, deadline - now));
    }
    ::close(fd_);
    fd_ = -1;
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock. The lock file stays: removing it would let a third copy lock a
    // new file while a second still waits on the old one.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
