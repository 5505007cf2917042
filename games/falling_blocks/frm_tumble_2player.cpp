// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_tumble_2player.h"

#include "frm_tumble_input_time.h"
#include "tumble_art.h"
#include "tumble_board_view.h"
#include "tumble_keys.h"
#include "tumble_widgets.h"

#include "platform/prompts.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"
#include "shell/picture_button.h"

#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace falling_blocks {

namespace {

// A small key cap with a symbol, for the legend of player 1's keys.
QPixmap keyCap(const QString& symbol, int width) {
    // The pixmap is 20 pixels high to match the 20-pixel rows of the legend. Its width comes from
    // the caller, and every cap here uses 34. The transparent fill lets the frame show past the
    // rounded corners.
    QPixmap pm(width, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 70, 110));
    QLinearGradient g(0, 0, 0, 20);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(200, 206, 224));
    p.setBrush(g);
    // The half-pixel offset and the one-pixel shrink keep the antialiased one-pixel border fully
    // inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, 19), 3, 3);
    QFont f("DejaVu Sans");
    // A symbol of more than one character, such as "Enter", gets a 9-pixel font so it fits the
    // 34-pixel cap. A single arrow gets 13.
    f.setPixelSize(symbol.size() > 1 ? 9 : 13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 30, 90));
    p.drawText(pm.rect(), Qt::AlignCenter, symbol);
    return pm;
}

} // namespace

// The fall timer gets no interval here, because sync sets it from the player's fallInterval on
// every call. The topple and repeat timers keep fixed intervals.
frmTumble_2Player::PlayerTimers::PlayerTimers(QObject* owner)
    : fall(owner), topple(owner, kAnimationInterval), left(owner, kRepeatIntervalTwoPlayers),
      right(owner, kRepeatIntervalTwoPlayers) {}

