// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every folder of games/ with the function that makes its row, as tests/app/CMakeLists.txt finds them while the
// build is configured: a new game's folder is listed without a line here.

#include "shell/game_info.h"

#include <vector>

namespace test_support {

struct GameFolder {
    const char* name;
    // None when the folder has no `<folder>_info.h` declaring its row in one namespace.
    shell::GameInfo (*row)();
};

extern const std::vector<GameFolder> kGameFolders;

} // namespace test_support
