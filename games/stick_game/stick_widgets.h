// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stick window's own controls: a stick, a captioned frame on a picture, and a picture button that shows
// when it is disabled.

#include "stick_board.h"

#include "shell/picture_button.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace stick {

// One stick: its picture (blue or red) while it is on the table or selected, hidden once removed. A left click
// on it reports its row and index; a screen reader presses it as a click does.
class StickView : public QWidget {
public:
    StickView(int row, int index, QWidget* parent);
    int row() const { return row_; }
    int index() const { return index_; }
    void setState(StickState s);
    StickState state() const { return state_; }
    std::function<void(int row, int index)> onClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // "Stick 2 in row 4", and whether it is selected.
    void nameForReader();
    int row_;
    int index_;
    StickState state_ = kOnTable;
    bool pressed_ = false;
};

// A frame with a cyan caption on black, its inside filled with a picture (or black without one).
class CaptionFrame : public QWidget {
public:
    CaptionFrame(const QString& caption, QWidget* parent);
    void setPicture(const QPixmap* picture) { picture_ = picture; }
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    const QPixmap* picture_ = nullptr;
};

// The stick game's picture buttons.
using StickButton = shell::PictureButton;

// The window's texts: Liberation Sans (metric twin of the classic sans faces) at a pixel size.
QFont stickFont(int pixelSize, bool bold = false);
// The cyan of the window's texts.
QColor stickCyan();

} // namespace stick
