// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmQuintetMain`: the dice game's window. It asks the players' names, runs the roll animation from its timer,
// turns clicks on the dice and the sheet's rows into the rules' calls, mirrors the sheet into its labels, announces
// the winner, hands the winning total to the dice score table and keeps the all-time best score in the per-user
// settings store.

#include "dice_game_rules.h"

#include "scores/hiscore_table.h"

#include "platform/game_timer.h"
#include "platform/random.h"
#include "shell/picture_button.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QRadioButton;

namespace dice_game {

class DieView;
class RowLabel;

class frmQuintetMain : public QWidget {
    Q_OBJECT
public:
    explicit frmQuintetMain(platform::Random& rng = platform::programRandom(), QWidget* parent = nullptr);

    // The real in [0, 1) each thrown die is made from; the window's generator unless a test sets its own.
    std::function<double()> nextReal;
    // Shows the dice score table, entering the winner's total under the winner's name. Tests replace it.
    scores::ShowScoreTable showScoreTable;

    // The window's handlers, as the controls and the timer call them.
    void optPlayer_Click(int index); // 0..3
    void lblRestart_Click();
    void lblRoll_Click();
    void Timer1_Timer();
    void DicePic_Click(int die);       // 0..4
    void lbChooseScore_Click(int row); // 1..18

    const QuintetGame& game() const { return game_; }
    QString playerName(int player) const; // lblPlayer(player), 1..4

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Asks each player's name and starts a new sheet for them; false, with nothing changed, when a name was cancelled.
    bool startSheet(int count);
    void DiceLoadBestScore();
    void DiceSetHelpTips();
    void DiceShowScoreHints();
    void DiceAnnounceWinner();
    // Stores the total and the name when the total beats the best score stored, and shows the best score.
    void storeBestScore(int total, const QString& name);
    void playRollSound();
    void setRollTip(int rolls);
    // Mirrors the rules' state into the labels, dice and buttons.
    void sync();
    // Names each row, for a screen reader, by what pressing it scores.
    void nameRows();
    // Tells a screen reader what the last press or tick changed that a sighted player sees at once: the dice once
    // they settle, a row scored, whose turn it is, the end. Called by sync(); compares with what it told last.
    void tellReader();

    platform::Random& rng_;
    QuintetGame game_;
    // What a screen reader was told last of the sheet: the roll, the entries, whose turn, the end.
    struct Told {
        int players = 0;
        int rollCount = 0;
        bool rollDone = false;
        std::array<QuintetGame::Column, kMaxPlayers> entries{};
        int player = -1;
        bool gameOver = false;
    };
    Told told_;
    platform::GameTimer Timer1_;
    std::array<QLabel*, kMaxPlayers * kRows> Score_{};
    std::array<RowLabel*, kRows> lbChooseScore_{};
    std::array<QLabel*, kMaxPlayers> lblPlayer_{};
    std::array<DieView*, kDice> DicePic_{};
    std::array<QRadioButton*, kMaxPlayers> optPlayer_{};
    QLabel* lblPlayerTurn_ = nullptr;
    QLabel* lblHighscoreName_ = nullptr;
    QLabel* lblHighscore_ = nullptr;
    shell::PictureButton* lblRoll_ = nullptr;
    shell::PictureButton* lblRestart_ = nullptr;
    // DicePlayerCount: the chosen number of players, 0 until an option is clicked.
    int dicePlayerCount_ = 0;
};

} // namespace dice_game
