// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_chess3_offline.h"

#include "chess_ai.h"
#include "chess_art.h"
#include "chess_board_view.h"

#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"
#include "shell/game_file_dialog.h"
#include "shell/option_choice.h"
#include "shell/picture_button.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/random.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>

#include <chrono>

namespace chess {
namespace {

// Places and sizes in pixels (the layout's twips divided by 15).
constexpr QSize kDesignSize(696, 530);
constexpr QPoint kBoardAt(267, 104);
constexpr int kFileLeft[8] = {277, 325, 373, 421, 472, 520, 568, 616};
// The status reaches up to the title: besides the mode, the turn and the square under the mouse it holds the last
// move, which may take two lines.
constexpr QRect kStatus(8, 72, 225, 118);
constexpr QRect kAiFrame(8, 192, 225, 70);
constexpr QRect kTypeFrame(8, 272, 155, 73);
constexpr QRect kOptionFrame(8, 360, 225, 116);
constexpr QRect kTitle(8, 8, 680, 60);
constexpr int kTimerInterval = 200;

const char* const kLevelNames[4] = {"optWoodPusher", "optMarkI", "optMarkII", "optMarkIII"};
const char* const kLevelCaptions[4] = {"Very Easy", "Easy", "Medium", "Difficulty "};

QFont windowFont(double points, bool bold = false, const char* family = "Liberation Sans") {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void whiteText(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Button, QColor(40, 40, 40));
    w->setPalette(pal);
}

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

QGroupBox* frame(const QString& title, QWidget* parent, const char* name, QRect geometry) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    whiteText(f);
    return f;
}

} // namespace

frmChess3Offline::frmChess3Offline(QWidget* parent) : QWidget(parent), timer1_(this, kTimerInterval) {
    setObjectName("frmChess3Offline");
    timer1_.setObjectName("Timer1");
    setWindowTitle("Chess");
    setMinimumSize(kDesignSize);
    setFont(windowFont(9));
    setAutoFillBackground(true);
    whiteText(this);

    chooseFile = [this](FileDialog which) { return defaultChooseFile(which); };
    seedSource = [] { return clockSeed(); };

    buildControls();
    connect(&timer1_, &platform::GameTimer::timeout, this, &frmChess3Offline::Timer1_Timer);
    // The status keeps its caption until the first game or mouse move: there is nothing to report yet.
    showPosition();
}

frmChess3Offline::~frmChess3Offline() {
    timer1_.setEnabled(false);
    stopThinking();
}

void frmChess3Offline::buildControls() {
    board_ = new ChessBoardView(this);
    board_->move(kBoardAt);
    board_->onMouseDown = [this](Qt::MouseButton b, int x, int y) { picFrontBuffer_MouseDown(b, x, y); };
    board_->onPress = [this](int x, int y) { pressSquare(x, y); };
    board_->onMouseMove = [this](int x, int y) { picFrontBuffer_MouseMove(x, y); };

    for (int i = 0; i < 8; ++i) {
        auto* file = new QLabel(QString(QChar('A' + i)), this);
        file->setObjectName(QString("lblFile%1").arg(i));
        file->setFont(windowFont(12, true));
        file->setGeometry(kFileLeft[i], 80, 24, 20);
        whiteText(file);
        auto* rank = new QLabel(QString::number(i + 1), this);
        rank->setObjectName(QString("lblRank%1").arg(i));
        rank->setFont(windowFont(12, true));
        rank->setGeometry(240, 120 + 48 * i, 20, 20);
        whiteText(rank);
    }

    lblStatus_ = new QLabel("No Game Currently in Session", this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setAccessibleDescription("Status");
    lblStatus_->setGeometry(kStatus);
    lblStatus_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStatus_->setWordWrap(true);
    QFont statusFont("DejaVu Sans");
    statusFont.setPixelSize(11);
    statusFont.setBold(true);
    lblStatus_->setFont(statusFont);
    whiteText(lblStatus_);

    QGroupBox* ai = frame("AI Type", this, "fraAiType", kAiFrame);
    for (int i = 0; i < 4; ++i)
        levels_[i] = makeOption(kLevelNames[i], kLevelCaptions[i], ai, QPoint(10 + 106 * (i % 2), 20 + 24 * (i / 2)));
    levels_[0]->setChecked(true);
    setLevelsEnabled(false);

    QGroupBox* type = frame("Game Type", this, "fraGameType", kTypeFrame);
    optPvsP_ = makeOption("optPvsP", "Player Vs Player", type, QPoint(10, 22));
    optPvsC_ = makeOption("optPvsC", "Player Vs Computer", type, QPoint(10, 46));
    optPvsP_->setChecked(true);
    // Toggled, not clicked: the options react however they are chosen (mouse, key, a reader's toggle action).
    shell::onToggled(optPvsP_, this, [this](bool on) {
        if (on)
            optPvsP_Click();
    });
    shell::onToggled(optPvsC_, this, [this](bool on) {
        if (on)
            optPvsC_Click();
    });

    QGroupBox* options = frame("Option", this, "fraOption", kOptionFrame);
    imgOption_ = new QLabel(options);
    imgOption_->setObjectName("imgOption");
    imgOption_->setGeometry(0, 0, kOptionFrame.width(), kOptionFrame.height());
    static_cast<QLabel*>(imgOption_)->setPixmap(panelPicture(kOptionFrame.size()));
    imgOption_->lower();

    connect(makeButton("picNew", "New", {28, 21}), &shell::PictureButton::clicked, this,
            &frmChess3Offline::lblNew_Click);
    connect(makeButton("picLoadGame", "Load Game", {124, 21}), &shell::PictureButton::clicked, this,
            &frmChess3Offline::lblLoadGame_Click);
    connect(makeButton("picEdit", "Edit Board", {28, 53}), &shell::PictureButton::clicked, this,
            &frmChess3Offline::lblEdit_Click);
    connect(makeButton("picSave", "Save", {124, 53}), &shell::PictureButton::clicked, this,
            &frmChess3Offline::lblSave_Click);
    connect(makeButton("picGiveUp", "Give Up", {28, 84}), &shell::PictureButton::clicked, this,
            &frmChess3Offline::lblGiveUp_Click);
    // "Mode" changes its face like the others; a click does nothing.
    makeButton("picMode", "Mode", {124, 84});
}

shell::PictureButton* frmChess3Offline::makeButton(const char* name, const QString& caption, QPoint at) {
    auto* b = new shell::PictureButton(caption, imgOption_->parentWidget());
    b->setObjectName(name);
    b->move(at);
    b->setResetSurface(imgOption_);
    b->raise();
    return b;
}

QRadioButton* frmChess3Offline::makeOption(const char* name, const QString& caption, QWidget* parent, QPoint at) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->move(at);
    whiteText(o);
    o->adjustSize();
    return o;
}

