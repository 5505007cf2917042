// Starts the launcher and fills its table of games.

#include "shell/frm_main.h"
#include "shell/signal_quit.h"

#include "platform/display_modes.h"
#include "platform/prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorrel");
    QApplication::setApplicationVersion(QUORREL_VERSION);
    QApplication::setOrganizationName("quorrel");
    QApplication::setDesktopFileName("org.quorrel.Quorrel");

    frmMain launcher(platform::displayModes());
    launcher.setSendHiScore([](QWidget* owner) {
        platform::prompts().message(owner, "Sending scores is not available yet.", platform::kInformation,
                                    "Send Hiscore");
    });
    shell::closeOnTerminationSignals(&launcher);
    launcher.startUp();
    return app.exec();
}
