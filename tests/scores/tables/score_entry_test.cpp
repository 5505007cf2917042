// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_entry.h"

#include "platform/atomic_file.h"
#include "tests/support/other_copy_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <tuple>

namespace fs = std::filesystem;
using namespace scores;

namespace {

class ScoreEntryTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("score_entry_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = dir / "tumble" / "Recordes.dat";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string bytes() const {
        std::string b;
        platform::readWholeFile(file, b);
        return b;
    }
    ScoreTable onDisk() const {
        ScoreTable t = ReadScoreFile(file).table;
        SortScores(t);
        return t;
    }
    // Prompts that answer `name` and count what was asked.
    EntryPrompts answering(std::optional<std::string> name, bool replace = false) {
        EntryPrompts p;
        p.damaged = [this](const ReadResult& r) { told.push_back(r.size); };
        p.askName = [this, name] {
            ++namesAsked;
            if (duringNameBox)
                duringNameBox();
            return name;
        };
        p.replaceDamaged = [this, replace] {
            ++replaceAsked;
            return replace;
        };
        return p;
    }

    static std::vector<std::pair<std::string, std::int32_t>> rows(const ScoreTable& t) {
        std::vector<std::pair<std::string, std::int32_t>> out;
        for (const HiscoreRecord& r : t) {
            std::string n = shownName(r);
            n.erase(n.find_last_not_of(' ') + 1);
            out.emplace_back(n, r.EntryScore);
        }
        return out;
    }

    fs::path dir, file;
    const ScoreTable defaults = defaultEntries("Tumble", 800); // 0, 800, ..., 7200
    std::vector<std::size_t> told;
    int namesAsked = 0;
    int replaceAsked = 0;
    std::function<void()> duringNameBox;
};

HiscoreRecord rec(const std::string& name, std::int32_t score) {
    return {fitName(name), score};
}

} // namespace

// Which scores are entered, where they stand, and what is asked on the way.
TEST_F(ScoreEntryTest, TenthEntryRuleTiesAndDeclinedNames) {
    struct Case {
        const char* what;
        std::optional<std::int32_t> score;
        std::optional<std::string> name;
        bool asked;
        bool entered;
        int row; // where "Ann" stands afterwards, -1 when not in the table
    };
    const Case cases[] = {
        {"no score: the table is only shown", std::nullopt, "Ann", false, false, -1},
        {"equal to the tenth entry", 0, "Ann", false, false, -1},
        {"below the tenth entry", -5, "Ann", false, false, -1},
        {"just above the tenth entry", 1, "Ann", true, true, 9},
        {"ties go below older entries", 4000, "Ann", true, true, 5},
        {"ties with the best go second", 7200, "Ann", true, true, 1},
        {"a new best", 9000, "Ann", true, true, 0},
        {"past 16 bits, kept whole", 100000, "Ann", true, true, 0},
        {"the name box declined", 9000, std::nullopt, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_TRUE(WriteScoreFile(file, defaults));
        const std::string before = bytes();
        namesAsked = 0;
        const EntryResult r = enterScore(file, defaults, c.score, answering(c.name));
        EXPECT_EQ(namesAsked, c.asked ? 1 : 0);
        EXPECT_EQ(r.entered, c.entered);
        EXPECT_FALSE(r.created);
        EXPECT_EQ(bytes() != before, c.entered);
        EXPECT_EQ(r.table, onDisk());
        const auto at = std::find(r.table.begin(), r.table.end(), rec("Ann", c.score.value_or(0)));
        EXPECT_EQ(at == r.table.end() ? -1 : static_cast<int>(at - r.table.begin()), c.row);
        if (c.entered) {
            // The lowest default entry made way; the rest stand best first.
            EXPECT_EQ(std::count(r.table.begin(), r.table.end(), defaults[0]), 0);
            EXPECT_TRUE(std::is_sorted(r.table.begin(), r.table.end(),
                                       [](const auto& a, const auto& b) { return a.EntryScore > b.EntryScore; }));
        }
        EXPECT_TRUE(told.empty());
    }
}

// Reading a missing file shows its default entries and writes nothing, not even its folder or a lock file; the entry
// of a score makes it, from the defaults and the new entry.
TEST_F(ScoreEntryTest, AMissingFileIsMadeOnlyByAnEntryFromTheDefaults) {
    for (const auto& [what, score, name] :
         {std::tuple<const char*, std::optional<std::int32_t>, const char*>{"no score", std::nullopt, "Ann"},
          {"a score that is not entered", 0, "Ann"},
          {"a score whose name is declined", 100, nullptr}}) {
        SCOPED_TRACE(what);
        const EntryResult shown =
            enterScore(file, defaults, score, answering(name ? std::optional<std::string>(name) : std::nullopt));
        EXPECT_FALSE(shown.created || shown.entered);
        EXPECT_EQ(rows(shown.table).front(), (std::pair<std::string, std::int32_t>{"Tumble 10", 7200}));
        EXPECT_FALSE(fs::exists(dir));
    }
    const EntryResult r = enterScore(file, defaults, 100, answering("Ann"));
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.entered);
    EXPECT_EQ(rows(onDisk()).back(), (std::pair<std::string, std::int32_t>{"Ann", 100}));
    EXPECT_EQ(rows(onDisk()).front(), (std::pair<std::string, std::int32_t>{"Tumble 10", 7200}));
}

