// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_file.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

bool readWholeFile(const fs::path& path, std::string& out) {
    out.clear();
    // A folder (or anything but a plain file) is no file to read; reading one would throw.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            out.clear();
            return false;
        }
        return true;
    } catch (const std::exception&) {
        // A read error of the device: nothing was read.
        out.clear();
        return false;
    }
}

namespace {

// The name of a temporary a write of `name` makes beside it: "." + name + "." + the six letters or digits mkstemp
// puts in place of "XXXXXX".
bool isTemporaryOf(const std::string& candidate, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (candidate.size() != prefix.size() + 6 || candidate.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < candidate.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(candidate[i]);
        if (!std::isalnum(c))
            return false;
    }
    return true;
}

// A write that was killed or lost its power leaves its temporary behind. The next write of the same file removes
// those: a temporary of the file's own name that no writer holds locked (a live writer locks its temporary from
// just after creating it until it has been renamed) and that nobody has written for a while (which covers the
// moment between creating and locking). Other files of the folder are never touched.
void removeStaleTemporaries(const fs::path& path) {
    constexpr auto kStaleAfter = std::chrono::seconds(10);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string name = path.filename().string();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : it) {
        if (!isTemporaryOf(entry.path().filename().string(), name) || !entry.is_regular_file(ec) ||
            entry.is_symlink(ec))
            continue;
        const auto written = entry.last_write_time(ec);
        if (ec || now - written < kStaleAfter)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    removeStaleTemporaries(path);
    std::string tmpl = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a file beside " + path.string());
    // Held until the rename, so that another write of the file never takes this temporary for a stale one.
    ::flock(fd, LOCK_EX);
    auto abandon = [&](const std::string& what) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        errno = saved;
        return fail(what);
    };
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon("cannot write " + path.string());
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The new file takes the usual permissions of a user file, not mkstemp's 0600.
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0)
        return abandon("cannot write " + path.string());
    if (::rename(tmpl.c_str(), path.c_str()) != 0)
        return abandon("cannot replace " + path.string());
    // The bytes are on the disk already (fsync), so closing cannot lose them.
    ::close(fd);
    return true;
}

} // namespace platform
