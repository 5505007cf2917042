// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmSolitaireMain`: the solitaire table. It turns presses, drags and releases on the table into the rules'
// calls, paints the table from a kept picture of the piles (rebuilt when the piles change) with the lifted stack
// over it, runs the elapsed-time display, the New Game / Undo / HiScore buttons and the draw-one / draw-three
// options, reads its settings from the per-user store and hands the score of a won game to its score table.
// The hidden start-up window `frmSolitaireSplash` deals the first shuffled game from its one-shot timer.

#include "solitaire_rules.h"

#include "scores/hiscore_table.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QRadioButton;

namespace shell {
class PictureButton;
}

namespace solitaire {

class frmSolitaireMain;

class frmSolitaireSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSolitaireSplash(frmSolitaireMain* main);
    QTimer& tmrEffect() { return tmrEffect_; }

private:
    QTimer tmrEffect_;
};

class frmSolitaireMain : public QWidget {
    Q_OBJECT
public:
    explicit frmSolitaireMain(QWidget* parent = nullptr);
    ~frmSolitaireMain() override;

    const Table& table() const { return table_; }
    // Tests arrange positions through this; call `tableChanged` afterwards.
    Table& tableForTest() { return table_; }
    void tableChanged();

    // Shows the score table modally, entering a won game's score when one is given. Tests replace it.
    scores::ShowScoreTable showScoreTable;
    // The millisecond tick count. Tests replace it.
    std::function<std::uint32_t()> clock;
    // The generator of the shuffle and the score rule. Tests reseed it.
    platform::Random random;

    // The window's handlers, as its controls and timers call them.
    void cmdNewGame_Click();
    void cmdUndo_Click();
    void cmdHiscore_Click();
    void optOne_Click();
    void optThree_Click();
    void tmrUpdateTime_Timer();
    void tmrEffect_Timer();
    // The end of the win sound: the next game is dealt.
    void tmrWin_Timer();

    const Settings& settings() const { return settings_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void buildControls();
    void initSolitaire();
    void loadCardImages();
    void newSolitaireGame();
    void redrawAll();
    void layoutStatus();
    void composeTable();
    void sync();
    void checkForWin();
    void scoreRule(int x, int y);
    void setScoreText();
    void refresh(const std::vector<Rect>& rects, bool now);
    // Puts the drag layer over the lifted stack, on top of the other controls, or hides it.
    void syncDragLayer();
    void playMoveSound();

    Table table_;
    Settings settings_;
    QString settingsSection_;
    int tableWidth_ = 0;
    int tableHeight_ = 0;
    QImage tableImage_;
    QImage backBuffer_;
    int composedRevision_ = -1;
    bool inWinCheck_ = false;

    int soundCount_ = 0;
    QTimer tmrUpdateTime_;
    QTimer tmrWin_;
    QPointer<frmSolitaireSplash> splash_;
    QWidget* status_ = nullptr;
    QLabel* panels_[3] = {};
    QRadioButton* optOne_ = nullptr;
    QRadioButton* optThree_ = nullptr;
    shell::PictureButton* cmdNewGame_ = nullptr;
    shell::PictureButton* cmdUndo_ = nullptr;
    shell::PictureButton* cmdHiscore_ = nullptr;
    class DragLayer;
    DragLayer* dragLayer_ = nullptr;
};

} // namespace solitaire
