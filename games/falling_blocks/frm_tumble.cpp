// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_tumble.h"

#include "tumble_art.h"
#include "tumble_board_view.h"
#include "tumble_keys.h"
#include "tumble_widgets.h"

#include "falling_blocks_score_table.h"

#include "shell/access/keyboard_focus.h"
#include "shell/access/reader_notice.h"
#include "shell/option_choice.h"
#include "shell/picture_button.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>

namespace falling_blocks {

// Builds the window around one `OnePlayerGame`, whose constructor leaves the first piece at its
// spawn cells with every timer off. The three fixed-interval timers take their periods here; the
// fall timer gets its interval only from `sync`.
frmTumble::frmTumble(platform::Random& rng, QWidget* parent)
    : QWidget(parent), rng_(rng), game_(rng), tmrFall_(this), tmrKeyPressLeft_(this, kRepeatLeftInterval),
      tmrKeyPressRight_(this, kRepeatRightInterval), tmrAnimate_Ending_(this, kAnimationInterval) {
    setObjectName("frmTumble");
    setWindowTitle("Tumble(1 player)");
    setMinimumSize(707, 522); // 10605 x 7830 twips
    // The streak window compares differences of these readings, so any monotonic millisecond
    // source will do. The member can be replaced before play.
    clock = monotonicMillis;
    // Both `handOverScore` (with the finished score) and `cmdHiscore_Click` (with no score) open
    // the table through this one function.
    showScoreTable = scores::scoreTableOver(kScoreTable);

    board_ = new TumbleBoardView(this);
    board_->setObjectName("TumbleBoard");
    board_->move(336, 128);
    // The view draws straight from the game's board each time `sync` calls `board_->sync()`. It
    // keeps no copy of its own.
    board_->setBoard(&game_.board());
    // All game keys arrive through the board view. The window decides here whether a key is a
    // typed speed character or a virtual key.
    board_->onKeyDown = [this](QKeyEvent* e) { keyDown(e); };
    board_->onKeyUp = [this](QKeyEvent* e) { keyUp(e); };
    setFocusProxy(board_);
    // The game reads its keys from its board: a click on a button leaves the board the focus, so play goes on. While
    // a game is in play, paused or not, and while its end wipes the board before its score goes to the table, its
    // keys reach the board wherever the focus is in the launcher: Space drops the piece rather than press the button
    // or strip button Tab reached, which would close the game and lose its score. Before the first start and after a
    // game the buttons and the strip take Space and Enter as always.
    shell::boardKeepsFocus(this);
    // The predicate passes only keys the game would act on. For example, Space during a pause goes
    // to play (it toggles pause), while Space before the first start reaches a focused button.
    shell::letPlayTakeKeys(this, [this](const QKeyEvent& e) {
        return (game_.inPlay() || game_.wipeEnabled()) &&
               (OnePlayerGame::takesChar(typedChar(e)) || OnePlayerGame::takesKey(virtualKey(e)));
    });

    QGroupBox* nextFrame = tumbleFrame(this, "frameTumbleNext", "Next", {528, 128, 129, 105});
    next_ = new NextPreview(nextFrame);
    next_->setGeometry(0, 0, 129, 105);

    QGroupBox* sls = tumbleFrame(this, "frameTumbleSLS", "Score/Level/Speed", {528, 240, 129, 81});
    lblScore_ = plainLabel(sls, "0", {10, 22, 110, 22});
    lblSpeed_ = plainLabel(sls, QString(), {10, 48, 110, 22});
    makeScoreLabel(lblScore_);
    makeScoreLabel(lblSpeed_);
    lblScore_->setObjectName("lblScore");
    lblScore_->setAccessibleDescription("Score");
    lblSpeed_->setObjectName("lblSpeed");
    lblSpeed_->setAccessibleDescription("Level and speed");

    QGroupBox* option = tumbleFrame(this, "frameTumbleOption", "Option", {528, 328, 129, 129});
    auto* imgOption = new QLabel(option);
    imgOption->setObjectName("imgOption");
    imgOption->setGeometry(4, 16, 121, 109);
    imgOption->setPixmap(optionPanel(imgOption->size()));
    cmdNewGame_ = new shell::PictureButton(" New", option);
    cmdPause_ = new shell::PictureButton("Pause", option);
    cmdHiscore_ = new shell::PictureButton("HiScore", option);
    // The three buttons are stacked 32 px apart in the Option panel, in the same order as the loop
    // below.
    const QPoint places[] = {{28, 24}, {28, 56}, {28, 88}};
    int i = 0;
    for (shell::PictureButton* b : {cmdNewGame_, cmdPause_, cmdHiscore_}) {
        b->move(places[i++]);
        b->setResetSurface(imgOption);
    }
    cmdNewGame_->setObjectName("cmdNewGame");
    cmdPause_->setObjectName("cmdPause");
    cmdHiscore_->setObjectName("cmdHiscore");
    connect(cmdNewGame_, &shell::PictureButton::clicked, this, &frmTumble::cmdNewGame_Click);
    connect(cmdPause_, &shell::PictureButton::clicked, this, &frmTumble::cmdPause_Click);
    connect(cmdHiscore_, &shell::PictureButton::clicked, this, &frmTumble::cmdHiscore_Click);

    QGroupBox* speed = tumbleFrame(this, "frameTumbleSelect", "Speed", {176, 216, 145, 81});
    plainLabel(speed, "Faster", {40, 32, 66, 17})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    plainLabel(speed, "Slower", {40, 56, 66, 17})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* up = new ClickImage(speedArrow(true), "Speed up", speed);
    up->setObjectName("imgSpeedUp");
    up->move(112, 32);
    up->onClick = [this] { imgSpeedUp_Click(); };
    auto* down = new ClickImage(speedArrow(false), "Speed down", speed);
    down->setObjectName("imgSpeedDown");
    down->move(112, 56);
    down->onClick = [this] { imgSpeedDown_Click(); };

    QGroupBox* players = tumbleFrame(this, "framePlayNum", "Player Select", {200, 128, 121, 81});
    auto* picture = new QLabel(players);
    picture->setGeometry(4, 18, 113, 56);
    picture->setPixmap(playerSelectPicture(picture->size()));
    opt1Player_ = new QRadioButton(players);
    opt1Player_->setObjectName("opt1Player");
    opt1Player_->setAccessibleName("1 Player");
    opt1Player_->move(10, 24);
    opt1Player_->setChecked(true);
    opt2Player_ = new QRadioButton(players);
    opt2Player_->setObjectName("opt2Player");
    opt2Player_->setAccessibleName("2 Players");
    opt2Player_->move(10, 52);
    for (QRadioButton* o : {opt1Player_, opt2Player_}) {
        // Tab reaches the options; a click leaves the focus on the board, which takes the keys.
        o->setFocusPolicy(Qt::TabFocus);
        o->adjustSize();
    }
    // Toggled, not clicked: the option reacts however it was selected (mouse, key or a reader's toggle action).
    shell::onToggled(opt2Player_, this, [this](bool) { opt2Player_Click(); });

    QGroupBox* shortcuts = tumbleFrame(this, "frameShortcut", "Shortcut Key", {160, 304, 169, 153});
    const std::pair<const char*, const char*> keys[] = {{"Help:", "F1"},       {"New Game:", "F2"},
                                                        {"Game Pause:", "F3"}, {"Speed Up:", "F5"},
                                                        {"Speed Down:", "F6"}, {"Quick Drop:", "SpaceKey"}};
    int row = 0;
    // Six label pairs, one row every 20 px from y 24: the action name on the left and its key on
    // the right.
    for (auto [what, key] : keys) {
        plainLabel(shortcuts, what, {10, 24 + row * 20, 80, 18});
        plainLabel(shortcuts, key, {96, 24 + row * 20, 66, 18});
        ++row;
    }

    tmrFall_.setObjectName("tmrFall");
    tmrKeyPressLeft_.setObjectName("tmrKeyPressLeft");
    tmrKeyPressRight_.setObjectName("tmrKeyPressRight");
    tmrAnimate_Ending_.setObjectName("tmrAnimate_Ending");
    connect(&tmrFall_, &platform::GameTimer::timeout, this, &frmTumble::tmrFall_Timer);
    connect(&tmrKeyPressLeft_, &platform::GameTimer::timeout, this, &frmTumble::tmrKeyPressLeft_Timer);
    connect(&tmrKeyPressRight_, &platform::GameTimer::timeout, this, &frmTumble::tmrKeyPressRight_Timer);
    connect(&tmrAnimate_Ending_, &platform::GameTimer::timeout, this, &frmTumble::tmrAnimate_Ending_Timer);
    // The window starts consistent with the loaded game: score 0, level 3, Pause caption, blank
    // preview and every timer off.
    sync();
}

// Mirrors the game state into the timers, labels, preview and view after every call into the game.
// Once the window has left for two players it does nothing, so a late event cannot restart a timer
// that `leaveForTwoPlayers` stopped.
void frmTumble::sync() {
    if (left_)
        return;
    // The interval is set before the enable flag. A timer started here then already runs at the
    // level's tick, or at 1 ms during a fast fall.
    tmrFall_.setInterval(game_.fallInterval());
    tmrFall_.setEnabled(game_.fallEnabled());
    tmrKeyPressLeft_.setEnabled(game_.keyLeft());
    tmrKeyPressRight_.setEnabled(game_.keyRight());
    tmrAnimate_Ending_.setEnabled(game_.wipeEnabled());
    lblScore_->setText(QString::number(game_.gGameScore()));
    lblSpeed_->setText(QString::number(game_.gSpeedLevel()));
    cmdPause_->setCaption(QString::fromStdString(game_.pauseCaption()));
    // Type 0 blanks the preview until the first piece exists.
    next_->setType(game_.board().hasPiece() ? game_.board().Next_Type() : 0);
    board_->sync();
    // Runs last, so the reader compares against the state just mirrored.
    tellReader();
}

// Compares the game with the snapshot `told_` from the previous call and announces only what
// changed. When the snapshot's level is 0 nothing is said; since levels are 1..9, each later call
// compares.
void frmTumble::tellReader() {
    const bool paused = game_.paused();
    const int level = game_.gSpeedLevel();
    QStringList said;
    if (told_.level != 0) {
        const bool begun = game_.gamesBegun() != told_.games;
        // A new game is announced when `Begin_New_Game` ran, or when play starts from a state
        // neither running nor paused. For example, Space after loading goes from running false,
        // paused false to running true and says "New game, level 3". Resuming a pause takes the
        // else branch instead.
        if (begun || (game_.running() && !told_.running && !told_.paused))
            said.append(QString("New game, level %1").arg(level));
        else if (paused != told_.paused)
            said.append(paused ? "Game paused" : "Game continued");
        // A level change that comes with a new game is not repeated, because the new-game sentence
        // already names the level.
        if (level != told_.level && !begun)
            said.append(QString("Level %1").arg(level));
        if (game_.gameOver() && !told_.over)
            said.append(QString("Game over: score %1").arg(game_.gGameScore()));
    }
    // The snapshot is refreshed on every call, even when nothing was said, so each change is
    // announced once.
    told_ = Told{game_.gamesBegun(), game_.running(), paused, game_.gameOver(), level};
    shell::tellReader(this, said.join(". "));
}

void frmTumble::keyDown(QKeyEvent* e) {
    // Speed characters such as ">" are handled first and return, so their key does not also reach
    // `keyDown`.
    if (const char c = typedChar(*e); OnePlayerGame::takesChar(c)) {
        game_.keyPress(c);
        sync();
        return;
    }
    const int key = virtualKey(*e);
    // Events with no virtual-key code are ignored.
    if (key == 0)
        return;
    // A hard drop can score rows, so the clock is read here for the streak window.
    const WindowRequest request = game_.keyDown(key, shiftOnly(*e), rng_, clock());
    // The game's new state is mirrored before any switch. Checking the option already leaves the
    // window through the toggled handler, and the explicit call then returns because `left_` is
    // set.
    sync();
    if (request == WindowRequest::SwitchToTwoPlayers) {
        opt2Player_->setChecked(true);
        opt2Player_Click();
    }
}

void frmTumble::keyUp(QKeyEvent* e) {
    if (const int key = virtualKey(*e)) {
        // A released arrow clears its held-key flag, and `sync` then stops that repeat timer.
        game_.keyUp(key);
        sync();
    }
}

void frmTumble::tmrFall_Timer() {
    // The result is not used here. A lock, a new piece or the start of the game-over wipe all
    // reach the window through `sync`.
    game_.fallTick(rng_, clock());
    sync();
}

void frmTumble::tmrKeyPressLeft_Timer() {
    game_.repeatLeftTick();
    sync();
}

void frmTumble::tmrKeyPressRight_Timer() {
    game_.repeatRightTick();
    sync();
}

void frmTumble::tmrAnimate_Ending_Timer() {
    const WipeStep step = game_.wipeTick();
    // The finished wipe is mirrored before the score table takes over.
    sync();
    if (step == WipeStep::ShowScoreTable)
        handOverScore();
}

void frmTumble::handOverScore() {
    // The HiScore button's table may still be open: the score waits until it closes, so the table is never asked
    // for twice.
    if (tableOpen_) {
        scoreWaiting_ = true;
        return;
    }
    tableOpen_ = true;
    // Opening the table may end with this window deleted. The guard keeps the code from touching
    // members of a deleted window.
    QPointer<frmTumble> self(this);
    showScoreTable(scores::NewScore{game_.gGameScore(), {}});
    if (!self)
        return;
    tableOpen_ = false;
}

void frmTumble::cmdNewGame_Click() {
    // A new game drops a score still waiting for the HiScore table to close, so the earlier game's
    // score is not entered later.
    scoreWaiting_ = false;
    game_.Begin_New_Game(rng_);
    sync();
}

void frmTumble::cmdPause_Click() {
    game_.Toggle_Pause();
    sync();
}

// Shows the table with no new score. When it closes, any game score that finished meanwhile is
// handed over.
void frmTumble::cmdHiscore_Click() {
    if (tableOpen_)
        return;
    tableOpen_ = true;
    QPointer<frmTumble> self(this);
    showScoreTable(std::nullopt);
    if (!self)
        return;
    tableOpen_ = false;
    if (scoreWaiting_) {
        scoreWaiting_ = false;
        handOverScore();
    }
}

// Works in any state, and `sync` applies the new level's tick to the fall timer.
void frmTumble::imgSpeedUp_Click() {
    game_.speedUp();
    sync();
}

void frmTumble::imgSpeedDown_Click() {
    game_.speedDown();
    sync();
}

void frmTumble::opt2Player_Click() {
    // Selecting the option and calling its handler both reach here; the window leaves once.
    if (!opt2Player_->isChecked() || left_)
        return;
    leaveForTwoPlayers();
}

// `left_` is set first, so `sync` and a second call to `opt2Player_Click` do nothing. The timers
// are stopped directly because `sync` no longer touches them. Inside an MDI area the sub-window is
// closed, otherwise the window itself.
void frmTumble::leaveForTwoPlayers() {
    left_ = true;
    tmrFall_.setEnabled(false);
    tmrKeyPressLeft_.setEnabled(false);
    tmrKeyPressRight_.setEnabled(false);
    tmrAnimate_Ending_.setEnabled(false);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
    // Called after the window has closed: the window is deleted only once this event is done.
    if (openTwoPlayer)
        openTwoPlayer();
}

void frmTumble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background is drawn at the window's current size on every paint.
    p.drawPixmap(0, 0, tumbleBackground(size()));
}

void frmTumble::showEvent(QShowEvent*) {
    // Gives the board the focus each time the window is shown, so the game keys work without a
    // click.
    board_->setFocus();
}

} // namespace falling_blocks
