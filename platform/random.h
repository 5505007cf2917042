// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock and the random generator the games use. Rules take a `Random&` so that a test can replay a deal or a
// game exactly; the program's one generator is seeded once from the clock.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // A number in [0, 1), as the classic Rnd.
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    // A whole number in [lo, hi].
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

private:
    std::mt19937_64 engine_;
};

// The program's generator, seeded from the clock the first time it is asked for.
Random& programRandom();

// Seconds since midnight, local time, with the fraction (the classic Timer function).
double secondsSinceMidnight();

// A monotonic millisecond count (the classic tick count).
std::uint32_t tickCount();

} // namespace platform
