// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmStickGame`: the stick game's window. It owns the computer-turn timer and the message boxes, turns clicks into
// the rules' calls and mirrors the rules' state into its sticks, labels, buttons, options and mouse pointer.

#include "stick_game_rules.h"

#include "platform/game_timer.h"
#include "platform/random.h"

#include "stick_widgets.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace stick {

class CaptionFrame;
class StickView;

// The application's override cursor as the game sets it: at most one entry of Qt's override stack belongs to it,
// and it is given back when the pointer returns to the default or the owner goes.
class ScreenPointer {
public:
    ScreenPointer() = default;
    ScreenPointer(const ScreenPointer&) = delete;
    ScreenPointer& operator=(const ScreenPointer&) = delete;
    ~ScreenPointer() { set(Pointer::Default); }
    void set(Pointer p);
    Pointer get() const { return current_; }

private:
    Pointer current_ = Pointer::Default;
};

class frmStickGame : public QWidget {
    Q_OBJECT
public:
    // Without a generator the window uses the program's, seeded from the clock, as the other games do. The wins
    // are those of the program's run unless a test passes its own.
    explicit frmStickGame(platform::Random* rng = nullptr, StickWins* wins = nullptr, QWidget* parent = nullptr);
    ~frmStickGame() override;

    // The wins of the sides in this run of the program: they survive closing and reopening the window.
    static StickWins& sessionWins();

    const StickGame& game() const { return game_; }

    // The window's handlers, as its controls and timer call them.
    void Stick_Click(int row, int index);
    void lblEndTurn_Click();
    void lblNew_Click();
    void lblReset_Click();
    void optRow_Click(int rows);
    void optBeginner_Click();
    void optExpert_Click();
    void optPvsP_Click();
    void optPvsC_Click();
    void tmrAI_Timer();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Shows the boxes the last call queued; false when the window went away while one was open.
    bool runEffects();
    // Mirrors the rules' state into the controls, the timer and the mouse pointer after every call.
    void sync();
    // Tells a screen reader the sticks a turn took and whose turn it is now. Called by sync().
    void tellReader();
    void buildGameFrame();
    void buildOptionFrame();

    platform::Random& rng_;
    StickWins& wins_;
    StickGame game_;
    platform::GameTimer tmrAI_;
    ScreenPointer pointer_;
    int timerStarts_ = 0;
    // What a reader was told last: the sticks left in each row, of how many rows, and whose turn it was.
    struct Told {
        std::array<int, kRowCount> left{};
        int rows = 0;
        QString caption;
        bool valid = false;
    };
    Told told_;
    bool unloaded_ = false;

    CaptionFrame* frame2_ = nullptr;
    std::array<std::array<StickView*, kRowCount>, kRowCount> sticks_{};
    QLabel* lblPlayer_ = nullptr;
    StickButton* picEndTurn_ = nullptr;
    StickButton* picNew_ = nullptr;
    StickButton* picReset_ = nullptr;
    QWidget* imgOption_ = nullptr;
    std::array<QRadioButton*, 3> optRow_{};
    QRadioButton* optPvsC_ = nullptr;
    QRadioButton* optPvsP_ = nullptr;
    QRadioButton* optBeginner_ = nullptr;
    QRadioButton* optExpert_ = nullptr;
    QCheckBox* chkComputerThink_ = nullptr;
    QCheckBox* chkMsgError_ = nullptr;
};

} // namespace stick
