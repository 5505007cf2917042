// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_gobble.h"

#include "maze_chase_art.h"
#include "maze_chase_score_table.h"
#include "play_area_picture.h"

#include "shell/access/keyboard_focus.h"
#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"
#include "shell/picture_box.h"
#include "shell/play_wave.h"
#include "shell/qt_key_translation.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStringList>

namespace maze_chase {

namespace {

const QColor kLightBlue(0x80, 0x80, 0xFF); // RGB 128, 128, 255
const char* const kApp = "Gobble";
const char* const kSection = "GobbleHighscore";
const char* const kKey = "Score";

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, const QColor& colour,
                  double pointSize) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f("DejaVu Sans");
    f.setPointSizeF(pointSize);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

void setTextColour(QLabel* l, const QColor& colour) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
}

// A black frame with its caption and a decoration filling it; it holds one display.
QWidget* displayFrame(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* frame = new QLabel(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setPixmap(frameDecoration(geometry.size()));
    frame->setAccessibleName(caption);
    auto* title = new QLabel(caption, frame);
    QFont f("DejaVu Sans");
    f.setPixelSize(15);
    title->setFont(f);
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Window, Qt::black);
    title->setPalette(pal);
    title->setAutoFillBackground(true);
    title->adjustSize();
    title->move(8, 0);
    return frame;
}

// The keys the window reads: the arrows are held to steer, the others are commands between and during games.
constexpr int kPause = shell::vk::Space, kVariant = 'E', kSpeed = 'S', kOnePlayer = '1', kTwoPlayers = '2';
constexpr shell::KeyRange kKeys[] = {kPause, {shell::vk::Left, shell::vk::Down}, kOnePlayer, kTwoPlayers, kVariant,
                                     kSpeed};
constexpr shell::KeyTable kTable{kKeys, /*keypadDigits=*/true, /*shiftedDigits=*/false};

// The held-keys flag an arrow key sets, or null for any other key.
bool* heldFlag(HeldKeys& held, int key) {
    switch (key) {
    case shell::vk::Up:
        return &held.up;
    case shell::vk::Down:
        return &held.down;
    case shell::vk::Left:
        return &held.left;
    case shell::vk::Right:
        return &held.right;
    default:
        return nullptr;
    }
}

} // namespace

MazeGame& mazeModule() {
    static MazeGame game;
    return game;
}

