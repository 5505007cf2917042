// SPDX-License-Identifier: GPL-3.0-or-later
#include "hiscore_table.h"

#include "frm_new_hiscore.h"
#include "score_pictures.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/classic_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace scores {
namespace {

const TableConfig kTables[] = {
    {ScoreGame::Tumble, "frmTumbleHiScores", "High Scores", "\\data\\tumble\\Recordes.dat", "Tumble", 800, true, false,
     true},
    {ScoreGame::Vermes, "frmVermesHiscores", "Hi-Scores...", "\\data\\vermes\\Recordes.dat", "vermes", 35, true, true,
     true},
    {ScoreGame::Solitaire, "frmSolitaireHiscore", "Hiscore", "\\data\\solitaire\\Recordes.dat", "solitaire", 75, false,
     false, true},
    {ScoreGame::Gobble, "frmGobbleHiscore", "Hiscore", "\\data\\gobble\\Recordes.dat", "Gobble", 500, false, false,
     true},
    {ScoreGame::Quintet, "frmQuintetHiscore", "Hiscore", "\\data\\Quintet\\Recordes.dat", "Quintet", 15, false, false,
     false},
    {ScoreGame::BlackJack, "frmBlackJackHiscore", "Hiscore", "\\data\\BlackJack\\Recordes.dat", "BlackJack", 80, false,
     false, true},
};

HiscoreTable::NameAsker g_asker;

// The pending score the game handed over.
std::int32_t scoreOf(ScoreGame game) {
    const Handover& h = handover();
    switch (game) {
    case ScoreGame::Tumble:
    case ScoreGame::Vermes:
        return h.gGameScore;
    case ScoreGame::Solitaire:
        return h.gSolitaireScore;
    case ScoreGame::Gobble:
        return h.gMazeScore;
    case ScoreGame::Quintet:
        return h.gDiceScore;
    case ScoreGame::BlackJack:
        return h.gBlackJackScore;
    }
    return 0;
}

constexpr int kRowTops[kEntries] = {62, 82, 103, 123, 145, 165, 187, 207, 229, 249};

QLabel* label(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}

} // namespace

const TableConfig& tableConfig(ScoreGame game) {
    return kTables[static_cast<int>(game)];
}

void HiscoreTable::setNameAsker(NameAsker asker) {
    g_asker = std::move(asker);
}

HiscoreTable::HiscoreTable(ScoreGame game, QWidget* owner) : QDialog(owner), config_(tableConfig(game)) {
    // 4815 x 4725 twips
    shell::setUpClassicDialog(this, config_.objectName, config_.caption, 321, 315, Qt::black, config_.closeBox);

    auto* picture = new QLabel(this);
    picture->setPixmap(trophyPicture());
    picture->move(18, 10);
    auto* banner = new QLabel(this);
    banner->setPixmap(titleBanner(244, 42));
    banner->move(64, 8);
    auto* strip = new QLabel(this);
    strip->setPixmap(rowStrip(15, 210));
    strip->move(16, 56);

    QFont titleFont("DejaVu Sans");
    titleFont.setPointSizeF(config_.shadowTitle ? 15 : 13);
    const QPoint titleAt = config_.shadowTitle ? QPoint(71, 11) : QPoint(64, 32);
    auto addTitle = [&](const QColor& colour, QPoint at) {
        QLabel* t = label(this, "The Hall of Fame", QRect(at, QSize(240, 30)));
        t->setFont(titleFont);
        QPalette tp = t->palette();
        tp.setColor(QPalette::WindowText, colour);
        t->setPalette(tp);
        t->adjustSize();
        return t;
    };
    if (config_.shadowTitle) {
        addTitle(QColor(224, 224, 224), titleAt + QPoint(1, 1));
        addTitle(Qt::black, titleAt)->raise();
    } else {
        // The title overlaps the banner's lower edge; black on the light banner.
        banner->move(64, 8);
        addTitle(Qt::black, QPoint(64, 22));
    }

    QPalette rowPal = palette();
    rowPal.setColor(QPalette::WindowText, QColor(192, 192, 192));
    QFont rowFont("DejaVu Sans Mono");
    rowFont.setPixelSize(11);
    for (std::size_t i = 0; i < kEntries; ++i) {
        names_[i] = label(this, QString(), QRect(37, kRowTops[i], 188, 14));
        scores_[i] = label(this, QString(), QRect(233, kRowTops[i], 74, 14));
        scores_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel* l : {names_[i], scores_[i]}) {
            l->setPalette(rowPal);
            l->setFont(rowFont);
        }
    }
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("frmHiscoresOkCommand");
    ok->setGeometry(228, 280, 80, 23);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    load();
}

