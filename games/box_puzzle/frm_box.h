// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmBox`: the box puzzle's window. It turns the arrow keys into moves and plays each move's frames from a timer,
// carries the six picture buttons (Open and Save of position files, the level editor, Change Level, Restart Level
// and the solution replay), and paints the board and the bevelled bar behind the buttons. The rules live in the
// Game and the Editor; the window only calls them and shows what they return.

#include "games/box_puzzle/box_puzzle_editor.h"
#include "games/box_puzzle/box_puzzle_replay.h"
#include "games/box_puzzle/box_puzzle_rules.h"

#include "platform/game_timer.h"

#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>

class QLabel;

namespace shell {
class PictureButton;
}

namespace box_puzzle {

class BoxBoardView;

// The box puzzle's state for the program's whole run: it outlives the window, as the game's board and the
// editor's cursor cell do.
struct BoxModule {
    Game game;
    Editor editor;
};
BoxModule& boxModule();

// The level sets, as the program names them.
inline constexpr const char* kLevelSet = "Data\\Box\\Level\\Level.box";
inline constexpr const char* kSolutionSet = "Data\\RemoveBox\\Level\\Level.box";

// One frame of a fall or a roll is shown this long.
inline constexpr int kFrameInterval = 35;
// How often the solution replay looks whether its next step is due.
inline constexpr int kSolutionTick = 20;

class frmBox : public QWidget {
    Q_OBJECT
public:
    using Millis = std::chrono::milliseconds;
    enum class FileDialog { Open, Save };

    explicit frmBox(BoxModule& module = boxModule(), QWidget* parent = nullptr);

    // A monotonic millisecond clock for the replay's pauses; tests set their own.
    std::function<Millis()> clock;
    // The file chosen in the open or the save dialog, or an empty string when the dialog was cancelled. Tests
    // replace it.
    std::function<QString(FileDialog)> chooseFile;

    // The window's handlers, as the events and timers call them.
    void BoxGamePicture_KeyDown(int qtKey);
    void BoxGamePicture_MouseMove(int x, int y);
    void BoxGamePicture_MouseDown(Qt::MouseButton button);
    void BoxGameOpenLabel_MouseDown(Qt::MouseButton button);
    void BoxGameSaveLabel_MouseDown(Qt::MouseButton button);
    void BoxGameEditLabel_MouseDown(Qt::MouseButton button);
    void BoxGameChangeLevelLabel_Click();
    void BoxGameRestartLevelLabel_MouseDown(Qt::MouseButton button);
    void BoxGameSolutionLabel_MouseDown(Qt::MouseButton button);
    void tmrFrames_Timer();
    void tmrSolution_Timer();

    const Game& game() const { return module_.game; }
    const Editor& editor() const { return module_.editor; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // True while a move's frames are still being shown: arrow keys are ignored meanwhile.
    bool playing() const { return !frames_.empty(); }
    shell::PictureButton* makeButton(const char* name, const QString& caption, int left, int labelWidth = 73);
    // Shows what an action did: its first frame now, the others from the frame timer, then its message.
    // These return false when the window was closed while a message they showed was open: the caller then
    // touches nothing of the window.
    bool present(Outcome outcome);
    // Ends the frames still waiting and shows the board as it is.
    bool showCurrentBoard();
    bool stopPlayback();
    bool playbackFinished();
    bool showPendingMessage();
    void message(const QString& text, int style, const QString& title);
    int ask(const QString& text, int style, const QString& title);
    void finishReplay();
    // Enables the buttons and sets the captions of the mode the window is in (play, editing, replay).
    void applyMode();
    // Tells a reader what changed since it was told last, once the board shows it: the level solved, a level
    // read, what a move did beyond the man's own cell (which a reader follows as the focus), the mode.
    void tellReader();
    QWidget* owner();
    QString defaultChooseFile(FileDialog which);

    BoxModule& module_;
    BoxBoardView* board_;
    QLabel* pic3DLabel_;
    shell::PictureButton* open_;
    shell::PictureButton* save_;
    shell::PictureButton* edit_;
    shell::PictureButton* changeLevel_;
    shell::PictureButton* restartLevel_;
    shell::PictureButton* solution_;
    platform::GameTimer tmrFrames_;
    platform::GameTimer tmrSolution_;
    std::deque<Board> frames_;
    std::string pendingMessage_;
    SolutionReplay replay_;
    // The replay's click counter: 0 idle, 1 running.
    int solutionState_ = 0;
    bool firstReplayEnded_ = false;
    // A replay step's frames are playing: its pause starts when they have been shown.
    bool stepAwaitsPause_ = false;
    // A message box is open: the replay waits for it.
    bool modal_ = false;
    // What a reader was told last, and what the actions since did beyond the board: the exit reached, a level read.
    struct Told {
        Board board;
        bool carrying = false;
        int level = 0;
        bool editing = false;
        bool replaying = false;
        bool valid = false;
    };
    Told told_;
    bool exitReached_ = false;
    LoadStatus loaded_ = LoadStatus::None;
};

} // namespace box_puzzle
