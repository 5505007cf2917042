// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Something other than a plain file where a file the program opens belongs: a folder, a FIFO, a socket, a link to a
// device or to a FIFO, or a link that leads nowhere; or a plain file far larger than the program writes. A test puts
// one there, makes the program open the file, and compares what it does with each.
//
// An open of a FIFO for reading waits for a writer, and a read waits for data, without end. So that a test of an open
// that waits ends (and fails) instead of hanging, a watchdog thread gives up waiting for the test after a while and
// then opens the FIFO's other end, again and again, until the test lets go: every open that waits gets its writer
// and reads an end of file. The watchdog acts only when something waited: a test of an open that does not wait is
// over long before, and nothing sleeps.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace test_support {

enum class NotAFile { Folder, Fifo, Socket, DeviceLink, FifoLink, DanglingLink };

inline const char* nameOf(NotAFile kind) {
    switch (kind) {
    case NotAFile::Folder:
        return "a folder";
    case NotAFile::Fifo:
        return "a FIFO";
    case NotAFile::Socket:
        return "a socket";
    case NotAFile::DeviceLink:
        return "a link to /dev/zero";
    case NotAFile::FifoLink:
        return "a link to a FIFO";
    case NotAFile::DanglingLink:
        return "a link that leads nowhere";
    }
    return "?";
}

// Every kind, for a test's table.
inline constexpr NotAFile kEveryNotAFile[] = {NotAFile::Folder,     NotAFile::Fifo,     NotAFile::Socket,
                                              NotAFile::DeviceLink, NotAFile::FifoLink, NotAFile::DanglingLink};

// The bytes this process has read so far, as the kernel counts them (every read call of every thread): a test that
// compares the count before and after a call sees whether the call read a large file.
inline std::uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// A plain file far larger than any the program writes where a file of the program belongs: a gigabyte of zeros by
// default, sparse, so that making it takes no time and no disk. A program that reads it whole is slow and heavy;
// one that refuses it reads nothing of it (bytesReadSoFar).
class HugeFileInPlace {
public:
    static constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;

    explicit HugeFileInPlace(std::filesystem::path path, std::uint64_t size = kGigabyte)
        : path_(std::move(path)), size_(size) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        std::filesystem::remove_all(path_, ec);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        made_ = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size_)) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    ~HugeFileInPlace() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    HugeFileInPlace(const HugeFileInPlace&) = delete;
    HugeFileInPlace& operator=(const HugeFileInPlace&) = delete;

    bool made() const { return made_; }
    // Whether it is still there as it was made: a plain file of its size, neither replaced nor cut.
    bool stillThere() const {
        struct stat st {};
        return ::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               static_cast<std::uint64_t>(st.st_size) == size_;
    }

private:
    std::filesystem::path path_;
    std::uint64_t size_;
    bool made_ = false;
};

class NotAFileInPlace {
public:
    NotAFileInPlace(std::filesystem::path path, NotAFile kind,
                    std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(std::move(path)), kind_(kind) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        std::filesystem::remove_all(path_, ec);
        made_ = make();
        if (made_ && (kind_ == NotAFile::Fifo || kind_ == NotAFile::FifoLink))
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
        if (socket_ >= 0)
            ::close(socket_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove_all(beside(), ec);
    }
    NotAFileInPlace(const NotAFileInPlace&) = delete;
    NotAFileInPlace& operator=(const NotAFileInPlace&) = delete;

    bool made() const { return made_; }
    // Whether something waited on the FIFO until the watchdog gave it a writer.
    bool waitedOn() const {
        const std::lock_guard lock(mutex_);
        return fired_;
    }
    // Whether what was made is still there as it was made: nothing replaced or removed it.
    bool stillThere() const {
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0)
            return false;
        switch (kind_) {
        case NotAFile::Folder:
            return S_ISDIR(st.st_mode);
        case NotAFile::Fifo:
            return S_ISFIFO(st.st_mode);
        case NotAFile::Socket:
            return S_ISSOCK(st.st_mode);
        default:
            return S_ISLNK(st.st_mode);
        }
    }

private:
    // The FIFO a link leads to, or the name a link that leads nowhere names.
    std::filesystem::path beside() const { return path_.string() + ".target"; }

    bool make() {
        std::error_code ec;
        switch (kind_) {
        case NotAFile::Folder:
            return std::filesystem::create_directory(path_, ec);
        case NotAFile::Fifo:
            return ::mkfifo(path_.c_str(), 0600) == 0;
        case NotAFile::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path_.string().size() >= sizeof address.sun_path)
                return false;
            path_.string().copy(address.sun_path, sizeof address.sun_path - 1);
            socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            return socket_ >= 0 && ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
        case NotAFile::DeviceLink:
            std::filesystem::create_symlink("/dev/zero", path_, ec);
            return !ec;
        case NotAFile::FifoLink:
            std::filesystem::remove_all(beside(), ec);
            if (::mkfifo(beside().c_str(), 0600) != 0)
                return false;
            std::filesystem::create_symlink(beside(), path_, ec);
            return !ec;
        case NotAFile::DanglingLink:
            std::filesystem::remove_all(beside(), ec);
            std::filesystem::create_symlink(beside(), path_, ec);
            return !ec;
        }
        return false;
    }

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
    int socket_ = -1;
    std::thread watchdog_;
};

} // namespace test_support
