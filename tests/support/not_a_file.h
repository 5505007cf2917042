// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Something other than a plain file where a file the program opens belongs: a folder or a FIFO. A test puts one
// there, makes the program open the file, and compares what it does with the two.
//
// An open of a FIFO for reading waits for a writer, and a read waits for data, without end. So that a test of an open
// that waits ends (and fails) instead of hanging, a watchdog thread gives up waiting for the test after a while and
// then opens the FIFO's other end, again and again, until the test lets go: every open that waits gets its writer
// and reads an end of file. The watchdog acts only when something waited: a test of an open that does not wait is
// over long before, and nothing sleeps.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace test_support {

enum class NotAFile { Folder, Fifo };

inline const char* nameOf(NotAFile kind) {
    return kind == NotAFile::Folder ? "a folder" : "a FIFO";
}

class NotAFileInPlace {
public:
    NotAFileInPlace(std::filesystem::path path, NotAFile kind,
                    std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(std::move(path)), kind_(kind) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        std::filesystem::remove_all(path_, ec);
        made_ = kind_ == NotAFile::Folder ? std::filesystem::create_directory(path_, ec)
                                          : ::mkfifo(path_.c_str(), 0600) == 0;
        if (made_ && kind_ == NotAFile::Fifo)
            watchdog_ = std::thread([this, patience] { watch(patience); });
    }
    ~NotAFileInPlace() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
        if (watchdog_.joinable())
            watchdog_.join();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    NotAFileInPlace(const NotAFileInPlace&) = delete;
    NotAFileInPlace& operator=(const NotAFileInPlace&) = delete;

    bool made() const { return made_; }
    // Whether something waited on the FIFO until the watchdog gave it a writer.
    bool waitedOn() const {
        const std::lock_guard lock(mutex_);
        return fired_;
    }
    // Whether the folder or FIFO is still there as it was made: nothing replaced or removed it.
    bool stillThere() const {
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0)
            return false;
        return kind_ == NotAFile::Folder ? S_ISDIR(st.st_mode) : S_ISFIFO(st.st_mode);
    }

private:
    void watch(std::chrono::milliseconds patience) {
        std::unique_lock lock(mutex_);
        if (released_cv_.wait_for(lock, patience, [this] { return released_; }))
            return;
        fired_ = true;
        while (!released_) {
            lock.unlock();
            // Succeeds only while a reader has the FIFO open or waits in its open.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            lock.lock();
            released_cv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return released_; });
        }
    }

    std::filesystem::path path_;
    NotAFile kind_;
    bool made_ = false;
    mutable std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
    bool fired_ = false;
    std::thread watchdog_;
};

} // namespace test_support