void frmChess3Offline::setLevelsEnabled(bool on) {
    for (QRadioButton* o : levels_)
        o->setEnabled(on);
}

void frmChess3Offline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    static const QPixmap title = titlePicture(kTitle.size());
    p.drawPixmap(kTitle.topLeft(), title);
}

QWidget* frmChess3Offline::owner() {
    return shell::boxOwner(this);
}

int frmChess3Offline::message(const QString& text, int style, const QString& title) {
    return platform::prompts().message(owner(), text, style, title);
}

QString frmChess3Offline::defaultChooseFile(FileDialog which) {
    // Both dialogs open in the data folder with an empty name field; a name saved without ".Nif" gets it, since
    // Load Game and Edit Board read only files with that ending.
    const shell::GameFileDialog dialog{which == FileDialog::Open ? shell::GameFileDialog::Kind::Open
                                                                 : shell::GameFileDialog::Kind::Save,
                                       kFileTitle, kFileFilter, ".Nif", QString()};
    return shell::chooseGameFile(owner(), platform::ProgramFolder::dataRoot(), dialog);
}

// --- showing the game ------------------------------------------------------------------------------------------

void frmChess3Offline::DrawChessBoard() {
    showPosition();
    // The status follows every change, not only the mouse: after a move, the computer's reply or a board file it
    // says who is to move and what the last move was, which a screen reader hears without moving the mouse.
    showStatus();
    tellReader();
}

void frmChess3Offline::tellReader() {
    // A reader is told the status as a move, a reply, a new game or a board file changes it: all of it but its last
    // line, which follows the square under the mouse or the board's cursor, and not while a piece is picked (the
    // square picked tells that itself). The status is told again only when it says something new.
    if (game_.PieceSelected)
        return;
    QStringList lines = lblStatus_->text().split('\n');
    if (lines.size() > 1)
        lines.removeLast();
    // Each line a sentence; a line left empty (no turn in Board Editing Mode) says nothing.
    QStringList sentences;
    for (const QString& line : lines)
        if (const QString sentence = shell::asSentence(line); !sentence.isEmpty())
            sentences.append(sentence);
    const QString told = sentences.join(' ');
    if (told == toldStatus_)
        return;
    toldStatus_ = told;
    shell::tellReader(this, told);
}

void frmChess3Offline::showPosition() {
    board_->setPosition(game_.ChessBoard, game_.PieceSelected, game_.SelX, game_.SelY);
    // The timer runs only while the computer has a side to play, no question is open and it has not found itself
    // without a legal move in this position.
    const bool computerPlays = game_.GameMode == kModePC || game_.GameMode == kModeCC;
    timer1_.setEnabled(computerPlays && !asking_ && !computerHasNoMove());
}

