// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_vermes.h"

#include "frm_vermes_game_config.h"
#include "worm_board_view.h"
#include "worm_score_table.h"
#include "worm_settings.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/units.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"
#include "shell/gui_3d.h"
#include "shell/picture_box.h"
#include "shell/picture_button.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>

#include <utility>

namespace worm {

namespace {

// The help bar's and the score frame's light blue, RGB 128, 128, 255.
const QColor kLightBlue(128, 128, 255);
// The window's own ground (the system's window-frame colour).
const QColor kGround(0, 0, 0);

// The help bar's shortcut list: each key with its action at the right edge.
constexpr std::pair<const char*, const char*> kShortcuts[] = {
    {"F1:", "Help"}, {"F2:", "New"}, {"F3:", "Option"}, {"F4:", "HiScore"}, {"P/Space:", "Pause"},
};

} // namespace

const char* const HelpBar::kCaption =
    "                      Use   the arrow keys to play the game.            -------------    Shortcut key:       "
    "        F1:                   Help        F2:                   New         F3:                   Option     F4: "
    "                 HiScore    P/Space:        Pause";

HelpBar::HelpBar(QWidget* parent) : QWidget(parent) {
    setObjectName("Pic3DLabel");
    setAccessibleName("Help");
    setAccessibleDescription(QString::fromLatin1(kCaption).simplified());
    QFont f("Arial");
    f.setPointSizeF(10.5);
    f.setBold(true);
    setFont(f);
}

void HelpBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kLightBlue);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1)); // the label's border
    // The caption's lines, laid out for the bar's width: the hint and the title wrap, the shortcuts stand in
    // two columns.
    const int lineHeight = fontMetrics().height();
    QRect area = rect().adjusted(4, 8, -4, 0);
    const auto paragraph = [&](const char* text) {
        QRect used;
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
        area.setTop(area.top() + used.height() + lineHeight / 3);
    };
    paragraph("Use the arrow keys to play the game.");
    paragraph("-------------");
    paragraph("Shortcut key:");
    for (auto [key, action] : kShortcuts) {
        // The action goes on the key's line when both fit, else on the next one.
        const bool oneLine = fontMetrics().horizontalAdvance(QString(key) + "  " + action) <= area.width();
        p.drawText(QRect(area.left(), area.top(), area.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, key);
        if (!oneLine)
            area.setTop(area.top() + lineHeight);
        p.drawText(QRect(area.left(), area.top(), area.width(), lineHeight), Qt::AlignRight | Qt::AlignVCenter, action);
        area.setTop(area.top() + lineHeight);
    }
}

frmVermes::frmVermes(platform::Random& rng, QWidget* parent) : QWidget(parent), rng_(rng), Timer1_(this) {
    setObjectName("frmVermes");
    setWindowTitle("Worm");
    setMinimumSize(670, 553);
    showScoreTable = scores::scoreTableOver(kScoreTable);
    settingsFile = [] { return platform::ProgramFolder::locateForWrite(kSettingsFile); };

    Pic3DLabel_ = new HelpBar(this);
    Pic3DLabel_->setGeometry(14, 12, 83, 509); // 210, 180 twips; 1245 x 7635

    fraScore_ = new QGroupBox("Score", this);
    fraScore_->setObjectName("fraScore");
    QFont arial12("Arial");
    arial12.setPointSize(12);
    fraScore_->setFont(arial12);
    QPalette framePal = fraScore_->palette();
    framePal.setColor(QPalette::Window, kLightBlue);
    fraScore_->setPalette(framePal);
    fraScore_->setAutoFillBackground(true);
    fraScore_->setGeometry(17, 332, 79, 60); // 255, 4980 twips
    picScore_ = new PictureBox(fraScore_);
    picScore_->setObjectName("picScore");
    picScore_->setAccessibleDescription("Score"); // its name is the score it shows
    picScore_->setGeometry(4, 24, 71, 30);
    picScore_->setForeColor(kLightBlue);
    picScore_->setBackColor(Qt::black);

    // The board first: Tab reaches the window at its board, which takes the keys, and goes on to the buttons.
    board_ = new WormBoardView(game_, this);
    board_->move(104, 0); // 1560, 0 twips
    board_->onKeyDown = [this](QKeyEvent* e) { keyDown(e, true); };
    setFocusProxy(board_);
    // The game reads its keys from its board: a click on a button leaves the board the focus, so play goes on.
    shell::boardKeepsFocus(this);

    lblVermesNew_ = new shell::PictureButton("New", this);
    lblVermesNew_->setObjectName("lblVermesNew");
    lblVermesNew_->move(18, 408); // 270, 6120 twips
    lblVermesOption_ = new shell::PictureButton("Option", this);
    lblVermesOption_->setObjectName("lblVermesOption");
    lblVermesOption_->move(18, 448); // 270, 6720 twips
    lblVermesHiscore_ = new shell::PictureButton("HiScore", this);
    lblVermesHiscore_->setObjectName("lblVermesHiscore");
    lblVermesHiscore_->move(18, 488); // 270, 7320 twips
    for (shell::PictureButton* b : {lblVermesNew_, lblVermesOption_, lblVermesHiscore_})
        b->setResetSurface(Pic3DLabel_);
    connect(lblVermesNew_, &shell::PictureButton::clicked, this, &frmVermes::lblVermesNew_Click);
    connect(lblVermesOption_, &shell::PictureButton::clicked, this, &frmVermes::lblVermesOption_Click);
    connect(lblVermesHiscore_, &shell::PictureButton::clicked, this, &frmVermes::lblVermesHiscore_Click);
    // While a game runs or is paused, the keys its help names (the arrows, Space, P, C, F2 to F4) and every other key
    // the game takes (all but F1 to F4 while it runs) reach the board wherever the focus is in the launcher: Space on
    // a button or a strip button pauses the game rather than press it. Between games the buttons and the strip take
    // Space and Enter as always.
    shell::letPlayTakeKeys(this, [this](const QKeyEvent& e) {
        const int state = game_.WormState();
        if (state != kRunning && state != kPaused)
            return false;
        const int key = virtualKey(e);
        switch (key) {
        case vk::Left:
        case vk::Up:
        case vk::Right:
        case vk::Down:
        case vk::Space:
        case vk::P:
        case vk::C:
        case vk::F2:
        case vk::F3:
        case vk::F4:
            return true;
        default:
            return game_.takesKey(key);
        }
    });

    Timer1_.setObjectName("Timer1");
    connect(&Timer1_, &platform::GameTimer::timeout, this, &frmVermes::Timer1_Timer);

    // The load: the display shows 0, no game runs until the player starts one.
    gScoreLCD.NewLCD(picScore_);
    showScore(0);
}

