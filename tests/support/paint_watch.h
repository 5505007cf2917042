// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting, inside a running program, for a window to reach the screen: the smoke drives and the windows benchmark
// open a window and act once it has been painted.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

namespace test_support {

// Calls `done` once a widget named `name` (or one inside it) has been painted and the paint has gone to the
// screen: the call comes from the event loop after the paint's event has been handled. Made with new; it deletes
// itself after the call.
class PaintWatch : public QObject {
public:
    PaintWatch(QString name, std::function<void()> done) : name_(std::move(name)), done_(std::move(done)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!fired_ && (event->type() == QEvent::Paint || event->type() == QEvent::Expose) && inside(watched)) {
            fired_ = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                done_();
                deleteLater();
            });
        }
        return false;
    }

private:
    bool inside(QObject* o) const {
        for (; o; o = o->parent())
            if (o->objectName() == name_)
                return true;
        return false;
    }
    QString name_;
    std::function<void()> done_;
    bool fired_ = false;
};

} // namespace test_support
