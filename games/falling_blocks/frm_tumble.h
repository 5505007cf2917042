// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmTumble`: the one-player falling-block window. It owns the timers, turns keys and clicks into the rules'
// calls, paints the board and hands a finished game's score to its score table.

#include "falling_blocks_rules.h"

#include "scores/hiscore_table.h"

#include "platform/game_timer.h"
#include "platform/random.h"

#include <QWidget>

#include <functional>

class QLabel;
class QRadioButton;

namespace shell {
class PictureButton;
}

namespace falling_blocks {

class TumbleBoardView;
class NextPreview;

class frmTumble : public QWidget {
    Q_OBJECT
public:
    explicit frmTumble(platform::Random& rng = platform::programRandom(), QWidget* parent = nullptr);

    const OnePlayerGame& game() const { return game_; }
    OnePlayerGame& game() { return game_; }

    // The clock of the row streaks (a monotonic millisecond count); tests set their own.
    std::function<Millis()> clock;
    // Shows the score table, entering the finished game's score when one is given. Tests replace it.
    scores::ShowScoreTable showScoreTable;
    // Opens the two-player window in this window's place.
    std::function<void()> openTwoPlayer;

    // The window's handlers, as the events and timers call them.
    void keyDown(QKeyEvent* e);
    void keyUp(QKeyEvent* e);
    void tmrFall_Timer();
    void tmrKeyPressLeft_Timer();
    void tmrKeyPressRight_Timer();
    void tmrAnimate_Ending_Timer();
    void cmdNewGame_Click();
    void cmdPause_Click();
    void cmdHiscore_Click();
    void imgSpeedUp_Click();
    void imgSpeedDown_Click();
    void opt2Player_Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // Mirrors the rules' state into the timers, labels, preview and board after every call.
    void sync();
    // Tells a reader what changed since it was told last that a sighted player sees at once: a game begun, a
    // pause, the level, the end with the score. Nothing of each step of a falling piece.
    void tellReader();
    void handOverScore();
    void leaveForTwoPlayers();

    platform::Random& rng_;
    OnePlayerGame game_;
    platform::GameTimer tmrFall_;
    platform::GameTimer tmrKeyPressLeft_;
    platform::GameTimer tmrKeyPressRight_;
    platform::GameTimer tmrAnimate_Ending_;
    TumbleBoardView* board_;
    NextPreview* next_;
    QLabel* lblScore_;
    QLabel* lblSpeed_;
    shell::PictureButton* cmdNewGame_;
    shell::PictureButton* cmdPause_;
    shell::PictureButton* cmdHiscore_;
    QRadioButton* opt1Player_;
    QRadioButton* opt2Player_;
    bool tableOpen_ = false;
    bool scoreWaiting_ = false;
    bool left_ = false; // closed for the two-player window: no timer runs again
    // What a reader was told last.
    struct Told {
        int games = 0;
        bool running = false;
        bool paused = false;
        bool over = false;
        int level = 0;
    };
    Told told_;
};

} // namespace falling_blocks
