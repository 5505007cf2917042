// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the launcher's background picture into a PNG file while the program is built, so that starting the
// program does not wait for the drawing:
//   quorrel_draw_background <file.png>
// It needs no display (it runs on Qt's offscreen platform).

#include "shell/launcher_art.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorrel_draw_background <file.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    if (!shell::backgroundPicture().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "quorrel_draw_background: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
