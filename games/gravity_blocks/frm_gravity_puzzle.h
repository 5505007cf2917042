// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmGravityPuzzle`: the gravity blocks window. It shows only the board: a click removes the group under the
// mouse, F2 opens the new-game dialog. The engine works a whole move out at once; the window then plays the
// move's steps (fade frames, falling passes, column closing) from a single-shot timer and refuses clicks and F2
// until the last step has shown. When no group is left, after a move or on a new board, it shows the summary box.

#include "gravity_blocks_rules.h"

#include "platform/random.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace gravity_blocks {

class GravityBoardView;

class frmGravityPuzzle : public QWidget {
    Q_OBJECT
public:
    explicit frmGravityPuzzle(platform::Random& rng = platform::programRandom(), QWidget* parent = nullptr);
    ~frmGravityPuzzle() override;

    const GravityEngine& engine() const { return engine_; }

    // Asks for the next game's settings (the new-game dialog, modal); nothing when it was cancelled.
    // Tests replace it.
    std::function<std::optional<Settings>(const Settings& current)> askNewGame;
    // Shows the summary box of a finished game, modally. Tests replace it.
    std::function<void(const GameSummary&)> showGameOver;

    // The board's handlers, as its events call them; x and y are the drawing area's pixels.
    void picBoard_KeyDown(QKeyEvent* e);
    void picBoard_MouseUp(Qt::MouseButton button, QPointF at);
    // A press on cell (col, row), however it comes (a click ending over it, the board's cursor, a reader's press):
    // the group there is removed and its move played, unless a move plays already or the game is over.
    void pressCell(int col, int row);
    // The move timer's handler: plays the move on to the next step that waits.
    void tmrMove_Timer();
    // Starts a new game with these settings (the new-game dialog's OK).
    void startNewGame(const Settings& settings);
    // Starts a game on a given board (tests).
    void startBoard(int types, int min, int width, int height, const std::vector<int>& blockTypes);

protected:
    void showEvent(QShowEvent*) override;
    // The launcher closes the window, perhaps in the middle of a move: the rest of the move is dropped (the engine
    // is already at its end), so no summary box opens for a window that is gone.
    void closeEvent(QCloseEvent* e) override;

private:
    void showNewBoard();
    // Plays steps until one must wait for its pause, or the move is done.
    void playSteps();
    void finishMove();
    // Shows the summary of a board that was over when it was filled, unless a new board or closing came first.
    void showDueSummary();
    void GravityPlayDropSound();
    // Tells a reader what changed since it was told last that a sighted player sees: a new board, the blocks a
    // press removed, the end of the game once its move has played.
    void tellReader();
    std::optional<Settings> defaultAskNewGame(const Settings& current);
    void defaultShowGameOver(const GameSummary& summary);

    platform::Random& rng_;
    GravityEngine engine_;
    GravityBoardView* picBoard_;
    QTimer tmrMove_;
    bool boolProcessing_ = false; // a move is being played: clicks and F2 are refused
    Move move_;
    std::size_t nextStep_ = 0;
    bool stepWaiting_ = false; // the next step's sound has sounded and its pause runs
    bool summaryDue_ = false;  // the board is over from its fill and its summary has not been shown
    // What a reader was told last.
    struct Told {
        int totalBlocks = -1; // of the board told; -1 before the first
        int removed = 0;
        bool over = false;
    };
    Told told_;
};

} // namespace gravity_blocks
