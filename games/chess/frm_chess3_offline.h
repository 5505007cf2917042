// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmChess3Offline`: the chess window. It holds one game, turns presses on the board and the label buttons into the
// rules' calls, asks the computer for its moves from a 200 ms timer and mirrors the game into the board picture, the
// status, the options and the timer after every call.
//
// The computer thinks on a worker thread over a copy of the position; while it thinks the window shows it is busy
// and does not start a second search. A move that arrives after the position changed (New, Give Up, a board file,
// a move by hand) is dropped. On a board where the game is over (lost or drawn) it does not think: the end is asked
// as after a move. On a board without a side to move one think finds no move: the status says so and the computer
// is not asked again in that position.

#include "chess_board_file.h"
#include "chess_rules.h"

#include "platform/game_timer.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace shell {
class PictureButton;
}

namespace chess {

class ChessBoardView;

class frmChess3Offline : public QWidget {
    Q_OBJECT
public:
    enum class FileDialog { Open, Save };

    explicit frmChess3Offline(QWidget* parent = nullptr);
    ~frmChess3Offline() override;

    // The file chosen in the open or the save dialog, or an empty string when it was cancelled. Tests replace it.
    std::function<QString(FileDialog)> chooseFile;
    // The seed of each computer move's random numbers (the clock unless a test sets its own).
    std::function<std::uint64_t()> seedSource;

    ChessGame& game() { return game_; }
    const ChessGame& game() const { return game_; }

    // The window's handlers, as its controls and timer call them.
    void picFrontBuffer_MouseDown(Qt::MouseButton button, int x, int y);
    // A press on square (x, y) of the board, however it comes: the left button of the mouse over it, the board's
    // cursor, a reader's press. The rules pick up, put down or move; the game-over question follows a move that
    // ends the game.
    void pressSquare(int x, int y);
    void picFrontBuffer_MouseMove(int x, int y);
    void lblNew_Click();
    void lblGiveUp_Click();
    void lblLoadGame_Click();
    void lblEdit_Click();
    void lblSave_Click();
    void optPvsC_Click();
    void optPvsP_Click();
    void Timer1_Timer();
    // Asks the computer for a move for the side to move at the current level; nothing while it already thinks.
    void ChessComputerMove();

    // Waits for the computer's move and makes it (tests use this instead of waiting for the event loop).
    void finishComputerMove();
    // Shows the game as it stands (board, status, timer).
    void DrawChessBoard();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The position the computer thinks about.
    struct Thought {
        Board board;
        int playerTurn = 0;
        std::string mode;
        int level = 0;
        bool operator==(const Thought&) const = default;
    };
    Thought position() const { return {game_.ChessBoard, game_.PlayerTurn, game_.GameMode, game_.AILevel}; }
    // True while the game stands in the position where the computer found no legal move.
    bool computerHasNoMove() const { return noMove_ && *noMove_ == position(); }

    void buildControls();
    shell::PictureButton* makeButton(const char* name, const QString& caption, QPoint at);
    QRadioButton* makeOption(const char* name, const QString& caption, QWidget* parent, QPoint at);
    void setLevelsEnabled(bool on);
    // Makes a move and, when the game has ended (lost or drawn), asks whether to play again.
    void makeMove(const Move& m);
    void askAfterGameOver(const GameEnd& end);
    // Takes the worker's move when the position is still the one it thought about.
    void deliverThought(int id);
    // Cancels a running search; its move is never made.
    void stopThinking();
    void thinkingShown(bool on);
    // The board and the timer as the game stands; DrawChessBoard adds the status.
    void showPosition();
    // The status text and the board's tooltip; "Rookwell thinking..." while the "Medium" level thinks.
    void showStatus();
    // Tells a screen reader the status where a move, a reply, a new game or a board file changed it.
    void tellReader();
    void readBoardFile(NiUse use);
    int message(const QString& text, int style, const QString& title);
    QWidget* owner();
    QString defaultChooseFile(FileDialog which);

    ChessGame game_;
    platform::GameTimer timer1_;
    bool asking_ = false;
    // The end of the game while the players are asked whether to play again; the status tells it meanwhile.
    std::optional<GameEnd> over_;

    Thought thought_;
    // Written by the worker, read after it has been joined.
    std::optional<Move> thoughtMove_;
    int thoughtId_ = 0;
    bool pending_ = false;
    std::jthread worker_;
    // The last position in which the computer had no legal move.
    std::optional<Thought> noMove_;

    ChessBoardView* board_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QString toldStatus_; // the status a reader was told last
    QWidget* imgOption_ = nullptr;
    QRadioButton* optPvsP_ = nullptr;
    QRadioButton* optPvsC_ = nullptr;
    std::array<QRadioButton*, 4> levels_{};
};

} // namespace chess
