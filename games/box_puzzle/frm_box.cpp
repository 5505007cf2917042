// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/frm_box.h"

#include "games/box_puzzle/box_board_view.h"
#include "games/box_puzzle/box_puzzle_position.h"

#include "shell/access/keyboard_focus.h"
#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"
#include "shell/game_file_dialog.h"
#include "shell/gui_3d.h"
#include "shell/picture_button.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStringList>

#include <set>
#include <utility>

namespace box_puzzle {
namespace {

const QString kTitle = "Quorrel";
const QString kSaveQuestion = "This will save the screen just as you see it to file(Save.sav),\n"
                              "     and you can open it when you want to play it again.\n";
const QString kLastLevelQuestion = "This is the last level,Would you like to play the fist level ?";
const QString kUnableToSave = "Error: Unable to save ";
const QString kEditCaption = "Edit";
const QString kStopEditCaption = "Stop Edit";
const QString kFirstSolutionCaption = "  Show  SoluTion";
const QString kShowSolutionCaption = "Show  Solution";
const QString kStopSolutionCaption = "Stop  Solution";

// The frame around the button bar: blue, in the sunken-outside style.
constexpr std::uint32_t kFrameColour = 0xFF0000;
constexpr int kFrameStyle = 2;

constexpr int kBoardLeft = 35;
constexpr int kBoardTop = 10;
constexpr int kButtonTop = 478;

std::filesystem::path programFile(const char* name) {
    return platform::ProgramFolder::locate(name);
}

std::filesystem::path toPath(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

QString fileName(const std::filesystem::path& path) {
    return QString::fromStdString(path.filename().string());
}

// The cells holding `tile`, but the one on the man's head where he carries it: it goes where he goes.
std::set<std::pair<int, int>> cellsOf(const Board& board, int tile, bool carrying) {
    std::set<std::pair<int, int>> cells;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (board.tile(col, row) == tile && !(carrying && col == board.man.col && row == board.man.row - 1))
                cells.insert({col, row});
    return cells;
}

frmBox::Millis steadyMillis() {
    return std::chrono::duration_cast<frmBox::Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

BoxModule& boxModule() {
    static BoxModule module;
    return module;
}

frmBox::frmBox(BoxModule& module, QWidget* parent)
    : QWidget(parent), module_(module), tmrFrames_(this, kFrameInterval), tmrSolution_(this, kSolutionTick) {
    setObjectName("frmBox");
    tmrFrames_.setObjectName("tmrFrames");
    tmrSolution_.setObjectName("tmrSolution");
    setWindowTitle("Box");
    setMinimumSize(800, 503);
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock = steadyMillis;
    chooseFile = [this](FileDialog which) { return defaultChooseFile(which); };

    board_ = new BoxBoardView(this);
    board_->move(kBoardLeft, kBoardTop);
    board_->onKeyDown = [this](QKeyEvent* e) { BoxGamePicture_KeyDown(e->key()); };
    board_->onMouseMove = [this](int x, int y) { BoxGamePicture_MouseMove(x, y); };
    board_->onMouseDown = [this](Qt::MouseButton b) { BoxGamePicture_MouseDown(b); };
    setFocusProxy(board_);
    // The game reads its keys from its board: a click on a button leaves the board the focus, so play goes on. The
    // arrow keys reach the board wherever the focus is in the launcher (but while the editor is on, when they do
    // nothing): after Tab to a button, the man still moves. Space and Enter press the button the focus is on.
    shell::boardKeepsFocus(this);
    shell::letPlayTakeKeys(this, [this](const QKeyEvent& e) {
        const int key = e.key();
        return !module_.editor.active() &&
               (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down);
    });

    // The bar behind the buttons, framed by the bevel the window paints around it.
    pic3DLabel_ = new QLabel(this);
    pic3DLabel_->setObjectName("Pic3DLabel");
    pic3DLabel_->setGeometry(44, kBoardTop + BoxBoardView::kHeight + 11, 582, 40);
    pic3DLabel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pic3DLabel_->setLineWidth(1);
    pic3DLabel_->setAutoFillBackground(true);
    QPalette bar = pic3DLabel_->palette();
    bar.setColor(QPalette::Window, QColor(0x80, 0x80, 0xFF));
    bar.setColor(QPalette::WindowText, Qt::black);
    pic3DLabel_->setPalette(bar);

    open_ = makeButton("BoxGameOpenPicture", "Open", 80);
    save_ = makeButton("BoxGameSavePicture", "Save", 168);
    edit_ = makeButton("BoxGameEditPicture", kEditCaption, 256);
    changeLevel_ = makeButton("BoxGameChangeLevelPicture", "  Change  Level", 344);
    restartLevel_ = makeButton("BoxGameRestartLevelPicture", "  Restart   Level", 432);
    solution_ = makeButton("BoxGameSolutionPicture", kFirstSolutionCaption, 520, 65);
    connect(open_, &shell::PictureButton::pressed, this, &frmBox::BoxGameOpenLabel_MouseDown);
    connect(save_, &shell::PictureButton::pressed, this, &frmBox::BoxGameSaveLabel_MouseDown);
    connect(edit_, &shell::PictureButton::pressed, this, &frmBox::BoxGameEditLabel_MouseDown);
    connect(changeLevel_, &shell::PictureButton::clicked, this, &frmBox::BoxGameChangeLevelLabel_Click);
    connect(restartLevel_, &shell::PictureButton::pressed, this, &frmBox::BoxGameRestartLevelLabel_MouseDown);
    connect(solution_, &shell::PictureButton::pressed, this, &frmBox::BoxGameSolutionLabel_MouseDown);

    // A button that goes grey with the focus on it (the editor and the replay grey the others) leaves the focus to the
    // board, where play goes on.
    shell::playGoesOn(this, {board_});

    connect(&tmrFrames_, &platform::GameTimer::timeout, this, &frmBox::tmrFrames_Timer);
    connect(&tmrSolution_, &platform::GameTimer::timeout, this, &frmBox::tmrSolution_Timer);

    // The window opens in play mode at level 1 of the first level set; an editor left active by a window that
    // closed while editing ends here (it keeps its cursor cell).
    Game& game = module_.game;
    if (module_.editor.active())
        module_.editor.toggle(game);
    applyMode();
    game.setLevel(1);
    game.setLevelFile(programFile(kLevelSet));
    board_->setBoard(game.board());
    present(game.loadLevel());
    board_->setLevel(game.level());
}

shell::PictureButton* frmBox::makeButton(const char* name, const QString& caption, int left, int labelWidth) {
    auto* b = new shell::PictureButton(caption, this, 0, (75 - labelWidth) / 2, labelWidth);
    b->setObjectName(name);
    b->move(left, kButtonTop);
    b->setResetSurface(pic3DLabel_);
    b->raise();
    return b;
}

QWidget* frmBox::owner() {
    return shell::boxOwner(this);
}

void frmBox::message(const QString& text, int style, const QString& title) {
    ask(text, style, title);
}

int frmBox::ask(const QString& text, int style, const QString& title) {
    // The replay waits while a box is open, as it would if the box held its step.
    const bool wasModal = modal_;
    modal_ = true;
    QPointer<frmBox> self(this);
    const int answer = platform::prompts().message(owner(), text, style, title);
    // The launcher may have closed the window while the box was open.
    if (!self)
        return 0;
    modal_ = wasModal;
    return answer;
}

QString frmBox::defaultChooseFile(FileDialog which) {
    // Both dialogs offer "Save.sav" in the data folder, where the program keeps what it writes; a bare name would
    // point into whatever folder the program happened to be started from. A name saved without ".sav" gets it.
    const bool save = which == FileDialog::Save;
    const shell::GameFileDialog dialog{save ? shell::GameFileDialog::Kind::Save : shell::GameFileDialog::Kind::Open,
                                       save ? "Save File" : "open", "Save (*.sav)", ".sav", "Save.sav"};
    return shell::chooseGameFile(owner(), platform::ProgramFolder::dataRoot(), dialog);
}

// --- showing what an action did ---------------------------------------------------------------------------------

bool frmBox::present(Outcome outcome) {
    if (!outcome.changed) {
        // Nothing moved (a refused move, a file that could not be read): a message, if any, at once; frames still
        // playing go on.
        if (!outcome.message.empty()) {
            QPointer<frmBox> self(this);
            message(QString::fromStdString(outcome.message), platform::kOkOnly, kTitle);
            return !self.isNull();
        }
        return true;
    }
    // A new action replaces frames still playing: the game already stands where the new frames start from.
    if (!stopPlayback())
        return false;
    exitReached_ = exitReached_ || outcome.reachedExit;
    if (outcome.load != LoadStatus::None)
        loaded_ = outcome.load;
    board_->setBoard(outcome.frames.front());
    frames_.assign(outcome.frames.begin() + 1, outcome.frames.end());
    pendingMessage_ = std::move(outcome.message);
    if (frames_.empty())
        return playbackFinished();
    tmrFrames_.setEnabled(true);
    return true;
}

void frmBox::tmrFrames_Timer() {
    if (frames_.empty()) {
        tmrFrames_.setEnabled(false);
        return;
    }
    board_->setBoard(frames_.front());
    frames_.pop_front();
    if (frames_.empty()) {
        tmrFrames_.setEnabled(false);
        playbackFinished();
    }
}

bool frmBox::stopPlayback() {
    tmrFrames_.setEnabled(false);
    frames_.clear();
    return showPendingMessage();
}

bool frmBox::showCurrentBoard() {
    if (!stopPlayback())
        return false;
    board_->setBoard(module_.game.board());
    board_->setLevel(module_.game.level());
    return true;
}

bool frmBox::playbackFinished() {
    // The board now shows the game as it is: a reader hears the level it reached.
    board_->setLevel(module_.game.level());
    if (stepAwaitsPause_) {
        // The replay's pause follows the step's whole animation.
        stepAwaitsPause_ = false;
        if (replay_.running())
            replay_.restartPause(clock());
    }
    tellReader();
    return showPendingMessage();
}

bool frmBox::showPendingMessage() {
    if (pendingMessage_.empty())
        return true;
    const QString text = QString::fromStdString(pendingMessage_);
    pendingMessage_.clear();
    QPointer<frmBox> self(this);
    message(text, platform::kOkOnly, kTitle);
    return !self.isNull();
}

// --- the board: keys and the editor's mouse ------------------------------------------------------------------------

void frmBox::BoxGamePicture_KeyDown(int qtKey) {
    Key key;
    switch (qtKey) {
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Up:
        key = Key::Up;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    case Qt::Key_Down:
        key = Key::Down;
        break;
    default:
        return;
    }
    // No moves while the editor is active; there the arrows do not reach the board from elsewhere.
    if (module_.editor.active())
        return;
    // An arrow pressed with the focus on a button or the launcher's strip plays on the board, which takes the focus
    // back: a reader then hears the man's cell, where he went, as with the focus on the board.
    if (!board_->hasFocus() && board_->isVisible())
        board_->setFocus(Qt::OtherFocusReason);
    // No moves while a fall or roll is still being shown; such keys are lost.
    if (playing() || modal_)
        return;
    present(module_.game.press(key));
}

void frmBox::BoxGamePicture_MouseMove(int x, int y) {
    Editor& editor = module_.editor;
    if (!editor.active())
        return;
    if (editor.track(x, y)) {
        // The board is shown afresh and the brush previewed in the new cell; the preview keeps this brush until
        // the cursor enters another cell.
        if (!showCurrentBoard())
            return;
        board_->setPreview(BoxBoardView::Preview{editor.cursor(), editor.brush()});
    }
}

void frmBox::BoxGamePicture_MouseDown(Qt::MouseButton button) {
    Editor& editor = module_.editor;
    if (!editor.active())
        return;
    if (button == Qt::RightButton) {
        editor.nextBrush();
    } else if (button == Qt::LeftButton) {
        if (editor.paint(module_.game))
            showCurrentBoard();
    }
}

// --- the buttons -----------------------------------------------------------------------------------------------

void frmBox::BoxGameOpenLabel_MouseDown(Qt::MouseButton) {
    QPointer<frmBox> self(this);
    const QString chosen = chooseFile(FileDialog::Open);
    if (!self)
        return;
    if (!chosen.isEmpty()) {
        const std::filesystem::path file = toPath(chosen);
        const PositionHeader header = readPositionHeader(file);
        switch (header.status) {
        case PositionHeader::Status::Unreadable:
            // A file that cannot be read, or an empty one, ends the command as a cancelled dialog does.
            break;
        case PositionHeader::Status::BadHeader:
        case PositionHeader::Status::Damaged:
            message(QString::fromUtf8(kSavedFileError.data(), static_cast<qsizetype>(kSavedFileError.size())),
                    platform::kOkOnly, kTitle);
            if (!self)
                return;
            break;
        case PositionHeader::Status::NoMan:
            message(QString::fromUtf8(kNoManInFile.data(), static_cast<qsizetype>(kNoManInFile.size())),
                    platform::kOkOnly, kTitle);
            if (!self)
                return;
            break;
        case PositionHeader::Status::Ok:
            // The position goes on in the level set Change Level goes on in.
            present(module_.game.openPosition(file, header.level, programFile(kSolutionSet)));
            if (!self)
                return;
            break;
        }
    }
    board_->setFocus();
}

void frmBox::BoxGameSaveLabel_MouseDown(Qt::MouseButton) {
    // A board the file could not bring back as it is (no man on it) is not saved, and the player hears why.
    if (const std::optional<std::string> refusal = positionSaveRefusal(module_.game)) {
        message(QString::fromStdString(*refusal), platform::kOkOnly | platform::kExclamation, kTitle);
        return;
    }
    if (ask(kSaveQuestion, platform::kOkCancel, "Save to File") != platform::kOk)
        return;
    QPointer<frmBox> self(this);
    const QString chosen = chooseFile(FileDialog::Save);
    if (!self)
        return;
    if (!chosen.isEmpty()) {
        const std::filesystem::path file = toPath(chosen);
        std::string error;
        if (platform::writeFileAtomically(file, positionFileText(module_.game), &error)) {
            module_.game.setLevelFile(programFile(kSolutionSet));
        } else {
            // The file is left as it was and the level file stays the one that was read last.
            message(kUnableToSave + fileName(file), platform::kOkOnly | platform::kCritical, kTitle);
            if (!self)
                return;
        }
    }
    board_->setFocus();
}

void frmBox::BoxGameEditLabel_MouseDown(Qt::MouseButton) {
    if (solutionState_ != 0)
        return;
    Outcome settled = module_.editor.toggle(module_.game);
    applyMode();
    // Each change of mode shows the board afresh (the preview goes) and lets painted crates and balls settle.
    board_->setPreview(std::nullopt);
    if (!showCurrentBoard())
        return;
    present(std::move(settled));
}

void frmBox::BoxGameChangeLevelLabel_Click() {
    if (module_.editor.active() || solutionState_ != 0)
        return;
    Game& game = module_.game;
    int level = game.level();
    if (level >= kLastLevel) {
        if (ask(kLastLevelQuestion, platform::kYesNo, "Warning") != platform::kYes)
            return;
        level = 1;
    } else {
        ++level;
    }
    present(game.load(programFile(kSolutionSet), level));
}

void frmBox::BoxGameRestartLevelLabel_MouseDown(Qt::MouseButton) {
    present(module_.game.loadLevel());
}

void frmBox::BoxGameSolutionLabel_MouseDown(Qt::MouseButton) {
    if (module_.editor.active())
        return;
    if (solutionState_ != 0) {
        // A stop click: the replay ends before its next step; the level stays where it got to.
        replay_.stop();
        finishReplay();
        return;
    }
    solutionState_ = 1;
    applyMode();
    if (!present(replay_.start(module_.game, programFile(kSolutionSet), clock())))
        return;
    if (!replay_.running()) {
        finishReplay();
        return;
    }
    tmrSolution_.setEnabled(true);
}

// --- the replay --------------------------------------------------------------------------------------------------

void frmBox::tmrSolution_Timer() {
    if (solutionState_ == 0) {
        tmrSolution_.setEnabled(false);
        return;
    }
    // A step waits for the frames before it and for any open message box.
    if (playing() || modal_)
        return;
    std::optional<Outcome> step = replay_.poll(module_.game, clock());
    if (!step)
        return;
    const bool ended = !replay_.running();
    if (!present(std::move(*step)))
        return;
    if (playing() && !ended)
        stepAwaitsPause_ = true;
    if (ended)
        finishReplay();
}

void frmBox::finishReplay() {
    tmrSolution_.setEnabled(false);
    stepAwaitsPause_ = false;
    solutionState_ = 0;
    firstReplayEnded_ = true;
    applyMode();
}

void frmBox::applyMode() {
    const bool editing = module_.editor.active();
    const bool replaying = solutionState_ != 0;
    const bool play = !editing && !replaying;
    for (shell::PictureButton* b : {open_, save_, changeLevel_, restartLevel_})
        b->setEnabled(play);
    edit_->setEnabled(!replaying);
    edit_->setCaption(editing ? kStopEditCaption : kEditCaption);
    solution_->setEnabled(!editing);
    solution_->setCaption(replaying           ? kStopSolutionCaption
                          : firstReplayEnded_ ? kShowSolutionCaption
                                              : kFirstSolutionCaption);
    tellReader();
}

void frmBox::tellReader() {
    const Game& game = module_.game;
    const bool editing = module_.editor.active();
    const bool replaying = solutionState_ != 0;
    QStringList said;
    if (told_.valid) {
        if (editing != told_.editing)
            said.append(editing ? "Editing the level" : "Editing ended");
        if (replaying != told_.replaying)
            said.append(replaying ? "Showing the solution" : "Solution ended");
        if (exitReached_)
            said.append(QString("Level %1 solved").arg(told_.level));
        if (loaded_ == LoadStatus::Loaded) {
            const QString contents = board_->contents();
            said.append(QString("Level %1").arg(game.level()) + (contents.isEmpty() ? "" : ": " + contents));
        } else if (loaded_ == LoadStatus::NoBlock) {
            // Told with the rest of the move, as the box that follows says it too.
            said.append(QString::fromUtf8(kAllLevelsPassed.data(), static_cast<qsizetype>(kAllLevelsPassed.size())));
        } else if (!editing && !told_.editing && loaded_ == LoadStatus::None) {
            // What a move did beyond the man's cell: the crate he lifted or set down, the crates and balls that
            // came to rest elsewhere, the gratings gone.
            const Board& now = game.board();
            if (game.carrying() && !told_.carrying)
                said.append("Crate lifted");
            const std::set<std::pair<int, int>> crates = cellsOf(now, kCrate, game.carrying());
            const std::set<std::pair<int, int>> cratesBefore = cellsOf(told_.board, kCrate, told_.carrying);
            for (const auto& [col, row] : crates)
                if (!cratesBefore.count({col, row}))
                    said.append((!game.carrying() && told_.carrying ? "Crate set down at " : "Crate now at ") +
                                BoxBoardView::placeName(col, row));
            const std::set<std::pair<int, int>> balls = cellsOf(now, kBall, false);
            const std::set<std::pair<int, int>> ballsBefore = cellsOf(told_.board, kBall, false);
            for (const auto& [col, row] : balls)
                if (!ballsBefore.count({col, row}))
                    said.append("Ball now at " + BoxBoardView::placeName(col, row));
            for (const auto& [col, row] : cellsOf(told_.board, kGrating, false))
                if (now.tile(col, row) != kGrating)
                    said.append("Grating gone at " + BoxBoardView::placeName(col, row));
        }
    }
    told_ = Told{game.board(), game.carrying(), game.level(), editing, replaying, true};
    exitReached_ = false;
    loaded_ = LoadStatus::None;
    // The level the window opens with is read to a reader with the board when it takes the focus.
    if (isVisible())
        shell::tellReader(this, said.join(". "));
}

// --- painting ----------------------------------------------------------------------------------------------------

void frmBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The window's ground is the system's window-text colour.
    p.fillRect(rect(), palette().color(QPalette::WindowText));
    shell::Draw3DFrame(p, pic3DLabel_->geometry(), kFrameColour, kFrameStyle);
}

void frmBox::showEvent(QShowEvent*) {
    board_->setFocus();
}

} // namespace box_puzzle
