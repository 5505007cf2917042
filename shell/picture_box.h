// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture box whose drawing persists: what is drawn goes into an image the size of the box, which is shown on
// every repaint. Fore colour and back colour as the classic control has them.

#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QColor foreColor() const { return fore_; }
    void setForeColor(const QColor& c) { fore_ = c; }
    QColor backColor() const { return back_; }
    void setBackColor(const QColor& c);

    // Clears the drawing to the back colour.
    void cls();
    // A line between two points (both end points drawn), in the fore colour unless one is given.
    void line(int x1, int y1, int x2, int y2, const QColor& colour);
    void line(int x1, int y1, int x2, int y2) { line(x1, y1, x2, y2, fore_); }
    // The outline of the box with these corners.
    void box(int x1, int y1, int x2, int y2, const QColor& colour, bool filled = false);

    // What the drawing shows, in words (the number a seven-segment display shows), for readers that cannot see
    // it: the box's accessible name and value while it is not empty. A change is announced to them.
    void setShownText(const QString& text);
    const QString& shownText() const { return shown_; }

    // The persistent drawing.
    const QImage& image() const {
        ensureCanvas();
        return canvas_;
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fore_ = Qt::black;
    QColor back_ = Qt::white;
    // Keeps the drawing the size of the box (a hidden box gets no resize events).
    void ensureCanvas() const;
    mutable QImage canvas_;
    QString shown_;
};
