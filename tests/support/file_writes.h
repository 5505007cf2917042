// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the writes that reach one file, as the kernel reports them for its folder: a file put in place by a
// rename or a link, or a file changed where it stands, is one write each time. Tests use it to check how often
// a store writes; the count is exact and needs no waiting, as the events are queued before the write returns.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace testsupport {

class FileWrites {
public:
    explicit FileWrites(const std::filesystem::path& file)
        : name_(file.filename().string()), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        std::filesystem::create_directories(file.parent_path());
        watching_ = fd_ >= 0 && inotify_add_watch(fd_, file.parent_path().c_str(),
                                                  IN_MOVED_TO | IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE) >= 0;
    }
    ~FileWrites() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    bool watching() const { return watching_; }

    // The writes since the last call.
    int take() {
        int writes = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const std::string name = event.len ? std::string(buffer + at + sizeof event) : std::string();
                at += static_cast<ssize_t>(sizeof event + event.len);
                if (name != name_)
                    continue;
                // A file created and then written where it stands is one write, not two; a file opened for writing
                // and closed unchanged (as a lock is taken) is none.
                if (event.mask & IN_CREATE) {
                    ++writes;
                    created_ = true;
                } else if (event.mask & IN_MODIFY) {
                    modified_ = true;
                } else if (event.mask & IN_CLOSE_WRITE) {
                    if (modified_ && !created_)
                        ++writes;
                    created_ = modified_ = false;
                } else if (event.mask & IN_MOVED_TO) {
                    ++writes;
                    created_ = modified_ = false;
                }
            }
        }
        return writes;
    }

private:
    std::string name_;
    int fd_;
    bool watching_ = false;
    bool created_ = false;
    bool modified_ = false;
};

} // namespace testsupport