void frmVermes::showScore(std::int32_t score) {
    const QString text = QString::number(score);
    if (text == scoreText_)
        return;
    scoreText_ = text;
    gScoreLCD.setCaption(text);
}

void frmVermes::sync() {
    Timer1_.setEnabled(game_.timerEnabled() && game_.WormState() == kRunning);
    showScore(game_.WormScore());
    board_->WormDrawField();
    tellReader();
}

void frmVermes::tellReader() {
    const int state = game_.WormState();
    QStringList said;
    if (game_.gamesBegun() != told_.games)
        said.append(QString("New game, level %1").arg(game_.WormLevel()));
    else if (state == kPaused && told_.state == kRunning)
        said.append("Game paused");
    else if (state == kRunning && told_.state == kPaused)
        said.append("Game continued");
    else if (state == kIdle && told_.state != kIdle)
        said.append(QString("Game over: score %1").arg(game_.WormScore()));
    told_ = Told{game_.gamesBegun(), state};
    shell::tellReader(this, said.join(". "));
}

void frmVermes::WormNewGame() {
    scoreWaiting_ = false;
    platform::SaveResult completed;
    const GameSettings settings = readGameSettings(settingsFile(), &completed);
    // The game plays with the defaults it could not write; the player hears why once, not at every new game, and
    // before the worm moves.
    if (!completed && !completionTold_) {
        completionTold_ = true;
        QPointer<frmVermes> self(this);
        platform::prompts().message(
            shell::boxOwner(this),
            "The worm settings could not be saved. " +
                platform::whyNotSaved(completed, QString::fromStdString(settingsFile().string())),
            platform::kOkOnly | platform::kExclamation, windowTitle());
        if (!self)
            return;
    }
    game_.WormNewGame(settings, rng_);
    Timer1_.setInterval(game_.interval());
    sync();
}

void frmVermes::Timer1_Timer() {
    const TickResult r = game_.tick(rng_);
    sync();
    if (r == TickResult::GameOver)
        WormGameOver();
}

void frmVermes::WormGameOver() {
    // The HiScore button's table may still be open: the score waits until it closes, so the table is never
    // asked for twice.
    if (tableOpen_) {
        scoreWaiting_ = true;
        return;
    }
    scoreWaiting_ = false;
    QPointer<frmVermes> self(this);
    tableOpen_ = true;
    showScoreTable(scores::NewScore{game_.WormScore(), {}});
    if (!self)
        return;
    tableOpen_ = false;
    game_.scoreHandedOver();
    sync();
}

void frmVermes::keyDown(QKeyEvent* e, bool onBoard) {
    const int key = virtualKey(*e);
    const WindowCommand c = game_.windowKey(key);
    if (key == vk::Space)
        sync();
    if (c != WindowCommand::None) {
        QPointer<frmVermes> self(this);
        runCommand(c);
        if (!self)
            return;
    }
    if (onBoard && (key == vk::P || key == vk::C)) {
        game_.boardKey(key);
        sync();
    }
}

void frmVermes::runCommand(WindowCommand c) {
    switch (c) {
    case WindowCommand::NewGame:
        lblVermesNew_Click();
        break;
    case WindowCommand::Option:
        lblVermesOption_Click();
        break;
    case WindowCommand::HiScore:
        lblVermesHiscore_Click();
        break;
    case WindowCommand::None:
        break;
    }
}

void frmVermes::lblVermesNew_Click() {
    WormNewGame();
    board_->setFocus();
}

void frmVermes::lblVermesOption_Click() {
    if (!config_) {
        QWidget* owner = shell::boxOwner(this);
        config_ = new frmVermesGameConfig(settingsFile(), owner);
    }
    config_->show();
    config_->raise();
    config_->activateWindow();
}

void frmVermes::lblVermesHiscore_Click() {
    if (tableOpen_)
        return;
    QPointer<frmVermes> self(this);
    tableOpen_ = true;
    showScoreTable(std::nullopt);
    if (!self)
        return;
    tableOpen_ = false;
    if (scoreWaiting_)
        WormGameOver();
}

void frmVermes::keyPressEvent(QKeyEvent* e) {
    keyDown(e, false);
}

void frmVermes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kGround);
    shell::Draw3DFrame(p, Pic3DLabel_->geometry(), platform::rgb(0, 0, 255), 2);
}

void frmVermes::showEvent(QShowEvent*) {
    board_->setFocus();
}

} // namespace worm