QString HiscoreTable::rowName(int i) const {
    return names_.at(static_cast<std::size_t>(i))->text();
}
QString HiscoreTable::rowScore(int i) const {
    return scores_.at(static_cast<std::size_t>(i))->text();
}

void HiscoreTable::keyPressEvent(QKeyEvent* e) {
    // There is no cancel button: Esc does nothing.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool HiscoreTable::write(const std::filesystem::path& path, std::string_view trailing) {
    std::string why;
    if (WriteScoreFile(path, entries_, trailing, &why)) {
        wrote_ = true;
        return true;
    }
    platform::prompts().message(parentWidget(),
                                QString("The high scores could not be saved.\n%1").arg(QString::fromStdString(why)),
                                platform::kOkOnly | platform::kExclamation, config_.caption);
    return false;
}

void HiscoreTable::load() {
    Handover& h = handover();
    const bool pending = h.gNewScorePending == config_.game;
    const std::int32_t PendingScore = scoreOf(config_.game);

    const std::filesystem::path path = platform::ProgramFolder::locate(config_.file);
    ReadResult read;
    if (!ScoreFileExists(path) && !std::filesystem::exists(path)) {
        entries_ = defaultEntries(config_.prefix, config_.step);
        if (config_.game == ScoreGame::Gobble)
            platform::saveSetting("Gobble", "GobbleHighscore", "Score", "4500");
        write(platform::ProgramFolder::locateForWrite(config_.file), {});
    }
    read = ReadScoreFile(path);
    // A file that cannot be read whole is reported and left as it is.
    const bool damaged = read.status == ReadStatus::Short || read.status == ReadStatus::Unreadable;
    if (damaged) {
        const QString what = read.status == ReadStatus::Short
                                 ? QString("holds %1 bytes where %2 are expected").arg(read.size).arg(kScoreFileBytes)
                                 : QString("cannot be read");
        platform::prompts().message(parentWidget(),
                                    QString("The score file %1 %2. It has been left as it is.")
                                        .arg(QString::fromStdString(path.string()), what),
                                    platform::kOkOnly | platform::kExclamation, config_.caption);
    }
    if (read.status != ReadStatus::Missing)
        entries_ = read.table;
    SortScores(entries_);

    if (pending && entries_[kEntries - 1].EntryScore < PendingScore) {
        std::optional<QString> name;
        if (config_.asksName)
            name = g_asker ? g_asker(parentWidget()) : frmNewHiscore::ask(parentWidget());
        else
            name = h.gNewScoreName;
        if (name) {
            h.gNewScoreName = *name;
            bool store = true;
            if (damaged)
                store = platform::prompts().message(parentWidget(),
                                                    "The score file is damaged. Replace it with this table and your "
                                                    "new score?",
                                                    platform::kYesNo | platform::kQuestion,
                                                    config_.caption) == platform::kYes;
            if (store) {
                entries_[kEntries - 1].EntryScore = PendingScore;
                entries_[kEntries - 1].EntryName = fitName(name->toStdString());
                write(platform::ProgramFolder::locateForWrite(config_.file),
                      damaged ? std::string_view{} : read.trailing);
            }
        }
    }
    SortScores(entries_);
    for (std::size_t i = 0; i < kEntries; ++i) {
        names_[i]->setText(QString::fromStdString(shownName(entries_[i])));
        scores_[i]->setText(QString::number(entries_[i].EntryScore));
    }
    clearNewScorePending();
}

void showHiscoreTable(ScoreGame game, QWidget* owner) {
    HiscoreTable table(game, owner);
    table.exec();
}

} // namespace scores
