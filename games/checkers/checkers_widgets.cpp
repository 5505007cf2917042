// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_widgets.h"

#include "shell/pressable.h"

#include <QMouseEvent>
#include <QPainter>

namespace checkers {

QFont windowFont(int pixels) {
    QFont f("Liberation Sans");
    f.setPixelSize(pixels);
    return f;
}

void paintLight(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, kTextColour);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Text, kTextColour);
    w->setPalette(pal);
}

// ---- one board square

SquareBox::SquareBox(int index, const QColor& ground, QWidget* parent)
    : QWidget(parent), index_(index), ground_(ground) {
    setFixedSize(kSquarePixels, kSquarePixels);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    shell::makePressable(this);
}

void SquareBox::setPicture(int image) {
    if (image == picture_)
        return;
    picture_ = image;
    update();
}

void SquareBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ground_);
    if (picture_ != kNoImage)
        p.drawPixmap(0, 0, pieceImage(picture_));
}

void SquareBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
}

void SquareBox::mouseReleaseEvent(QMouseEvent* e) {
    // A click is a left press and release on the same square.
    if (e->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (rect().contains(e->position().toPoint()) && onClick)
        onClick(index_);
}

void SquareBox::mouseMoveEvent(QMouseEvent*) {
    if (onMove)
        onMove(index_);
}

// ---- the command buttons and the panels

void CheckersButton::paintEvent(QPaintEvent* e) {
    if (isEnabled()) {
        shell::PictureButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, shell::PictureForm::face(face()));
    const QRect label(0, 0, 73, height());
    p.setPen(Qt::white);
    p.drawText(label.translated(1, 1), Qt::AlignHCenter | Qt::AlignVCenter, caption().trimmed());
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter, caption().trimmed());
}

PanelFrame::PanelFrame(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    setFont(windowFont());
    paintLight(this);
    setAccessibleName(caption);
}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.drawRect(box);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(box.adjusted(1, 1, 1, 1));
    const int width = fm.horizontalAdvance(caption_) + 6;
    p.fillRect(QRect(6, 0, width, fm.height()), palette().color(QPalette::Window));
    p.setPen(kTextColour);
    p.drawText(QRect(9, 0, width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

void PanelPictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, panelPicture(which_));
}

} // namespace checkers
