// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_send_hiscore.h"

#include "countries.h"
#include "entry_name.h"
#include "mail/mail_password_keeper.h"
#include "mail/mail_settings.h"
#include "mail/mail_settings_dialog.h"
#include "mail/smtp_client.h"
#include "score_pictures.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "shell/access/reader_notice.h"
#include "shell/classic_dialog.h"
#include "shell/drop_down_list.h"
#include "shell/reader_caption.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>

#include <algorithm>
#include <filesystem>

namespace scores {

namespace {

// Each row where the score mail's order of games (ScoreMailGame) puts it.
constexpr std::array<SendRowConfig, kScoreMailRowCount> makeRows() {
    std::array<SendRowConfig, kScoreMailRowCount> rows{};
    rows[kMailQuintet] = {"Quintet", "\\data\\Quintet\\Recordes.dat", "Quintet", 15, 0};
    rows[kMailGobble] = {"Gobble", "\\data\\Gobble\\Recordes.dat", "Gobble", 500, 0};
    rows[kMailTumble] = {"Tumble", "\\data\\Tumble\\Recordes.dat", "Tumble", 50, 0};
    rows[kMailVermes] = {"Vermes", "\\data\\Vermes\\Recordes.dat", "Vermes", 5, 0};
    rows[kMailBlackJack] = {"BlackJack", "\\data\\BlackJack\\Recordes.dat", "BlackJack", 50, 0};
    rows[kMailSolitaire] = {"Solitaire", "\\Data\\Solitaire\\Recordes.dat", "Solitaire", 0, 999};
    rows[kMailHorseRace] = {"HorseRace", "\\Data\\HorseRace\\Recordes.dat", "HorseRace", 500, 0};
    return rows;
}

const std::array<SendRowConfig, kScoreMailRowCount> kRows = makeRows();

// Row tops in the frame, in pixels (row 7 lies below the frame's lower edge, out of view).
constexpr int kRowTops[kScoreMailRowCount] = {56, 84, 112, 140, 168, 196, 232};
const char* const kRowLabels[6] = {"Quintet", "Gobble", "Tumble", "Worm", "BlackJack", "Solitaire"};
// A row's game as the dialog labels it.
QString rowLabel(int r) {
    return r < 6 ? kRowLabels[r] : "HorseRace";
}
// What the banner says under the title, and the caption of the frame of rows.
const char* const kSubtitle = "Mail the best score of each game, with your country.";
const char* const kFrameCaption = "Select Hiscore which will be sent";

// The frame's picture: its caption, the column headings and the first six rows' labels.
QPixmap framePicture(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(250, 236, 190));
    g.setColorAt(1, QColor(226, 196, 120));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(120, 80, 10));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    QFont f("Liberation Sans");
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(60, 30, 0));
    p.drawText(QRect(8, 4, size.width() - 16, 18), Qt::AlignLeft | Qt::AlignVCenter, kFrameCaption);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(28, 30, 64, 18), Qt::AlignLeft | Qt::AlignVCenter, "Game");
    p.drawText(QRect(96, 30, 57, 18), Qt::AlignRight | Qt::AlignVCenter, "Top Score");
    p.drawText(QRect(168, 30, 80, 18), Qt::AlignLeft | Qt::AlignVCenter, "Player Name");
    p.drawText(QRect(256, 30, 96, 18), Qt::AlignLeft | Qt::AlignVCenter, "Player Country");
    f.setBold(false);
    p.setFont(f);
    for (int i = 0; i < 6; ++i)
        p.drawText(QRect(28, kRowTops[i], 66, 20), Qt::AlignLeft | Qt::AlignVCenter, kRowLabels[i]);
    return pm;
}

QPixmap banner(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(18, 32, 96));
    g.setColorAt(1, QColor(40, 80, 170));
    p.fillRect(pm.rect(), g);
    // An envelope with the trophy beside it.
    const QRectF env(24, 40, 92, 62);
    p.setPen(QPen(QColor(90, 90, 110), 2));
    p.setBrush(QColor(245, 245, 250));
    p.drawRoundedRect(env, 4, 4);
    p.drawLine(env.topLeft(), env.center());
    p.drawLine(env.topRight(), env.center());
    p.drawPixmap(100, 24, trophyPicture());
    QFont f("Liberation Sans");
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 220, 110));
    p.drawText(QRect(150, 30, size.width() - 160, 40), Qt::AlignLeft | Qt::AlignVCenter, "Send HiScore");
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(220, 228, 255));
    p.drawText(QRect(152, 72, size.width() - 160, 40), Qt::AlignLeft | Qt::TextWordWrap, kSubtitle);
    return pm;
}

