// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_quintet_main.h"

#include "dice_game_art.h"
#include "dice_game_score_table.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"
#include "scores/entry_name.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/press_registry.h"
#include "shell/access/pressable.h"
#include "shell/access/reader_notice.h"
#include "shell/option_choice.h"
#include "shell/picture_button.h"
#include "shell/play_wave.h"
#include "shell/reader_caption.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>

#include <filesystem>
#include <functional>
#include <utility>

namespace dice_game {

namespace {

constexpr const char* kTitle = "Quintet";
constexpr const char* kSettingsApp = "Quintet";
constexpr const char* kSettingsSection = "QuintetHighscore";
constexpr const char* kFreeDieTip = "Hold/release die by clicking it";
constexpr const char* kHeldDieTip = "Die is hold";
constexpr const char* kTakeTip = "If you want to take this score click the label";

// The hint each category's row shows after a settled roll, before its value.
const char* const kHints[kRows + 1] = {
    "",
    "Ones = ",
    "Twos = ",
    "Threes = ",
    "Fours = ",
    "Fives = ",
    "Sixs = ",
    "",
    "",
    "Pair = ",
    "Two Pair = ",
    "3 Of a Kind = ",
    "4 Of a kind = ",
    "Small Straight = ",
    "Large Straight = ",
    "Full House = ",
    "Quintet = ",
    "Chance = ",
    "",
};

// Row names for screen readers (the click labels carry no caption).
const char* const kRowNames[kRows + 1] = {
    "",        "Ones",   "Twos",      "Threes",      "Fours",       "Fives",          "Sixes",        "Sum",
    "Bonus",   "Pair",   "Two Pair",  "3 of a kind", "4 of a kind", "Small Straight", "Big Straight", "Full House",
    "Quintet", "Chance", "Final Sum",
};

// Window positions, in pixels (the layout's twips divided by 15).
constexpr QPoint kDicePlaces[kDice] = {{536, 128}, {576, 128}, {616, 128}, {552, 168}, {600, 168}};

// A player's name may hold anything typed; a tooltip that looks like markup is shown as the text it is.
QString plainTip(const QString& text) {
    return Qt::mightBeRichText(text) ? "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>" : text;
}

QLabel* plainLabel(QWidget* parent, const QString& text, const QRect& geometry, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

} // namespace

// A die: the face it shows, framed while it is held; a click holds or releases it.
class DieView : public QWidget {
public:
    explicit DieView(QWidget* parent) : QWidget(parent) {
        setFixedSize(kDieSize + 4, kDieSize + 4);
        setCursor(Qt::PointingHandCursor);
        // A reader's press and the keys click the die as the mouse's click does: they keep or let go the die, which a
        // reader hears as a box checked while the die is kept.
        shell::makePressable(
            this,
            [this] {
                if (const std::function<void()> click = onClick)
                    click();
            },
            QAccessible::CheckBox);
    }
    std::function<void()> onClick;
    int face = 1;
    bool held = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(2, 2, dieFace(face));
        if (held) {
            p.setPen(QPen(QColor(255, 214, 64), 2));
            p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
            onClick();
    }
};

// The transparent label over a row's name. A category's row scores on a click and reads as a button; a sum's row
// takes no click and reads as the text it holds.
class RowLabel : public QLabel {
public:
    RowLabel(QWidget* parent, std::function<void()> click) : QLabel(parent), onClick(std::move(click)) {
        // A reader's press and the keys click the row as the mouse's click does.
        if (onClick)
            shell::makePressable(this, [this] {
                if (const std::function<void()> press = onClick)
                    press();
            });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!onClick) {
            QLabel::mouseReleaseEvent(e);
            return;
        }
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick();
    }

private:
    std::function<void()> onClick;
};

frmQuintetMain::frmQuintetMain(platform::Random& rng, QWidget* parent)
    : QWidget(parent), rng_(rng), Timer1_(this, 100) {
    setObjectName("frmQuintetMain");
    setWindowTitle(kTitle);
    setMinimumSize(673, 517); // 10095 x 7755 twips
    setAutoFillBackground(false);
    nextReal = [this] { return rng_.next(); };
    showScoreTable = scores::scoreTableOver(kScoreTable);

    auto* sheet = new QLabel(this);
    sheet->setObjectName("Image2");
    sheet->setGeometry(kSheetRect);
    sheet->setPixmap(scoreSheet());

    const QColor ink(30, 30, 50);
    for (int row = 1; row <= kRows; ++row) {
        auto* l = new RowLabel(this, isCategory(row) ? std::function<void()>([this, row] { lbChooseScore_Click(row); })
                                                     : std::function<void()>());
        l->setObjectName(QString("lbChooseScore(%1)").arg(row));
        const QRect band = sheetRow(row);
        l->setGeometry(nameColumn().left(), band.top(), nameColumn().width(), band.height());
        lbChooseScore_[static_cast<std::size_t>(row - 1)] = l;
    }
    QFont entryFont("Liberation Sans");
    entryFont.setPixelSize(13);
    entryFont.setBold(true);
    for (int p = 0; p < kMaxPlayers; ++p) {
        for (int row = 1; row <= kRows; ++row) {
            const QRect band = sheetRow(row);
            const QRect column = playerColumn(p);
            QLabel* l =
                plainLabel(this, QString(), QRect(column.left(), band.top(), column.width(), band.height()), ink);
            l->setObjectName(QString("Score(%1)").arg(kRows * p + row));
            l->setAlignment(Qt::AlignCenter);
            l->setFont(entryFont);
            l->setEnabled(false);
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            Score_[static_cast<std::size_t>(kRows * p + row - 1)] = l;
        }
        const QRect column = playerColumn(p);
        QLabel* name = plainLabel(this, QString(), QRect(column.left() + 2, 36, column.width() - 4, 16), Qt::white);
        name->setObjectName(QString("lblPlayer(%1)").arg(p + 1));
        name->setAlignment(Qt::AlignCenter);
        name->setFont(entryFont);
        lblPlayer_[static_cast<std::size_t>(p)] = name;
    }

    QFont sideFont("Liberation Sans");
    sideFont.setPixelSize(13);
    const QColor side(230, 230, 230);
    plainLabel(this, "Player to roll", QRect(536, 40, 130, 18), side)->setFont(sideFont);
    lblPlayerTurn_ = plainLabel(this, QString(), QRect(536, 80, 128, 24), QColor(255, 214, 64));
    lblPlayerTurn_->setObjectName("lblPlayerTurn");
    lblPlayerTurn_->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblPlayerTurn_->setAlignment(Qt::AlignCenter);
    lblPlayerTurn_->setFont(entryFont);
    lblPlayerTurn_->setToolTip("Tells which players turn it is to roll");

    for (int i = 0; i < kDice; ++i) {
        auto* d = new DieView(this);
        d->setObjectName(QString("DicePic(%1)").arg(i));
        d->move(kDicePlaces[i] - QPoint(2, 2));
        d->face = i + 1; // the faces shown before the first roll
        d->onClick = [this, i] { DicePic_Click(i); };
        DicePic_[static_cast<std::size_t>(i)] = d;
    }

    lblRoll_ = new shell::PictureButton("Roll Dice", this);
    lblRoll_->setObjectName("lblRoll");
    lblRoll_->move(560, 208);
    lblRoll_->setResetSurface(this);
    lblRoll_->setEnabled(false);
    connect(lblRoll_, &shell::PictureButton::clicked, this, &frmQuintetMain::lblRoll_Click);
    // The third roll greys Roll Dice: play goes on at the dice, never at One Player (the next control), which would
    // start a new sheet.
    shell::playGoesOn(this, {DicePic_.begin(), DicePic_.end()});

    auto* fraOption = new QGroupBox("Player", this);
    fraOption->setObjectName("fraOption");
    fraOption->setGeometry(536, 248, 121, 165);
    QPalette framePal = fraOption->palette();
    framePal.setColor(QPalette::WindowText, side);
    fraOption->setPalette(framePal);
    auto* imgOption = new QLabel(fraOption);
    imgOption->setObjectName("imgOption");
    imgOption->setGeometry(4, 18, 113, 143);
    imgOption->setPixmap(optionPicture(imgOption->size()));
    const char* const optionCaptions[kMaxPlayers] = {"One Player", "Two Players", "Three Players", "Four Players"};
    for (int i = 0; i < kMaxPlayers; ++i) {
        auto* o = new QRadioButton(optionCaptions[i], fraOption);
        o->setObjectName(QString("optPlayer(%1)").arg(i));
        o->setGeometry(12, 24 + 24 * i, 104, 20);
        o->setFont(sideFont);
        QPalette op = o->palette();
        op.setColor(QPalette::WindowText, Qt::white);
        o->setPalette(op);
        shell::onOptionChosen(o, this, [this, i] { optPlayer_Click(i); });
        optPlayer_[static_cast<std::size_t>(i)] = o;
    }
    lblRestart_ = new shell::PictureButton("Restart", fraOption);
    lblRestart_->setObjectName("lblRestart");
    lblRestart_->move(23, 126);
    lblRestart_->setResetSurface(imgOption);
    connect(lblRestart_, &shell::PictureButton::clicked, this, &frmQuintetMain::lblRestart_Click);

    plainLabel(this, "Highscore Holder", QRect(536, 424, 130, 18), side)->setFont(sideFont);
    lblHighscoreName_ = plainLabel(this, QString(), QRect(536, 448, 134, 18), QColor(255, 214, 64));
    lblHighscoreName_->setObjectName("lblHighscoreName");
    lblHighscoreName_->setFont(entryFont);
    lblHighscoreName_->setToolTip("The all time highscore holder");
    lblHighscore_ = plainLabel(this, QString(), QRect(536, 472, 134, 18), QColor(255, 214, 64));
    lblHighscore_->setObjectName("lblHighscore");
    lblHighscore_->setFont(entryFont);
    lblHighscore_->setToolTip("The all time highscore holders score");

    Timer1_.setObjectName("Timer1");
    connect(&Timer1_, &platform::GameTimer::timeout, this, &frmQuintetMain::Timer1_Timer);

    // Load: the best score is shown, the rows get their standard tips. No sheet yet: the player
    // count is chosen first.
    DiceLoadBestScore();
    DiceSetHelpTips();
    sync();
}

QString frmQuintetMain::playerName(int player) const {
    return lblPlayer_.at(static_cast<std::size_t>(player - 1))->text();
}

void frmQuintetMain::sync() {
    for (int p = 0; p < kMaxPlayers; ++p)
        for (int row = 1; row <= kRows; ++row) {
            const std::optional<int> e = game_.entry(p, row);
            Score_[static_cast<std::size_t>(kRows * p + row - 1)]->setText(e ? QString::number(*e) : QString());
        }
    for (int i = 0; i < kDice; ++i) {
        DieView* d = DicePic_[static_cast<std::size_t>(i)];
        const int value = game_.dice()[static_cast<std::size_t>(i)];
        if (value != 0)
            d->face = value; // a reset die keeps the face it shows
        d->held = !game_.dieFree(i);
        d->setToolTip(d->held ? kHeldDieTip : kFreeDieTip);
        shell::setReaderChecked(d, d->held);
        // A reader is told the face a die settles on, not each face it turns past while the dice roll.
        if (!game_.rolling())
            shell::setReaderName(d, QString("Die %1, %2%3").arg(i + 1).arg(d->face).arg(d->held ? ", kept" : ""));
        d->update();
    }
    nameRows();
    lblRoll_->setEnabled(game_.rollEnabled());
    Timer1_.setEnabled(game_.rolling());
    if (game_.gameOver())
        lblPlayerTurn_->setText("Game Over");
    else if (game_.playerCount() > 0)
        lblPlayerTurn_->setText(playerName(game_.currentPlayer() + 1));
    tellReader();
}

void frmQuintetMain::tellReader() {
    // The dice are told once they settle, not each face they turn past; a sheet not started has nothing to tell.
    if (game_.rolling() || game_.playerCount() == 0)
        return;
    QStringList said;
    const bool newSheet = told_.players != game_.playerCount();
    if (newSheet)
        told_ = Told{game_.playerCount()};
    // A roll settled since the last told: only a roll changes the count, and the third counts it back to 0.
    if (game_.rollDone() && (game_.rollCount() != told_.rollCount || !told_.rollDone)) {
        QStringList faces;
        for (const int face : game_.dice())
            faces.append(QString::number(face));
        const int roll = game_.rollCount() == 0 ? kRollsPerTurn : game_.rollCount();
        said.append(QString("Rolled %1, roll %2 of %3").arg(faces.join(", ")).arg(roll).arg(kRollsPerTurn));
    }
    // A row scored is told by the row pressed, which has the focus; its player's total changes with it.
    for (int p = 0; p < game_.playerCount(); ++p)
        for (int row = 1; row <= kRows; ++row) {
            const auto r = static_cast<std::size_t>(row);
            if (isCategory(row) && game_.entry(p, row) && !told_.entries[static_cast<std::size_t>(p)][r]) {
                said.append(QString("Total for %1, %2 points").arg(playerName(p + 1)).arg(game_.total(p)));
                break;
            }
        }
    if (game_.gameOver() && !told_.gameOver)
        said.append("Game Over");
    else if (!game_.gameOver() && game_.currentPlayer() != told_.player)
        said.append(playerName(game_.currentPlayer() + 1) + " to roll");

    told_.rollCount = game_.rollCount();
    told_.rollDone = game_.rollDone();
    for (int p = 0; p < game_.playerCount(); ++p)
        for (int row = 1; row <= kRows; ++row)
            told_.entries[static_cast<std::size_t>(p)][static_cast<std::size_t>(row)] = game_.entry(p, row);
    told_.player = game_.currentPlayer();
    told_.gameOver = game_.gameOver();
    shell::tellReader(this, said.join(". "));
}

void frmQuintetMain::nameRows() {
    // What a press on a row does for the player to roll: the points it scores now and whether it is still free;
    // the sums read as what they hold.
    const int player = game_.currentPlayer();
    for (int row = 1; row <= kRows; ++row) {
        QString name = QString("Row ") + kRowNames[row];
        const std::optional<int> entry = game_.playerCount() > 0 ? game_.entry(player, row) : std::nullopt;
        if (!isCategory(row)) {
            if (entry)
                name += QString(", %1 points").arg(*entry);
        } else if (entry) {
            name += QString(", %1 points, scored").arg(*entry);
        } else if (game_.playerCount() > 0) {
            if (const std::optional<int> value = game_.takeValue(row))
                name += QString(", %1 points").arg(*value);
            name += ", free";
        }
        shell::setReaderName(lbChooseScore_[static_cast<std::size_t>(row - 1)], name);
    }
}

void frmQuintetMain::setRollTip(int rolls) {
    const QString tip = playerName(game_.currentPlayer() + 1) + " Has rolled " + QString::number(rolls) + " times of 3";
    lblRoll_->setToolTip(plainTip(tip));
    // A tool tip changed tells a reader nothing: the description it reads is set with it, which tells the change.
    shell::setReaderDescription(lblRoll_, tip);
}

void frmQuintetMain::optPlayer_Click(int index) {
    if (index < 0 || index >= kMaxPlayers)
        return;
    QRadioButton* option = optPlayer_[static_cast<std::size_t>(index)];
    if (!option->isChecked()) {
        // Chosen from here (a key, the program): selected without running this handler again from the event loop.
        const QSignalBlocker quiet(option);
        option->setChecked(true);
    }
    QPointer<frmQuintetMain> self(this);
    if (startSheet(index + 1) || !self)
        return;
    // Cancelled at a name: the players chosen before stay, and so does their option.
    const int before = dicePlayerCount_;
    for (int i = 0; i < kMaxPlayers; ++i) {
        QRadioButton* o = optPlayer_[static_cast<std::size_t>(i)];
        const QSignalBlocker quiet(o);
        o->setAutoExclusive(false);
        o->setChecked(i == before - 1);
        o->setAutoExclusive(true);
    }
}

void frmQuintetMain::lblRestart_Click() {
    // Before a number of players has been chosen there is no sheet to restart.
    if (dicePlayerCount_ == 0)
        return;
    startSheet(dicePlayerCount_);
}

bool frmQuintetMain::startSheet(int count) {
    QPointer<frmQuintetMain> self(this);
    std::vector<QString> names;
    for (int n = 1; n <= count; ++n) {
        // The name takes the rule of a name (scores::fitEntryName), as the score file and the best score keep it,
        // and the player is told at once when that is not all of it. A name left blank, or of nothing they keep, is
        // asked again; Cancel gives up the new sheet, leaving the players and their sheet as they were.
        scores::EntryName name;
        do {
            const std::optional<QString> typed = platform::prompts().input(
                this, "What is the name of Player " + QString::number(n) + " ?", kTitle, QString());
            if (!self || !typed)
                return false;
            name = scores::fitEntryName(*typed);
            if (const QString note = scores::entryNameNote(name); !note.isEmpty()) {
                platform::prompts().message(this, note, platform::kOkOnly | platform::kExclamation, kTitle);
                if (!self)
                    return false;
            }
        } while (name.kept.isEmpty());
        names.push_back(name.kept);
    }
    // The count is taken with the names, once every name is in.
    dicePlayerCount_ = count;
    for (int n = 1; n <= count; ++n)
        lblPlayer_[static_cast<std::size_t>(n - 1)]->setText(names[static_cast<std::size_t>(n - 1)]);
    game_.DiceNewSheet(count);
    sync();
    setRollTip(0);
    return true;
}

void frmQuintetMain::playRollSound() {
    // A missing file sounds the desktop's alert, as the shared sounds do; nothing here can stop the roll.
    const std::filesystem::path file = platform::ProgramFolder::locate("\\Music\\Quintet\\Roll.wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        QApplication::beep();
        return;
    }
    platform::WavePlayer::instance().play(file);
}

void frmQuintetMain::lblRoll_Click() {
    if (!game_.rollEnabled())
        return;
    playRollSound();
    const int rolls = game_.roll();
    setRollTip(rolls);
    sync();
}

void frmQuintetMain::Timer1_Timer() {
    const bool settled = game_.animationStep(nextReal);
    sync();
    if (settled)
        DiceShowScoreHints();
}

void frmQuintetMain::DicePic_Click(int die) {
    if (game_.holdOrRelease(die))
        sync();
}

void frmQuintetMain::lbChooseScore_Click(int row) {
    const std::optional<int> value = game_.takeValue(row);
    if (!value)
        return;
    if (*value == 0) {
        // A zero scores only when the player confirms giving the category up. The click labels carry no caption.
        const QString caption = lbChooseScore_[static_cast<std::size_t>(row - 1)]->text();
        QPointer<frmQuintetMain> self(this);
        const int answer = platform::prompts().message(this, "Do you want to sacrifice " + caption + " ?",
                                                       platform::kOkCancel, kTitle);
        if (!self)
            return;
        if (answer != platform::kOk) {
            DiceSetHelpTips();
            return;
        }
        game_.take(row);
        shell::PlayWave("glass");
    } else {
        game_.take(row);
    }
    sync();
    setRollTip(0);
    if (game_.gameOver()) {
        QPointer<frmQuintetMain> self(this);
        DiceAnnounceWinner();
        if (!self)
            return;
    }
    DiceSetHelpTips();
}

void frmQuintetMain::DiceAnnounceWinner() {
    const int w = game_.winner();
    const QString name = playerName(w + 1);
    const int total = game_.total(w);
    shell::PlayWave("clap");
    QPointer<frmQuintetMain> self(this);
    platform::prompts().message(this, "Winner is " + name + "\nWith the score: " + QString::number(total),
                                platform::kOkOnly, "Winner");
    if (!self)
        return;
    lblPlayerTurn_->setText("Game Over");

    showScoreTable(scores::NewScore{total, name});
    if (!self)
        return;

    storeBestScore(total, name);
}

void frmQuintetMain::storeBestScore(int total, const QString& name) {
    // The total is compared with the best score stored now, not with the one shown since the window opened: another
    // copy of the program may have stored a better one meanwhile. Score and name are read and written in one step.
    bool read = false, beaten = false;
    const platform::SaveResult saved =
        platform::updateSettings(kSettingsApp, kSettingsSection, [&](std::map<QString, QString>& values) {
            read = true;
            const auto stored = values.find("Score");
            beaten = total > leadingNumber(stored == values.end() ? "0" : stored->second.toStdString());
            if (beaten) {
                values["Score"] = QString::number(total);
                values["Name"] = name;
            }
        });
    // A file that could not be read is reported when the total beats the best score shown, which is the default
    // then; one that could be read but not written when the total beat its best.
    if (!saved && (read ? beaten : total > leadingNumber(lblHighscore_->text().toStdString()))) {
        platform::prompts().message(this, "The best score could not be saved. " + platform::whyNotSaved(saved),
                                    platform::kOkOnly | platform::kExclamation, kTitle);
        return;
    }
    DiceLoadBestScore();
    if (saved && beaten)
        shell::PlayWave("clap");
}

void frmQuintetMain::DiceLoadBestScore() {
    lblHighscore_->setText(platform::getSetting(kSettingsApp, kSettingsSection, "Score", "0"));
    // A name an older version stored is shown as a name is kept now; nothing of it left, as none stored.
    lblHighscoreName_->setText(
        scores::storedName(platform::getSetting(kSettingsApp, kSettingsSection, "Name"), QString("Nobody")));
}

void frmQuintetMain::DiceShowScoreHints() {
    for (int row = 1; row <= kRows; ++row)
        if (isCategory(row))
            lbChooseScore_[static_cast<std::size_t>(row - 1)]->setToolTip(kHints[row] +
                                                                          QString::number(game_.results()[row]));
}

void frmQuintetMain::DiceSetHelpTips() {
    for (RowLabel* l : lbChooseScore_)
        l->setToolTip(kTakeTip);
    lbChooseScore_[UpperSum - 1]->setToolTip("The sum of score 1 to 6");
    lbChooseScore_[Bonus - 1]->setToolTip("You get a 50 point bonus if sum is 63 or above");
    lbChooseScore_[FinalSum - 1]->setToolTip("The final sum of all scores");
}

void frmQuintetMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

} // namespace dice_game
