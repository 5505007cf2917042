// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"
#include "tests/support/not_a_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

TEST(AtomicFile, WritesWholeFileAndCreatesFolders) {
    const fs::path dir = fs::temp_directory_path() / ("atomic_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path f = dir / "a" / "b" / "Recordes.dat";
    std::string bytes(340, '\0');
    bytes[0] = 'x';
    ASSERT_TRUE(writeFileAtomically(f, bytes));
    std::string back;
    ASSERT_TRUE(readWholeFile(f, back));
    EXPECT_EQ(back, bytes);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.parent_path()), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// A write that fails halfway (here the file-size limit stops it, which binds root too) leaves the old file as it
// was and nothing beside it.
TEST(AtomicFile, FailedWriteLeavesOldFileIntact) {
    const fs::path dir = fs::temp_directory_path() / ("atomic_ro_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path f = dir / "keep.dat";
    ASSERT_TRUE(writeFileAtomically(f, "old"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string why;
    const bool written = writeFileAtomically(f, std::string(4096, 'n'), &why);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(why.empty());
    std::string back;
    ASSERT_TRUE(readWholeFile(f, back));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(AtomicFile, FailedWriteIntoAFileInPlaceOfAFolderReportsIt) {
    const fs::path dir = fs::temp_directory_path() / ("atomic_nf_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(writeFileAtomically(dir / "plain", "x"));
    std::string why;
    EXPECT_FALSE(writeFileAtomically(dir / "plain" / "inside.dat", "y", &why));
    EXPECT_FALSE(why.empty());
    fs::remove_all(dir);
}

TEST(AtomicFile, ReadOfMissingFileOrAFolderFails) {
    std::string out = "junk";
    EXPECT_FALSE(readWholeFile("/nonexistent/quorrel/file", out));
    EXPECT_TRUE(out.empty());
    out = "junk";
    EXPECT_FALSE(readWholeFile(fs::temp_directory_path(), out));
    EXPECT_TRUE(out.empty());
}

// A write that was killed leaves its temporary; the next write of the same file removes the stale ones of its own
// name that carry the program's mark, and nothing else: not a file a person could have named (a backup, a date),
// not one a live writer may still be using, not one of another file.
TEST(AtomicFile, NextWriteRemovesOnlyItsOwnStaleTemporaries) {
    const fs::path dir = fs::temp_directory_path() / ("atomic_stale_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    enum class Kind { File, Folder, LinkToFile };
    struct Case {
        const char* name;
        bool stale;   // not written for an hour
        bool removed; // by the next write of Recordes.dat
        Kind kind = Kind::File;
    };
    const Case cases[] = {
        {".Recordes.dat.quorrel-tmp-a1B2c3d4e5F6", true, true},
        {".Recordes.dat.quorrel-tmp-ZZZZZZZZZZZZ", true, true},
        // A person's own files beside it, however much they look like temporaries.
        {".Recordes.dat.backup", true, false},
        {".Recordes.dat.201225", true, false},
        {".Recordes.dat.a1B2c3", true, false},
        {".Recordes.dat.tmp", true, false},
        {".Recordes.dat~", true, false},
        {".Recordes.dat.quorrel-tmp-", true, false},
        {".Recordes.dat.quorrel-tmp-a1B2c3d4e5F", true, false},
        {".Recordes.dat.quorrel-tmp-a1B2c3d4e5F6a", true, false},
        {".Recordes.dat.quorrel-tmp-a1B2c3-4e5F6", true, false},
        {"Recordes.dat.quorrel-tmp-a1B2c3d4e5F6", true, false},
        {".recordes.dat.quorrel-tmp-a1B2c3d4e5F6", true, false},
        {".Other.dat.quorrel-tmp-a1B2c3d4e5F6", true, false},
        // The program's own, but maybe in use: just made (a writer about to lock it), or locked by a live writer.
        {".Recordes.dat.quorrel-tmp-q9q9q9q9q9q9", false, false},
        {".Recordes.dat.quorrel-tmp-LOCKEDlocked", true, false},
        // Its name, but no file a write makes.
        {".Recordes.dat.quorrel-tmp-folder000000", true, false, Kind::Folder},
        {".Recordes.dat.quorrel-tmp-link00000000", true, false, Kind::LinkToFile},
    };
    ASSERT_TRUE(writeFileAtomically(dir / "mine.txt", "the player's"));
    for (const Case& c : cases) {
        switch (c.kind) {
        case Kind::File:
            ASSERT_TRUE(writeFileAtomically(dir / c.name, std::string(340, 'k')));
            break;
        case Kind::Folder:
            fs::create_directory(dir / c.name);
            break;
        case Kind::LinkToFile:
            fs::create_symlink("mine.txt", dir / c.name);
            break;
        }
        if (c.stale)
            fs::last_write_time(dir / c.name, old);
    }
    fs::last_write_time(dir / "mine.txt", old);
    const int held = ::open((dir / ".Recordes.dat.quorrel-tmp-LOCKEDlocked").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(writeFileAtomically(dir / "Recordes.dat", std::string(340, 'n')));
    ::close(held);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(dir / c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(dir / "mine.txt"));
    std::string back;
    ASSERT_TRUE(readWholeFile(dir / "Recordes.dat", back));
    EXPECT_EQ(back, std::string(340, 'n'));
    fs::remove_all(dir);
}

// A write killed halfway (here by the file-size limit, whose signal ends the writing process) leaves its temporary
// beside the file and the file as it was; the next write, once that temporary is stale, removes it.
TEST(AtomicFile, TheTemporaryOfAKilledWriteIsRemovedByTheNextWrite) {
    const fs::path dir = fs::temp_directory_path() / ("atomic_killed_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path f = dir / "settings.ini";
    ASSERT_TRUE(writeFileAtomically(f, "old"));
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &small);
        static_cast<void>(writeFileAtomically(f, std::string(4096, 'n')));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not killed";
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path() != f)
            left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    const std::string name = left.front().filename().string();
    EXPECT_TRUE(name.starts_with(".settings.ini.quorrel-tmp-")) << name;
    std::string back;
    ASSERT_TRUE(readWholeFile(f, back));
    EXPECT_EQ(back, "old");

    ASSERT_TRUE(writeFileAtomically(f, "new"));
    EXPECT_TRUE(fs::exists(left.front())) << "a temporary just left may belong to a writer still at work";
    fs::last_write_time(left.front(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    ASSERT_TRUE(writeFileAtomically(f, "newer"));
    EXPECT_FALSE(fs::exists(left.front()));
    ASSERT_TRUE(readWholeFile(f, back));
    EXPECT_EQ(back, "newer");
    fs::remove_all(dir);
}

namespace {

mode_t modeOf(const fs::path& f) {
    struct stat st {};
    EXPECT_EQ(::stat(f.c_str(), &st), 0) << f;
    return st.st_mode & 07777;
}

// Sets the process's umask for a scope.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved_); }

private:
    mode_t saved_;
};

} // namespace

// A save keeps the mode of the file it replaces, whatever the umask: a file the user made private stays so. A new
// file gets 0666 less the umask, or 0600 when it is to be the owner's alone.
TEST(AtomicFile, ASaveKeepsTheReplacedFilesModeAndANewFileFollowsTheUmask) {
    const fs::path dir = fs::temp_directory_path() / ("atomic_mode_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        const ScopedUmask umask(mask);
        for (const mode_t kept : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0444}}) {
            SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask << ", file " << kept);
            const fs::path f = dir / "settings.ini";
            ASSERT_TRUE(writeFileAtomically(f, "old"));
            ASSERT_EQ(::chmod(f.c_str(), kept), 0);
            for (const NewFile newFile : {NewFile::Usual, NewFile::OwnerOnly}) {
                ASSERT_TRUE(writeFileAtomically(f, "new", nullptr, newFile));
                EXPECT_EQ(modeOf(f), kept);
            }
            fs::remove(f);
        }
        const fs::path usual = dir / "usual.ini", owner = dir / "owner.ini";
        ASSERT_TRUE(writeFileAtomically(usual, "x"));
        ASSERT_TRUE(writeFileAtomically(owner, "x", nullptr, NewFile::OwnerOnly));
        EXPECT_EQ(modeOf(usual), 0666 & ~mask) << std::oct << mask;
        EXPECT_EQ(modeOf(owner), 0600) << std::oct << mask;
        fs::remove(usual);
        fs::remove(owner);
    }
    fs::remove_all(dir);
}

// The replacement keeps the file's group too, when the user may give it that group (root may give any; another
// user one of the groups he is in).
TEST(AtomicFile, ASaveKeepsTheReplacedFilesGroup) {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    gid_t other = ::getegid();
    if (::geteuid() == 0)
        other = ::getegid() == 1 ? 2 : 1;
    for (const gid_t g : groups)
        if (g != ::getegid())
            other = g;
    if (other == ::getegid())
        GTEST_SKIP() << "the user is in one group only, so no file of his can have another";
    const fs::path dir = fs::temp_directory_path() / ("atomic_group_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path f = dir / "settings.ini";
    ASSERT_TRUE(writeFileAtomically(f, "old"));
    ASSERT_EQ(::chown(f.c_str(), static_cast<uid_t>(-1), other), 0);
    ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(f, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, other);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    fs::remove_all(dir);
}

namespace {

// A folder of its own for a test, removed at its end.
struct Folder {
    explicit Folder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    // Every name in the folder and below it, links as links, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            all.push_back(it->path().lexically_relative(path).string());
        EXPECT_FALSE(ec) << ec.message();
        std::sort(all.begin(), all.end());
        return all;
    }
    fs::path path;
};

std::string linkText(const fs::path& link) {
    std::error_code ec;
    return fs::read_symlink(link, ec).string();
}

} // namespace

// A save through a symbolic link writes the file the link leads to, in that file's folder, and leaves every link of
// the chain as it was: the player's file elsewhere gets the change, keeping its mode.
TEST(AtomicFile, AWriteThroughALinkWritesTheFileItLeadsToAndKeepsTheLink) {
    struct Shape {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // each link (under the folder) and what it holds
    };
    const Folder dir("atomic_link");
    const std::string kept = (dir.path / "kept" / "settings.ini").string();
    const Shape shapes[] = {
        {"an absolute link", {{"game/settings.ini", kept}}},
        {"a relative link", {{"game/settings.ini", "../kept/settings.ini"}}},
        {"a link in the same folder", {{"kept/mine.ini", "settings.ini"}}},
        {"a chain of two links",
         {{"game/settings.ini", (dir.path / "middle" / "next.ini").string()},
          {"middle/next.ini", "../kept/settings.ini"}}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path / "kept");
        ASSERT_TRUE(writeFileAtomically(kept, "old"));
        ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
        for (const auto& [link, target] : s.links) {
            fs::create_directories((dir.path / link).parent_path());
            fs::create_symlink(target, dir.path / link);
        }
        const std::vector<std::string> before = dir.names();
        const fs::path place = dir.path / s.links.front().first;

        ASSERT_TRUE(writeFileAtomically(place, "new"));
        std::string back;
        ASSERT_TRUE(readWholeFile(kept, back));
        EXPECT_EQ(back, "new");
        EXPECT_EQ(modeOf(kept), 0640u);
        for (const auto& [link, target] : s.links) {
            EXPECT_TRUE(fs::is_symlink(dir.path / link)) << link;
            EXPECT_EQ(linkText(dir.path / link), target) << link;
        }
        EXPECT_EQ(dir.names(), before) << "a file was added or removed";
        const std::optional<fs::path> behind = fileBehindLinks(place);
        ASSERT_TRUE(behind.has_value());
        EXPECT_TRUE(fs::equivalent(*behind, kept)) << *behind;
    }
}

// Through a link that leads to no plain file nothing is written: a link that leads nowhere (a new file is made only
// where nothing at all stands, not at the end of a link the player may have left to a file he moved), a chain that
// loops, a link to a folder or a FIFO. The reason names the place, and everything stays as it was, with nothing
// made where the link points.
TEST(AtomicFile, AWriteThroughALinkToNoPlainFileIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& place, const fs::path& elsewhere)> make;
    };
    const Case cases[] = {
        {"a link that leads nowhere",
         [](const fs::path& place, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "gone.ini", place); }},
        {"a link into a folder that is not there",
         [](const fs::path& place, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere / "gone" / "gone.ini", place);
         }},
        {"a chain of two whose end is missing",
         [](const fs::path& place, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere / "next.ini", place);
             fs::create_symlink("gone.ini", elsewhere / "next.ini");
         }},
        {"a chain that loops",
         [](const fs::path& place, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere / "next.ini", place);
             fs::create_symlink(place, elsewhere / "next.ini");
         }},
        {"a link to itself", [](const fs::path& place, const fs::path&) { fs::create_symlink(place, place); }},
        {"a link to a folder",
         [](const fs::path& place, const fs::path& elsewhere) {
             fs::create_directory(elsewhere / "folder");
             fs::create_symlink(elsewhere / "folder", place);
         }},
        {"a link to a FIFO",
         [](const fs::path& place, const fs::path& elsewhere) {
             ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
             fs::create_symlink(elsewhere / "fifo", place);
         }},
    };
    const Folder dir("atomic_nolink");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path / "game");
        fs::create_directories(dir.path / "elsewhere");
        const fs::path place = dir.path / "game" / "settings.ini";
        c.make(place, dir.path / "elsewhere");
        const std::vector<std::string> before = dir.names();
        std::string why;
        EXPECT_FALSE(writeFileAtomically(place, "new", &why));
        EXPECT_NE(why.find(place.string()), std::string::npos) << why;
        EXPECT_EQ(dir.names(), before);
    }
}