frmGobble::frmGobble(MazeGame& game, platform::Random& rng, QWidget* parent)
    : QWidget(parent), game_(game), rng_(rng), tmrKeyBoard_(this, 10, false), tmrReady_(this, 500, false),
      killedTimer_(this) {
    setObjectName("frmGobble");
    setWindowTitle("Gobble");
    setMinimumSize(684, 535); // 10260 x 8025 twips
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("Gobble");
    // The game reads its keys from the window: a click on a control of it leaves the window the focus. While a game
    // runs, paused or not, its keys reach it wherever the focus is in the launcher: Space on a strip button pauses
    // the game rather than close it. Between games the strip takes its keys as always.
    shell::boardKeepsFocus(this);
    shell::letPlayTakeKeys(this,
                           [this](const QKeyEvent& e) { return game_.running && shell::virtualKey(e, kTable) != 0; });
    showScoreTable = scores::scoreTableOver(kScoreTable);
    mazePictureSource = [] { return mazePicture(); };

    QWidget* fraScore = displayFrame(this, "fraScore", "Score", {32, 80, 97, 55});
    QWidget* fraLevel = displayFrame(this, "fraLevel", "Level", {48, 176, 66, 54});
    QWidget* fraHiscore = displayFrame(this, "fraHiscore", "Hiscore", {32, 264, 109, 68});
    auto lcdBox = [](QWidget* frame, const char* name, const char* caption, QRect geometry) {
        auto* box = new PictureBox(frame);
        box->setObjectName(name);
        box->setAccessibleDescription(caption); // its name is the number it shows
        box->setGeometry(geometry);
        box->setForeColor(kLightBlue);
        box->setBackColor(Qt::black);
        return box;
    };
    picScore_ = lcdBox(fraScore, "picScore", "Score", {8, 20, 79, 25});
    picLevel_ = lcdBox(fraLevel, "picLevel", "Level", {20, 20, 31, 25});
    picHiscore_ = lcdBox(fraHiscore, "picHiscore", "Hiscore", {12, 28, 87, 25});

    lblKeys_ = makeLabel(this, "lblKeys", "(1) 1 Play   (2) 2 Play   (S) Speed   (Space) Pause/Continue ",
                         {128, 472, 440, 16}, QColor(160, 160, 160), 8.25);
    lblSpeed_ = makeLabel(this, "lblSpeed", "NORMAL SPEED", {236, 208, 260, 34}, QColor(0, 0, 255), 18);
    lblPlayers_ = makeLabel(this, "lblPlayers", "1 or 2 Play", {260, 312, 200, 34}, Qt::white, 18);
    lblTitle_ = makeLabel(this, "lblTitle", "ENHANCED GOBBLE", {0, 0, 10, 10}, Qt::white, 8);
    lblTitle_->hide();

    pctScreen_ = new GobblePlayArea(game_, this);
    pctScreen_->setObjectName("pctScreen");
    pctScreen_->setAccessibleName("Maze");
    pctScreen_->setGeometry(170, -4, 448, 495);
    pctScreen_->hide();
    lblReady_ = makeLabel(pctScreen_, "lblReady", QString(), {140, 264, 169, 33}, Qt::yellow, 18);
    lblPlayer_ = makeLabel(pctScreen_, "lblPlayer", QString(), {144, 320, 169, 33}, Qt::yellow, 18);

    pctStats_ = new GobbleStatusBar(game_, this);
    pctStats_->setObjectName("pctStats");
    pctStats_->setAccessibleName("Lives and fruits");
    pctStats_->setGeometry(0, 500, 680, 30);

    tmrKeyBoard_.setObjectName("tmrKeyBoard");
    tmrReady_.setObjectName("tmrReady");
    killedTimer_.setObjectName("killedTimer");
    connect(&tmrKeyBoard_, &platform::GameTimer::timeout, this, &frmGobble::tmrKeyBoard_Timer);
    connect(&tmrReady_, &platform::GameTimer::timeout, this, &frmGobble::tmrReady_Timer);
    killedTimer_.setSingleShot(true);
    connect(&killedTimer_, &QTimer::timeout, this, &frmGobble::killedSoundEnded);

    // The load: no score waits; the score table is read, and a damaged file told. Reading writes nothing.
    scores::offerScore(kScoreTable, nullptr);
    MazeLoadBestScore();
    gScoreLCD.NewLCD(picScore_);
    gHiscoreLCD.NewLCD(picHiscore_);
    gLevelLCD.NewLCD(picLevel_);
    scoreText_ = "0";
    hiscoreText_ = "0";
    levelText_ = "1";
    gScoreLCD.setCaption(scoreText_);
    gHiscoreLCD.setCaption(hiscoreText_);
    gLevelLCD.setCaption(levelText_);
    game_.windowLoaded();
    tellReader(); // what a reader is told from now on
}

void frmGobble::MazeLoadBestScore() {
    // Until a score entered makes the table's file, the table is its default entries, and so is the best score: the
    // stored one is set back to theirs as the file is made.
    if (scores::hasNoFile(kScoreTable)) {
        scores::ScoreTable defaults = scores::defaultEntries(kScoreTable);
        scores::SortScores(defaults);
        game_.bestScore = defaults[0].EntryScore;
        return;
    }
    game_.bestScore = leadingNumber(platform::getSetting(kApp, kSection, kKey, "0").toStdString());
}

