// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for the launcher's start-up: an empty Qt MDI main window, maximised.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Quorrel");
    w.setCentralWidget(new QMdiArea);
    w.showMaximized();
    return app.exec();
}
