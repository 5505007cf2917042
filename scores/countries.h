// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The countries a player can give with a score sent by mail, in the order the lists show them.

#include <array>

namespace scores {

constexpr int kCountryCount = 238;
const std::array<const char*, kCountryCount>& countryList();

} // namespace scores
