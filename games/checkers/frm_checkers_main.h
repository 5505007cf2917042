// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmCheckersMain`: the checkers window. It lays out the board of 100 square boxes and the panels, mirrors the
// rules' game (CheckersGame) on them, and composes the plain parts that do the work: MoveInput turns clicks into
// moves, ComputerTurn plays the computer's turn (its search on a worker thread, its move shown step by step from
// the window's timer), LimitBoxes checks the search-limit boxes. The settings live in the machine settings store.
//
// While the computer searches, the window shows the hourglass and "Generating moves...", disables Skip Go and
// ignores clicks on the board; a second search is refused. While it plays both sides Skip Go stays disabled. A
// command that replaces the board (New, Load Board, Undo) drops a running search's result, and a move being shown
// is finished at once first; the computer then plays on from the new board when the side to move is its own. A board
// on which the side to move has no piece or no move (opened, or reached by a move, Skip Go, Undo or the computer's
// turn given back) ends the game as after a move; the computer never searches it.

#include "checkers_computer_turn.h"
#include "checkers_limit_boxes.h"
#include "checkers_move_input.h"
#include "checkers_rules.h"
#include "checkers_settings.h"
#include "checkers_status.h"
#include "checkers_widgets.h"

#include "platform/random.h"
#include "platform/save_result.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;

namespace shell {
class PictureButton;
}

namespace checkers {

// What outlasts the window: the game, the board's orientation and whether the computer plays both sides. A
// window opened again starts a new game on it.
struct CheckersSession {
    CheckersGame game;
    bool boardReversed = false;
    bool autoDebug = false;
};
CheckersSession& checkersSession();

class frmCheckersMain : public QWidget {
    Q_OBJECT
public:
    enum class FileDialog { Save, Load };

    explicit frmCheckersMain(CheckersSession& session = checkersSession(),
                             platform::Random& rng = platform::programRandom(), QWidget* parent = nullptr);
    ~frmCheckersMain() override;

    // The file dialogs of Save Board and Load Board: the chosen file, or empty when cancelled. Tests replace it.
    std::function<QString(FileDialog)> chooseFile;
    // The computer's turn: its clock and node limit can be set; tests read its state.
    ComputerTurn& computer() { return turn_; }
    const ComputerTurn& computer() const { return turn_; }

    // --- handlers, as the controls call them
    void lblNew_Click();
    void lblAutoDebug_Click();
    void lblChgName_Click();
    void lblSave_Click();
    void lblLoad_Click();
    void lblReverse_Click();
    void lblSkip_Click();
    void lblUndo_Click();
    void Option1_Click();
    void Option2_Click();
    void optSpeed_Click(int moveSpeed);
    void CheckForce_Click();
    void CheckABP_Click();
    void CheckCheat_Click();
    // A press on board square `index` (as shown), however it comes: a click, the board's cursor, a reader's press.
    void Shape1_Click(int index);
    void Shape1_MouseMove(int index);
    // The count of moves clicked or pressed: the status bar says what it counts.
    void lblMMatrixSize_Click();
    // The 100 ms clock tick.
    void Timer1_Timer();
    // The pause before the next step of a shown move has passed.
    void tmrStep_Timer();

    // --- the game routines
    void CheckersNewGame();
    void RefreshGameInfo();
    void DrawPieces();
    // Starts the computer's search for `player`. False, and nothing started, while a search runs or a move is
    // being shown.
    bool CheckersComputerMove(int player);

