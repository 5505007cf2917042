// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_file.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

bool readWholeFile(const fs::path& path, std::string& out, FileKind kind) {
    out.clear();
    // Opened without waiting and read only when it is a plain file (or a link to one): a FIFO would hold a plain
    // open until a writer came, a device may never end. A folder, FIFO, socket or device in its place is no file to
    // read, and is told at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // A file far larger than the program could have written (a gigabyte where a settings file belongs) would hold
    // the window for as long as it takes to read, and all of it in memory, only to be refused: it is refused now,
    // unread. A file that grows past the bound while it is read is refused as well.
    const std::uint64_t largest = largestFile(kind);
    if (static_cast<std::uint64_t>(st.st_size) > largest) {
        ::close(fd);
        return false;
    }
    try {
        out.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                // A read error of the device: nothing was read.
                out.clear();
                ::close(fd);
                return false;
            }
            if (n == 0)
                break;
            if (out.size() + static_cast<std::size_t>(n) > largest) {
                out.clear();
                ::close(fd);
                return false;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

std::optional<fs::path> fileBehindLinks(const fs::path& path) {
    // As many links as the system itself follows in one path before it calls the chain a loop.
    constexpr int kMostLinks = 40;
    fs::path at = path;
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0)
            return followed == 0 ? std::optional(at) : std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return at;
        std::error_code ec;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec || target.empty())
            return std::nullopt;
        // Joined as written, never shortened: "..", after a folder that is itself a link, is for the system to read.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool nothingInPlace(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

namespace {

// The mark in the name of every temporary a write makes: "." + the file's name + this + twelve random letters or
// digits. No person names a file so, and only a file that carries it is ever taken for a leftover of a write: a
// player's own ".settings.ini.backup" or ".Recordes.dat.201225" beside the file is never touched.
constexpr std::string_view kTemporaryMark = ".quorrel-tmp-";
constexpr std::size_t kTemporaryLetters = 12;

// Whether `candidate` is the name of a temporary that a write of `name` makes.
bool isTemporaryOf(const std::string& candidate, const std::string& name) {
    const std::string prefix = "." + name + std::string(kTemporaryMark);
    if (candidate.size() != prefix.size() + kTemporaryLetters || candidate.compare(0, prefix.size(), prefix) != 0)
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
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

// Creates the temporary a write of `path` fills (named as isTemporaryOf knows it), made with `mode` less the umask,
// as any new file of the user. -1 with errno set when it could not be made.
int createTemporary(const fs::path& path, mode_t mode, std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 pick{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    const std::string prefix =
        (path.parent_path() / ("." + path.filename().string() + std::string(kTemporaryMark))).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (std::size_t i = 0; i < kTemporaryLetters; ++i)
            name += kLetters[letter(pick)];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool writeFileAtomically(const fs::path& asked, std::string_view bytes, std::string* error, NewFile newFile) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    if (asked.has_parent_path())
        fs::create_directories(asked.parent_path(), ec);
    // A link is the user's way to keep the file elsewhere (a folder of settings kept in one place, a score table
    // shared between accounts): the file it leads to is written, in that file's own folder so that the rename
    // stays atomic, and the link stays. A link that leads nowhere is refused, as readers refuse it: a new file
    // is made only where nothing at all stands.
    const std::optional<fs::path> behind = fileBehindLinks(asked);
    if (!behind) {
        if (errno != ELOOP)
            errno = ENOENT;
        return fail(asked.string() + " is a link that leads to no file");
    }
    const fs::path& path = *behind;
    // A file that is replaced keeps its mode (a settings file the user made 0600 stays private) and, where the
    // user may give it, its group; the owner is the writer's either way. Its replacement is made for the owner
    // alone and given that mode once written, so that it is never readable by more people than the file was.
    // Anything else in the file's place (a folder, a FIFO, a device a link leads to) is never replaced.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return fail(path == asked ? asked.string() + " is no plain file"
                                  : asked.string() + " leads to " + path.string() + ", which is no plain file");
    }
    removeStaleTemporaries(path);
    std::string tmpl;
    int fd = createTemporary(path, replacing || newFile == NewFile::OwnerOnly ? 0600 : 0666, tmpl);
    if (fd < 0)
        return fail("cannot create a file beside " + path.string());
    // Held until the rename, so that another write of the file never takes this temporary for a stale one. No one
    // else locks a temporary this new, so this never waits.
    ::flock(fd, LOCK_EX | LOCK_NB);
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
    if (replacing) {
        // The group first: changing it clears the set-user and set-group bits that the mode then restores.
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not a group of the user: the new file keeps the group it was made with.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon("cannot give " + path.string() + " its permissions");
    }
    if (::fsync(fd) != 0)
        return abandon("cannot write " + path.string());
    if (::rename(tmpl.c_str(), path.c_str()) != 0)
        return abandon("cannot replace " + path.string());
    // The bytes are on the disk already (fsync), so closing cannot lose them.
    ::close(fd);
    return true;
}

} // namespace platform