void frmGobble::keyPressEvent(QKeyEvent* e) {
    const int key = shell::virtualKey(*e, kTable);
    if (bool* held = heldFlag(held_, key)) {
        *held = true;
        return;
    }
    if (key != 0) {
        keyDown(key);
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmGobble::keyReleaseEvent(QKeyEvent* e) {
    // Autorepeat sends releases while the key is still held: only a real release counts.
    if (e->isAutoRepeat())
        return;
    if (bool* held = heldFlag(held_, shell::virtualKey(*e, kTable)))
        *held = false;
    else
        QWidget::keyReleaseEvent(e);
}

void frmGobble::focusOutEvent(QFocusEvent* e) {
    // A key released while another window has the focus is never reported: forget them all.
    held_ = HeldKeys{};
    QWidget::focusOutEvent(e);
}

void frmGobble::showEvent(QShowEvent* e) {
    setFocus();
    QWidget::showEvent(e);
}

void frmGobble::keyDown(int key) {
    if (waitingKilled_)
        return;
    switch (key) {
    case kPause:
        if (!game_.running)
            return;
        if (!MazePaused_) {
            tmrKeyBoard_.setEnabled(false);
            lblReady_->setText("Game Paused.");
            lblReady_->show();
        } else {
            tmrKeyBoard_.setEnabled(true);
            lblReady_->clear();
        }
        MazePaused_ = !MazePaused_;
        tellReader();
        return;
    case kVariant:
        if (game_.running)
            return;
        game_.toggleVariant();
        lblTitle_->setText(game_.enhanced ? "ENHANCED GOBBLE" : "ORIGINAL GOBBLE");
        playSounds();
        tellReader();
        return;
    case kSpeed:
        if (game_.running)
            return;
        game_.nextSpeed();
        lblSpeed_->setText(game_.speed == 1 ? "NORMAL SPEED" : game_.speed == 2 ? "TURBO SPEED!" : "INSANE SPEED!!");
        playSounds();
        tellReader();
        return;
    case kOnePlayer:
    case kTwoPlayers:
        if (!game_.running && !unplayable_)
            startGame(key == kTwoPlayers);
        return;
    default:
        return;
    }
}

void frmGobble::startGame(bool twoPlayers) {
    if (twoPlayers)
        game_.startTwoPlayers(rng_);
    else
        game_.startOnePlayer(rng_);
    showNewGame();
}

// What the window shows of a game's (or player 2's first turn's) start.
void frmGobble::showNewGame() {
    pctScreen_->show();
    lblKeys_->hide();
    showLevel();
    showScore();
    showHiscore();
    if (!MazeDrawMap())
        return;
    pctScreen_->sync();
    pctStats_->setShown(true);
    playSounds();
    PlayIntro();
}

bool frmGobble::MazeDrawMap() {
    if (pctScreen_->drawMap(mazePictureSource()))
        return true;
    // Without its maze the game cannot be played; the rest of the program goes on.
    unplayable_ = true;
    game_.running = false;
    game_.sounds.clear();
    tmrKeyBoard_.setEnabled(false);
    tmrReady_.setEnabled(false);
    pctScreen_->hide();
    pctStats_->setShown(false);
    lblKeys_->show();
    platform::prompts().message(this, "Map Error,Please reinstall the software!", platform::kOkOnly,
                                QApplication::applicationName());
    return false;
}

void frmGobble::PlayIntro() {
    tmrKeyBoard_.setEnabled(false);
    setTextColour(lblReady_, Qt::yellow);
    tmrReady_.setEnabled(true);
    tellReader();
}

void frmGobble::tmrReady_Timer() {
    ++MazeReadyCount_;
    if (MazeReadyCount_ >= game_.readyLength()) {
        lblReady_->clear();
        lblPlayer_->clear();
        MazeReadyCount_ = 0;
        tmrReady_.setEnabled(false);
        tmrKeyBoard_.setEnabled(true);
    }
    if (MazeReadyCount_ % 2 == 1) {
        lblReady_->setText("READY!");
        if (game_.playerCount == 2)
            lblPlayer_->setText("PLAYER " + QString::number(game_.currentPlayer + 1));
    } else {
        lblReady_->clear();
        lblPlayer_->clear();
    }
    lblReady_->repaint();
    tellReader();
}

void frmGobble::tmrKeyBoard_Timer() {
    if (!game_.running || waitingKilled_)
        return;
    const TickResult r = game_.tick(held_, rng_);
    // The play area goes to the screen first, at once (see GobblePlayArea::sync); the displays follow together
    // when the event loop runs.
    if (r.kind != TickResult::LevelChanged)
        pctScreen_->sync();
    showScore();
    showHiscore();
    switch (r.kind) {
    case TickResult::Died: {
        // The game stands still while the "killed" sound plays, then the lost life is handled.
        tmrKeyBoard_.setEnabled(false);
        const std::optional<int> length = playSounds();
        waitingKilled_ = true;
        killedTimer_.start(length.value_or(0));
        return;
    }
    case TickResult::LevelChanged:
        showLevel();
        pctStats_->refresh();
        if (!MazeDrawMap())
            return;
        playSounds();
        PlayIntro();
        pctScreen_->sync();
        return;
    case TickResult::Play:
        playSounds();
        pctStats_->refresh();
        tellReader(); // an extra life
        return;
    }
}

void frmGobble::killedSoundEnded() {
    if (!waitingKilled_)
        return;
    waitingKilled_ = false;
    PacDied();
}

void frmGobble::PacDied() {
    switch (game_.PacDied(rng_)) {
    case DeathResult::OtherPlayerStarts:
        showNewGame();
        return;
    case DeathResult::TurnPassed:
        if (!MazeDrawMap())
            return;
        [[fallthrough]];
    case DeathResult::SameTurn:
        // After a change of turn every display shows the player whose turn it is now: his lives and fruits, his
        // score and his level.
        pctStats_->refresh();
        showScore();
        showLevel();
        showHiscore();
        PlayIntro();
        pctScreen_->sync();
        return;
    case DeathResult::GameOver:
        gameOver();
        return;
    }
}

void frmGobble::gameOver() {
    pctScreen_->hide();
    tmrKeyBoard_.setEnabled(false);
    // A READY blink still running (Space pressed twice during it) must not start the loop of a finished game.
    tmrReady_.setEnabled(false);
    MazeReadyCount_ = 0;
    pctStats_->setShown(false);
    lblKeys_->show();
    tellReader();

    const std::int32_t score = game_.player.Score;
    QPointer<frmGobble> self(this);
    showScoreTable(scores::NewScore{score, {}});
    if (!self)
        return;
    if (scores::hasNoFile(kScoreTable)) {
        // No score was entered: the table is still its default entries, and the best score stays theirs.
        MazeLoadBestScore();
        showHiscore();
        return;
    }
    // The score is compared with the best stored at this moment, in one step with its writing: another copy of the
    // program may have stored a better score while the table was open.
    bool read = false, best = false;
    const platform::SaveResult saved =
        platform::updateSettings(kApp, kSection, [&](std::map<QString, QString>& values) {
            read = true;
            const auto stored = values.find(kKey);
            best = score >= leadingNumber(stored == values.end() ? "0" : stored->second.toStdString());
            if (best)
                values[kKey] = QString::number(score);
        });
    // A file that cannot be read is reported when the score beats the best shown, the default then.
    const bool newBest = read ? best : score >= game_.bestScore;
    if (read || newBest) {
        MazeLoadBestScore();
        showHiscore();
    }
    if (newBest) {
        if (saved) {
            shell::PlayWave("clap");
        } else {
            // The settings file is left as it was; the player hears of it, and why, instead of a new best that is
            // not kept.
            platform::prompts().message(this, "The best score could not be saved. " + platform::whyNotSaved(saved),
                                        platform::kOkOnly | platform::kExclamation, windowTitle());
        }
    }
}

std::optional<int> frmGobble::MazePlaySound(Sound s) {
    const std::string name = "\\Music\\Gobble\\" + std::string(soundName(s)) + ".wav";
    const std::filesystem::path file = platform::ProgramFolder::locate(name);
    const std::optional<int> length = platform::WavePlayer::instance().play(file);
    // Without a sound device the game still stands still for as long as the sound lasts.
    return length ? length : platform::waveDurationMs(file);
}

std::optional<int> frmGobble::playSounds() {
    std::optional<int> killed;
    std::vector<Sound> sounds;
    sounds.swap(game_.sounds);
    for (Sound s : sounds) {
        const std::optional<int> length = MazePlaySound(s);
        if (s == Sound::Killed)
            killed = length;
    }
    return killed;
}

void frmGobble::tellReader() {
    const bool ready = tmrReady_.enabled();
    const int lives = game_.player.Lives;
    const auto livesLeft = [](int n) { return QString(n == 1 ? "1 life" : "%1 lives").arg(n); };
    QStringList said;
    if (game_.running && !told_.running) {
        said.append((game_.playerCount == 2 ? QString("Two players, player 1 begins: ") : QString("New game: ")) +
                    livesLeft(lives) + QString(", level %1").arg(game_.player.Level));
    } else if (game_.running && ready && !told_.ready) {
        // A new READY: a life was lost, the turn passed, or the level was cleared.
        const auto before = static_cast<std::size_t>(told_.player);
        if (game_.currentPlayer != told_.player) {
            said.append(QString("Player %1 lost a life, %2 left")
                            .arg(told_.player + 1)
                            .arg(livesLeft(game_.players[before].Lives)));
            said.append(QString("Player %1's turn: ").arg(game_.currentPlayer + 1) + livesLeft(lives) +
                        QString(", level %1").arg(game_.player.Level));
        } else if (lives < told_.lives) {
            said.append("Life lost, " + livesLeft(lives) + " left");
        } else {
            said.append(QString("Level %1 reached, score %2").arg(game_.player.Level).arg(game_.player.Score));
        }
    } else if (game_.running && lives > told_.lives && game_.currentPlayer == told_.player) {
        said.append("Extra life, " + livesLeft(lives));
    }
    if (game_.running) {
        if (ready && !told_.ready)
            said.append("Ready!");
        else if (!ready && told_.ready)
            said.append("Go!");
        if (MazePaused_ != told_.paused)
            said.append(MazePaused_ ? "Game paused" : "Game continued");
    } else {
        if (told_.running && !unplayable_)
            said.append(game_.playerCount == 2 ? QString("Game over: player 1 scored %1, player 2 scored %2")
                                                     .arg(game_.players[0].Score)
                                                     .arg(game_.players[1].Score)
                                               : QString("Game over: score %1").arg(game_.player.Score));
        if (game_.speed != told_.speed)
            said.append(game_.speed == 1 ? "Normal speed" : game_.speed == 2 ? "Turbo speed!" : "Insane speed!!");
        if (game_.enhanced != told_.enhanced)
            said.append(game_.enhanced ? "Enhanced Gobble" : "Original Gobble");
    }
    told_ = Told{game_.running, MazePaused_, ready, game_.currentPlayer, lives, game_.speed, game_.enhanced};
    shell::tellReader(this, said.join(". "));
}

void frmGobble::showScore() {
    const QString text = QString::number(game_.player.Score);
    if (text != scoreText_) {
        scoreText_ = text;
        gScoreLCD.setCaption(text);
    }
}

void frmGobble::showHiscore() {
    const QString text = QString::number(game_.bestScore);
    if (text != hiscoreText_) {
        hiscoreText_ = text;
        gHiscoreLCD.setCaption(text);
    }
}

void frmGobble::showLevel() {
    const QString text = QString::number(game_.player.Level);
    if (text != levelText_) {
        levelText_ = text;
        gLevelLCD.setCaption(text);
    }
}

void frmGobble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, gobbleBackground(size()));
}