// The status label: its text wrapped to the box, and when even so it does not fit, the last line that fits
// ends in "..." (the whole text is in the tooltip, and text() holds it for a screen reader).
class StatusLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm(font());
        const int width = contentsRect().width();
        QStringList lines;
        QTextLayout layout(text(), font());
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const int room = std::max(1, contentsRect().height() / fm.lineSpacing());
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == room - 1) {
                // The last line that fits takes the rest of the text, cut with "...".
                lines += fm.elidedText(text().mid(line.textStart()).simplified(), Qt::ElideRight, width);
                break;
            }
            lines += text().mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        const int top = contentsRect().top() + (contentsRect().height() - int(lines.size()) * fm.lineSpacing()) / 2;
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QRect(contentsRect().left(), top + i * fm.lineSpacing(), width, fm.lineSpacing()),
                       Qt::AlignHCenter | Qt::AlignVCenter, lines[i]);
    }
};

QLabel* pictureLabel(QWidget* parent, const QPixmap& pm, QPoint at) {
    auto* l = new QLabel(parent);
    l->setPixmap(pm);
    l->setGeometry(QRect(at, pm.size()));
    return l;
}

} // namespace

const std::array<SendRowConfig, kScoreMailRowCount>& sendRowConfigs() {
    return kRows;
}

ScoreTable sendRowDefaults(const SendRowConfig& row) {
    ScoreTable t;
    for (std::size_t i = 0; i < kEntries; ++i) {
        t[i].EntryName = fitName(std::string(row.prefix) + " " + std::to_string(i + 1));
        // The classic arithmetic: a 16-bit product.
        t[i].EntryScore = row.step ? static_cast<std::int16_t>(static_cast<std::int16_t>(i) * row.step) : row.fixed;
    }
    return t;
}

void FillCountryList(QComboBox* list) {
    for (const char* c : countryList())
        list->addItem(QString::fromUtf8(c));
    list->setCurrentIndex(-1);
}

MailPasswordKeeper& programPasswordKeeper() {
    static MailPasswordKeeper keeper;
    return keeper;
}

