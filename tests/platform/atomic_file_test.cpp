// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
// name, and nothing a live writer may still be using or that belongs to another file.
TEST(AtomicFile, NextWriteRemovesStaleTemporariesOfItsOwnName) {
    const fs::path dir = fs::temp_directory_path() / ("atomic_stale_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto put = [&](const std::string& name, bool stale) {
        ASSERT_TRUE(writeFileAtomically(dir / name, std::string(340, 'k')));
        if (stale)
            fs::last_write_time(dir / name, old);
    };
    struct Case {
        const char* name;
        bool stale;   // not written for an hour
        bool removed; // by the next write of Recordes.dat
    };
    const Case cases[] = {
        {".Recordes.dat.a1B2c3", true, true},   {".Recordes.dat.ZZZZZZ", true, true},
        {".Recordes.dat.q9q9q9", false, false}, // just made: maybe a writer about to lock it
        {".Recordes.dat.locked", true, false},  // a live writer holds it
        {".Other.dat.a1B2c3", true, false},     {".Recordes.dat.a1B2c3d", true, false},
        {"Recordes.dat.a1B2c3", true, false},   {".Recordes.dat.a1-2c3", true, false},
    };
    for (const Case& c : cases)
        put(c.name, c.stale);
    const int held = ::open((dir / ".Recordes.dat.locked").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(writeFileAtomically(dir / "Recordes.dat", std::string(340, 'n')));
    ::close(held);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    std::string back;
    ASSERT_TRUE(readWholeFile(dir / "Recordes.dat", back));
    EXPECT_EQ(back, std::string(340, 'n'));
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
