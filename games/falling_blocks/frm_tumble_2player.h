// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmTumble_2Player`: the timed two-player match on one keyboard. Player 1 plays the right board with the arrows
// and Enter, player 2 the left board with A, D, S, W and Q. The window owns the timers and mirrors them from the
// match after every call; every key of both players reaches the right board.

#include "falling_blocks_match.h"

#include "platform/game_timer.h"
#include "platform/random.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;

namespace shell {
class PictureButton;
}

namespace falling_blocks {

class TumbleBoardView;
class NextPreview;

class frmTumble_2Player : public QWidget {
    Q_OBJECT
public:
    explicit frmTumble_2Player(platform::Random& rng = platform::programRandom(), QWidget* parent = nullptr);

    const TwoPlayerMatch& match() const { return match_; }
    TwoPlayerMatch& match() { return match_; }

    std::function<Millis()> clock;
    // Asks the match length with the time-limit box; nothing when it was closed without a valid entry. Tests
    // replace it.
    std::function<std::optional<std::int32_t>()> askTimeLimit;
    // Opens the one-player window in this window's place.
    std::function<void()> openOnePlayer;
    // Ends the program through the launcher's normal close.
    std::function<void()> endProgram;

    // Handlers, as the events and timers call them.
    void keyDown(QKeyEvent* e);
    void keyUp(QKeyEvent* e);
    void tmrFall_Timer(int n);
    void tmrAnimate_Ending_Timer(int n);
    void tmrKeyPressLeft_Timer(int n);
    void tmrKeyPressRight_Timer(int n);
    void Timer_Timer();
    void cmdNewGame_Click();
    void cmdPause_Click();
    void lblChangeTime_Click();
    void lbl1Player_Click();
    void imgSpeedUp_Click();
    void imgSpeedDown_Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    struct PlayerTimers {
        explicit PlayerTimers(QObject* owner);
        platform::GameTimer fall, topple, left, right;
    };
    void sync();
    // Tells a reader what changed since it was told last that a sighted player sees at once: a match begun, a
    // pause, a full board, the speed, the end of the time. Nothing of each step of a falling piece.
    void tellReader();
    void leave();
    std::optional<std::int32_t> defaultAskTimeLimit();

    platform::Random& rng_;
    TwoPlayerMatch match_;
    std::array<std::unique_ptr<PlayerTimers>, 2> timers_;
    platform::GameTimer Timer_;
    std::array<TumbleBoardView*, 2> boards_{};
    std::array<NextPreview*, 2> next_{};
    std::array<QLabel*, 2> scores_{};
    QLabel* lblTimeLeft_;
    QLabel* lblSpeed_;
    shell::PictureButton* cmdPause_;
    bool askedAtLoad_ = false;
    bool left_ = false;
    // What a reader was told last.
    struct Told {
        int matches = 0;
        bool paused = false;
        std::array<bool, 2> full{};
        int speed = 0;
        std::int32_t timeLeft = 0;
    };
    Told told_;
};

} // namespace falling_blocks
