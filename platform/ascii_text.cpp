// SPDX-License-Identifier: GPL-3.0-or-later
#include "ascii_text.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace platform {

double strtodInC(const char* text, char** end) {
    // Made once and kept for the program's life; "C" is always there.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return ::strtod_l(text, end, c);
}

} // namespace platform
