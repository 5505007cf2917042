// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the launcher with its table of games.

#include "app/game_windows.h"
#include "scores/frm_send_hiscore.h"
#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/signal_quit.h"
#include "shell/window_system.h"

#include "platform/display_modes.h"

#include <QApplication>

int main(int argc, char** argv) {
    shell::prepareWindowSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorrel");
    QApplication::setApplicationVersion(QUORREL_VERSION);
    QApplication::setOrganizationName("quorrel");
    QApplication::setDesktopFileName("org.quorrel.Quorrel");

    frmMain launcher(platform::displayModes(), app::games());
    // The games show their boxes over the launcher.
    shell::setBoxOwner(&launcher);
    launcher.setSendHiScore([](QWidget* owner) {
        scores::frmSendHiScore dialog(owner);
        dialog.exec();
    });
    shell::closeOnTerminationSignals(&launcher);
    if (!launcher.startUp())
        return 0;
    return app.exec();
}
