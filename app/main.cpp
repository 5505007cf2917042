// Starts the launcher.

#include "shell/frm_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorrel");
    QApplication::setOrganizationName("quorrel");
    QApplication::setDesktopFileName("org.quorrel.Quorrel");
    frmMain w;
    w.showMaximized();
    return app.exec();
}
