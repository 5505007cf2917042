// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_status.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace checkers {

void GameClock::add(int moreTenths) {
    // The carry runs only once the sum reaches 600: 590 plus 25 gives 615, which becomes one more
    // minute and 15 tenths.
    tenths += moreTenths;
    if (tenths >= 600) {
        minutes += tenths / 600;
        tenths %= 600;
    }
}

std::string ClockText(const GameClock& clock) {
    // Seconds are split from the tenths: 123 tenths print as "12.3" and 70 as "7.0".
    return std::to_string(clock.minutes) + " Min " + std::to_string(clock.tenths / 10) + "." +
           std::to_string(clock.tenths % 10) + " Sec";
}

GameClock GameClocks::total() const {
    // Minutes and tenths are summed apart, then add carries the tenths: 400 plus 300 tenths give
    // one more minute and 100 tenths.
    GameClock sum{player1.minutes + player2.minutes, 0};
    sum.add(player1.tenths + player2.tenths);
    return sum;
}

int TenthsFromMillis(std::uint32_t millis) {
    // Exact in integers: 50 ms is the half between two tenths; on a half the even tenth wins.
    const std::uint32_t whole = millis / 100, rest = millis % 100;
    std::uint32_t t = whole;
    // 3250 ms has an even whole of 32 and rest 50, so it stays 32; 3350 ms has an odd whole of 33
    // and becomes 34.
    if (rest > 50 || (rest == 50 && (whole & 1) != 0))
        ++t;
    return t > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(t);
}

std::optional<int> BoxNumber(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // One leading plus is dropped; a second one, as in "++5", makes the text no number.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    // Only the plain decimal forms: no hexadecimal, no "inf" or "nan".
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1-2" passes the character check but fails here, since
    // from_chars stops at the inner minus.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    value = std::nearbyint(value); // half to even
    // A rounded value outside int, such as 3e9, gives nothing rather than being clamped as
    // LeadingNumber does.
    if (value < static_cast<double>(INT_MIN) || value > static_cast<double>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace checkers