frmSendHiScore::frmSendHiScore(QWidget* owner, MailPasswordKeeper* keeper)
    : QDialog(owner), client_(new SmtpClient(this)), keeper_(keeper ? keeper : &programPasswordKeeper()) {
    // 7800 x 6315 twips with the window's border; the ground is the window-text colour.
    shell::setUpClassicDialog(this, "frmSendHiScore", "Send HiScore", 512, 396, palette().color(QPalette::WindowText));

    pictureLabel(this, banner(QSize(512, 152)), QPoint(0, 0));
    // What the banner and the frame say beneath the title, drawn in their pictures, a reader hears as the box opens.
    setAccessibleDescription(QString(kSubtitle) + ' ' + kFrameCaption + '.');

    auto* frame = new QWidget(this);
    frame->setObjectName("fraSendHiScore");
    frame->setAccessibleName(kFrameCaption);
    frame->setGeometry(8, 160, 353, 225);
    pictureLabel(frame, framePicture(frame->size()), QPoint(0, 0));
    QPalette blue = palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    blue.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    blue.setColor(QPalette::Base, Qt::white);
    blue.setColor(QPalette::Window, QColor(226, 196, 120));
    for (int r = 0; r < kScoreMailRowCount; ++r) {
        const QString key = kRows[r].key;
        Row& row = rows_[r];
        row.check = new QCheckBox(frame);
        row.check->setObjectName("chk" + key);
        row.check->setAccessibleName(rowLabel(r));
        row.check->setGeometry(8, kRowTops[r] + 2, 17, 17);
        row.check->setChecked(true);
        row.score = new QLineEdit("0", frame);
        row.score->setObjectName("txt" + key + "Score");
        row.score->setAccessibleName(row.check->accessibleName() + " top score");
        row.score->setGeometry(96, kRowTops[r], 57, 20);
        row.score->setAlignment(Qt::AlignRight);
        row.name = new QLineEdit("Nobody", frame);
        row.name->setObjectName("txt" + key + "PlayerName");
        row.name->setAccessibleName(row.check->accessibleName() + " player name");
        row.name->setGeometry(168, kRowTops[r], 73, 20);
        row.country = new QComboBox(frame);
        row.country->setObjectName("cbo" + key + "Country");
        row.country->setGeometry(256, kRowTops[r], 89, 21);
        shell::captionForReader(row.country, row.check->accessibleName() + " player country");
        row.country->setEditable(false);
        shell::returnFocusAfterChoice(row.country);
        for (QWidget* w : std::initializer_list<QWidget*>{row.score, row.name, row.country}) {
            w->setPalette(blue);
            QFont f = w->font();
            f.setPixelSize(11);
            w->setFont(f);
        }
        row.score->setEnabled(false);
        row.name->setEnabled(false);
        // The row follows its box however the box changed: mouse, keyboard or an accessibility action.
        connect(row.check, &QCheckBox::toggled, this, [this, r] { rowToggled(r); });
        describeRow(r); // as the boxes stand until a file is read: the row out of view keeps them
    }

    auto* status = new QLabel(this);
    status->setObjectName("fraStatus");
    status->setGeometry(376, 320, 129, 44);
    QPixmap statusPm(status->size());
    statusPm.fill(QColor(40, 60, 130));
    {
        QPainter p(&statusPm);
        p.setPen(QColor(220, 228, 255));
        p.drawText(QRect(4, 0, 120, 16), Qt::AlignLeft | Qt::AlignVCenter, "Status:");
    }
    status->setPixmap(statusPm);
    StatusTxt_ = new StatusLabel(status);
    StatusTxt_->setObjectName("StatusTxt");
    // The label's own text is what a screen reader reads; the caption goes in the description.
    StatusTxt_->setAccessibleDescription("Status");
    StatusTxt_->setTextFormat(Qt::PlainText);
    StatusTxt_->setAlignment(Qt::AlignCenter);
    StatusTxt_->setWordWrap(true);
    StatusTxt_->setGeometry(2, 16, 125, 27);
    QPalette sp = StatusTxt_->palette();
    sp.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    StatusTxt_->setPalette(sp);
    QFont sf = StatusTxt_->font();
    sf.setPixelSize(10);
    StatusTxt_->setFont(sf);
    StatusTxt_->setToolTip(QString());

    auto* settings = new QPushButton("Mail Settings...", this);
    settings->setObjectName("cmdMailSettings");
    settings->setGeometry(376, 168, 129, 25);
    connect(settings, &QPushButton::clicked, this, &frmSendHiScore::openMailSettings);
    auto* send = new QPushButton("Send", this);
    send->setObjectName("cmdSend");
    send->setGeometry(368, 366, 65, 25);
    connect(send, &QPushButton::clicked, this, &frmSendHiScore::cmdSend_Click);
    auto* exit = new QPushButton("Exit", this);
    exit->setObjectName("cmdExit");
    exit->setGeometry(440, 366, 65, 25);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    connect(client_, &SmtpClient::statusChanged, this, &frmSendHiScore::setStatus);
    // The status box has room for a few words only: a send that failed also says why in a message.
    connect(client_, &SmtpClient::finished, this, [this](bool sent, const QString& why) {
        if (!sent)
            platform::prompts().message(this, why, platform::kOkOnly | platform::kExclamation, "Send HiScore");
    });
    // The password is looked up, and asked when none is kept, only once the connection is encrypted and the
    // server offers a login.
    connect(client_, &SmtpClient::passwordNeeded, this, [this] {
        waitingForPassword_ = true;
        keeper_->fetch();
    });
    connect(keeper_, &MailPasswordKeeper::fetched, this, [this](bool found, const QString& password) {
        if (!waitingForPassword_)
            return;
        waitingForPassword_ = false;
        if (!client_->awaitingPassword())
            return;
        if (found) {
            client_->providePassword(password);
            return;
        }
        const QPointer<frmSendHiScore> self(this);
        const std::optional<QString> asked = askMailPassword(this);
        if (!self || !client_->awaitingPassword())
            return;
        if (!asked) {
            client_->withholdPassword();
            return;
        }
        keeper_->keepInMemory(*asked);
        client_->providePassword(*asked);
    });

    for (int r = 0; r < kScoreMailRowCount; ++r)
        FillCountryList(rows_[r].country);
    LoadAllTopScores();
}

frmSendHiScore::~frmSendHiScore() {
    client_->abort();
}

void frmSendHiScore::LoadAllTopScores() {
    std::vector<int> damaged;
    for (int r = 0; r < kMailHorseRace; ++r)
        if (!readRow(r))
            damaged.push_back(r);
    tellDamaged(damaged);
}

void frmSendHiScore::loadRow(int r) {
    if (!readRow(r))
        tellDamaged({r});
}