    // --- state: the game, the settings and the rule options the window plays by. Tests find the controls by
    // their object names, and the computer's turn through computer().
    CheckersGame& game() { return session_.game; }
    const CheckersGame& game() const { return session_.game; }
    const CheckersSettings& settings() const { return settings_; }
    RuleOptions ruleOptions() const;

signals:
    // The window has taken up the result of a computer search (also of a dropped one).
    void searchFinished();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    shell::PictureButton* makeButton(const char* name, const QString& caption, int top);
    QLabel* makeLabel(const char* name, const QString& text, QWidget* parent, const QRect& geometry);
    PanelLabel* makePanelLabel(const char* name, const QString& text, QWidget* parent, const QRect& geometry);
    void setHelp(QWidget* control, const QString& text);
    void setStatus(const QString& text);
    // The status tells only what is true now. The computer's move, with who is to move after it, holds until anything
    // else changes the game (a player's move, Skip Go, new names): then it goes. A board replaced whole (a new game,
    // also after a game's end, Load Board, Undo) takes every word about the old one with it: the square under the
    // mouse and its piece too.
    void forgetMoveStatus();
    void clearStatusOfOldBoard();
    shell::PictureButton* button(const QString& caption) const;
    QLabel* label(const char* name) const;
    PanelLabel* panelLabel(const char* name) const;
    // Shows the number of moves the computer generated so far.
    void showMoveCount(const QString& count);
    QWidget* messageOwner();
    int message(const QString& text, int style = 0);
    void selectOption(bool onePlayer);
    void setCheck(QCheckBox* box, int value);
    // Writes the settings that changed since they were last read or written; false when the window was closed while
    // the message of a failed write was open.
    bool save();
    // Tells the player once that the settings are not kept, and why; false when the box closed the window.
    bool tellSaveFailure(platform::SaveResult saved);
    void showClock(const char* label, const GameClock& clock);
    void updateClockTimer();
    void setPicture(int boardSquare, int image, int pieceUnderMark = 0);
    void nameSquares();
    // What a reader hears for a square of the board as the box shows it.
    QString squareName(const SquareBox& square) const;

    // The hand-over after a made move (a player's, or the computer's when `byComputer`): the end of the game, the
    // status, the computer's turn, the board's turn.
    void afterMove(const MoveReport& report, bool byComputer = false);
    void endGame(const MoveReport& report);
    // Ends the game as after a move when it is over on the board as it stands (a side without pieces, or the side to
    // move without a move): the message, then a new game. True when it was over.
    bool endIfOver();
    void turnBoardLater();
    void searchDone(const ComputerTurn::Delivery& delivery);
    // Carries out the computer turn's effects in order; false when the window was closed meanwhile.
    bool replay(const TurnEffects& effects);
    // The computer made no move: the turn goes back to the other side and the board is shown as it stands.
    void turnBackFromComputer(int side);
    // Runs the remaining steps of a move being shown at once; false when the window was closed meanwhile.
    bool finishShownMove();
    // Finishes a move being shown at once and drops a running search's result; false when the window was closed.
    bool settleBeforeBoardChange();
    // Whether the side to move is the computer's.
    bool computerToMove() const;
    // Enables Skip Go when `on`, except while the computer plays both sides.
    void offerSkipGo(bool on);
    void setBoxEditLook(QLineEdit* box, bool editing);
    // The search-limit boxes, by their row of LimitBoxes: a click readies the box for editing, losing the focus
    // (or Enter, where the row says so) checks and stores what was typed.
    void limitBox_Click(std::size_t row);
    void limitBox_LostFocus(std::size_t row);
    // The row of a search-limit box, or none.
    std::optional<std::size_t> limitBoxRow(const QObject* box) const;

    CheckersSession& session_;
    CheckersSettings settings_;
    CheckersSettings stored_; // the settings as this window last read or wrote them
    GameClocks clocks_;
    bool gameInProgress_ = false;
    bool loading_ = false;
    bool saveFailureShown_ = false; // a failed settings save was reported
    std::array<int, 2> piecesLeft_{20, 20};

    // Move input.
    MoveInput input_;

    // The computer's turn; tmrStep_ is the pause before its next step.
    ComputerTurn turn_;
    QTimer tmrStep_;
    QTimer timer1_;
    bool editingBox_ = false;
    // The status bar tells the computer's last move.
    bool moveStatusShown_ = false;

    // Controls.
    std::array<SquareBox*, 100> squares_{};
    std::map<QString, shell::PictureButton*> buttons_;
    std::map<QObject*, QString> help_;
    QLabel* lblTurn_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QRadioButton* optSlow_ = nullptr;
    QRadioButton* optNormal_ = nullptr;
    QRadioButton* optFast_ = nullptr;
    QCheckBox* checkAutoSwitch_ = nullptr;
    QCheckBox* checkCheat_ = nullptr;
    QCheckBox* checkABP_ = nullptr;
    QCheckBox* checkForce_ = nullptr;
    std::array<QLineEdit*, LimitBoxes.size()> limitBoxes_{};
    QStatusBar* statusBar1_ = nullptr;
};

} // namespace checkers
