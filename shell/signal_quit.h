// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the program through its normal close when it receives SIGINT, SIGTERM or SIGHUP, so the launcher's leaving
// runs (the display is switched back) instead of the process dying where it stands.

class QWidget;

namespace shell {

// Closes `window` on the first of those signals.
void closeOnTerminationSignals(QWidget* window);

} // namespace shell
