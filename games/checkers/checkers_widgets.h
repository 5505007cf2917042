// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkers window's own controls: the board squares, the command buttons with their greyed captions, the
// captioned panels and their pictures, and the window's font and light text colours.

#include "shell/picture_button.h"

#include "checkers_art.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

namespace checkers {

inline const QColor kTextColour(0xE8, 0xE8, 0xE8);

// The window's font at a pixel size.
QFont windowFont(int pixels = 11);
// Light text on the window's black ground (greyed when disabled).
void paintLight(QWidget* w);

// One board square `Shape1(i)`: its colour and the picture it shows (an image of the piece list, or none).
class SquareBox : public QWidget {
    Q_OBJECT
public:
    SquareBox(int index, const QColor& ground, QWidget* parent);
    int index() const { return index_; }
    // The shown picture: 0 none, 1..5 (see PieceImage).
    int picture() const { return picture_; }
    void setPicture(int image);

    std::function<void(int index)> onClick;
    std::function<void(int index)> onMove;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int index_;
    QColor ground_;
    int picture_ = 0;
    bool pressed_ = false;
};

// A command button of the window: the shared faces, the caption greyed while the command is disabled. The
// caption's first line sits in the middle of the face.
class CheckersButton : public shell::PictureButton {
public:
    CheckersButton(const QString& caption, QWidget* parent) : shell::PictureButton(caption, parent, 0) {}

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A captioned panel: an etched border with its caption in the top-left corner.
class PanelFrame : public QWidget {
public:
    PanelFrame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
};

// A picture of an option panel.
class PanelPictureBox : public QWidget {
public:
    PanelPictureBox(PanelPicture which, QWidget* parent) : QWidget(parent), which_(which) { resize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PanelPicture which_;
};

} // namespace checkers
