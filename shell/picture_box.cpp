// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_box.h"

#include "shell/access/press_path.h"
#include "shell/access/reader_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// A box that shows a value reads as that value, with the caption its owner gave in the description; a box that
// shows a picture reads as any widget does.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box) {}
    // The focus a reader asks for, only where a click could give it.
    void doAction(const QString& name) override {
        shell::otherActionForReader(widget(), [&] { QAccessibleWidget::doAction(name); });
    }
    QAccessible::Role role() const override {
        // Reads as static text only while a shown text is set; an empty one keeps the widget's own
        // role.
        return box()->shownText().isEmpty() ? QAccessibleWidget::role() : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (!box()->shownText().isEmpty() && (t == QAccessible::Name || t == QAccessible::Value))
            return box()->shownText();
        return QAccessibleWidget::text(t);
    }

private:
    // The static_cast holds because this reader is only constructed from a PictureBox.
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    shell::installReader<PictureBox, PictureBoxAccessible>();
    // paintEvent covers the whole widget with the canvas, so no background erase is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_ = QImage(1, 1, QImage::Format_RGB32);
    canvas_.fill(back_);
}

void PictureBox::setBackColor(const QColor& c) {
    // Changing the back colour wipes the drawing, which callers must redraw.
    back_ = c;
    cls();
}

void PictureBox::setShownText(const QString& text) {
    // An unchanged text returns early, so readers get no repeated NameChanged event.
    if (text == shown_)
        return;
    shown_ = text;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void PictureBox::cls() {
    ensureCanvas();
    canvas_.fill(back_);
    update();
}

void PictureBox::line(int x1, int y1, int x2, int y2, const QColor& colour) {
    ensureCanvas();
    QPainter p(&canvas_);
    p.setPen(QPen(colour, 0));
    p.drawLine(x1, y1, x2, y2);
    update();
}

void PictureBox::box(int x1, int y1, int x2, int y2, const QColor& colour, bool filled) {
    ensureCanvas();
    QPainter p(&canvas_);
    // Normalized so the corners may come in any order; a QRect built from two points includes
    // both, so a fill covers x1 to x2 inclusive.
    const QRect r = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    if (filled) {
        p.fillRect(r, colour);
    } else {
        p.setPen(QPen(colour, 0));
        // Shrunk by one because a stroked rectangle extends one pen width past its size; the
        // outline then lands on both corners.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    ensureCanvas();
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
}

void PictureBox::ensureCanvas() const {
    // The target is never smaller than 1 x 1, so a zero-sized hidden box still has a non-null
    // image.
    if (canvas_.size() == size().expandedTo(QSize(1, 1)))
        return;
    // The old drawing is copied to the top left over the back colour: growing keeps it, and
    // shrinking crops it.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(back_);
    QPainter(&grown).drawImage(0, 0, canvas_);
    canvas_ = grown;
}
