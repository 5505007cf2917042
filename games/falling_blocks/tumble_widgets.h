// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small widgets and helpers the two falling-block windows share.

#include "falling_blocks_rules.h"

#include <QLabel>
#include <QWidget>

#include <functional>

class QGroupBox;

namespace falling_blocks {

// The "Next" preview: the picture of the next type at its place in its frame. A reader hears the piece by the
// letter its shape makes ("Next piece: T"), the names the help page uses.
class NextPreview : public QWidget {
public:
    explicit NextPreview(QWidget* parent);
    void setType(int type);
    int type() const { return type_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int type_ = 0;
};

// The letter a piece type's shape makes: I, J, L, Z, S, T or O; empty for no type.
QString pieceLetter(int type);

// A picture that acts on a click (the speed arrows).
class ClickImage : public QLabel {
public:
    ClickImage(const QPixmap& pm, const QString& name, QWidget* parent);
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A captioned frame on the windows' pale ground.
QGroupBox* tumbleFrame(QWidget* parent, const char* name, const QString& caption, QRect geometry);
// A label that shows its text as it stands.
QLabel* plainLabel(QWidget* parent, const QString& text, QRect geometry);
// The labels of scores and speed: Arial 12 bold, blue.
void makeScoreLabel(QLabel* label);
// A monotonic millisecond clock for the row streaks.
Millis monotonicMillis();

} // namespace falling_blocks
