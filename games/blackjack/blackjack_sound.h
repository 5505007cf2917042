// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's sounds, from the program's "music\blackjack\" folder, in the background: a new sound stops the one
// still playing; a missing file sounds the desktop's default alert instead.

#include "blackjack_rules.h"

namespace blackjack {

void playSound(Sound s);

} // namespace blackjack