frmTumble_2Player::frmTumble_2Player(platform::Random& rng, QWidget* parent)
    : QWidget(parent), rng_(rng), Timer_(this, kClockInterval) {
    setObjectName("frmTumble_2Player");
    setWindowTitle("Tumble(2 player)");
    setMinimumSize(665, 524); // 9975 x 7860 twips
    // These defaults read the real monotonic clock and ask through the time-limit box. Tests swap
    // both.
    clock = monotonicMillis;
    askTimeLimit = [this] { return defaultAskTimeLimit(); };
    // There is one timer set per player, and player n uses index n - 1, as boards_, next_ and
    // scores_ do.
    timers_ = {std::make_unique<PlayerTimers>(this), std::make_unique<PlayerTimers>(this)};

    // Player 1 plays the right board, player 2 the left; all keys arrive at the right board.
    for (int n : {1, 2}) {
        auto* view = new TumbleBoardView(this);
        view->setObjectName(n == 1 ? "TumbleBoard" : "TumbleBoard_2");
        view->setAccessibleName(n == 1 ? "Player 1 board" : "Player 2 board");
        view->move(n == 1 ? 432 : 88, 16);
        // Each view points at a board held inside match_. match_ is a member, so the pointer stays
        // valid as long as the window lives. The view redraws from it when sync calls its sync.
        view->setBoard(&match_.player(n).board);
        boards_[n - 1] = view;
    }
    // Only player 1's view takes focus and forwards keys. Player 2's keys arrive through it too,
    // and the match sorts out whose they are.
    boards_[1]->setFocusPolicy(Qt::NoFocus);
    boards_[0]->onKeyDown = [this](QKeyEvent* e) { keyDown(e); };
    boards_[0]->onKeyUp = [this](QKeyEvent* e) { keyUp(e); };
    setFocusProxy(boards_[0]);
    // The game reads its keys from its board: a click on a button leaves the board the focus, so play goes on. Once a
    // match has started, paused or not, its keys reach the board wherever the focus is in the launcher. Before the
    // first match the buttons and the strip take Space and Enter as always.
    shell::boardKeepsFocus(this);
    // Keys go to play only once a match has started, and only when the match takes the typed
    // character or the virtual key. Until then Space and Enter still press the focused button.
    shell::letPlayTakeKeys(this, [this](const QKeyEvent& e) {
        return match_.matchStarted() &&
               (TwoPlayerMatch::takesChar(typedChar(e)) || TwoPlayerMatch::takesKey(virtualKey(e)));
    });

    for (int n : {1, 2}) {
        QGroupBox* f = tumbleFrame(this, n == 1 ? "framePlayer" : "framePlayer2",
                                   n == 1 ? "Player1(Right)" : "Player2(Left)", {n == 1 ? 432 : 88, 348, 184, 104});
        scores_[n - 1] = plainLabel(f, "0", {10, 40, 66, 22});
        scores_[n - 1]->setObjectName(n == 1 ? "lblScore_1" : "lblScore_2");
        scores_[n - 1]->setAccessibleDescription(n == 1 ? "Player 1 score" : "Player 2 score");
        makeScoreLabel(scores_[n - 1]);
        QGroupBox* nf = tumbleFrame(f, "frameNext", "Next Block", {78, 14, 102, 86});
        next_[n - 1] = new NextPreview(nf);
        // The preview is larger than its 102x86 frame and is placed at a negative offset, so the
        // frame clips its left and top edges.
        next_[n - 1]->setGeometry(-20, -24, 122, 110);
    }

    QGroupBox* time = tumbleFrame(this, "frameTime", "Time", {280, 16, 144, 52});
    lblTimeLeft_ = plainLabel(time, QString(), {8, 22, 130, 22});
    lblTimeLeft_->setObjectName("lblTimeLeft");
    lblTimeLeft_->setAccessibleDescription("Time left");
    makeScoreLabel(lblTimeLeft_);

    QGroupBox* option = tumbleFrame(this, "frameTumbleOption", "Option", {280, 76, 144, 263});
    option->setMouseTracking(true);
    auto* newGame = new shell::PictureButton(" New", option);
    cmdPause_ = new shell::PictureButton("Pause", option);
    auto* changeTime = new shell::PictureButton(" Time", option);
    auto* onePlayer = new shell::PictureButton(" 1 Player", option);
    // The four buttons stand 34 pixels apart, at y 26, 60, 94 and 128. The speed frame at y 172
    // sits below the last one.
    int y = 26;
    for (shell::PictureButton* b : {newGame, cmdPause_, changeTime, onePlayer}) {
        b->move(34, y);
        y += 34;
        b->setResetSurface(option);
    }
    newGame->setObjectName("cmdNewGame");
    cmdPause_->setObjectName("cmdPause");
    changeTime->setObjectName("lblChangeTime");
    onePlayer->setObjectName("lbl1Player");
    connect(newGame, &shell::PictureButton::clicked, this, &frmTumble_2Player::cmdNewGame_Click);
    connect(cmdPause_, &shell::PictureButton::clicked, this, &frmTumble_2Player::cmdPause_Click);
    connect(changeTime, &shell::PictureButton::clicked, this, &frmTumble_2Player::lblChangeTime_Click);
    connect(onePlayer, &shell::PictureButton::clicked, this, &frmTumble_2Player::lbl1Player_Click);

    QGroupBox* speed = tumbleFrame(option, "frameSpeed", "Speed Up/Down", {8, 172, 128, 82});
    lblSpeed_ = plainLabel(speed, QString(), {14, 32, 40, 26});
    lblSpeed_->setObjectName("lblSpeed");
    lblSpeed_->setAccessibleDescription("Speed");
    makeScoreLabel(lblSpeed_);
    auto* up = new ClickImage(speedArrow(true), "Speed up", speed);
    up->setObjectName("imgSpeedUp");
    up->move(90, 24);
    up->onClick = [this] { imgSpeedUp_Click(); };
    auto* down = new ClickImage(speedArrow(false), "Speed down", speed);
    down->setObjectName("imgSpeedDown");
    down->move(90, 50);
    down->onClick = [this] { imgSpeedDown_Click(); };

    QGroupBox* left = tumbleFrame(this, "frameLeftControl", "Play2 Control", {4, 16, 80, 150});
    const std::pair<const char*, const char*> legend[] = {
        {"Left :", "A"}, {"Right :", "D"}, {"Down :", "S"}, {"Rotate :", "W"}, {"Quick Drop:", "Q"}};
    int row = 0;
    for (auto [what, key] : legend) {
        // Each row is 24 pixels tall: y 22, 46, 70, 94 and 118 for the five keys, all inside the
        // 150-high frame. The action sits in a 60-wide column and its key in a 14-wide column at x
        // 64.
        QLabel* l = plainLabel(left, what, {4, 22 + row * 24, 60, 20});
        QFont small = l->font();
        small.setPointSizeF(7.5);
        l->setFont(small);
        plainLabel(left, key, {64, 22 + row * 24, 14, 20})->setFont(small);
        ++row;
    }
    QGroupBox* right = tumbleFrame(this, "frameRightControl", "P1", {620, 16, 42, 150});
    right->setToolTip("Player1 Control");
    right->setAccessibleName("Player1 Control");
    const std::pair<QString, QString> caps[] = {{QString::fromUtf8("\u2190"), "Left"},
                                                {QString::fromUtf8("\u2192"), "Right"},
                                                {QString::fromUtf8("\u2193"), "Down"},
                                                {QString::fromUtf8("\u2191"), "Rotate"},
                                                {"Enter", "Quick Drop"}};
    row = 0;
    for (const auto& [symbol, what] : caps) {
        auto* cap = new QLabel(right);
        cap->setPixmap(keyCap(symbol, 34));
        cap->setGeometry(4, 22 + row * 24, 34, 20);
        cap->setToolTip(what);
        // The cap is an image with no readable text, so its accessible name spells out action and
        // symbol, for example "Left: ←".
        cap->setAccessibleName(what + ": " + symbol);
        ++row;
    }

    for (int n : {1, 2}) {
        PlayerTimers& t = *timers_[n - 1];
        // Each player's timers are named as the player's labels are: tmrFall_1, tmrFall_2 and so on.
        t.fall.setObjectName(QString("tmrFall_%1").arg(n));
        t.topple.setObjectName(QString("tmrAnimate_Ending_%1").arg(n));
        t.left.setObjectName(QString("tmrKeyPressLeft_%1").arg(n));
        t.right.setObjectName(QString("tmrKeyPressRight_%1").arg(n));
        // Each lambda captures n, so one handler serves both players. n is always 1 or 2, the same
        // number match_.player(n) takes.
        connect(&t.fall, &platform::GameTimer::timeout, this, [this, n] { tmrFall_Timer(n); });
        connect(&t.topple, &platform::GameTimer::timeout, this, [this, n] { tmrAnimate_Ending_Timer(n); });
        connect(&t.left, &platform::GameTimer::timeout, this, [this, n] { tmrKeyPressLeft_Timer(n); });
        connect(&t.right, &platform::GameTimer::timeout, this, [this, n] { tmrKeyPressRight_Timer(n); });
    }
    Timer_.setObjectName("Timer");
    connect(&Timer_, &platform::GameTimer::timeout, this, &frmTumble_2Player::Timer_Timer);
    // The first sync mirrors the fresh match into the timers and labels before the window shows.
    // Its tellReader call only records the starting state.
    sync();
}