// --- The play area ---

GobblePlayArea::GobblePlayArea(const MazeGame& game, QWidget* parent) : QWidget(parent), game_(game) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool GobblePlayArea::drawMap(const QImage& maze) {
    if (maze.isNull())
        return false;
    clean_ = maze.convertToFormat(QImage::Format_RGB32);
    screen_ = clean_.copy();
    QPainter p(&screen_);
    for (int row = 1; row < kRows - 1; ++row)
        for (int col = 1; col < kCols - 1; ++col) {
            const std::int16_t tile = game_.map.at(col, row).Tile;
            if (tile == kPill || tile == kPowerPill)
                p.drawImage(16 * col, 16 * row, pillPicture(tile == kPowerPill));
        }
    ++mazeDrawn_;
    return true;
}

void GobblePlayArea::sync() {
    const PlayAreaPicture now = pictureOf(game_, mazeDrawn_);
    const QRegion changed = changedRegion(shown_, now, rect());
    // Within one drawing of the maze its pills only go: an eaten pill's cell shows the bare maze again.
    if (now.mazeDrawn == shown_.mazeDrawn && !screen_.isNull()) {
        QPainter p(&screen_);
        for (int col = 0; col < kCols; ++col)
            for (int row = 0; row < kRows; ++row) {
                const auto i = static_cast<std::size_t>(col * kRows + row);
                if (now.tiles[i] != shown_.tiles[i] && now.tiles[i] == kEmpty)
                    p.drawImage(cellRect(col, row).topLeft(), clean_, cellRect(col, row));
            }
    }
    shown_ = now;
    // Through the connection to the X server Qt sends the areas of one repaint in a single copy, which the server
    // counts as drawn over their bounding rectangle, maze and all between two sprites far apart. Each group of
    // areas that touch is repainted on its own instead, at once.
    for (const QRect& group : separateGroups(changed))
        repaint(changed & group);
}

