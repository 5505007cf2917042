// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the solitaire's tileable table backgrounds: solitaire_gen_backgrounds <resources folder>.
// The pictures are made by solitaire::art::background from fixed seeds, so a run writes the same pictures again.

#include "games/solitaire/solitaire_art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/background/solitaire/BG";
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    for (int n = 1; n <= solitaire::art::kBackgrounds; ++n) {
        const QString file = folder + QString("/BG%1.jpg").arg(n);
        if (!solitaire::art::background(n).save(file, "JPG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
