// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window timer with the classic semantics the games rely on: enabling a timer that already runs does not
// restart its count, a disabled timer keeps its interval, and an interval of 0 never fires. The games step their
// handlers through `timeout`; tests call the handlers directly instead of waiting.

#include <QObject>
#include <QTimer>

namespace platform {

class GameTimer : public QObject {
    Q_OBJECT
public:
    explicit GameTimer(QObject* parent = nullptr, int intervalMs = 0, bool enabled = false);

    int interval() const { return interval_; }
    // A new interval restarts a running count, as the classic timer does.
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // True while the underlying timer is counting (enabled with an interval above 0).
    bool isCounting() const { return timer_.isActive(); }
    // How many times a count was started from zero (tests check that re-enabling does not restart it).
    int countsStarted() const { return countsStarted_; }

signals:
    void timeout();

private:
    void apply(bool restart);
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    int countsStarted_ = 0;
};

} // namespace platform
