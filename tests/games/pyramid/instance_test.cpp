// SPDX-License-Identifier: GPL-3.0-or-later
// Whether another copy of the program runs, asked by copies started as child processes: each answers once, at its
// start, as the program does.

#include "games/pyramid/pyramid_instance.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A copy of the program that has asked whether another one runs and keeps running until it quits or is killed.
class CopyOfTheProgram {
public:
    CopyOfTheProgram() {
        int answer[2];
        int release[2];
        if (::pipe(answer) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            const char told = pyramid::anotherCopyOfTheProgramRuns() ? 'y' : 'n';
            char quit = 0;
            if (::write(answer[1], &told, 1) == 1)
                while (::read(release[0], &quit, 1) < 0 && errno == EINTR) {
                }
            ::_exit(0);
        }
        ::close(answer[1]);
        ::close(release[0]);
        release_ = release[1];
        char told = 0;
        while (::read(answer[0], &told, 1) < 0 && errno == EINTR) {
        }
        ::close(answer[0]);
        EXPECT_TRUE(told == 'y' || told == 'n') << "the copy gave no answer";
        toldAnotherRuns_ = told == 'y';
    }
    ~CopyOfTheProgram() { quit(); }
    CopyOfTheProgram(const CopyOfTheProgram&) = delete;
    CopyOfTheProgram& operator=(const CopyOfTheProgram&) = delete;

    bool toldAnotherRuns() const { return toldAnotherRuns_; }

    // Lets the copy end as a program does (later copies inherit the pipe, so it is told by a byte, not by its end).
    void quit() {
        if (pid_ <= 0)
            return;
        const char bye = 'q';
        EXPECT_EQ(::write(release_, &bye, 1), 1);
        reap();
    }
    void kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        reap();
    }

private:
    void reap() {
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int release_ = -1;
    bool toldAnotherRuns_ = false;
};

} // namespace

// Only a copy that is still running counts: neither an empty lock file a killed copy left (older versions left
// "quorrel.running.lock") nor the lock of a copy killed while it ran makes a new copy think it is the second.
TEST(PyramidInstance, OnlyACopyStillRunningCountsAsAnother) {
    const std::filesystem::path root = platform::ProgramFolder::dataRoot();
    ASSERT_TRUE(platform::writeFileAtomically(root / "quorrel.running.lock", ""));

    CopyOfTheProgram first;
    EXPECT_FALSE(first.toldAnotherRuns());
    CopyOfTheProgram second;
    EXPECT_TRUE(second.toldAnotherRuns());
    second.quit();
    first.kill();

    CopyOfTheProgram third;
    EXPECT_FALSE(third.toldAnotherRuns());
    third.quit();
    std::filesystem::remove(root / "quorrel.running.lock");
}
