// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of games: every game's row, as the game's own folder describes it. The program, the windows benchmark
// and the accessibility walk build their launcher from here, so they open every game exactly as the program does.

#include "shell/game_info.h"

#include <vector>

namespace app {

// Every game's row, in the order of the strip's pages and buttons.
std::vector<shell::GameInfo> games();

} // namespace app
