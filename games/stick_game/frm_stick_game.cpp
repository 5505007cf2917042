// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_stick_game.h"

#include "stick_art.h"
#include "stick_widgets.h"

#include "platform/prompts.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/reader_notice.h"
#include "shell/option_choice.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>

#include <functional>

namespace stick {
namespace {

// Places and sizes in pixels (the layout's twips divided by 15).
constexpr QSize kDesignSize(679, 488);
constexpr QRect kGameFrame(376, 96, 209, 257);
constexpr QRect kOptionFrame(104, 96, 247, 262);
constexpr int kRowTop[kRowCount] = {88, 112, 144, 176, 208};

// Stick i of row r: every row centred on the same vertical line.
QPoint stickPlace(int row, int index) {
    return {98 - 16 * (row - 1) + 32 * index, kRowTop[row - 1]};
}

// Cyan texts on the frames' dark pictures; greyed while disabled. Tab and a click give the option the focus, as they
// give it any option.
void paintCyan(QWidget* w) {
    w->setFont(stickFont(11));
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, stickCyan());
    pal.setColor(QPalette::Inactive, QPalette::WindowText, stickCyan());
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(70, 110, 110));
    w->setPalette(pal);
}

QRadioButton* option(const QString& text, QWidget* parent, const char* name, QPoint at) {
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(name);
    // The rules decide which option is selected; a click only reports itself.
    o->setAutoExclusive(false);
    paintCyan(o);
    o->move(at);
    o->adjustSize();
    return o;
}

QCheckBox* check(const QString& text, QWidget* parent, const char* name, QPoint at) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(true);
    paintCyan(c);
    c->move(at);
    c->adjustSize();
    return c;
}

CaptionFrame* frame(const QString& caption, QWidget* parent, const char* name, QRect geometry) {
    auto* f = new CaptionFrame(caption, parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    return f;
}

} // namespace

void ScreenPointer::set(Pointer p) {
    if (p == current_)
        return;
    if (p == Pointer::Default) {
        QApplication::restoreOverrideCursor();
    } else {
        const QCursor shape(p == Pointer::Hourglass ? Qt::WaitCursor : Qt::UpArrowCursor);
        if (current_ == Pointer::Default)
            QApplication::setOverrideCursor(shape);
        else
            QApplication::changeOverrideCursor(shape);
    }
    current_ = p;
}

StickWins& frmStickGame::sessionWins() {
    static StickWins wins;
    return wins;
}

frmStickGame::frmStickGame(platform::Random* rng, StickWins* wins, QWidget* parent)
    : QWidget(parent), rng_(rng ? *rng : platform::programRandom()), wins_(wins ? *wins : sessionWins()),
      game_(rng_, wins_), tmrAI_(this) {
    setObjectName("frmStickGame");
    tmrAI_.setObjectName("tmrAI");
    setWindowTitle("Splinto");
    setMinimumSize(kDesignSize);
    // The window's own pointer; the game changes the application's pointer on top of it.
    setCursor(Qt::UpArrowCursor);

    buildGameFrame();
    buildOptionFrame();
    connect(&tmrAI_, &platform::GameTimer::timeout, this, &frmStickGame::tmrAI_Timer);

    game_.open();
    sync();
}

frmStickGame::~frmStickGame() {
    // Destroying the window only ends the window: the program goes on with the launcher. The pointer goes back
    // to the default with `pointer_`.
    tmrAI_.setEnabled(false);
}

void frmStickGame::buildGameFrame() {
    frame2_ = frame("Game", this, "Frame2", kGameFrame);
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i) {
            auto* s = new StickView(row, i, frame2_);
            s->setObjectName(QString("Stick%1_%2").arg(row).arg(i));
            s->move(stickPlace(row, i));
            s->onClick = [this](int r, int index) { Stick_Click(r, index); };
            sticks_[row - 1][i] = s;
        }

    lblPlayer_ = new QLabel("Player's Turn", frame2_);
    lblPlayer_->setObjectName("lblPlayer");
    lblPlayer_->setTextFormat(Qt::PlainText);
    lblPlayer_->setGeometry(24, 56, 161, 25);
    lblPlayer_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPlayer_->setFont(stickFont(16));
    QPalette pal = lblPlayer_->palette();
    pal.setColor(QPalette::WindowText, stickCyan());
    lblPlayer_->setPalette(pal);

    picEndTurn_ = new StickButton("End Turn", frame2_);
    picEndTurn_->setObjectName("picEndTurn");
    picEndTurn_->move(68, 24);
    picEndTurn_->setResetSurface(frame2_);
    connect(picEndTurn_, &shell::PictureButton::clicked, this, &frmStickGame::lblEndTurn_Click);

    // End Turn goes grey once pressed, and a stick goes when it is taken: play goes on at the first stick left on
    // the table, never at New (the next control), which would start the game over.
    std::vector<QWidget*> sticks;
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i)
            sticks.push_back(sticks_[row - 1][i]);
    shell::playGoesOn(this, sticks);
}