// --- the board ---------------------------------------------------------------------------------------------------

void frmChess3Offline::picFrontBuffer_MouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton)
        pressSquare(squareAt(x), squareAt(y));
}

void frmChess3Offline::pressSquare(int x, int y) {
    if (asking_)
        return;
    const std::optional<MoveOutcome> out = game_.pressSquare(x, y);
    // A move that ends the game shows and tells the end, not the side it would have left to move.
    if (out && out->ended()) {
        askAfterGameOver(*out);
        return;
    }
    DrawChessBoard();
}

void frmChess3Offline::picFrontBuffer_MouseMove(int x, int y) {
    game_.boardMouseMove(x, y);
    showStatus();
}

void frmChess3Offline::showStatus() {
    // "Medium" says that it thinks while it does.
    if (pending_ && thought_.level == kMedium) {
        lblStatus_->setText("Rookwell thinking...");
        return;
    }
    const ChessStatus status = ShowChessStatus(game_, over_);
    lblStatus_->setText(QString::fromStdString(status.text).replace("\r\n", "\n"));
    if (status.tooltip)
        board_->setToolTip(QString::fromStdString(*status.tooltip));
}

void frmChess3Offline::makeMove(const Move& m) {
    const MoveOutcome out = game_.MakeMove(m);
    if (out.ended()) {
        askAfterGameOver(out);
        return;
    }
    DrawChessBoard();
}

void frmChess3Offline::askAfterGameOver(const GameEnd& end) {
    stopThinking();
    asking_ = true;
    // From here on nobody is waited for: the status tells how the game ended until the answer.
    over_ = end;
    DrawChessBoard();
    QPointer<frmChess3Offline> self(this);
    const int answer = message(QString::fromStdString(gameOverText(end, game_.PlayerTurn)),
                               platform::kYesNo | platform::kQuestion, kGameTitle);
    // The launcher may have closed the window while the box was open.
    if (!self)
        return;
    asking_ = false;
    over_.reset();
    game_.answerGameOver(answer == platform::kYes);
    DrawChessBoard();
}

// --- commands ----------------------------------------------------------------------------------------------------

void frmChess3Offline::lblNew_Click() {
    stopThinking();
    setLevelsEnabled(false);
    for (int i = 0; i < 4; ++i)
        if (levels_[i]->isChecked())
            game_.AILevel = i;
    if (optPvsP_->isChecked()) {
        game_.GameMode = kModePP;
        optPvsC_->setEnabled(false);
    } else if (optPvsC_->isChecked()) {
        game_.GameMode = kModePC;
        optPvsP_->setEnabled(false);
    }
    game_.InitiateNewGame();
    DrawChessBoard();
}

void frmChess3Offline::optPvsC_Click() {
    setLevelsEnabled(true);
}

void frmChess3Offline::optPvsP_Click() {
    setLevelsEnabled(false);
}

void frmChess3Offline::lblGiveUp_Click() {
    // Against the computer the player may give up on either side's turn, so also while the computer thinks or has
    // found no move.
    const std::string& mode = game_.GameMode;
    const int turn = game_.PlayerTurn;
    QString question;
    if (mode == kModePP && turn == kBlackTurn)
        question = "Black Player are you sure that you wish to throw in the towel and afford victory to the Enemy "
                   "White?";
    else if (mode == kModePP && turn == kWhiteTurn)
        question = "White Player are you sure that you wish to throw in the towel and afford victory to the Enemy "
                   "Black?";
    else if (mode == kModePC && (turn == kWhiteTurn || turn == kBlackTurn))
        question = "Player are you sure that you wish to throw in the towel and afford victory to the Enemy CPU?";
    else
        return;

    // No move is made behind the question; after No the next tick thinks again.
    stopThinking();
    asking_ = true;
    DrawChessBoard();
    QPointer<frmChess3Offline> self(this);
    const int answer = message(question, platform::kYesNo | platform::kQuestion, kGameTitle);
    if (!self)
        return;
    asking_ = false;
    if (answer == platform::kYes) {
        optPvsP_->setEnabled(true);
        optPvsC_->setEnabled(true);
        if (mode == kModePP && turn == kBlackTurn) {
            optPvsP_->setChecked(true);
            setLevelsEnabled(false);
        } else {
            if (mode == kModePP)
                optPvsC_->setChecked(true);
            setLevelsEnabled(true);
        }
        game_.ClearChessGame();
    }
    DrawChessBoard();
}

