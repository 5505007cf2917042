// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmGobble`: the maze chase's window. It owns the game loop and READY timers, reads the arrow keys held down,
// draws the maze, the sprites and the status bar from the rules' state, plays the game's sounds and hands a
// finished game's score to the score table.

#include "maze_chase_rules.h"
#include "play_area_picture.h"

#include "scores/hiscore_table.h"

#include "shell/mc_lcd.h"

#include "platform/game_timer.h"
#include "platform/random.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class PictureBox;
class QLabel;

namespace maze_chase {

class GobblePlayArea;
class GobbleStatusBar;

// The game's state lives with the program, not with the window: a reopened window finds it as it was left.
MazeGame& mazeModule();

class frmGobble : public QWidget {
    Q_OBJECT
public:
    explicit frmGobble(MazeGame& game = mazeModule(), platform::Random& rng = platform::programRandom(),
                       QWidget* parent = nullptr);

    MazeGame& game() { return game_; }

    // Shows the score table after a game, entering its score; tests replace it.
    scores::ShowScoreTable showScoreTable;
    // The empty maze's picture; a null picture makes the game unplayable. Tests replace it.
    std::function<QImage()> mazePictureSource;

    // The window's handlers, as the events and timers call them.
    void keyDown(int key);
    void tmrKeyBoard_Timer();
    void tmrReady_Timer();
    // The "killed" sound has ended: the lost life is handled.
    void killedSoundEnded();

    void MazeLoadBestScore();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void startGame(bool twoPlayers);
    void showNewGame();
    void PacDied();
    void PlayIntro();
    bool MazeDrawMap();
    void gameOver();
    // Plays what the rules asked for; answers the length of the "killed" sound when it was among them.
    std::optional<int> playSounds();
    std::optional<int> MazePlaySound(Sound s);
    void showScore();
    void showLevel();
    void showHiscore();
    // Tells a reader what changed since it was told last that a sighted player sees at once and must know: a game
    // started, READY and its end, a pause, a life lost or won, a level reached, whose turn, the end with the score,
    // the speed or variant chosen. Nothing of each step of the chase.
    void tellReader();

    MazeGame& game_;
    platform::Random& rng_;
    HeldKeys held_;
    bool MazePaused_ = false;
    int MazeReadyCount_ = 0;
    bool waitingKilled_ = false;
    bool unplayable_ = false;
    // What a reader was told last.
    struct Told {
        bool running = false;
        bool paused = false;
        bool ready = false;
        int player = 0;
        int lives = 0;
        int speed = 1;
        bool enhanced = true;
    };
    Told told_;

    platform::GameTimer tmrKeyBoard_;
    platform::GameTimer tmrReady_;
    // Runs while the game stands still for the "killed" sound, for as long as the sound lasts.
    QTimer killedTimer_;

    GobblePlayArea* pctScreen_;
    GobbleStatusBar* pctStats_;
    PictureBox* picScore_;
    PictureBox* picLevel_;
    PictureBox* picHiscore_;
    mcLCD gScoreLCD;
    mcLCD gHiscoreLCD;
    mcLCD gLevelLCD;
    QString scoreText_;
    QString levelText_;
    QString hiscoreText_;
    QLabel* lblReady_;
    QLabel* lblPlayer_;
    QLabel* lblKeys_;
    QLabel* lblSpeed_;
    QLabel* lblPlayers_;
    QLabel* lblTitle_;
};

// The play area: the maze with the pills still to eat, the fruit and the five sprites.
class GobblePlayArea : public QWidget {
    Q_OBJECT
public:
    GobblePlayArea(const MazeGame& game, QWidget* parent);
    // Draws the maze and every pill of the live player's layer; false when there is no maze picture. The next
    // sync() shows it.
    bool drawMap(const QImage& maze);
    // Brings what is shown up to the game after a step: erases the pills eaten since the last sync and repaints
    // only what changed (all of it after drawMap).
    void sync();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintOn(QPainter& p) const;
    const MazeGame& game_;
    QImage clean_;
    QImage screen_;
    int mazeDrawn_ = 0;
    PlayAreaPicture shown_;
};

// The status bar: lives left beyond the one in play and the fruits eaten.
class GobbleStatusBar : public QWidget {
    Q_OBJECT
public:
    GobbleStatusBar(const MazeGame& game, QWidget* parent);
    void setShown(bool shown);
    // Repaints when the lives, the level or the fruits eaten changed since the last painting.
    void refresh();
    // Where the icons stand: the life icons' and the fruit icons' left edges, and each fruit's level.
    std::vector<int> lifeIcons() const;
    std::vector<std::pair<int, int>> fruitIcons() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<int> signature() const;
    const MazeGame& game_;
    bool shown_ = false;
    std::vector<int> painted_;
};

} // namespace maze_chase
