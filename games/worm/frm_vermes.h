// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmVermes`: the worm window. It owns the game timer, turns keys and button clicks into the rules' calls, draws
// the field on its board, shows the score on the seven-segment display and hands a finished game's score to the
// worm score table.

#include "worm_rules.h"

#include "scores/hiscore_table.h"

#include "platform/game_timer.h"
#include "platform/random.h"
#include "shell/mc_lcd.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>

class PictureBox;
class QGroupBox;
class QKeyEvent;

namespace shell {
class PictureButton;
}

namespace worm {

class WormBoardView;
class frmVermesGameConfig;

// The help bar on the left: a light blue panel whose caption lists the keys.
class HelpBar : public QWidget {
    Q_OBJECT
public:
    explicit HelpBar(QWidget* parent = nullptr);
    // The caption as the window carries it.
    static const char* const kCaption;

protected:
    void paintEvent(QPaintEvent*) override;
};

class frmVermes : public QWidget {
    Q_OBJECT
public:
    explicit frmVermes(platform::Random& rng = platform::programRandom(), QWidget* parent = nullptr);

    // Shows the worm score table modally, entering the finished game's score when one is given. Tests replace it.
    scores::ShowScoreTable showScoreTable;
    // The settings file; tests point it elsewhere.
    std::function<std::filesystem::path()> settingsFile;

    const WormGame& game() const { return game_; }

    // The window's handlers, as the events and the timer call them.
    void WormNewGame();
    void Timer1_Timer();
    void keyDown(QKeyEvent* e, bool onBoard);
    void lblVermesNew_Click();
    void lblVermesOption_Click();
    void lblVermesHiscore_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // Mirrors the rules' state into the timer, the score display and the board.
    void sync();
    // Tells a reader what changed since it was told last that a sighted player sees at once: a game begun, a
    // pause, the end with the score. Nothing of each step of the worm.
    void tellReader();
    void showScore(std::int32_t score);
    void WormGameOver();
    void runCommand(WindowCommand c);

    platform::Random& rng_;
    WormGame game_;
    platform::GameTimer Timer1_;
    mcLCD gScoreLCD;
    QString scoreText_;
    HelpBar* Pic3DLabel_;
    QGroupBox* fraScore_;
    PictureBox* picScore_;
    shell::PictureButton* lblVermesNew_;
    shell::PictureButton* lblVermesOption_;
    shell::PictureButton* lblVermesHiscore_;
    WormBoardView* board_;
    QPointer<frmVermesGameConfig> config_;
    bool tableOpen_ = false;
    bool scoreWaiting_ = false;
    bool completionTold_ = false; // the player heard that the defaults of the settings file could not be written
    // What a reader was told last.
    struct Told {
        int games = 0;
        int state = kIdle;
    };
    Told told_;
};

} // namespace worm
