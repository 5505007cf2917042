// SPDX-License-Identifier: GPL-3.0-or-later
#include "hiscore_table.h"

#include "entry_name.h"
#include "frm_new_hiscore.h"
#include "score_pictures.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/box_owner.h"
#include "shell/classic_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace scores {
namespace {

ScopedNameBox::Ask g_nameBox;

constexpr int kRowTops[kEntries] = {62, 82, 103, 123, 145, 165, 187, 207, 229, 249};

QLabel* label(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}

} // namespace

ScoreTable defaultEntries(const ScoreTableInfo& table) {
    return defaultEntries(table.prefix, table.step);
}

ScopedNameBox::ScopedNameBox(Ask ask) : previous_(std::move(g_nameBox)) {
    g_nameBox = std::move(ask);
}
ScopedNameBox::~ScopedNameBox() {
    g_nameBox = std::move(previous_);
}

HiscoreTable::HiscoreTable(const ScoreTableInfo& table, const ScoreTable& entries, QWidget* owner) : QDialog(owner) {
    // 4815 x 4725 twips
    shell::setUpClassicDialog(this, table.objectName, table.caption, 321, 315, Qt::black, table.closeBox);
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
    titleFont.setPointSizeF(table.shadowTitle ? 15 : 13);
    const QPoint titleAt = table.shadowTitle ? QPoint(71, 11) : QPoint(64, 32);
    auto addTitle = [&](const QColor& colour, QPoint at) {
        QLabel* t = label(this, "The Hall of Fame", QRect(at, QSize(240, 30)));
        t->setFont(titleFont);
        QPalette tp = t->palette();
        tp.setColor(QPalette::WindowText, colour);
        t->setPalette(tp);
        t->adjustSize();
        return t;
    };
    if (table.shadowTitle) {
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
    // A reader speaks a box's labels of three words or more as it opens, and the names and scores are shorter: the
    // rows are heard from the box's description, each a sentence.
    QStringList rows;
    for (std::size_t i = 0; i < kEntries; ++i) {
        // A name an older file holds is shown as one line, with the blanks it starts with.
        QLabel* name = label(this, storedEntryName(QString::fromStdString(shownName(entries[i]))),
                             QRect(37, kRowTops[i], 188, 14));
        QLabel* score = label(this, QString::number(entries[i].EntryScore), QRect(233, kRowTops[i], 74, 14));
        rows << name->text().simplified() + ", " + score->text() + ".";
        name->setObjectName(QString("lblName%1").arg(i));
        score->setObjectName(QString("lblScore%1").arg(i));
        score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel* l : {name, score}) {
            l->setPalette(rowPal);
            l->setFont(rowFont);
        }
    }
    setAccessibleDescription(rows.join(' '));
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("frmHiscoresOkCommand");
    ok->setGeometry(228, 280, 80, 23);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

EntryResult offerScore(const ScoreTableInfo& table, QWidget* owner, std::optional<NewScore> score) {
    // Found for reading: nothing is made on the way, not even the folder (a write makes what leads to the file).
    const std::filesystem::path path = platform::ProgramFolder::locate(table.file);
    EntryPrompts prompts;
    prompts.damaged = [&](const ReadResult& read) {
        platform::prompts().message(
            owner,
            QString("The score file %1 %2. It has been left as it is.")
                .arg(QString::fromStdString(path.string()), QString::fromStdString(whatIsWrong(read))),
            platform::kOkOnly | platform::kExclamation, table.caption);
    };
    prompts.askName = [&]() -> std::optional<std::string> {
        std::optional<QString> name;
        if (score->name) {
            // A name the game gives takes the rule of a name, and the player hears what was left out or cut; a
            // blank name, or one of nothing the file keeps, is asked in the name box instead of entered blank.
            const EntryName given = fitEntryName(*score->name);
            if (!given.kept.isEmpty() || !given.leftOut.isEmpty())
                if (const QString note = entryNameNote(given); !note.isEmpty())
                    platform::prompts().message(owner, note, platform::kOkOnly | platform::kExclamation, table.caption);
            if (!given.kept.isEmpty())
                name = given.kept;
        }
        if (!name)
            name = g_nameBox ? g_nameBox() : frmNewHiscore::ask(owner);
        if (!name)
            return std::nullopt;
        return name->toStdString();
    };
    prompts.replaceDamaged = [&] {
        return platform::prompts().message(owner,
                                           "The score file is damaged. Replace it with this table and your new score?",
                                           platform::kYesNo | platform::kQuestion, table.caption) == platform::kYes;
    };
    prompts.retryLocked = [&] {
        return platform::prompts().message(
                   owner,
                   QString("Another copy of the program is using the score file %1 and does not let go of it (it "
                           "may be stopped or waiting). Your score has not been entered yet.\n\nRetry once that "
                           "copy goes on, or Cancel to give up this score.")
                       .arg(QString::fromStdString(path.string())),
                   platform::kRetryCancel | platform::kExclamation, table.caption) == platform::kRetry;
    };
    const EntryResult result =
        enterScore(path, defaultEntries(table), score ? std::optional(score->score) : std::nullopt, prompts);
    if (result.created && table.fileCreated)
        if (const platform::SaveResult saved = table.fileCreated(); !saved)
            platform::prompts().message(owner,
                                        "A new score file was made, but the best score the game shows could not be "
                                        "set back to match it. " +
                                            platform::whyNotSaved(saved),
                                        platform::kOkOnly | platform::kExclamation, table.caption);
    if (!result.writeError.empty())
        platform::prompts().message(
            owner, QString("The high scores could not be saved.\n%1").arg(QString::fromStdString(result.writeError)),
            platform::kOkOnly | platform::kExclamation, table.caption);
    return result;
}

EntryResult showScoreTable(const ScoreTableInfo& table, QWidget* owner, std::optional<NewScore> score) {
    const EntryResult result = offerScore(table, owner, std::move(score));
    HiscoreTable shown(table, result.table, owner);
    shown.exec();
    return result;
}

bool hasNoFile(const ScoreTableInfo& table) {
    return platform::nothingInPlace(platform::ProgramFolder::locate(table.file));
}

ShowScoreTable scoreTableOver(const ScoreTableInfo& table) {
    return [&table](std::optional<NewScore> score) {
        // A game that ended while the player was in another program, or another copy of this one, offers its score
        // once he is back: its boxes would take his keys there.
        if (!shell::waitUntilInFront())
            return;
        showScoreTable(table, shell::boxOwner(), std::move(score));
    };
}

} // namespace scores
