// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_file.h"

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace scores;

namespace {

// Gives each test its own folder under the temp directory, named by process id and test name so
// runs do not collide. The file sits in a "tumble" subfolder, so a write must create that folder
// first.
class ScoreFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("scorefile_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers from an earlier run that never reached TearDown, so each test starts
        // with no file.
        fs::remove_all(dir);
        file = dir / "tumble" / "Recordes.dat";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string bytes() {
        std::string b;
        platform::readWholeFile(file, b);
        return b;
    }
    fs::path dir, file;
};

// Builds an entry with its name already padded or cut to the stored 30 bytes, so it compares equal
// to what a read returns.
HiscoreRecord rec(const std::string& name, std::int32_t score) {
    return {fitName(name), score};
}

} // namespace

TEST_F(ScoreFileTest, DefaultFileBytesForFallingBlocks) {
    ASSERT_TRUE(WriteScoreFile(file, defaultEntries("Tumble", 800)));
    const std::string b = bytes();
    // Ten entries of 34 bytes each: a 30-byte space-padded name and then a 4-byte score, 10 × 34 =
    // 340.
    ASSERT_EQ(b.size(), 340u);
    EXPECT_EQ(b.substr(0, 30), "Tumble 1" + std::string(22, ' '));
    EXPECT_EQ(b.substr(30, 4), std::string(4, '\0'));
    EXPECT_EQ(b.substr(34, 30), "Tumble 2" + std::string(22, ' '));
    // Entry 1 starts at byte 34, so its score starts at 34 + 30 = 64. 800 is 0x0320, stored low
    // byte first as 20 03 00 00.
    EXPECT_EQ(b.substr(64, 4), std::string("\x20\x03\x00\x00", 4));
    EXPECT_EQ(b.substr(306, 30), "Tumble 10" + std::string(21, ' '));
    EXPECT_EQ(b.substr(336, 4), std::string("\x20\x1c\x00\x00", 4)); // 7200

    ReadResult r = ReadScoreFile(file);
    EXPECT_EQ(r.status, ReadStatus::Ok);
    // Default entry i scores i × 800. After the descending sort, entry 10 with 7200 comes first
    // and entry 1 with 0 comes last.
    SortScores(r.table);
    EXPECT_EQ(shownName(r.table[0]), "Tumble 10" + std::string(21, ' '));
    EXPECT_EQ(r.table[0].EntryScore, 7200);
    EXPECT_EQ(r.table[9].EntryScore, 0);
}

TEST_F(ScoreFileTest, DefaultBestScoresOfEveryGame) {
    struct Case {
        const char* prefix;
        int step, best;
    };
    // Each best score is the last of ten entries counted from zero, so nine steps: 9 × 800 = 7200,
    // 9 × 35 = 315, and so on.
    for (const Case& c : {Case{"Tumble", 800, 7200},
                          {"vermes", 35, 315},
                          {"solitaire", 75, 675},
                          {"Gobble", 500, 4500},
                          {"Quintet", 15, 135},
                          {"BlackJack", 80, 720}}) {
        const ScoreTable t = defaultEntries(c.prefix, c.step);
        EXPECT_EQ(t[9].EntryScore, c.best) << c.prefix;
        EXPECT_EQ(t[0].EntryScore, 0);
        // Index 4 carries the name number 5 because names count from one.
        EXPECT_EQ(shownName(t[4]).substr(0, std::string(c.prefix).size() + 2), std::string(c.prefix) + " 5");
    }
}

TEST(ScoreFile, NamesAreFittedToThirtyBytes) {
    EXPECT_EQ(fitName(std::string(30, 'x')), std::string(30, 'x'));
    EXPECT_EQ(fitName(std::string(35, 'y')), std::string(30, 'y'));
    EXPECT_EQ(fitName(""), std::string(30, ' '));
    // The é becomes the single byte 0xE9, so four bytes are followed by 26 spaces.
    EXPECT_EQ(fitName("Jos\u00e9"), "Jos\xe9" + std::string(26, ' '));
    // Composed first; what the code page lacks is left out, never a question mark in its place.
    EXPECT_EQ(fitName("Rene\u0301"), "Ren\xe9" + std::string(26, ' '));
    // Neither ş nor the CJK character has a byte in the code page, so both are dropped and "Ayşe
    // 张" becomes "Aye ".
    EXPECT_EQ(fitName("Ay\u015fe \u5f20"), "Aye " + std::string(26, ' '));
    // A cleared name shows as nothing.
    EXPECT_EQ(shownName(HiscoreRecord{}), "");
}

