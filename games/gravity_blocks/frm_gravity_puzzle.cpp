// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_gravity_puzzle.h"

#include "frm_gravity_game_over.h"
#include "frm_gravity_new_game.h"
#include "gravity_blocks_art.h"
#include "gravity_board_view.h"

#include "platform/program_folder.h"
#include "platform/wave_player.h"
#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStringList>

namespace gravity_blocks {

frmGravityPuzzle::frmGravityPuzzle(platform::Random& rng, QWidget* parent)
    : QWidget(parent), rng_(rng), engine_(blankCell().width(), blankCell().height()),
      picBoard_(new GravityBoardView(this)), tmrMove_(this) {
    setObjectName("frmGravityPuzzle");
    setWindowTitle("Gravity Puzzle");
    resize(641, 410); // 9615 x 6150 twips
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowTeal);
    setPalette(pal);
    setAutoFillBackground(true);

    askNewGame = [this](const Settings& current) { return defaultAskNewGame(current); };
    showGameOver = [this](const GameSummary& summary) { defaultShowGameOver(summary); };

    picBoard_->move(5, 56); // 75,840 twips until the first game places it
    picBoard_->onMouseUp = [this](Qt::MouseButton b, QPointF at) { picBoard_MouseUp(b, at); };
    picBoard_->onPress = [this](int col, int row) { pressCell(col, row); };
    picBoard_->onKeyDown = [this](QKeyEvent* e) { picBoard_KeyDown(e); };
    picBoard_->engine = &engine_;
    setFocusProxy(picBoard_);

    tmrMove_.setObjectName("tmrMove");
    tmrMove_.setSingleShot(true);
    connect(&tmrMove_, &QTimer::timeout, this, &frmGravityPuzzle::tmrMove_Timer);

    startNewGame(kDefaultSettings);
}

frmGravityPuzzle::~frmGravityPuzzle() {
    // A move still playing ends here: its timer goes with the window, and the engine is already at its end.
    tmrMove_.stop();
    engine_.GravityReleaseCollections();
}

void frmGravityPuzzle::startNewGame(const Settings& settings) {
    engine_.GravityInitializeBlocks(settings, rng_);
    showNewBoard();
}

void frmGravityPuzzle::startBoard(int types, int min, int width, int height, const std::vector<int>& blockTypes) {
    engine_.loadBoard(types, min, width, height, blockTypes);
    showNewBoard();
}

void frmGravityPuzzle::showNewBoard() {
    tmrMove_.stop();
    boolProcessing_ = false;
    move_ = {};
    nextStep_ = 0;
    stepWaiting_ = false;
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(800, 600);
    const BoardPlacement place =
        placeBoard(engine_.boardWidth(), engine_.boardHeight(), screenSize.width(), screenSize.height());
    picBoard_->resetCanvas(place.width, place.height);
    picBoard_->move(place.left, place.top);
    picBoard_->apply(engine_.takePaints());
    picBoard_->update();
    told_ = Told{};
    tellReader();
    // A board filled without any group to remove is over already: its summary comes at once, or, for a board made
    // while the window is hidden (its first game), once the window is up.
    summaryDue_ = engine_.gameIsOver();
    if (summaryDue_ && isVisible())
        showDueSummary();
}

void frmGravityPuzzle::showEvent(QShowEvent*) {
    picBoard_->setFocus();
    if (summaryDue_)
        QMetaObject::invokeMethod(this, &frmGravityPuzzle::showDueSummary, Qt::QueuedConnection);
}

void frmGravityPuzzle::showDueSummary() {
    if (!summaryDue_)
        return;
    summaryDue_ = false;
    showGameOver(engine_.summary());
}

void frmGravityPuzzle::closeEvent(QCloseEvent* e) {
    tmrMove_.stop();
    boolProcessing_ = false;
    move_ = {};
    nextStep_ = 0;
    stepWaiting_ = false;
    summaryDue_ = false;
    QWidget::closeEvent(e);
}