void GobblePlayArea::paintOn(QPainter& p) const {
    p.fillRect(QRect(0, 0, width(), height()), Qt::black);
    if (screen_.isNull())
        return;
    p.drawImage(0, 0, screen_);
    auto draw = [&](const MazeSpriteSlot& s) { p.drawImage(s.DrawX, s.DrawY, spritePicture(s.SheetX, s.SheetY)); };
    if (game_.fruitVisible())
        draw(game_.spriteSlots[5]);
    for (std::size_t i = 0; i < 5; ++i)
        draw(game_.spriteSlots[i]);
}

void GobblePlayArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintOn(p);
}

// --- The status bar ---

GobbleStatusBar::GobbleStatusBar(const MazeGame& game, QWidget* parent) : QWidget(parent), game_(game) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GobbleStatusBar::setShown(bool shown) {
    shown_ = shown;
    update();
}

std::vector<int> GobbleStatusBar::signature() const {
    std::vector<int> sig{shown_, game_.player.Lives, game_.player.Level};
    for (bool eaten : game_.fruitEaten)
        sig.push_back(eaten);
    return sig;
}

void GobbleStatusBar::refresh() {
    if (signature() != painted_)
        update();
}

std::vector<int> GobbleStatusBar::lifeIcons() const {
    std::vector<int> xs;
    if (!shown_)
        return xs;
    for (int i = 1; i <= game_.player.Lives - 1; ++i)
        xs.push_back(32 * (i - 1));
    return xs;
}

std::vector<std::pair<int, int>> GobbleStatusBar::fruitIcons() const {
    std::vector<std::pair<int, int>> icons;
    if (!shown_)
        return icons;
    int k = 0;
    for (int level = 1; level <= game_.player.Level && level <= kLevels; ++level)
        if (game_.fruitEaten[static_cast<std::size_t>(level - 1)])
            icons.emplace_back(645 - 32 * k++, level);
    return icons;
}

void GobbleStatusBar::paintEvent(QPaintEvent*) {
    painted_ = signature();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    for (int x : lifeIcons())
        p.drawImage(x, 0, spritePicture(kLifeSheetX, kLifeSheetY));
    for (const auto& [x, level] : fruitIcons())
        p.drawImage(x, 0, spritePicture(fruitSheetX(level), fruitSheetY(level)));
}

} // namespace maze_chase