TEST(ScoreFile, SortIsDescendingAndStable) {
    ScoreTable t = {rec("a", 5),  rec("b", 10), rec("c", 5), rec("d", -3),     rec("e", 0),
                    rec("f", 10), rec("g", 7),  rec("h", 0), rec("i", 100000), rec("j", 5)};
    SortScores(t);
    std::string order;
    for (const auto& e : t)
        order += e.EntryName[0];
    // Sorted by score from high to low, with tied entries kept in input order: i 100000; b and f
    // 10; g 7; a, c and j 5; e and h 0; d −3.
    EXPECT_EQ(order, "ibfgacjehd");
}

// Bytes past the 340-byte table come back in r.trailing. They survive a rewrite only when they are
// passed back to WriteScoreFile.
TEST_F(ScoreFileTest, LongerFileKeepsItsTailOnRewrite) {
    const std::string tail = "trailing bytes\x01\x02";
    ASSERT_TRUE(platform::writeFileAtomically(file, encodeScoreFile(defaultEntries("Tumble", 800)) + tail));
    ReadResult r = ReadScoreFile(file);
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.trailing, tail);
    r.table[0] = rec("New", 9999);
    ASSERT_TRUE(WriteScoreFile(file, r.table, r.trailing));
    const std::string b = bytes();
    EXPECT_EQ(b.size(), 340 + tail.size());
    EXPECT_EQ(b.substr(340), tail);
    EXPECT_EQ(b.substr(0, 3), "New");
}

TEST_F(ScoreFileTest, ShortMissingAndUnreadableFiles) {
    EXPECT_EQ(ReadScoreFile(file).status, ReadStatus::Missing);
    EXPECT_FALSE(fs::exists(file)); // reading creates nothing
    EXPECT_FALSE(ScoreFileExists(file));

    // 100 bytes: two whole entries, the third cut short stays cleared.
    const std::string whole = encodeScoreFile(defaultEntries("Tumble", 800));
    ASSERT_TRUE(platform::writeFileAtomically(file, whole.substr(0, 100)));
    ReadResult r = ReadScoreFile(file);
    EXPECT_EQ(r.status, ReadStatus::Short);
    EXPECT_EQ(r.size, 100u);
    EXPECT_EQ(r.table[1].EntryScore, 800);
    EXPECT_EQ(r.table[2], HiscoreRecord{});
    EXPECT_EQ(bytes(), whole.substr(0, 100)); // left as it was

    fs::remove(file);
    fs::create_directories(file); // a folder where the file should be
    // A folder at the path counts as no score file, and reading it gives Unreadable rather than
    // Missing.
    EXPECT_FALSE(ScoreFileExists(file));
    EXPECT_EQ(ReadScoreFile(file).status, ReadStatus::Unreadable);
}

TEST_F(ScoreFileTest, ScoresRoundTripAsSigned32Bits) {
    ScoreTable t;
    // The values cross the 16-bit and 32-bit limits, showing that all four bytes are written and
    // read back as a signed value.
    const std::int32_t values[] = {0, 1, -1, 32767, 32768, 65535, 65536, 2147483647, -2147483647 - 1, 4500};
    for (std::size_t i = 0; i < kEntries; ++i)
        t[i] = rec("p" + std::to_string(i), values[i]);
    ASSERT_TRUE(WriteScoreFile(file, t));
    EXPECT_EQ(ReadScoreFile(file).table, t);
}

TEST_F(ScoreFileTest, WriteCreatesMissingFoldersAndFailsCleanly) {
    // The write creates both missing folders, a and b, itself.
    ASSERT_TRUE(WriteScoreFile(dir / "a" / "b" / "Recordes.dat", defaultEntries("x", 1)));
    // A file standing where a folder should be: the write fails with a reason, nothing is left behind.
    ASSERT_TRUE(platform::writeFileAtomically(dir / "plain", "keep"));
    std::string why;
    // The empty braces pass no trailing bytes, and why receives the reason the write failed.
    EXPECT_FALSE(WriteScoreFile(dir / "plain" / "Recordes.dat", defaultEntries("x", 1), {}, &why));
    EXPECT_FALSE(why.empty());
    std::string b;
    platform::readWholeFile(dir / "plain", b);
    EXPECT_EQ(b, "keep");
}