void frmGravityPuzzle::picBoard_KeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_F2 || boolProcessing_)
        return;
    // The dialog may outlive the window (the launcher can close a game while its box is open).
    const QPointer<frmGravityPuzzle> self(this);
    const std::optional<Settings> chosen = askNewGame(engine_.settings());
    if (self && chosen)
        startNewGame(*chosen);
}

void frmGravityPuzzle::picBoard_MouseUp(Qt::MouseButton, QPointF at) {
    // Any button's release over a cell presses it.
    if (const std::optional<std::pair<int, int>> cell = engine_.cellAtPoint(at.x(), at.y()))
        pressCell(cell->first, cell->second);
}

void frmGravityPuzzle::pressCell(int col, int row) {
    if (engine_.gameIsOver() || boolProcessing_)
        return;
    Move move = engine_.planMove(col, row);
    if (!move.removed)
        return;
    boolProcessing_ = true;
    move_ = std::move(move);
    nextStep_ = 0;
    stepWaiting_ = false;
    tellReader();
    playSteps();
}

void frmGravityPuzzle::tmrMove_Timer() {
    tmrMove_.stop(); // a single shot; also when a test calls the handler itself
    if (!boolProcessing_ || !stepWaiting_)
        return;
    playSteps();
}

void frmGravityPuzzle::playSteps() {
    while (nextStep_ < move_.steps.size()) {
        const Step& step = move_.steps[nextStep_];
        if (!stepWaiting_) {
            if (step.dropSound)
                GravityPlayDropSound();
            if (step.pauseMs > 0) {
                stepWaiting_ = true;
                tmrMove_.start(step.pauseMs);
                return;
            }
        }
        stepWaiting_ = false;
        picBoard_->apply(step.paints);
        ++nextStep_;
    }
    finishMove();
}

void frmGravityPuzzle::finishMove() {
    boolProcessing_ = false;
    const bool over = move_.gameOver;
    move_ = {};
    nextStep_ = 0;
    tellReader();
    if (over)
        showGameOver(engine_.summary());
}

void frmGravityPuzzle::tellReader() {
    const GameSummary s = engine_.summary();
    QStringList said;
    if (told_.totalBlocks < 0)
        said.append(QString("New game: %1 blocks of %2 kinds, groups of %3 or more")
                        .arg(s.totalBlocks)
                        .arg(s.numBlockTypes)
                        .arg(s.minBlocksToClick));
    else if (s.blocksRemoved > told_.removed)
        said.append(QString("%1 blocks removed, %2 left").arg(s.blocksRemoved - told_.removed).arg(s.blocksLeft));
    // The end is told once the move that ends the game has played, as its summary comes.
    const bool over = engine_.gameIsOver() && !boolProcessing_;
    if (over && !told_.over)
        said.append(s.blocksLeft == 0 ? QString("Game over: every block removed!")
                                      : QString("Game over: no group left, %1 of %2 blocks removed, %3 left")
                                            .arg(s.blocksRemoved)
                                            .arg(s.totalBlocks)
                                            .arg(s.blocksLeft));
    told_ = Told{s.totalBlocks, s.blocksRemoved, over};
    // The board the window opens with is read to a reader as it takes the focus.
    if (isVisible())
        shell::tellReader(this, said.join(". "));
}

void frmGravityPuzzle::GravityPlayDropSound() {
    const auto file = platform::ProgramFolder::locate(kDropSoundPath);
    if (dropSoundPlayable(file))
        platform::WavePlayer::instance().play(file);
}

std::optional<Settings> frmGravityPuzzle::defaultAskNewGame(const Settings& current) {
    frmGravityNewGame dialog(current, shell::boxOwner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

void frmGravityPuzzle::defaultShowGameOver(const GameSummary& summary) {
    frmGravityGameOver box(summary, shell::boxOwner());
    box.exec();
}

} // namespace gravity_blocks