void frmChess3Offline::lblSave_Click() {
    QPointer<frmChess3Offline> self(this);
    const QString name = chooseFile(FileDialog::Save);
    if (!self)
        return;
    if (name.isEmpty())
        return;
    if (const std::optional<std::string> error = SaveNiFile(game_, QFile::encodeName(name).toStdString()))
        message(QString::fromStdString(*error), platform::kOkOnly | platform::kCritical, kFileTitle);
    if (self)
        DrawChessBoard();
}

void frmChess3Offline::lblLoadGame_Click() {
    readBoardFile(NiUse::LoadGame);
}

void frmChess3Offline::lblEdit_Click() {
    readBoardFile(NiUse::EditBoard);
}

void frmChess3Offline::readBoardFile(NiUse use) {
    // A board file is read only while no game is on.
    if (!game_.GameMode.empty())
        return;
    QPointer<frmChess3Offline> self(this);
    const QString name = chooseFile(FileDialog::Open);
    if (!self)
        return;
    // A cancelled dialog and the bare pattern end the command quietly; a name without the board file's ending is
    // refused with the reason.
    if (name.isEmpty() || name == "*.Nif")
        return;
    if (!niFileNameAccepted(name.toStdString())) {
        message(QString::fromStdString(niFileNameRefusal(QFile::encodeName(name).toStdString())),
                platform::kOkOnly | platform::kInformation, kFileTitle);
        return;
    }
    const NiFileRead read = readNiFile(QFile::encodeName(name).toStdString());
    if (!read.content) {
        const int icon = use == NiUse::EditBoard ? platform::kCritical : platform::kInformation;
        message(QString::fromStdString(read.error), platform::kOkOnly | icon, kFileTitle);
        return;
    }
    stopThinking();
    applyNiFile(game_, *read.content, use);
    DrawChessBoard();
    // Load Game asks the computer for one move at once, whatever the mode; the end-of-game test follows its move.
    // A board that is over already (lost or drawn) ends at once, opened either way: the computer does not play on
    // it, and Edit Board has no computer.
    if (use == NiUse::LoadGame) {
        ChessComputerMove();
        return;
    }
    if (const GameEnd end = game_.gameEnd(); end.ended())
        askAfterGameOver(end);
}

// --- the computer ------------------------------------------------------------------------------------------------

void frmChess3Offline::Timer1_Timer() {
    timer1_.setEnabled(false);
    QPointer<frmChess3Offline> self(this);
    if ((game_.GameMode == kModePC && game_.PlayerTurn == kBlackTurn) || game_.GameMode == kModeCC)
        ChessComputerMove();
    // The end-of-game question may have closed the window.
    if (self)
        DrawChessBoard();
}

void frmChess3Offline::ChessComputerMove() {
    if (pending_ || asking_ || computerHasNoMove())
        return;
    // On a board where the game is over the computer does not think: the end is asked as after a move.
    if (const GameEnd end = game_.gameEnd(); end.ended()) {
        askAfterGameOver(end);
        return;
    }
    thought_ = position();
    thoughtMove_.reset();
    pending_ = true;
    const int id = ++thoughtId_;
    const std::uint64_t seed = seedSource();
    thinkingShown(true);
    worker_ = std::jthread([this, id, seed, position = thought_](std::stop_token stop) {
        platform::Random rng(seed);
        thoughtMove_ = computerMove(
            position.level, position.board, position.playerTurn, [&rng] { return rng.next(); }, stop);
        QMetaObject::invokeMethod(
            this, [this, id] { deliverThought(id); }, Qt::QueuedConnection);
    });
}

void frmChess3Offline::thinkingShown(bool on) {
    board_->setCursor(on ? Qt::BusyCursor : Qt::ArrowCursor);
    showStatus();
}

void frmChess3Offline::deliverThought(int id) {
    if (id != thoughtId_ || !pending_)
        return;
    worker_.join();
    pending_ = false;
    thinkingShown(false);
    // A move for a position that has changed meanwhile is not made.
    if (position() != thought_) {
        DrawChessBoard();
        return;
    }
    if (thoughtMove_) {
        makeMove(*thoughtMove_);
        return;
    }
    // The side to move has no legal move. The game ends as after a move: lost, or else drawn. Without a side to
    // move the status says why nothing happens and the timer stops asking until the position changes.
    if (const GameEnd end = game_.gameEnd(); end.ended()) {
        askAfterGameOver(end);
        return;
    }
    noMove_ = thought_;
    DrawChessBoard();
}

void frmChess3Offline::finishComputerMove() {
    if (pending_)
        deliverThought(thoughtId_);
}

void frmChess3Offline::stopThinking() {
    if (!pending_)
        return;
    worker_.request_stop();
    worker_.join();
    pending_ = false;
    thinkingShown(false);
}

} // namespace chess
