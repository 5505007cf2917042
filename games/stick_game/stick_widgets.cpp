// SPDX-License-Identifier: GPL-3.0-or-later
#include "stick_widgets.h"

#include "stick_art.h"

#include "shell/access/pressable.h"
#include "shell/reader_caption.h"

#include <QMouseEvent>
#include <QPainter>

namespace stick {

// Only the pixel size and the bold flag vary between the window's texts.
QFont stickFont(int pixelSize, bool bold) {
    QFont f("Liberation Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QColor stickCyan() {
    return QColor(0, 255, 255);
}

StickView::StickView(int row, int index, QWidget* parent) : QWidget(parent), row_(row), index_(index) {
    // The widget takes its fixed size from the unselected picture.
    setFixedSize(stickPicture(false).size());
    // A reader's press and the keys click the stick as the mouse's click does.
    shell::makePressable(this, [this] {
        // The handler is copied before the call, so the call runs on that copy even if the handler
        // replaces onClick.
        if (const std::function<void(int, int)> click = onClick)
            click(row_, index_);
    });
    nameForReader();
}

void StickView::setState(StickState s) {
    // Visibility is set on every call, but the reader name and the repaint change only when the
    // state does.
    setVisible(s != kRemoved);
    if (s != state_) {
        state_ = s;
        nameForReader();
        update();
    }
}

void StickView::nameForReader() {
    // The row is shown as stored and the index is shown plus one. For example, row 4, index 1,
    // selected reads "Stick 2 in row 4, selected".
    shell::setReaderName(
        this, QString("Stick %1 in row %2%3").arg(index_ + 1).arg(row_).arg(state_ == kSelected ? ", selected" : ""));
}

void StickView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, stickPicture(state_ == kSelected));
}

void StickView::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
}

void StickView::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs a left press and a left release inside the stick. Releasing after dragging off
    // the stick cancels it.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && onClick)
        onClick(row_, index_);
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    setFont(stickFont(11));
    if (!caption.isEmpty())
        setAccessibleName(caption);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The frame starts half a text line down, so its border runs through the middle of the
    // caption.
    const int top = caption_.isEmpty() ? 0 : fontMetrics().height() / 2;
    const QRect inside = rect().adjusted(2, top + 2, -2, -2);
    if (picture_)
        p.drawPixmap(inside.topLeft(), *picture_, QRect(QPoint(0, 0), inside.size()));
    // An etched line: dark grey with a lighter line inside it.
    const QRect outer = rect().adjusted(0, top, -1, -1);
    p.setPen(QColor(96, 96, 96));
    p.drawRect(outer);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(outer.adjusted(1, 1, -1, -1));
    if (!caption_.isEmpty()) {
        // Four extra pixels give the caption 2 pixels of margin on each side. Filling the label
        // black at x 7 wipes out the border lines behind the text.
        const int width = fontMetrics().horizontalAdvance(caption_) + 4;
        const QRect label(7, 0, width, fontMetrics().height());
        p.fillRect(label, Qt::black);
        p.setPen(stickCyan());
        p.drawText(label, Qt::AlignCenter, caption_);
    }
}

} // namespace stick
