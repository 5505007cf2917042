// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base64 with the standard alphabet and "=" padding, in one line (no line breaks), as the SMTP login uses it.

#include <string>
#include <string_view>

namespace scores {

// The Base64 text of the given bytes; an empty input gives an empty text.
std::string Base64Encode(std::string_view bytes);

} // namespace scores