bool frmSendHiScore::readRow(int r) {
    const SendRowConfig& cfg = kRows[r];
    Row& row = rows_[r];
    // Found and read without making anything: a row shows a file, it never writes one.
    const std::filesystem::path path = platform::ProgramFolder::locate(cfg.file);
    const ReadResult read = ReadScoreFile(path);
    if (isDamaged(read)) {
        // Neither shown nor mailed as a score: the row is switched off, its boxes showing "Nobody" and 0 as Send
        // mails them, and the file is left as it is.
        damage_[r] = Damage{QString::fromStdString(path.string()), QString::fromStdString(whatIsWrong(read))};
        if (row.check->isChecked())
            row.check->setChecked(false); // the row follows its box (rowToggled)
        else
            rowToggled(r);
        showDamageStatus();
        return false;
    }
    damage_[r].reset();
    ScoreTable table = read.status == ReadStatus::Missing ? sendRowDefaults(cfg) : read.table;
    SortScores(table);
    row.score->setText(QString::number(table[0].EntryScore));
    // Shown and mailed as one line: an older file may hold line breaks or controls. The blanks it starts with stay.
    row.name->setText(storedEntryName(QString::fromStdString(shownName(table[0]))));
    describeRow(r);
    showDamageStatus();
    return true;
}

void frmSendHiScore::describeRow(int r) {
    const Row& row = rows_[r];
    const QString name = rowLabel(r) + ", " + row.name->text().simplified() + ", " + row.score->text();
    if (row.check->accessibleName() == name)
        return;
    shell::setReaderName(row.check, name);
    // A check box's press is heard by its state alone; what the row now shows and sends is told beside it.
    if (row.check->hasFocus() && row.check->isVisible() && QAccessible::isActive())
        shell::tellReader(row.check, name);
}

void frmSendHiScore::tellDamaged(const std::vector<int>& damaged) {
    if (damaged.empty())
        return;
    const bool one = damaged.size() == 1;
    QString text = one ? QString("A score file is damaged and has been left as it is:\n")
                       : QString("%1 score files are damaged and have been left as they are:\n").arg(damaged.size());
    for (const int r : damaged)
        text += QString("\n%1: %2 %3.").arg(rowLabel(r), damage_[r]->file, damage_[r]->what);
    text += one ? "\n\nIts row is switched off, so the mail sends \"Nobody\" with 0 for it. Switch the row on to read "
                  "the file again."
                : "\n\nTheir rows are switched off, so the mail sends \"Nobody\" with 0 for them. Switch a row on to "
                  "read its file again.";
    // Before the dialog shows (as it opens), the message stands over its owner.
    platform::prompts().message(isVisible() ? this : parentWidget(), text, platform::kOkOnly | platform::kExclamation,
                                "Send HiScore");
}

void frmSendHiScore::showDamageStatus() {
    QStringList games;
    for (int r = 0; r < kScoreMailRowCount; ++r)
        if (damage_[r])
            games << rowLabel(r);
    // Short, for the status box's two lines; the message names the files.
    QString text;
    if (!games.isEmpty())
        text = QString(games.size() == 1 ? "Damaged score file: %1" : "Damaged score files: %1").arg(games.join(", "));
    if (text == damageStatus_)
        return;
    // A status the mail set since is replaced only by news of a damaged file.
    if (!text.isEmpty() || StatusTxt_->text() == damageStatus_)
        setStatus(text);
    damageStatus_ = text;
}

void frmSendHiScore::rowToggled(int r) {
    Row& row = rows_[r];
    if (row.check->isChecked()) {
        row.country->setEnabled(true);
        loadRow(r);
    } else {
        row.score->setText("0");
        row.name->setText("Nobody");
        row.country->setEnabled(false);
        describeRow(r);
    }
}

ScoreMailRows frmSendHiScore::rows() const {
    ScoreMailRows out;
    for (int r = 0; r < kScoreMailRowCount; ++r)
        out[r] = {rows_[r].country->currentText(), rows_[r].name->text(), rows_[r].score->text()};
    return out;
}

void frmSendHiScore::cmdSend_Click() {
    waitingForPassword_ = false;
    client_->send(loadMailSettings(), kScoreMailSubject, composeScoreMailBody(rows()));
}

void frmSendHiScore::setStatus(const QString& text) {
    StatusTxt_->setText(text);
    StatusTxt_->setToolTip(text);
}

void frmSendHiScore::openMailSettings() {
    MailSettingsDialog dialog(*keeper_, this);
    dialog.exec();
}

} // namespace scores