TEST_F(ScoreEntryTest, BytesAfterTheTableAreKept) {
    ASSERT_TRUE(WriteScoreFile(file, defaults, "TAIL"));
    EXPECT_TRUE(enterScore(file, defaults, 100, answering("Ann")).entered);
    ASSERT_EQ(bytes().size(), 344u);
    EXPECT_EQ(bytes().substr(340), "TAIL");
}

// The fault two copies of the program met: the table read before the name box was written back after it, and the
// entry the other copy made meanwhile was gone.
TEST_F(ScoreEntryTest, AnEntryWrittenWhileTheNameBoxIsOpenIsKept) {
    ASSERT_TRUE(WriteScoreFile(file, defaults));
    duringNameBox = [this] {
        // The other copy enters its score while this one's box is open.
        EntryPrompts other;
        other.askName = [] { return std::optional<std::string>("Bob"); };
        ASSERT_TRUE(enterScore(file, defaults, 5000, other).entered);
    };
    const EntryResult r = enterScore(file, defaults, 3000, answering("Ann"));
    EXPECT_TRUE(r.entered);
    const auto got = rows(onDisk());
    EXPECT_NE(std::find(got.begin(), got.end(), std::pair<std::string, std::int32_t>{"Bob", 5000}), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::pair<std::string, std::int32_t>{"Ann", 3000}), got.end());
    // The two lowest defaults made way, one for each.
    EXPECT_EQ(got.back(), (std::pair<std::string, std::int32_t>{"Tumble 3", 1600}));
    EXPECT_EQ(r.table, onDisk());
}

TEST_F(ScoreEntryTest, AScoreThatBetterEntriesPushedOutMeanwhileIsNotWritten) {
    ASSERT_TRUE(WriteScoreFile(file, defaults));
    ScoreTable better;
    for (std::size_t i = 0; i < kEntries; ++i)
        better[i] = rec("Pro " + std::to_string(i), 10000 + static_cast<std::int32_t>(i));
    duringNameBox = [&] { ASSERT_TRUE(WriteScoreFile(file, better)); };
    const std::string expected = encodeScoreFile(better);
    const EntryResult r = enterScore(file, defaults, 100, answering("Ann"));
    EXPECT_FALSE(r.entered);
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(r.table, onDisk());
}

