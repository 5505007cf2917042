#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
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
