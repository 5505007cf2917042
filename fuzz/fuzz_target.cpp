// SPDX-License-Identifier: GPL-3.0-or-later
// One libFuzzer target: runs the property check named by QUORREL_FUZZ_TARGET on every input and stops at the
// first failed property, as at a crash, so that libFuzzer keeps the input.

#include "checks/checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzcheck::Target* target = fuzzcheck::findTarget(QUORREL_FUZZ_TARGET);
    if (!target)
        std::abort();
    if (const fuzzcheck::Failure failure = target->check(std::string_view(reinterpret_cast<const char*>(data), size))) {
        std::fprintf(stderr, "property failed (%s): %s\n", target->name, failure->c_str());
        std::abort();
    }
    return 0;
}
