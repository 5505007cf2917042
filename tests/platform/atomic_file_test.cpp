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