void frmTumble_2Player::sync() {
    // Once leave has run, nothing is mirrored any more, so no later call can re-enable a timer of
    // the closed window.
    if (left_)
        return;
    for (int n : {1, 2}) {
        const MatchPlayer& p = match_.player(n);
        auto& t = *timers_[n - 1];
        // The interval is set before the timer is enabled, so a changed speed applies from the
        // next tick.
        t.fall.setInterval(p.fallInterval);
        t.fall.setEnabled(p.fallEnabled);
        t.topple.setEnabled(p.toppleEnabled);
        t.left.setEnabled(p.keyLeft);
        t.right.setEnabled(p.keyRight);
        scores_[n - 1]->setText(QString::number(p.score));
        // A board with no piece shows type 0 in the preview.
        next_[n - 1]->setType(p.board.hasPiece() ? p.board.Next_Type() : 0);
        boards_[n - 1]->sync();
    }
    Timer_.setEnabled(match_.clockEnabled());
    // Before the first match the time label is left alone, so it keeps the caption
    // defaultAskTimeLimit wrote into it.
    if (match_.matchStarted())
        lblTimeLeft_->setText(QString::number(match_.Time_Left()));
    lblSpeed_->setText(QString::number(match_.gSpeedLevel()));
    cmdPause_->setCaption(QString::fromStdString(match_.pauseCaption()));
    // The reader is told last, so it compares against the state after every update above.
    tellReader();
}

