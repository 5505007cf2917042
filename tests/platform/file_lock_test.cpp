// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::FileLock;
using std::chrono::milliseconds;

namespace {

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("file_lock_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

} // namespace

// A lock file left on disk (by a copy killed while it held the lock, or by any earlier run) is taken at once; a
// copy that holds the lock keeps everyone else out until it dies, and its death frees it at once.
TEST(FileLock, ALockIsHeldOnlyWhileItsHolderLives) {
    const Folder dir;
    const fs::path file = dir.path / "Recordes.dat";
    std::ofstream(FileLock::lockFileOf(file)).put('\0');
    {
        const FileLock left(file, milliseconds(0));
        EXPECT_TRUE(left.held());
        EXPECT_FALSE(left.busy());
    }

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const FileLock lock(file);
        const char held = lock.held() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) == 1)
            for (;;)
                ::pause();
        ::_exit(1);
    }
    ::close(ready[1]);
    char held = 0;
    while (::read(ready[0], &held, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    for (const int wait : {0, 30}) {
        const FileLock kept(file, milliseconds(wait));
        EXPECT_FALSE(kept.held()) << wait;
        EXPECT_TRUE(kept.busy()) << wait;
    }
    {
        // A lock that names no wait of its own waits the usual time, never for ever.
        const platform::ScopedLockWait shortWait(milliseconds(30));
        const FileLock kept(file);
        EXPECT_FALSE(kept.held());
        EXPECT_TRUE(kept.busy());
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(fs::exists(FileLock::lockFileOf(file)));
    const FileLock after(file, milliseconds(0));
    EXPECT_TRUE(after.held());
    EXPECT_FALSE(after.busy());
}

// Two locks of one file in one process exclude each other as two copies do; the second is had once the first
// is let go.
TEST(FileLock, ASecondLockWaitsOnlyAsLongAsItIsAllowed) {
    const Folder dir;
    const fs::path file = dir.path / "a" / "settings.ini";
    auto first = std::make_unique<FileLock>(file);
    ASSERT_TRUE(first->held());
    {
        const FileLock second(file, milliseconds(20));
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
    }
    first.reset();
    const FileLock second(file, milliseconds(20));
    EXPECT_TRUE(second.held());
}

// A lock file that cannot be made (here a folder stands in its place, which binds root too) is neither held nor
// busy, whether the lock waits or not: the caller goes on unlocked.
TEST(FileLock, ALockFileThatCannotBeMadeIsNeitherHeldNorBusy) {
    const Folder dir;
    const fs::path file = dir.path / "settings.ini";
    fs::create_directories(FileLock::lockFileOf(file));
    const FileLock unbounded(file);
    EXPECT_FALSE(unbounded.held());
    EXPECT_FALSE(unbounded.busy());
    const FileLock bounded(file, milliseconds(20));
    EXPECT_FALSE(bounded.held());
    EXPECT_FALSE(bounded.busy());
}

// A copy that reaches a file through a symbolic link and one that reaches it directly (or through another link) take
// the same lock, beside the file the links lead to, so they exclude each other as two copies of one path do. A link
// that leads nowhere has its lock beside it, and nothing is made where it points.
TEST(FileLock, ALinkAndTheFileItLeadsToShareOneLock) {
    const Folder dir;
    const fs::path file = dir.path / "shared" / "Recordes.dat";
    fs::create_directories(file.parent_path());
    std::ofstream(file).put('x');
    fs::create_directories(dir.path / "mine");
    fs::create_directories(dir.path / "yours");
    fs::create_symlink(file, dir.path / "mine" / "Recordes.dat");
    fs::create_symlink("../shared/Recordes.dat", dir.path / "yours" / "Recordes.dat");
    fs::create_symlink(dir.path / "yours" / "Recordes.dat", dir.path / "mine" / "chain.dat");
    const fs::path ways[] = {file, dir.path / "mine" / "Recordes.dat", dir.path / "yours" / "Recordes.dat",
                             dir.path / "mine" / "chain.dat"};
    for (const fs::path& first : ways) {
        const FileLock held(first, milliseconds(0));
        ASSERT_TRUE(held.held()) << first;
        for (const fs::path& second : ways) {
            const FileLock other(second, milliseconds(0));
            EXPECT_FALSE(other.held()) << first << " then " << second;
            EXPECT_TRUE(other.busy()) << first << " then " << second;
        }
    }
    EXPECT_TRUE(fs::exists(dir.path / "shared" / ".Recordes.dat.lock"));
    EXPECT_FALSE(fs::exists(dir.path / "mine" / ".Recordes.dat.lock"));
    EXPECT_FALSE(fs::exists(dir.path / "yours" / ".Recordes.dat.lock"));

    fs::create_symlink(dir.path / "gone" / "Recordes.dat", dir.path / "mine" / "gone.dat");
    const FileLock dangling(dir.path / "mine" / "gone.dat", milliseconds(0));
    EXPECT_TRUE(dangling.held());
    EXPECT_TRUE(fs::exists(dir.path / "mine" / ".gone.dat.lock"));
    EXPECT_FALSE(fs::exists(dir.path / "gone"));
}
