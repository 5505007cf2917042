// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <chrono>
#include <ctime>

namespace platform {

// Seeded once from the clock's raw count; the function-local static gives every later caller the
// same generator.
Random& programRandom() {
    static Random r(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return r;
}

double secondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The fraction of the current second: 1000.25 seconds since the epoch less the 1000 that
    // to_time_t gives leaves 0.25.
    const double frac = duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

std::uint32_t tickCount() {
    using namespace std::chrono;
    // Cut to 32 bits, the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace platform
