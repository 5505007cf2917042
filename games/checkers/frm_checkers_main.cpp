// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_checkers_main.h"

#include "checkers_art.h"
#include "checkers_board_file.h"
#include "checkers_settings_store.h"
#include "checkers_widgets.h"

#include "scores/entry_name.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/pressable.h"
#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"
#include "shell/game_file_dialog.h"
#include "shell/option_choice.h"
#include "shell/picture_button.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>

#include <filesystem>
#include <optional>

namespace checkers {

namespace {

const QString kTitle = "Quorrel";

// Places in pixels (the layout's twips divided by 15).
constexpr QSize kDesignSize(679, 516);
constexpr int kBoardLeft = 200;
constexpr int kBoardTop = 16;
constexpr QPoint kFramePlace(175, -4);
constexpr int kButtonLeft = 40;
constexpr int kStatusHeight = 20;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Qt's check state as the box's value: 0 unchecked, 1 checked, 2 greyed.
int checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

Qt::CheckState checkStateFor(int value) {
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The settings as the window shows them: names an older version or a hand wrote into the file (line breaks,
// controls, blanks at the ends, nothing but blanks) as a name is kept now, the default where nothing is left. The file
// keeps what it holds: the window's record of the file takes the same names, so no save writes them unasked.
CheckersSettings withShownNames(CheckersSettings s) {
    const CheckersSettings defaults;
    s.Name1 = scores::storedName(qs(s.Name1), qs(defaults.Name1)).toStdString();
    s.Name2 = scores::storedName(qs(s.Name2), qs(defaults.Name2)).toStdString();
    return s;
}

} // namespace

CheckersSession& checkersSession() {
    static CheckersSession session;
    return session;
}

// ---- the window

frmCheckersMain::frmCheckersMain(CheckersSession& session, platform::Random& rng, QWidget* parent)
    : QWidget(parent), session_(session), turn_(session.game, settings_, rng, [this](ComputerTurn::Delivery delivery) {
          // On the worker thread: hand the result to the window's thread.
          QMetaObject::invokeMethod(
              this, [this, delivery = std::move(delivery)] { searchDone(delivery); }, Qt::QueuedConnection);
      }) {
    setObjectName("frmCheckersMain");
    setWindowTitle("Checkers");
    setMinimumSize(kDesignSize);
    setFont(windowFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);

    chooseFile = [this](FileDialog which) {
        // Both dialogs open in the data folder with an empty name field; a name saved without ".brd" gets it.
        const bool save = which == FileDialog::Save;
        const shell::GameFileDialog dialog{save ? shell::GameFileDialog::Kind::Save : shell::GameFileDialog::Kind::Open,
                                           save ? "Save Board" : "Load Board", "Board File (*.brd)", ".brd", QString()};
        return shell::chooseGameFile(messageOwner(), platform::ProgramFolder::dataRoot(), dialog);
    };

    // The timers are children of the window, so that they are found by their names.
    tmrStep_.setParent(this);
    tmrStep_.setObjectName("tmrStep");
    timer1_.setParent(this);
    timer1_.setObjectName("Timer1");
    tmrStep_.setSingleShot(true);
    connect(&tmrStep_, &QTimer::timeout, this, &frmCheckersMain::tmrStep_Timer);
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &frmCheckersMain::Timer1_Timer);

    buildControls();
    Form_Load();
}

frmCheckersMain::~frmCheckersMain() {
    // A running search is stopped and its thread collected before anything it could report to goes away.
    tmrStep_.stop();
    timer1_.stop();
    turn_.stop();
    unsetCursor();
}

shell::PictureButton* frmCheckersMain::makeButton(const char* name, const QString& caption, int top) {
    auto* b = new CheckersButton(caption, this);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->move(kButtonLeft, top);
    b->setResetSurface(this);
    buttons_[caption] = b;
    return b;
}

QLabel* frmCheckersMain::makeLabel(const char* name, const QString& text, QWidget* parent, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    paintLight(l);
    return l;
}

PanelLabel* frmCheckersMain::makePanelLabel(const char* name, const QString& text, QWidget* parent,
                                            const QRect& geometry) {
    auto* l = new PanelLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    paintLight(l);
    return l;
}

void frmCheckersMain::showMoveCount(const QString& count) {
    panelLabel("lblMMatrixSize")->setPanelText(count);
}

void frmCheckersMain::setHelp(QWidget* control, const QString& text) {
    help_[control] = text;
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void frmCheckersMain::buildControls() {
    // The board: box i shows the square of displayed index i, row i / 10 from the top. It is the window's first
    // stop of the Tab key.
    auto* board = new CheckersBoard(this);
    board->move(kBoardLeft, kBoardTop);
    for (int i = 0; i < 100; ++i) {
        const int row = i / 10, column = i % 10;
        const bool dark = ((row + column) & 1) != 0;
        SquareBox* s = board->addSquare(i, dark, dark ? darkSquareColour() : lightSquareColour());
        s->setObjectName(QString("Shape1_%1").arg(i));
        s->onClick = [this](int index) { Shape1_Click(index); };
        s->onMove = [this](int index) { Shape1_MouseMove(index); };
        s->describe = [this](const SquareBox& square) { return squareName(square); };
        squares_[static_cast<std::size_t>(i)] = s;
    }

    auto* newButton = makeButton("picNew", "New", 8);
    auto* autoDebug = makeButton("picAutoDebug", "Auto Debug", 288);
    auto* chgName = makeButton("picChgName", "Name Players", 315);
    auto* saveBoard = makeButton("picSave", "Save Board", 344);
    auto* loadBoard = makeButton("picLoad", "Load Board", 372);
    auto* reverse = makeButton("picReverse", "Reverse Board", 402);
    auto* skip = makeButton("picSkip", "Skip Go", 432);
    auto* undo = makeButton("picUndo", "Undo", 464);
    connect(newButton, &shell::PictureButton::clicked, this, &frmCheckersMain::lblNew_Click);
    connect(autoDebug, &shell::PictureButton::clicked, this, &frmCheckersMain::lblAutoDebug_Click);
    connect(chgName, &shell::PictureButton::clicked, this, &frmCheckersMain::lblChgName_Click);
    connect(saveBoard, &shell::PictureButton::clicked, this, &frmCheckersMain::lblSave_Click);
    connect(loadBoard, &shell::PictureButton::clicked, this, &frmCheckersMain::lblLoad_Click);
    connect(reverse, &shell::PictureButton::clicked, this, &frmCheckersMain::lblReverse_Click);
    connect(skip, &shell::PictureButton::clicked, this, &frmCheckersMain::lblSkip_Click);
    connect(undo, &shell::PictureButton::clicked, this, &frmCheckersMain::lblUndo_Click);
    // Skip Go goes grey while the computer thinks, Reverse Board in a game against it: with the focus on one, play
    // goes on at the board.
    shell::playGoesOn(this, {board});

    makeLabel("Labels0", "Player Turn:", this, QRect(40, 40, 120, 16));
    lblTurn_ = makeLabel("lblTurn", QString(), this, QRect(40, 56, 150, 16));
    lblTurn_->setFont(windowFont(12));
    QFont bold = lblTurn_->font();
    bold.setBold(true);
    lblTurn_->setFont(bold);

    auto* frame2 = new PanelFrame("Points", this);
    frame2->setObjectName("Frame2");
    frame2->setGeometry(32, 72, 101, 57);
    makeLabel("lblP1Points", QString(), frame2, QRect(6, 17, 70, 16));
    makeLabel("lblP2Points", QString(), frame2, QRect(6, 35, 70, 16));
    (new PanelPictureBox(PanelPicture::Points, frame2))->move(75, 22);

    auto* frame1 = new PanelFrame("Gameplay Type", this);
    frame1->setObjectName("Frame1");
    frame1->setGeometry(32, 136, 121, 57);
    auto makeOption = [&](const char* name, const QString& text, QWidget* parent, QPoint at) {
        auto* o = new QRadioButton(text, parent);
        o->setObjectName(name);
        o->setAccessibleName(text);
        o->setFont(windowFont());
        paintLight(o);
        o->move(at);
        o->adjustSize();
        return o;
    };
    option1_ = makeOption("Option1", "1 Player", frame1, QPoint(8, 15));
    option2_ = makeOption("Option2", "2 Player", frame1, QPoint(8, 34));
    option1_->setChecked(true);
    (new PanelPictureBox(PanelPicture::Players, frame1))->move(90, 22);
    // The options react however they are chosen (mouse, key, a reader's toggle action).
    shell::onOptionChosen(option1_, this, [this] { Option1_Click(); });
    shell::onOptionChosen(option2_, this, [this] { Option2_Click(); });

    auto* frame7 = new PanelFrame("Move Speed", this);
    frame7->setObjectName("Frame7");
    frame7->setGeometry(32, 200, 97, 79);
    optSlow_ = makeOption("optSlow", "Slow", frame7, QPoint(8, 15));
    optNormal_ = makeOption("optNormal", "Normal", frame7, QPoint(8, 34));
    optFast_ = makeOption("optFast", "Fast", frame7, QPoint(8, 53));
    optSlow_->setChecked(true);
    (new PanelPictureBox(PanelPicture::Speed, frame7))->move(68, 14);
    shell::onOptionChosen(optSlow_, this, [this] { optSpeed_Click(1000); });
    shell::onOptionChosen(optNormal_, this, [this] { optSpeed_Click(500); });
    shell::onOptionChosen(optFast_, this, [this] { optSpeed_Click(100); });

    // The four panels beyond the window's right edge: hidden, but their controls carry the rule options, the
    // search limits, the clocks and the search statistics.
    auto* frame4 = new PanelFrame("Options", this);
    frame4->setObjectName("Frame4");
    frame4->setGeometry(672, 416, 108, 97);
    auto makeCheck = [&](const char* name, const QString& text, int top) {
        auto* c = new QCheckBox(text, frame4);
        c->setObjectName(name);
        c->setAccessibleName(text);
        paintLight(c);
        c->move(8, top);
        c->adjustSize();
        return c;
    };
    checkAutoSwitch_ = makeCheck("CheckAutoSwitch", "Auto Switch", 16);
    checkCheat_ = makeCheck("CheckCheat", "Cheat", 35);
    checkABP_ = makeCheck("CheckABP", "ABP Mode", 54);
    checkForce_ = makeCheck("CheckForce", "Force Taking", 73);
    connect(checkForce_, &QCheckBox::stateChanged, this, &frmCheckersMain::CheckForce_Click);
    connect(checkABP_, &QCheckBox::stateChanged, this, &frmCheckersMain::CheckABP_Click);
    connect(checkCheat_, &QCheckBox::stateChanged, this, &frmCheckersMain::CheckCheat_Click);
    frame4->hide();

    auto* frame3 = new PanelFrame("Advanced Options", this);
    frame3->setObjectName("Frame3");
    frame3->setGeometry(672, 184, 99, 145);
    for (std::size_t row = 0; row < LimitBoxes.size(); ++row) {
        const LimitBox& b = LimitBoxes[row];
        makeLabel((QString("Labels_") + b.name).toUtf8().constData(), b.caption, frame3, QRect(8, b.top, 85, 16));
        auto* t = new QLineEdit(frame3);
        t->setObjectName(b.name);
        t->setAccessibleName(b.caption);
        t->setGeometry(8, b.top + 17, 83, 19);
        t->setToolTip("Click to change");
        setBoxEditLook(t, false);
        t->installEventFilter(this);
        if (b.enterCommits)
            connect(t, &QLineEdit::returnPressed, this, [this, row] { limitBox_LostFocus(row); });
        limitBoxes_[row] = t;
    }
    frame3->hide();

    auto* frame5 = new PanelFrame("Game Info", this);
    frame5->setObjectName("Frame5");
    frame5->setGeometry(672, 8, 97, 177);
    makePanelLabel("Labels7", "P1 Time", frame5, QRect(8, 16, 85, 16));
    makePanelLabel("lblP1Time", "0 Min 0 Sec", frame5, QRect(8, 32, 85, 16));
    makePanelLabel("Labels8", "P2 Time", frame5, QRect(8, 56, 85, 16));
    makePanelLabel("lblP2Time", "0 Min 0 Sec", frame5, QRect(8, 72, 85, 16));
    makeLabel("Labels9", "Total Time", frame5, QRect(8, 96, 85, 16));
    makePanelLabel("lblTotalTime", "0 Min 0 Sec", frame5, QRect(8, 112, 85, 16));
    makeLabel("Labels10", "Total Turns", frame5, QRect(8, 136, 85, 16));
    makePanelLabel("lblTurns", "0", frame5, QRect(8, 152, 85, 16));
    frame5->hide();

    auto* frame6 = new PanelFrame("Statistics", this);
    frame6->setObjectName("Frame6");
    frame6->setGeometry(672, 328, 97, 83);
    makeLabel("Labels5", "Current Depth", frame6, QRect(8, 16, 85, 16));
    makePanelLabel("lblPlyDepth", "0", frame6, QRect(8, 32, 85, 16));
    makeLabel("Labels6", "Current Moves", frame6, QRect(8, 50, 85, 16));
    // A click on the count of moves explains it in the status bar; a reader's press does the same. Pressable, the
    // count is read by its name, which says what it counts.
    PanelLabel* moveCount = makePanelLabel("lblMMatrixSize", "0", frame6, QRect(8, 66, 85, 16));
    shell::makePressable(
        moveCount, [this] { lblMMatrixSize_Click(); }, QAccessible::StaticText);
    moveCount->setNameLead("Current Moves");
    frame6->hide();

    statusBar1_ = new QStatusBar(this);
    statusBar1_->setObjectName("StatusBar1");
    statusBar1_->setSizeGripEnabled(false);
    statusBar1_->setAutoFillBackground(true);
    QPalette bar = statusBar1_->palette();
    bar.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    bar.setColor(QPalette::WindowText, Qt::black);
    statusBar1_->setPalette(bar);
    statusBar1_->setGeometry(0, kDesignSize.height() - kStatusHeight, kDesignSize.width(), kStatusHeight);

    setHelp(checkABP_, "Click to toggle Alpha Beta Pruning mode");
    setHelp(checkAutoSwitch_, "Click to automatically switch the board orientation to that of the current players' "
                              "view (only in 2 player mode)");
    setHelp(checkCheat_, "Used as debug, allow you to move any piece anywhere, moving a piece onto another deletes "
                         "the original piece");
    setHelp(checkForce_, "Toggles Force Taking Mode, this rule states that all players must take the maximum amount "
                         "of pieces possible for their move");
    setHelp(label("lblTotalTime"), "Displays total time taken for this game");
    setHelp(label("lblTurns"), "Displays number of turns this game");
    setHelp(label("lblPlyDepth"), "Displays current depth that the AI engine is thinking at");
    for (std::size_t row = 0; row < LimitBoxes.size(); ++row)
        setHelp(limitBoxes_[row], LimitBoxes[row].help);
    // The two player clocks name the players; their texts are made when the pointer moves over them.
    label("lblP1Time")->setMouseTracking(true);
    label("lblP1Time")->installEventFilter(this);
    label("lblP2Time")->setMouseTracking(true);
    label("lblP2Time")->installEventFilter(this);
    label("lblMMatrixSize")->installEventFilter(this);
}

// ---- load

void frmCheckersMain::Form_Load() {
    // The step tables are constants of the board model and the search stores belong to the computer player, so
    // neither needs filling here.
    loading_ = true;
    // The defaults of a first start, and values brought into range, are written in one step with the reading, and
    // only where the file does not hold them already: opening the window costs no write of the file otherwise.
    platform::SaveResult completed;
    settings_ = withShownNames(LoadAndCompleteCheckersSettings(completed));
    stored_ = settings_;
    selectOption(settings_.GametypeMode == 1);
    setCheck(checkForce_, settings_.ForceMove == -1 ? 1 : 0);
    setCheck(checkAutoSwitch_, 0);
    setCheck(checkCheat_, settings_.CheatMode);
    setCheck(checkABP_, settings_.AlphaBetaPruning);
    for (std::size_t row = 0; row < LimitBoxes.size(); ++row)
        limitBoxes_[row]->setText(QString::number(settings_.*LimitBoxes[row].setting) + LimitBoxes[row].unit);
    // The speed option is selected without its handler running again later from the event loop.
    QRadioButton* speed = settings_.MoveSpeed == 100 ? optFast_ : settings_.MoveSpeed == 1000 ? optSlow_ : optNormal_;
    {
        const QSignalBlocker quiet(speed);
        speed->setChecked(true);
    }
    optSpeed_Click(settings_.MoveSpeed == 100 || settings_.MoveSpeed == 1000 ? settings_.MoveSpeed : 500);
    loading_ = false;
    if (!completed && !tellSaveFailure(completed))
        return;
    CheckersNewGame();
    RefreshGameInfo();
}

// ---- small helpers

QWidget* frmCheckersMain::messageOwner() {
    return shell::boxOwner(this);
}

int frmCheckersMain::message(const QString& text, int style) {
    return platform::prompts().message(messageOwner(), text, style | platform::kExclamation, kTitle);
}

bool frmCheckersMain::save() {
    if (loading_)
        return true; // the load's option handlers; the load saves once when it has set them all
    // Only what changed here is written: another copy of the program may have changed the other values since this
    // window read them.
    const platform::SaveResult saved = SaveChangedCheckersSettings(stored_, settings_);
    if (saved)
        stored_ = settings_;
    return saved || tellSaveFailure(saved);
}

bool frmCheckersMain::tellSaveFailure(platform::SaveResult saved) {
    // A settings file that cannot be written (damaged, read-only, kept by another copy) is left as it is. The player
    // is told once, not at every click of an option, that the settings are not kept.
    if (saveFailureShown_)
        return true;
    saveFailureShown_ = true;
    QPointer<frmCheckersMain> self(this);
    message("The checkers settings could not be saved. " + platform::whyNotSaved(saved), platform::kOkOnly);
    return !self.isNull();
}

void frmCheckersMain::selectOption(bool onePlayer) {
    // Selecting an option runs its handler at once, also when it is selected already; the selection made here does
    // not run it a second time from the event loop.
    QRadioButton* option = onePlayer ? option1_ : option2_;
    if (!option->isChecked()) {
        const QSignalBlocker quiet(option);
        option->setChecked(true);
    }
    if (onePlayer)
        Option1_Click();
    else
        Option2_Click();
}

void frmCheckersMain::setCheck(QCheckBox* box, int value) {
    // A new value runs the box's handler; the value it holds already runs nothing.
    if (checkValue(box) != value)
        box->setCheckState(checkStateFor(value));
}

RuleOptions frmCheckersMain::ruleOptions() const {
    RuleOptions o = RuleOptionsFrom(settings_, session_.autoDebug);
    o.twoPlayer = option2_->isChecked();
    return o;
}

void frmCheckersMain::setStatus(const QString& text) {
    moveStatusShown_ = false;
    if (text.isEmpty())
        statusBar1_->clearMessage();
    else
        statusBar1_->showMessage(text);
}

void frmCheckersMain::forgetMoveStatus() {
    if (moveStatusShown_)
        setStatus(QString());
}

void frmCheckersMain::clearStatusOfOldBoard() {
    setStatus(QString());
}

shell::PictureButton* frmCheckersMain::button(const QString& caption) const {
    const auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* frmCheckersMain::label(const char* name) const {
    return findChild<QLabel*>(name);
}

PanelLabel* frmCheckersMain::panelLabel(const char* name) const {
    return findChild<PanelLabel*>(name);
}

void frmCheckersMain::setPicture(int boardSquare, int image, int pieceUnderMark) {
    if (boardSquare < 0 || boardSquare > 99)
        return;
    squares_[static_cast<std::size_t>(ViewIndex(boardSquare, session_.boardReversed))]->setPicture(image,
                                                                                                   pieceUnderMark);
}

void frmCheckersMain::showClock(const char* name, const GameClock& clock) {
    panelLabel(name)->setPanelText(qs(ClockText(clock)));
}

void frmCheckersMain::updateClockTimer() {
    // The clocks stand still, and no timer runs, until the first move is asked for or a board is loaded.
    if (gameInProgress_ && !timer1_.isActive())
        timer1_.start();
    else if (!gameInProgress_)
        timer1_.stop();
}

// ---- new game, status and drawing

void frmCheckersMain::CheckersNewGame() {
    if (!settleBeforeBoardChange())
        return;
    CheckersGame& g = game();
    g.newGame();
    gameInProgress_ = false;
    updateClockTimer();
    showMoveCount("0");
    for (const char* clock : {"lblP1Time", "lblP2Time", "lblTotalTime"})
        panelLabel(clock)->setPanelText("0 Min 0 Sec");
    panelLabel("lblPlyDepth")->setPanelText("0");
    panelLabel("lblTurns")->setPanelText("0");
    clocks_ = {};
    // The old game's selection means nothing on the new board, nor does what the status said of the old one.
    input_.drop();
    clearStatusOfOldBoard();
    RefreshGameInfo();
    DrawPieces();
    settings_ = withShownNames(LoadCheckersSettings());
    stored_ = settings_;
    piecesLeft_ = {20, 20};
    if (session_.autoDebug)
        CheckersComputerMove(g.currentPlayer);
}

void frmCheckersMain::RefreshGameInfo() {
    const CheckersGame& g = game();
    const QString name1 = qs(settings_.Name1), name2 = qs(settings_.Name2);
    lblTurn_->setText(g.currentPlayer == 1 ? name1 : name2);
    panelLabel("Labels7")->setPanelText(name1 + " Time");
    panelLabel("Labels8")->setPanelText(name2 + " Time");
    piecesLeft_ = {CountPlayerPieces(g.pieces, 1), CountPlayerPieces(g.pieces, 2)};
    label("lblP1Points")->setText(name1 + " - " + QString::number(20 - piecesLeft_[1]));
    label("lblP2Points")->setText(name2 + " - " + QString::number(20 - piecesLeft_[0]));
    if (piecesLeft_[0] == 0 || piecesLeft_[1] == 0) {
        if (!session_.autoDebug) {
            QString text = name1 + " wins!";
            if (piecesLeft_[0] == 0)
                text = option2_->isChecked() ? name2 + " wins!" : QString("Had enough yet?");
            QPointer<frmCheckersMain> self(this);
            message(text);
            if (!self)
                return;
        }
        CheckersNewGame(); // refreshes the status of the new game itself
        return;
    }
    showClock("lblP1Time", clocks_.player1);
    showClock("lblP2Time", clocks_.player2);
    showClock("lblTotalTime", clocks_.total());
    panelLabel("lblTurns")->setPanelText(QString::number(g.turnCount));
}

void frmCheckersMain::DrawPieces() {
    std::array<int, 100> pieces{};
    const CheckersGame& g = game();
    for (int n = 1; n <= PieceCount; ++n) {
        const PieceRec& p = g.pieces[n];
        if (p.X == 0 || !p.live())
            continue;
        pieces[static_cast<std::size_t>(ViewIndex(p.Square, session_.boardReversed))] =
            imageFor(p.Owner == 1 ? 1 : 2, p.isKing());
    }
    // The piece a player has selected keeps its mark.
    const int marked = input_.selected() && GetSquareInfo(g.pieces, input_.selectedSquare()).Occupied
                           ? ViewIndex(input_.selectedSquare(), session_.boardReversed)
                           : -1;
    for (int i = 0; i < 100; ++i) {
        const int piece = pieces[static_cast<std::size_t>(i)];
        squares_[static_cast<std::size_t>(i)]->setPicture(i == marked ? kSelectionMark : piece, piece);
    }
    // The names follow the pictures; a turned board or new names rename squares whose pictures stay.
    nameSquares();
}

void frmCheckersMain::nameSquares() {
    for (SquareBox* s : squares_)
        s->rename();
}

QString frmCheckersMain::squareName(const SquareBox& s) const {
    // The square of the board the box shows, by its number, column and row as the status bar gives them on a
    // hover, and what stands on it as the box shows it.
    const int square = ViewIndex(s.index(), session_.boardReversed);
    int x = 0, y = 0;
    XYFromSquare(square, x, y);
    if (!s.dark())
        return QString("Light square, column %1, row %2").arg(x).arg(y);
    QString name = QString("Square %1, column %2, row %3").arg(square).arg(x).arg(y);
    if (s.piece() != kNoImage) {
        const bool first = s.piece() == kPlayer1Man || s.piece() == kPlayer1King;
        const bool king = s.piece() == kPlayer1King || s.piece() == kPlayer2King;
        name += QString(", %1 %2").arg(qs(first ? settings_.Name1 : settings_.Name2), king ? "king" : "man");
    }
    if (s.selected())
        name += ", selected";
    return name;
}

// ---- the clock

void frmCheckersMain::Timer1_Timer() {
    if (!gameInProgress_)
        return;
    const int side = game().currentPlayer;
    if (side == 1) {
        clocks_.player1.add(1);
        showClock("lblP1Time", clocks_.player1);
    } else if (side == 2) {
        if (option1_->isChecked())
            return; // the computer's own time is added when its move is made
        clocks_.player2.add(1);
        showClock("lblP2Time", clocks_.player2);
    }
    showClock("lblTotalTime", clocks_.total());
}

// ---- move input on the board

void frmCheckersMain::Shape1_Click(int index) {
    // While the computer thinks or shows its move, the board takes no clicks.
    if (turn_.busy() || index < 0 || index > 99)
        return;
    CheckersGame& g = game();
    const int square = ViewIndex(index, session_.boardReversed);
    if (g.currentPlayer == 2 && option1_->isChecked())
        return; // the computer is to move
    const ClickOutcome outcome = input_.click(g, square, ruleOptions());
    if (outcome.moveAsked) {
        gameInProgress_ = true;
        updateClockTimer();
    }
    SquareBox* clicked = squares_[static_cast<std::size_t>(index)];
    switch (outcome.kind) {
    case ClickOutcome::Kind::Ignored:
    case ClickOutcome::Kind::Refused:
        return;
    case ClickOutcome::Kind::Selected:
        clicked->setPicture(kSelectionMark, clicked->piece());
        return;
    case ClickOutcome::Kind::Moved:
        DrawPieces();
        if (outcome.report.made())
            afterMove(outcome.report);
        return;
    case ClickOutcome::Kind::Deselected:
        clicked->setPicture(outcome.piece.Occupied ? imageFor(outcome.piece.Owner, outcome.piece.King) : kNoImage);
        return;
    }
}

void frmCheckersMain::Shape1_MouseMove(int index) {
    const int s = ViewIndex(index, session_.boardReversed);
    int x = 0, y = 0;
    XYFromSquare(s, x, y);
    const SquareInfo info = GetSquareInfo(game().pieces, s);
    QString occupant;
    if (info.Occupied)
        occupant = QString("     ") + qs(info.Owner == 1 ? settings_.Name1 : settings_.Name2) +
                   (info.King ? " Double Piece" : " Single Piece");
    setStatus(QString("Index = %1     X = %2     Y = %3").arg(s).arg(x).arg(y) + occupant);
}

// ---- after a move

void frmCheckersMain::afterMove(const MoveReport& report, bool byComputer) {
    if (!byComputer)
        forgetMoveStatus();
    if (report.outcome == MoveOutcome::SeriesContinues)
        return; // the turn stays with the capturing piece
    if (report.outcome == MoveOutcome::CheatMoved) {
        RefreshGameInfo(); // the turn stays; the points follow what was removed
        return;
    }
    if (report.end != GameEnd::None) {
        endGame(report);
        return;
    }
    RefreshGameInfo();
    if (report.computerSide != 0)
        CheckersComputerMove(report.computerSide);
    if (option2_->isChecked() && checkAutoSwitch_->isChecked())
        turnBoardLater();
}

void frmCheckersMain::endGame(const MoveReport& report) {
    if (report.end == GameEnd::NoPiecesLeft) {
        RefreshGameInfo(); // announces the result and starts a new game
        return;
    }
    const std::string names[2] = {settings_.Name1, settings_.Name2};
    const std::string text = GameEndMessage(report, names, ruleOptions());
    if (!text.empty()) {
        QPointer<frmCheckersMain> self(this);
        message(qs(text));
        if (!self)
            return;
    }
    CheckersNewGame();
}

bool frmCheckersMain::endIfOver() {
    const GameOver over = gameOverFor(game());
    if (over.end == GameEnd::None)
        return false;
    MoveReport report;
    report.end = over.end;
    report.winner = over.winner;
    endGame(report);
    return true;
}

void frmCheckersMain::turnBoardLater() {
    // After a half-second pause the board turns to the view of the side to move.
    replay(turn_.turnBoardLater());
}

// ---- the computer's move

bool frmCheckersMain::CheckersComputerMove(int player) {
    if (loading_ || turn_.busy())
        return false;
    // On a board where the game is over the computer does not search: the end is announced as after a move.
    if (endIfOver())
        return false;
    const std::optional<TurnEffects> effects = turn_.start(player);
    if (!effects)
        return false;
    replay(*effects);
    return true;
}

void frmCheckersMain::searchDone(const ComputerTurn::Delivery& delivery) {
    if (!replay(turn_.take(delivery)))
        return;
    emit searchFinished();
}

bool frmCheckersMain::replay(const TurnEffects& effects) {
    QPointer<frmCheckersMain> self(this);
    for (const TurnEffect& e : effects) {
        switch (e.kind) {
        case TurnEffect::Kind::Status:
            // What the computer did and who is to move: a sighted player reads it at once, a reader is told it.
            setStatus(qs(e.text));
            moveStatusShown_ = e.on;
            shell::tellReader(this, qs(e.text));
            break;
        case TurnEffect::Kind::WaitCursor:
            if (e.on)
                setCursor(Qt::WaitCursor);
            else
                unsetCursor();
            break;
        case TurnEffect::Kind::SkipGo:
            offerSkipGo(e.on);
            break;
        case TurnEffect::Kind::Statistics:
            panelLabel("lblPlyDepth")->setPanelText(QString::number(e.number));
            showMoveCount(QString::number(e.positions));
            break;
        case TurnEffect::Kind::Alert:
            if (e.title.empty())
                message(qs(e.text));
            else
                platform::prompts().message(messageOwner(), qs(e.text), platform::kExclamation, qs(e.title));
            break;
        case TurnEffect::Kind::KeepMemoryLimit:
            settings_.MemoryLimit = e.number;
            save();
            break;
        case TurnEffect::Kind::Mark:
            setPicture(e.square, e.on ? kSelectionMark : kNoImage, e.on ? imageFor(e.piece.Owner, e.piece.King) : 0);
            break;
        case TurnEffect::Kind::Pause:
            tmrStep_.start(e.number);
            break;
        case TurnEffect::Kind::TurnBoard:
            tmrStep_.stop();
            session_.boardReversed = e.on;
            DrawPieces();
            break;
        case TurnEffect::Kind::TurnBack:
            turnBackFromComputer(e.number);
            break;
        case TurnEffect::Kind::NewGame:
            CheckersNewGame();
            break;
        case TurnEffect::Kind::MoveMade:
            clocks_.player2.add(e.number);
            showClock("lblP2Time", clocks_.player2);
            unsetCursor();
            DrawPieces();
            afterMove(e.report, true);
            break;
        }
        if (!self)
            return false;
    }
    return true;
}

void frmCheckersMain::turnBackFromComputer(int side) {
    GiveTurnBack(game(), side);
    unsetCursor();
    DrawPieces();
    if (endIfOver())
        return;
    RefreshGameInfo();
}

void frmCheckersMain::tmrStep_Timer() {
    tmrStep_.stop();
    replay(turn_.advance(ruleOptions()));
}

bool frmCheckersMain::finishShownMove() {
    // The remaining steps run at once, without their pauses.
    QPointer<frmCheckersMain> self(this);
    while (turn_.showing()) {
        tmrStep_Timer();
        if (!self)
            return false;
    }
    return true;
}

bool frmCheckersMain::settleBeforeBoardChange() {
    // A move being shown is finished at once; its hand-over may start the next search, dropped here.
    return finishShownMove() && replay(turn_.drop());
}

// ---- commands

void frmCheckersMain::lblNew_Click() {
    CheckersNewGame();
}

void frmCheckersMain::lblUndo_Click() {
    if (!settleBeforeBoardChange())
        return;
    game().undo();
    input_.drop();
    clearStatusOfOldBoard();
    DrawPieces();
    // The pieces go back but the turn stays, so the side to move may have no move on the board put back: the game
    // ends then, as on any board the turn reaches.
    if (endIfOver())
        return;
    // A search of the board before the undo is of no use, nor the next one a move finished at once has started: the
    // computer thinks again about the board the undo put back when the side to move is its own.
    if (computerToMove())
        CheckersComputerMove(game().currentPlayer);
}

bool frmCheckersMain::computerToMove() const {
    // Side 2 in a one-player game; side 1 while the computer plays both sides.
    const int side = game().currentPlayer;
    return side == 2 ? option1_->isChecked() : side == 1 && session_.autoDebug;
}

void frmCheckersMain::offerSkipGo(bool on) {
    // While the computer plays both sides no person has a turn to pass.
    button("Skip Go")->setEnabled(on && !session_.autoDebug);
}

void frmCheckersMain::lblSkip_Click() {
    // Passing the turn while the computer plays both sides would hand its move in progress to the wrong side.
    if (turn_.searching() || session_.autoDebug)
        return;
    if (!finishShownMove())
        return;
    CheckersGame& g = game();
    input_.drop();
    g.skipTurn();
    forgetMoveStatus();
    DrawPieces();
    // The side the turn passes to may have no move left.
    if (endIfOver())
        return;
    if (g.currentPlayer == 2 && option1_->isChecked())
        CheckersComputerMove(2);
    RefreshGameInfo();
}

void frmCheckersMain::lblReverse_Click() {
    if (!finishShownMove()) // a move half shown would be drawn half on each side
        return;
    session_.boardReversed = !session_.boardReversed;
    DrawPieces();
}

void frmCheckersMain::lblAutoDebug_Click() {
    session_.autoDebug = !session_.autoDebug;
    offerSkipGo(!turn_.searching());
    if (session_.autoDebug)
        CheckersComputerMove(game().currentPlayer);
}

void frmCheckersMain::lblChgName_Click() {
    // Both names are asked before either is kept: Cancel at either question leaves both as they were, in the window
    // and in the settings file (a later save writes what is kept). A name takes the rule of a name (one line of
    // printable characters, trimmed; scores::nameLine); a name left blank is asked again.
    QPointer<frmCheckersMain> self(this);
    auto ask = [&](int player, const std::string& current) -> std::optional<std::string> {
        for (;;) {
            const std::optional<QString> typed =
                platform::prompts().input(messageOwner(), QString("Enter Player %1 Name").arg(player),
                                          QString("Player %1").arg(player), qs(current));
            if (!self || !typed)
                return std::nullopt;
            const QString name = scores::nameLine(*typed).text;
            if (!name.isEmpty())
                return name.toStdString();
            message(scores::blankNameNote());
            if (!self)
                return std::nullopt;
        }
    };
    const std::optional<std::string> first = ask(1, settings_.Name1);
    if (!first)
        return;
    const std::optional<std::string> second = ask(2, settings_.Name2);
    if (!second)
        return;
    settings_.Name1 = *first;
    settings_.Name2 = *second;
    if (!save())
        return;
    forgetMoveStatus();
    RefreshGameInfo();
    nameSquares();
}

void frmCheckersMain::lblSave_Click() {
    QPointer<frmCheckersMain> self(this);
    const QString chosen = chooseFile(FileDialog::Save);
    if (!self)
        return;
    if (chosen.isEmpty())
        return;
    const std::filesystem::path path(chosen.toStdString());
    const QString title = qs(path.filename().string());
    // Anything in the place chosen, a link that leads nowhere too, is replaced only when the player says so.
    if (!platform::nothingInPlace(path)) {
        const int answer = message(title + " already exists, overwrite?", platform::kYesNo);
        if (!self || answer != platform::kYes)
            return;
    }
    BoardFile board;
    board.pieces = game().pieces;
    board.currentPlayer = game().currentPlayer;
    board.onePlayer = option1_->isChecked();
    std::string error;
    if (!SaveBoardFile(path, board, &error))
        message("Error: Unable to save " + title + (error.empty() ? QString() : "\n" + qs(error)));
}

void frmCheckersMain::lblLoad_Click() {
    QPointer<frmCheckersMain> self(this);
    if (gameInProgress_) {
        const int answer = message("Erase current game?", platform::kYesNo);
        if (!self || answer != platform::kYes)
            return;
    }
    const QString chosen = chooseFile(FileDialog::Load);
    if (!self || chosen.isEmpty())
        return;
    const std::filesystem::path path(chosen.toStdString());
    const QString title = qs(path.filename().string());
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        message(title + " does not exist");
        return;
    }
    std::string error;
    const std::optional<BoardFile> board = LoadBoardFile(path, &error);
    if (!board) {
        // A damaged file changes nothing.
        message("Error: Unable to load " + title + "\n" + qs(error));
        return;
    }
    if (!settleBeforeBoardChange())
        return;
    CheckersGame& g = game();
    g.pieces = board->pieces;
    g.currentPlayer = board->currentPlayer;
    g.capturePending = false; // a series of the old board does not go on on this one
    input_.drop();
    clearStatusOfOldBoard();
    gameInProgress_ = true;
    updateClockTimer();
    DrawPieces();
    // With one player and side 2 to move, the computer starts its move, or announces the end of a game that is
    // over on this board.
    selectOption(board->onePlayer);
    if (!self)
        return;
    // A board on which the side to move has no piece or no move ends the game, as after a move.
    if (endIfOver())
        return;
    RefreshGameInfo();
    if (!self)
        return;
    DrawPieces();
    // While the computer plays both sides it plays on from the loaded board, side 1 to move too.
    if (computerToMove())
        CheckersComputerMove(game().currentPlayer);
}

// ---- options

void frmCheckersMain::Option1_Click() {
    if (game().currentPlayer == 2)
        CheckersComputerMove(2);
    button("Reverse Board")->setEnabled(false);
    settings_.GametypeMode = 1;
    save();
}

void frmCheckersMain::Option2_Click() {
    button("Reverse Board")->setEnabled(true);
    settings_.GametypeMode = 2;
    save();
}

void frmCheckersMain::optSpeed_Click(int moveSpeed) {
    settings_.MoveSpeed = moveSpeed;
    save();
}

void frmCheckersMain::CheckForce_Click() {
    const int v = checkValue(checkForce_);
    if (v == 0)
        settings_.ForceMove = 0;
    else if (v == 1)
        settings_.ForceMove = -1;
    save();
}

void frmCheckersMain::CheckABP_Click() {
    settings_.AlphaBetaPruning = checkValue(checkABP_);
    save();
}

void frmCheckersMain::CheckCheat_Click() {
    settings_.CheatMode = checkValue(checkCheat_);
    save();
}

// ---- the search-limit boxes

void frmCheckersMain::setBoxEditLook(QLineEdit* box, bool editing) {
    box->setAlignment(editing ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    box->setFrame(editing);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, editing ? QColor(Qt::white) : QColor(0xD4, 0xD0, 0xC8));
    pal.setColor(QPalette::Text, Qt::black);
    box->setPalette(pal);
}

std::optional<std::size_t> frmCheckersMain::limitBoxRow(const QObject* box) const {
    for (std::size_t row = 0; row < limitBoxes_.size(); ++row)
        if (limitBoxes_[row] == box)
            return row;
    return std::nullopt;
}

void frmCheckersMain::limitBox_Click(std::size_t row) {
    QLineEdit* box = limitBoxes_[row];
    const QString unit = LimitBoxes[row].unit;
    if (!unit.isEmpty()) {
        // At rest the box shows its unit after the number; while it is edited only the number.
        QString text = box->text();
        if (text.endsWith(unit))
            text.chop(unit.size());
        box->setText(text);
    }
    setBoxEditLook(box, true);
    box->selectAll();
}

void frmCheckersMain::limitBox_LostFocus(std::size_t row) {
    if (editingBox_)
        return; // the message box of a refused value takes the focus away again
    editingBox_ = true;
    const LimitBox& b = LimitBoxes[row];
    QLineEdit* box = limitBoxes_[row];
    setBoxEditLook(box, false);
    const LimitBoxOutcome outcome = CheckLimitBox(b, box->text().toStdString(), settings_.*b.setting);
    QPointer<frmCheckersMain> self(this);
    if (outcome.accepted) {
        settings_.*b.setting = outcome.value;
        if (b.showsStored || box->text() != qs(outcome.shown))
            box->setText(qs(outcome.shown));
        if (!save())
            return;
    } else {
        message(qs(outcome.message));
        if (!self)
            return;
        box->setText(qs(outcome.shown));
        box->selectAll();
    }
    if (*b.unit)
        box->setText(box->text() + b.unit);
    editingBox_ = false;
}

// ---- events

bool frmCheckersMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        if (watched == label("lblP1Time"))
            setStatus("Displays time taken for " + qs(settings_.Name1) + " this game");
        else if (watched == label("lblP2Time"))
            setStatus("Displays time taken for " + qs(settings_.Name2) + " this game");
        else if (const auto it = help_.find(watched); it != help_.end())
            setStatus(it->second);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == label("lblMMatrixSize"))
            lblMMatrixSize_Click();
        else if (const std::optional<std::size_t> row = limitBoxRow(watched))
            limitBox_Click(*row);
        break;
    case QEvent::FocusOut:
        if (const std::optional<std::size_t> row = limitBoxRow(watched)) {
            QPointer<frmCheckersMain> self(this);
            limitBox_LostFocus(*row);
            if (!self)
                return true; // the window, and the box with it, closed while its message was open
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmCheckersMain::lblMMatrixSize_Click() {
    setStatus("Displays the amount of moves the AI engine has generated so far");
}

void frmCheckersMain::mouseMoveEvent(QMouseEvent* e) {
    // Moving over the window's own surface clears the help text; the buttons bring back their normal faces
    // through their reset surface.
    setStatus(QString());
    QWidget::mouseMoveEvent(e);
}

void frmCheckersMain::resizeEvent(QResizeEvent* e) {
    statusBar1_->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
    QWidget::resizeEvent(e);
}

void frmCheckersMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(kFramePlace, boardFrame());
}

} // namespace checkers