void frmStickGame::buildOptionFrame() {
    CaptionFrame* fraOption = frame("Option", this, "fraOption", kOptionFrame);
    auto* img = new QLabel(fraOption);
    img->setObjectName("imgOption");
    img->setAccessibleName("Option");
    img->setGeometry(2, 9, kOptionFrame.width() - 4, kOptionFrame.height() - 11);
    img->setPixmap(optionPanel(img->size()));
    imgOption_ = img;

    picNew_ = new StickButton(" New", fraOption);
    picNew_->setObjectName("picNew");
    picNew_->move(24, 24);
    picReset_ = new StickButton("Reset Score", fraOption);
    picReset_->setObjectName("picReset");
    picReset_->move(144, 24);
    for (StickButton* b : {picNew_, picReset_})
        b->setResetSurface(imgOption_);
    connect(picNew_, &shell::PictureButton::clicked, this, &frmStickGame::lblNew_Click);
    connect(picReset_, &shell::PictureButton::clicked, this, &frmStickGame::lblReset_Click);

    // Toggled, not clicked: an option reacts however it changed (mouse, key, a reader's toggle action). Selected,
    // it hands its choice to the game; either way the options then mirror the game again, so a selected option
    // clicked or toggled off stays selected. Mirroring selects only what the game holds, which changes nothing.
    const auto follow = [this](QRadioButton* o, std::function<void()> chosen) {
        shell::onToggled(o, this, [this, chosen = std::move(chosen)](bool on) {
            if (on)
                chosen();
            else
                sync();
        });
    };

    CaptionFrame* fraRow = frame("Number Of Rows", fraOption, "fraRow", {12, 56, 223, 40});
    fraRow->setPicture(&optionFramePicture(OptionFrame::Rows, fraRow->size()));
    const char* rowNames[] = {"optRow3", "optRow4", "optRow5"};
    for (int rows = 3; rows <= 5; ++rows) {
        QRadioButton* o = option(QString::number(rows), fraRow, rowNames[rows - 3], {16 + 64 * (rows - 3), 16});
        follow(o, [this, rows] { optRow_Click(rows); });
        optRow_[rows - 3] = o;
    }

    CaptionFrame* frame1 = frame("Player/Computer", fraOption, "Frame1", {12, 100, 223, 58});
    frame1->setPicture(&optionFramePicture(OptionFrame::Players, frame1->size()));
    optPvsC_ = option("Player Vs Computer", frame1, "optPvsC", {16, 16});
    optPvsP_ = option("Player Vs Player", frame1, "optPvsP", {16, 36});
    follow(optPvsC_, [this] { optPvsC_Click(); });
    follow(optPvsP_, [this] { optPvsP_Click(); });

    CaptionFrame* fraAI = frame("Computer AI", fraOption, "fraComputerAI", {12, 162, 223, 40});
    fraAI->setPicture(&optionFramePicture(OptionFrame::Level, fraAI->size()));
    optBeginner_ = option("Beginner", fraAI, "optBeginner", {16, 16});
    optExpert_ = option("Expert", fraAI, "optExpert", {116, 16});
    follow(optBeginner_, [this] { optBeginner_Click(); });
    follow(optExpert_, [this] { optExpert_Click(); });

    CaptionFrame* fraOther = frame(QString(), fraOption, "fraOther", {12, 206, 223, 48});
    fraOther->setPicture(&optionFramePicture(OptionFrame::Other, fraOther->size()));
    chkComputerThink_ = check("Computer Thinks", fraOther, "chkComputerThink", {16, 6});
    chkMsgError_ = check("Error Messages", fraOther, "chkMsgError", {16, 26});
    connect(chkComputerThink_, &QCheckBox::toggled, this, [this](bool on) { game_.setComputerThinks(on); });
    connect(chkMsgError_, &QCheckBox::toggled, this, [this](bool on) { game_.setErrorMessages(on); });
}

void frmStickGame::sync() {
    const StickBoard& b = game_.board();
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i)
            sticks_[row - 1][i]->setState(b.state(row, i));
    lblPlayer_->setText(QString::fromStdString(game_.playerCaption()));
    picEndTurn_->setEnabled(game_.endTurnEnabled());

    const StickOptions& o = game_.options();
    for (int rows = 3; rows <= 5; ++rows)
        optRow_[rows - 3]->setChecked(o.rows == rows);
    optPvsC_->setChecked(o.mode == Mode::PlayerVsComputer);
    optPvsP_->setChecked(o.mode == Mode::PlayerVsPlayer);
    optBeginner_->setChecked(o.level == Level::Beginner);
    optExpert_->setChecked(o.level == Level::Expert);
    optBeginner_->setEnabled(o.mode == Mode::PlayerVsComputer);
    optExpert_->setEnabled(o.mode == Mode::PlayerVsComputer);

    // A new computer turn starts a fresh count even when the last one was stopped within the same call.
    if (game_.aiStarts() != timerStarts_) {
        timerStarts_ = game_.aiStarts();
        tmrAI_.setEnabled(false);
        tmrAI_.setInterval(game_.aiInterval());
    }
    tmrAI_.setEnabled(game_.aiTimerEnabled());
    pointer_.set(game_.pointer());
    tellReader();
}

