// SPDX-License-Identifier: GPL-3.0-or-later
// Replays every committed seed and regression input of each fuzz target through its property check, so that the
// suite keeps every fault the fuzzing found mended, with the normal compiler and no fuzzing engine.

#include "checks/checks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace fuzzcheck {
// Test names show the target's name.
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}
} // namespace fuzzcheck

namespace {

class FuzzInputs : public testing::TestWithParam<fuzzcheck::Target> {};

TEST_P(FuzzInputs, EveryCommittedInputKeepsItsProperties) {
    const fuzzcheck::Target target = GetParam();
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(QUORREL_FUZZ_INPUTS) / kind / target.name;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file())
                continue;
            const auto bytes = fuzzcheck::fileBytes(e.path());
            ASSERT_TRUE(bytes.has_value()) << e.path();
            const fuzzcheck::Failure failure = target.check(*bytes);
            EXPECT_FALSE(failure.has_value()) << e.path() << ": " << failure.value_or("");
            ++inputs;
        }
    }
    // A target without any seed would start from nothing in CI.
    EXPECT_GT(inputs, 0) << "no committed input for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         testing::ValuesIn(fuzzcheck::targets().begin(), fuzzcheck::targets().end()),
                         [](const testing::TestParamInfo<fuzzcheck::Target>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