TEST_F(ScoreEntryTest, DamagedFilesAreToldAndReplacedOnlyWithConsent) {
    const std::string whole = encodeScoreFile(defaults);
    struct Case {
        const char* what;
        std::optional<std::int32_t> score;
        bool consent;
        bool replaced;
    };
    const Case cases[] = {
        {"shown only", std::nullopt, false, false},
        {"a score, replacing refused", 9000, false, false},
        {"a score, replacing agreed", 9000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        told.clear();
        replaceAsked = 0;
        ASSERT_TRUE(platform::writeFileAtomically(file, whole.substr(0, 200)));
        const EntryResult r = enterScore(file, defaults, c.score, answering("Ann", c.consent));
        EXPECT_EQ(told, std::vector<std::size_t>{200});
        EXPECT_EQ(replaceAsked, c.score ? 1 : 0);
        EXPECT_EQ(r.entered, c.replaced);
        if (c.replaced) {
            // The five whole entries and the new one; the five missing ones are cleared rows.
            EXPECT_EQ(bytes().size(), 340u);
            EXPECT_EQ(rows(onDisk()).front(), (std::pair<std::string, std::int32_t>{"Ann", 9000}));
            EXPECT_EQ(rows(onDisk())[1], (std::pair<std::string, std::int32_t>{"Tumble 5", 3200}));
        } else {
            EXPECT_EQ(bytes(), whole.substr(0, 200));
            EXPECT_EQ(r.table[0].EntryScore, 3200); // the whole entries read are shown
        }
    }
}

TEST_F(ScoreEntryTest, AFileDamagedWhileTheNameBoxIsOpenIsReplacedOnlyWithConsent) {
    ASSERT_TRUE(WriteScoreFile(file, defaults));
    const std::string damaged = encodeScoreFile(defaults).substr(0, 100);
    duringNameBox = [&] { ASSERT_TRUE(platform::writeFileAtomically(file, damaged)); };
    EXPECT_FALSE(enterScore(file, defaults, 9000, answering("Ann", false)).entered);
    EXPECT_EQ(replaceAsked, 1);
    EXPECT_EQ(bytes(), damaged);
    duringNameBox = nullptr;
    ASSERT_TRUE(WriteScoreFile(file, defaults));
    duringNameBox = [&] { ASSERT_TRUE(platform::writeFileAtomically(file, damaged)); };
    EXPECT_TRUE(enterScore(file, defaults, 9000, answering("Ann", true)).entered);
    EXPECT_EQ(rows(onDisk()).front(), (std::pair<std::string, std::int32_t>{"Ann", 9000}));
}

TEST_F(ScoreEntryTest, AFailedWriteIsReportedAndTheFileIsLeftAsItWas) {
    // A plain file stands where the game's folder should be.
    fs::create_directories(dir);
    ASSERT_TRUE(platform::writeFileAtomically(dir / "tumble", "not a folder"));
    const EntryResult r = enterScore(file, defaults, 100, answering("Ann"));
    EXPECT_FALSE(r.created);
    EXPECT_FALSE(r.entered);
    EXPECT_FALSE(r.writeError.empty());
    // The table still shows, with the entry it would have held.
    EXPECT_EQ(rows(r.table).back(), (std::pair<std::string, std::int32_t>{"Ann", 100}));
}

// Another copy that keeps the score file's lock (stopped, in a debugger, on a stalled network home) is waited for
// only the usual while. The player is then asked whether to try again, with the name kept: Cancel leaves the file as
// it was and says so in the result; Retry once the other copy went on enters the score. Nothing waits for ever.
TEST_F(ScoreEntryTest, AFileAnotherCopyKeepsLockedIsOfferedAgainAndNeverWaitedForWithoutEnd) {
    struct Case {
        const char* what;
        bool fileThere;
        std::vector<bool> retries; // the answers to "try again?", in order
        int letGoAt;               // the other copy lets go while this question is open (-1: never)
        bool entered;
    };
    const Case cases[] = {
        {"cancelled at once", true, {false}, -1, false},
        {"retried while still held, then cancelled", true, {true, false}, -1, false},
        {"retried once the other copy let go", true, {true, true}, 1, true},
        {"a missing file is made only when the entry can be written", false, {true}, 0, true},
        {"a missing file stays missing when cancelled", false, {false}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.fileThere) {
            ASSERT_TRUE(WriteScoreFile(file, defaults));
        }
        const std::string before = bytes();
        auto other = std::make_unique<test_support::OtherCopyLock>(file);
        ASSERT_TRUE(other->held());
        namesAsked = 0;
        std::size_t retriesAsked = 0;
        EntryPrompts p = answering("Ann");
        p.retryLocked = [&] {
            const std::size_t at = retriesAsked++;
            if (at >= c.retries.size())
                return false;
            // Asked with nothing held: the other copy is still seen to hold the file.
            EXPECT_EQ(bytes(), before);
            if (static_cast<int>(at) == c.letGoAt)
                other.reset();
            return static_cast<bool>(c.retries[at]);
        };
        const EntryResult r = enterScore(file, defaults, 9000, p);
        EXPECT_EQ(namesAsked, 1);
        EXPECT_EQ(retriesAsked, c.retries.size());
        EXPECT_EQ(r.entered, c.entered);
        EXPECT_EQ(r.busy, !c.entered);
        EXPECT_TRUE(r.writeError.empty());
        if (c.entered) {
            EXPECT_EQ(rows(onDisk()).front(), (std::pair<std::string, std::int32_t>{"Ann", 9000}));
            EXPECT_EQ(r.table, onDisk());
        } else {
            EXPECT_EQ(bytes(), before);
            EXPECT_EQ(fs::exists(file), c.fileThere);
        }
    }
}

// Only showing the table while another copy keeps the lock reads the file as it stands and asks nothing.
TEST_F(ScoreEntryTest, ShowingATableAnotherCopyKeepsLockedReadsItWithoutWaiting) {
    ASSERT_TRUE(WriteScoreFile(file, defaults));
    const test_support::OtherCopyLock other(file);
    ASSERT_TRUE(other.held());
    EntryPrompts p = answering("Ann");
    int retriesAsked = 0;
    p.retryLocked = [&] {
        ++retriesAsked;
        return false;
    };
    for (const std::optional<std::int32_t> score : {std::optional<std::int32_t>(), std::optional<std::int32_t>(-5)}) {
        const EntryResult r = enterScore(file, defaults, score, p);
        EXPECT_EQ(r.table, onDisk());
        EXPECT_FALSE(r.busy);
    }
    EXPECT_EQ(retriesAsked, 0);
    EXPECT_EQ(namesAsked, 0);
}

// Two copies of the program entering scores into one file at once lose no entry. Each copy enters rising scores,
// the two interleaved; after every entry a copy finds in the file each score it entered that still belongs there
// (above the tenth entry), and at the end the table holds the ten best of all.
TEST_F(ScoreEntryTest, TwoProcessesEnteringAtOnceLoseNoEntry) {
    ASSERT_TRUE(WriteScoreFile(file, defaults));
    constexpr int kRounds = 100;
    const auto run = [&](int copy) {
        const std::string name = "copy " + std::to_string(copy);
        std::vector<std::int32_t> mine;
        int lost = 0;
        for (int i = 0; i < kRounds; ++i) {
            const std::int32_t score = 10000 + 2 * i + copy;
            EntryPrompts p;
            p.askName = [&] { return std::optional<std::string>(name); };
            const EntryResult r = enterScore(file, defaults, score, p);
            if (r.entered)
                mine.push_back(score);
            else if (r.table[kEntries - 1].EntryScore < score)
                ++lost; // it belonged in the table and was not written
            for (std::int32_t s : mine)
                if (s > r.table[kEntries - 1].EntryScore &&
                    std::find(r.table.begin(), r.table.end(), rec(name, s)) == r.table.end())
                    ++lost;
        }
        return lost;
    };
    pid_t children[2];
    for (int copy = 0; copy < 2; ++copy) {
        children[copy] = ::fork();
        ASSERT_GE(children[copy], 0);
        if (children[copy] == 0)
            ::_exit(std::min(run(copy), 100));
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "entries a copy lost";
    }
    std::set<std::int32_t> kept;
    for (const HiscoreRecord& r : onDisk())
        kept.insert(r.EntryScore);
    std::set<std::int32_t> expected;
    for (int s = 10000 + 2 * kRounds - 10; s < 10000 + 2 * kRounds; ++s)
        expected.insert(s);
    EXPECT_EQ(kept, expected);
}
