// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the launcher and fills its table of games.

#include "app/game_windows.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/falling_blocks/frm_tumble_2player.h"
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

    frmMain launcher(platform::displayModes());
    // The games show their boxes over the launcher.
    shell::setBoxOwner(&launcher);
    launcher.setSendHiScore([](QWidget* owner) {
        scores::frmSendHiScore dialog(owner);
        dialog.exec();
    });
    app::fillGameTable(launcher);
    // The two falling-block windows open each other in the launcher; Esc in the match closes the launcher.
    falling_blocks::frmTumble::openTwoPlayer = [&launcher] {
        launcher.showChild(new falling_blocks::frmTumble_2Player);
    };
    falling_blocks::frmTumble_2Player::openOnePlayer = [&launcher] {
        launcher.showChild(new falling_blocks::frmTumble);
    };
    falling_blocks::frmTumble_2Player::endProgram = [&launcher] { launcher.close(); };
    shell::closeOnTerminationSignals(&launcher);
    if (!launcher.startUp())
        return 0;
    return app.exec();
}