// Each kind of file has a bound far above what the program writes: a file of exactly that size is read whole, one
// byte more is refused as a file that cannot be read is, and not read at all. The files are sparse (no disk, and
// quick to make); the kernel's count of the bytes this process read shows that nothing of a refused one was.
TEST(AtomicFile, AFileLargerThanItsKindsBoundIsRefusedUnread) {
    const std::pair<FileKind, const char*> kinds[] = {
        {FileKind::ScoreFile, "a score file"}, {FileKind::Settings, "a settings file"},
        {FileKind::Level, "a level file"},     {FileKind::SavedGame, "a saved board"},
        {FileKind::Sound, "a sound"},          {FileKind::HelpPage, "a help page"},
        {FileKind::Picture, "a picture"},      {FileKind::Any, "a file of any kind"},
    };
    const Folder dir("atomic_bound");
    for (const auto& [kind, what] : kinds) {
        SCOPED_TRACE(what);
        const std::uint64_t largest = largestFile(kind);
        const fs::path f = dir.path / "file";
        {
            const test_support::HugeFileInPlace there(f, largest);
            ASSERT_TRUE(there.made());
            std::string out;
            EXPECT_TRUE(readWholeFile(f, out, kind));
            EXPECT_EQ(out.size(), largest);
        }
        for (const std::uint64_t size : {largest + 1, test_support::HugeFileInPlace::kGigabyte}) {
            const test_support::HugeFileInPlace there(f, size);
            ASSERT_TRUE(there.made());
            std::string out = "junk";
            const std::uint64_t before = test_support::bytesReadSoFar();
            EXPECT_FALSE(readWholeFile(f, out, kind)) << size;
            EXPECT_LT(test_support::bytesReadSoFar() - before, 4096u) << size;
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(there.stillThere());
        }
    }
}
