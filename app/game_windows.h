// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's table of games: the window each row opens. The program, the windows benchmark and the
// accessibility walk fill their launcher from here, so they open every game exactly as the program does.

class frmMain;

namespace app {

// One factory per game row of the launcher.
void fillGameTable(frmMain& launcher);

} // namespace app
