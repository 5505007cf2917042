// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_timer.h"

namespace platform {

GameTimer::GameTimer(QObject* parent, int intervalMs, bool enabled) : QObject(parent) {
    // Short intervals drive the falling pieces and key repeats: keep them on time.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GameTimer::timeout);
    // A negative interval is stored as 0, which apply() treats as a timer that never fires.
    interval_ = intervalMs < 0 ? 0 : intervalMs;
    enabled_ = enabled;
    apply(true);
}

void GameTimer::setInterval(int ms) {
    if (ms < 0)
        ms = 0;
    // An unchanged interval returns here, so a running count is not restarted.
    if (ms == interval_)
        return;
    interval_ = ms;
    apply(true);
}

void GameTimer::setEnabled(bool on) {
    // Enabling a timer that is already enabled returns here, leaving its count running and
    // countsStarted_ unchanged.
    if (on == enabled_)
        return;
    enabled_ = on;
    apply(true);
}

void GameTimer::apply(bool restart) {
    if (!enabled_ || interval_ == 0) {
        // Stopping leaves interval_ as it is, so a later enable starts counting with it.
        timer_.stop();
        return;
    }
    if (restart || !timer_.isActive()) {
        timer_.start(interval_);
        ++countsStarted_;
    }
}

} // namespace platform