void frmTumble_2Player::tellReader() {
    const bool paused = match_.paused();
    const int speed = match_.gSpeedLevel();
    const std::array<bool, 2> full{match_.player(1).toppleEnabled, match_.player(2).toppleEnabled};
    QStringList said;
    // told_.speed is still 0 on the very first call. That call says nothing and only records a
    // baseline.
    if (told_.speed != 0) {
        // A new match resets everything else, so one line covers it and the other changes are not
        // listed.
        if (match_.matchesBegun() != told_.matches) {
            said.append(QString("New match: %1 seconds, speed %2").arg(match_.Time_Left()).arg(speed));
        } else {
            // The result is told with the end, as the box that follows says it too.
            if (match_.Time_Left() <= 0 && told_.timeLeft > 0)
                said.append("Time is up. " +
                            QString::fromStdString(matchResultMessage(match_.player(1).score, match_.player(2).score)));
            else if (paused != told_.paused)
                said.append(paused ? "Game paused" : "Game continued");
            // A full board is told only when that player's topple flag turns on, not on every tick
            // while it stays on.
            for (int n : {1, 2})
                if (full[static_cast<std::size_t>(n - 1)] && !told_.full[static_cast<std::size_t>(n - 1)])
                    said.append(QString("Player %1's board is full").arg(n));
            if (speed != told_.speed)
                said.append(QString("Speed %1").arg(speed));
        }
    }
    // The state is recorded even when nothing was said. Several changes are joined with ". ", for
    // example "Game paused. Speed 3".
    told_ = Told{match_.matchesBegun(), paused, full, speed, match_.Time_Left()};
    shell::tellReader(this, said.join(". "));
}

void frmTumble_2Player::keyDown(QKeyEvent* e) {
    // A typed character the match takes goes to keyPress and handling stops there, so the same
    // press is not read a second time as a virtual key.
    if (const char c = typedChar(*e); TwoPlayerMatch::takesChar(c)) {
        match_.keyPress(c);
        sync();
        return;
    }
    const int key = virtualKey(*e);
    // 0 means the press maps to no virtual key, so there is nothing to hand on.
    if (key == 0)
        return;
    // The clock reading feeds the row streaks. The returned request can ask the window to give way
    // to the one-player window or to end the program.
    const WindowRequest request = match_.keyDown(key, rng_, clock());
    sync();
    if (request == WindowRequest::SwitchToOnePlayer) {
        // leave runs first: the timers stop and this window closes before the other window takes
        // its place.
        leave();
        if (openOnePlayer)
            openOnePlayer();
    } else if (request == WindowRequest::EndProgram) {
        // Through the launcher's normal close, so the display is restored and every window closes properly.
        leave();
        if (endProgram)
            endProgram();
    }
}

void frmTumble_2Player::keyUp(QKeyEvent* e) {
    if (const int key = virtualKey(*e)) {
        match_.keyUp(key);
        sync();
    }
}

void frmTumble_2Player::tmrFall_Timer(int n) {
    // n is the player whose own fall timer fired. The two players fall independently.
    match_.fallTick(n, rng_, clock());
    sync();
}

void frmTumble_2Player::tmrAnimate_Ending_Timer(int n) {
    match_.toppleTick(n, rng_);
    sync();
}

void frmTumble_2Player::tmrKeyPressLeft_Timer(int n) {
    match_.repeatLeftTick(n);
    sync();
}

void frmTumble_2Player::tmrKeyPressRight_Timer(int n) {
    match_.repeatRightTick(n);
    sync();
}

