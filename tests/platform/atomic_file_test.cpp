#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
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

TEST(AtomicFile, FailedWriteLeavesOldFileIntact) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path dir = fs::temp_directory_path() / ("atomic_ro_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path f = dir / "keep.dat";
    ASSERT_TRUE(writeFileAtomically(f, "old"));
    ::chmod(dir.c_str(), 0555);
    std::string why;
    EXPECT_FALSE(writeFileAtomically(f, "new", &why));
    EXPECT_FALSE(why.empty());
    ::chmod(dir.c_str(), 0755);
    std::string back;
    ASSERT_TRUE(readWholeFile(f, back));
    EXPECT_EQ(back, "old");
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
