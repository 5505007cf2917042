// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window test needs to see what a widget repaints: the regions it is asked to paint, and whether the
// screen (the window's backing store on the offscreen platform) shows what a full repaint of it would.

#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>

namespace test_support {

// Unites the regions a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    // The pixels painted: the region's rectangles do not overlap.
    long long pixels() const {
        long long n = 0;
        for (const QRect& r : painted)
            n += static_cast<long long>(r.width()) * r.height();
        return n;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// The screen shows the part of `widget` inside its window as a full repaint of the widget draws it: nothing
// left behind where something moved.
inline bool showsAFullRepaint(QWidget* widget) {
    QWidget* window = widget->window();
    const QRect part = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) & window->rect();
    const QImage shown = window->screen()
                             ->grabWindow(window->winId(), part.x(), part.y(), part.width(), part.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage full = widget->grab(QRect(widget->mapFrom(window, part.topLeft()), part.size()))
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == full;
}

} // namespace test_support