void frmStickGame::tellReader() {
    // What a sighted player sees change at once: the sticks taken from a row (the computer's, or the player's with
    // End Turn), a new game laid out (by New, or by an option, which starts one), and whose turn it is now.
    std::array<int, kRowCount> left{};
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i)
            left[static_cast<std::size_t>(row - 1)] += game_.board().state(row, i) != kRemoved;
    // A new game or another number of rows lays the sticks out afresh: that is no turn taken.
    bool turn = told_.valid && game_.options().rows == told_.rows;
    for (int row = 1; row <= kRowCount; ++row)
        turn = turn && left[static_cast<std::size_t>(row - 1)] <= told_.left[static_cast<std::size_t>(row - 1)];
    QStringList said;
    if (told_.valid && !turn) {
        int sticks = 0;
        for (const int n : left)
            sticks += n;
        said.append(QString("New game: %1 sticks in %2 rows").arg(sticks).arg(game_.options().rows));
    }
    for (int row = 1; row <= kRowCount; ++row) {
        const int taken = told_.left[static_cast<std::size_t>(row - 1)] - left[static_cast<std::size_t>(row - 1)];
        if (turn && taken > 0)
            said.append(
                QString("%1 taken from row %2").arg(taken == 1 ? "1 stick" : QString("%1 sticks").arg(taken)).arg(row));
    }
    const QString caption = QString::fromStdString(game_.playerCaption());
    if (told_.valid && caption != told_.caption)
        said.append(caption);
    told_ = Told{left, game_.options().rows, caption, true};
    shell::tellReader(this, said.join(". "));
}

bool frmStickGame::runEffects() {
    QPointer<frmStickGame> self(this);
    // The wins outlive the window, which may be closed while a box is open: only they are touched after it.
    StickWins& wins = wins_;
    for (const Effect& e : game_.takeEffects()) {
        // The board as it stands is shown behind the box (the last stick gone when a game ends), under a plain
        // arrow. The computer's turn waits while a box is open (the Reset question may come during it); the
        // handler that called mirrors the rules again afterwards, which starts its count afresh.
        sync();
        tmrAI_.setEnabled(false);
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        int style = platform::kOkOnly;
        switch (e.box) {
        case StickBox::DifferentRows:
            style = platform::kOkOnly | platform::kCritical;
            break;
        case StickBox::Scores:
            style = platform::kOkOnly | platform::kInformation;
            break;
        case StickBox::ResetScores:
            style = platform::kYesNo | platform::kQuestion | platform::kDefaultButton2;
            break;
        }
        QString shown = QString::fromStdString(e.text);
        shown.replace("\r\n", "\n");
        const int answer = platform::prompts().message(this, shown, style, QString::fromStdString(e.title));
        QApplication::restoreOverrideCursor();
        if (e.box == StickBox::ResetScores && answer == platform::kYes)
            resetWins(wins);
        if (!self)
            return false;
    }
    return true;
}

void frmStickGame::Stick_Click(int row, int index) {
    game_.toggleStick(row, index);
    if (!runEffects())
        return;
    sync();
}

void frmStickGame::lblEndTurn_Click() {
    game_.endTurn();
    if (!runEffects())
        return;
    sync();
}

void frmStickGame::lblNew_Click() {
    game_.newGame();
    sync();
}

void frmStickGame::lblReset_Click() {
    game_.askReset();
    if (!runEffects())
        return;
    sync();
}

void frmStickGame::optRow_Click(int rows) {
    game_.chooseRows(rows);
    sync();
}

void frmStickGame::optBeginner_Click() {
    game_.chooseBeginner();
    sync();
}

void frmStickGame::optExpert_Click() {
    game_.chooseExpert();
    sync();
}

void frmStickGame::optPvsP_Click() {
    game_.choosePlayerVsPlayer();
    sync();
}

void frmStickGame::optPvsC_Click() {
    game_.choosePlayerVsComputer();
    sync();
}

void frmStickGame::tmrAI_Timer() {
    game_.computerTurn();
    if (!runEffects())
        return;
    sync();
}

void frmStickGame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, stickBackground(size()));
}

void frmStickGame::showEvent(QShowEvent*) {
    // Shown again after it was closed: it loads afresh (the wins stay as they are).
    if (unloaded_) {
        unloaded_ = false;
        game_.open();
        sync();
    }
}

void frmStickGame::closeEvent(QCloseEvent* e) {
    // Unloading: no computer turn is left pending and the pointer returns to the default.
    unloaded_ = true;
    game_.close();
    sync();
    e->accept();
}

} // namespace stick
