// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkers window's own controls: the board squares, the command buttons with their greyed captions, the
// captioned panels, their pictures and the labels of the hidden ones, and the window's font and light text colours.

#include "shell/picture_button.h"

#include "checkers_art.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <vector>

namespace checkers {

inline const QColor kTextColour(0xE8, 0xE8, 0xE8);

// The window's font at a pixel size.
QFont windowFont(int pixels = 11);
// Light text on the window's black ground (greyed when disabled).
void paintLight(QWidget* w);

// One board square `Shape1(i)`: its colour, the picture it shows (an image of the piece list, or none) and the
// piece standing on it. A screen reader meets a dark square as a button named by the window (`describe`), selected
// while it shows the selection mark, whose press is the square's press as a click makes it; a light square, where no
// piece stands, as text that takes no click. A name or a selection is announced only when it changes.
class SquareBox : public QWidget {
    Q_OBJECT
public:
    SquareBox(int index, bool dark, const QColor& ground, QWidget* parent);
    int index() const { return index_; }
    bool dark() const { return dark_; }
    // The shown picture: 0 none, 1..5 (see PieceImage).
    int picture() const { return picture_; }
    // The piece standing on the square as its picture (0 none, 1..4), also under the selection mark.
    int piece() const { return piece_; }
    bool selected() const { return picture_ == kSelectionMark; }
    // Shows `image`; the selection mark is shown over `pieceUnderMark`, any other picture is the piece itself.
    void setPicture(int image, int pieceUnderMark = kNoImage);
    // Names the square again from `describe`.
    void rename();

    // The press of a dark square, however it comes (a click of the mouse, the board's cursor, a reader's press):
    // the window's handler of the square, `onClick`. Nothing on a light square.
    void press();
    std::function<void(int index)> onClick;
    std::function<void(int index)> onMove;
    // The name a reader hears for the square as it stands.
    std::function<QString(const SquareBox&)> describe;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int index_;
    bool dark_;
    QColor ground_;
    int picture_ = 0;
    int piece_ = 0;
    bool pressed_ = false;
};

// The board the squares stand on, in their rows: one stop of the Tab key, whose cursor the arrow keys move among
// the dark squares, the squares a click acts on (shell/access/board_cursor.h). The cursor is drawn around its square
// and a reader reads that square as the board's focus; Space or Enter press it, as a click and a reader's press do. A
// light square is no place of the cursor.
class CheckersBoard : public QWidget {
    Q_OBJECT
public:
    explicit CheckersBoard(QWidget* parent);
    // Puts square `index` (row index / 10 from the top, column index % 10) on the board.
    SquareBox* addSquare(int index, bool dark, const QColor& ground);

private:
    std::vector<SquareBox*> squares_;
};

// A label of the panels the window keeps hidden (the clocks, the turn count, the search statistics): the text it is
// given is written into it while it shows, and when it comes to show, so that a label ticking while hidden sends a
// screen reader nothing.
class PanelLabel : public QLabel {
    Q_OBJECT
public:
    PanelLabel(const QString& text, QWidget* parent);
    void setPanelText(const QString& text);
    // What the label shows, or will show once it shows.
    const QString& panelText() const { return text_; }
    // The words its accessible name starts with, as "Current Moves" in "Current Moves, 120".
    void setNameLead(const QString& lead);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void write();

    QString text_;
    QString lead_;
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
