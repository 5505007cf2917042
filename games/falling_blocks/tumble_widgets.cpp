// SPDX-License-Identifier: GPL-3.0-or-later
#include "tumble_widgets.h"

#include "tumble_art.h"

#include "shell/access/pressable.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>

namespace falling_blocks {

// The table is indexed by type - 1; any type outside 1..kTypeCount yields an empty string.
QString pieceLetter(int type) {
    // Types 2 and 3 have the extra block above the left and the right end; 4 and 5 stand with the left column
    // lower and higher.
    static const char* const kLetters[] = {"I", "J", "L", "Z", "S", "T", "O"};
    return type >= 1 && type <= kTypeCount ? QString(kLetters[type - 1]) : QString();
}

NextPreview::NextPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("Next_Picture");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName("Next piece");
}

void NextPreview::setType(int type) {
    // Nothing happens for an unchanged type, which avoids both a repaint and a new accessible
    // name.
    if (type != type_) {
        type_ = type;
        update();
        const QString letter = pieceLetter(type);
        setAccessibleName(letter.isEmpty() ? QString("Next piece") : "Next piece: " + letter);
    }
}

void NextPreview::paintEvent(QPaintEvent*) {
    // Type 0 or any out-of-range value paints nothing, leaving the frame empty.
    if (type_ < 1 || type_ > 7)
        return;
    QPainter p(this);
    p.drawPixmap(previewPlace(type_), tumblePreview(type_));
}

ClickImage::ClickImage(const QPixmap& pm, const QString& name, QWidget* parent) : QLabel(parent) {
    setPixmap(pm);
    setFixedSize(pm.size());
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    // A reader's press and the keys click the picture as the mouse's click does.
    shell::makePressable(this, [this] {
        // onClick is copied before the call, so the handler can replace or clear onClick without
        // destroying the function that is running.
        if (const std::function<void()> click = onClick)
            click();
    });
}

void ClickImage::mouseReleaseEvent(QMouseEvent* e) {
    // Counts as a click only when the left button is released over the picture, so dragging off it
    // cancels the press.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
}

QGroupBox* tumbleFrame(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    // Without auto-fill the Window colour set below would not be painted behind the frame.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(226, 232, 246));
    pal.setColor(QPalette::WindowText, QColor(20, 30, 90));
    f->setPalette(pal);
    return f;
}

QLabel* plainLabel(QWidget* parent, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}

void makeScoreLabel(QLabel* l) {
    QFont big("Liberation Sans");
    big.setPointSize(12);
    big.setBold(true);
    l->setFont(big);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
}

Millis monotonicMillis() {
    // The timer starts on the first call, so times count from then and every later call reads the
    // same timer.
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

} // namespace falling_blocks
