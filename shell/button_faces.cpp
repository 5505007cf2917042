// SPDX-License-Identifier: GPL-3.0-or-later
#include "button_faces.h"

#include "picture_kit.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace shell {
namespace {

// Every face starts from a 75 x 23 pale image, filled top to bottom with a gradient.
QImage drawButtonFace(ButtonFace face) {
    const QSize size(75, 23);
    QImage img = kit::blankImage(size, QColor(236, 240, 248));
    QPainter p(&img);
    const QRectF all(0, 0, size.width(), size.height());
    QLinearGradient g(0, 0, 0, size.height());
    if (face == ButtonFace::Down) {
        g.setColorAt(0, QColor(196, 206, 228));
        g.setColorAt(0.5, QColor(214, 222, 238));
        g.setColorAt(1, QColor(232, 237, 247));
    } else {
        g.setColorAt(0, QColor(252, 253, 255));
        g.setColorAt(0.5, QColor(238, 242, 250));
        // The stop at 0.5 and the one at 0.51 make a sharp break at mid-height, a two-tone bar;
        // Down runs evenly from dark to light, so it looks sunk.
        g.setColorAt(0.51, QColor(226, 232, 245));
        g.setColorAt(1, QColor(240, 244, 252));
    }
    p.fillRect(all, g);
    // Normal ends here, without a border.
    if (face == ButtonFace::Normal)
        return img;
    const QColor border(49, 96, 196);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen a rectangle of width - 1 by height - 1 covers exactly the outermost
    // pixels, 0..74 by 0..22.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    if (face == ButtonFace::Up) {
        // A light inner edge: the bar stands out.
        p.setPen(QColor(255, 255, 255, 220));
        // Light inner lines top and left, a darker one bottom and right, one pixel inside the
        // border: lit from the top left.
        p.drawLine(1, 1, size.width() - 2, 1);
        p.drawLine(1, 1, 1, size.height() - 2);
        p.setPen(QColor(150, 170, 215));
        p.drawLine(1, size.height() - 2, size.width() - 2, size.height() - 2);
        p.drawLine(size.width() - 2, 1, size.width() - 2, size.height() - 2);
    } else {
        // Pressed: shadow along the inner top and left edges.
        p.setPen(QColor(110, 130, 180));
        p.drawLine(1, 1, size.width() - 2, 1);
        p.drawLine(1, 1, 1, size.height() - 2);
        p.setPen(QColor(150, 166, 205));
        p.drawLine(2, 2, size.width() - 3, 2);
        p.drawLine(2, 2, 2, size.height() - 3);
    }
    return img;
}

// Dropped when the application ends so no pixmap outlives it.
std::array<QPixmap, 3>* gFaces = nullptr;

void dropFaces() {
    delete gFaces;
    gFaces = nullptr;
}

} // namespace

QPixmap buttonFace(ButtonFace face) {
    if (gFaces == nullptr) {
        gFaces = new std::array<QPixmap, 3>;
        // `dropFaces` runs when the application object is destroyed.
        qAddPostRoutine(dropFaces);
    }
    // The enum's values 0, 1 and 2 index the array; `at` throws for any other.
    QPixmap& slot = gFaces->at(static_cast<std::size_t>(face));
    // Each face is drawn once; every later call returns a pixmap sharing that data, hence the same
    // cache key.
    if (slot.isNull())
        slot = QPixmap::fromImage(drawButtonFace(face));
    return slot;
}

} // namespace shell