void frmTumble_2Player::Timer_Timer() {
    // clockTick returns a result only on the tick where the time runs out. Other ticks just count
    // down.
    const std::optional<MatchResult> result = match_.clockTick();
    sync();
    if (!result)
        return;
    // The message box runs a nested event loop, and during it the window can be deleted (the
    // QPointer turns null) or left (left_). In either case no new match starts.
    QPointer<frmTumble_2Player> self(this);
    platform::prompts().message(shell::boxOwner(), QString::fromStdString(result->message),
                                platform::kOkOnly | platform::kExclamation, "Tumble(2 player)");
    if (!self || left_)
        return;
    // Closing the result box starts the next match at once.
    match_.Begin_New_Game(rng_);
    sync();
}

void frmTumble_2Player::cmdNewGame_Click() {
    match_.Begin_New_Game(rng_);
    sync();
}

void frmTumble_2Player::cmdPause_Click() {
    match_.pauseButtonClick();
    sync();
}

void frmTumble_2Player::lblChangeTime_Click() {
    // The match is told first and mirrored, so its state is already in effect while the time box
    // is open.
    match_.beginTimeChange();
    sync();
    QPointer<frmTumble_2Player> self(this);
    // askTimeLimit may run a modal box, so the window can be destroyed before it returns. That is
    // checked before touching match_.
    const auto limit = askTimeLimit();
    if (!self)
        return;
    // With no value, the old limit stays, but a new match still begins below.
    if (limit)
        match_.setTimeLimit(*limit);
    // If the window was left while the box was open, no match is started.
    if (left_)
        return;
    match_.Begin_New_Game(rng_);
    sync();
}

void frmTumble_2Player::lbl1Player_Click() {
    leave();
    if (openOnePlayer)
        openOnePlayer();
}

void frmTumble_2Player::imgSpeedUp_Click() {
    match_.speedUpClick();
    sync();
}

void frmTumble_2Player::imgSpeedDown_Click() {
    match_.speedDownClick();
    sync();
}

void frmTumble_2Player::leave() {
    // left_ is set first so that any sync reached later returns at once. All nine timers, four per
    // player plus the clock, are then stopped.
    left_ = true;
    for (auto& t : timers_) {
        t->fall.setEnabled(false);
        t->topple.setEnabled(false);
        t->left.setEnabled(false);
        t->right.setEnabled(false);
    }
    Timer_.setEnabled(false);
    // Inside an MDI area the sub-window frame is closed, so the frame does not stay open with
    // nothing in it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

std::optional<std::int32_t> frmTumble_2Player::defaultAskTimeLimit() {
    frmTumbleInputTime box(shell::boxOwner());
    QPointer<frmTumble_2Player> self(this);
    // The result is nothing when the box was not accepted, held no limit, or the window was
    // deleted while exec ran.
    if (box.exec() != QDialog::Accepted || !box.limit() || !self)
        return std::nullopt;
    // The box's caption goes into the time label. sync leaves that label alone until a match
    // starts.
    lblTimeLeft_->setText(box.caption());
    return box.limit();
}

void frmTumble_2Player::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background is drawn at the current window size on every paint, so it follows resizing.
    p.drawPixmap(0, 0, tumbleBackground(size()));
}

void frmTumble_2Player::showEvent(QShowEvent*) {
    // The focus moves to player 1's board on every show, because that board receives both players'
    // keys.
    boards_[0]->setFocus();
    // Loading the window asks the match length first; no match starts until New or Time.
    if (!askedAtLoad_) {
        askedAtLoad_ = true;
        // The zero-delay shot opens the box only after showing has finished. askedAtLoad_ makes
        // this happen on the first show only.
        QTimer::singleShot(0, this, [this] {
            if (left_)
                return;
            QPointer<frmTumble_2Player> self(this);
            const auto limit = askTimeLimit();
            if (!self)
                return;
            if (limit)
                match_.setTimeLimit(*limit);
            // Unlike the Time button, this only sets the limit. No match begins until New or Time
            // is used.
            sync();
        });
    }
}

} // namespace falling_blocks
