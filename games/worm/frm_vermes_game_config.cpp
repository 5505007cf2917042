// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_vermes_game_config.h"

#include "worm_art.h"
#include "worm_settings.h"

#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/classic_dialog.h"
#include "shell/drop_down_list.h"
#include "shell/reader_caption.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace worm {

namespace {
// Caption of both message boxes that the Ok handler shows when a check or a save fails.
const char* const kTitle = "Setting Verme";
} // namespace

frmVermesGameConfig::frmVermesGameConfig(std::filesystem::path settingsFile, QWidget* owner)
    : QDialog(owner), file_(std::move(settingsFile)) {
    // 3075 x 2325 twips, a close box but no minimise or maximise box; shown without blocking the game.
    shell::setUpClassicDialog(this, "frmVermesGameConfig", "Game Settings", 205, 155, palette().color(QPalette::Button),
                              true);
    setModal(false);
    // With this attribute, every close() also deletes the dialog, so both Cancel and a successful
    // Ok end its life.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(settingsIcon());

    // A caption is a picture of its text beside its box; a reader hears it as the box's caption.
    const auto caption = [this](const char* text, QRect r, QWidget* box) {
        auto* pic = new QLabel(this);
        pic->setGeometry(r);
        // The label shows only a picture of the text, so the captionForReader call on the next
        // line is what gives the box a spoken caption.
        pic->setPixmap(captionPicture(text, r.size()));
        shell::captionForReader(box, text);
    };

    cboLevel_ = new QComboBox(this);
    cboLevel_->setObjectName("cboLevel");
    shell::returnFocusAfterChoice(cboLevel_);
    // The items are "1" to "7" in order, so the combo index is the level minus kMinLevel: index 0
    // is level 1 and index 6 is level 7.
    for (int i = kMinLevel; i <= kMaxLevel; ++i)
        cboLevel_->addItem(QString::number(i));
    cboLevel_->setGeometry(80, 10, 118, 21); // 1200, 150 twips
    caption("Level", {7, 10, 68, 21}, cboLevel_);

    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    txtHorzSize_ = new QLineEdit(this);
    txtHorzSize_->setObjectName("txtHorzSize");
    txtHorzSize_->setGeometry(120, 51, 78, 21); // 1800, 765 twips
    caption("Horizontal size", {7, 51, 108, 21}, txtHorzSize_);
    txtVertSize_ = new QLineEdit(this);
    txtVertSize_->setObjectName("txtVertSize");
    txtVertSize_->setGeometry(120, 79, 78, 21); // 1800, 1185 twips
    caption("Vertical size", {7, 79, 108, 21}, txtVertSize_);
    for (QLineEdit* t : {txtHorzSize_, txtVertSize_})
        t->setFont(tahoma);

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("VermesOkCommand");
    ok->setGeometry(24, 112, 73, 25); // 360, 1680 twips
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("VermesCancelCommand");
    cancel->setGeometry(113, 112, 73, 25); // 1700, 1680 twips
    // With auto-default off, giving a button the focus never makes it the default button for
    // Enter.
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmVermesGameConfig::VermesOkCommand_Click);
    connect(cancel, &QPushButton::clicked, this, &frmVermesGameConfig::VermesCancelCommand_Click);

    // The load: the three settings, with the defaults of missing keys written to the file.
    shown_ = readDialogValues(file_);
    txtHorzSize_->setText(QString::fromStdString(shown_.horz));
    txtVertSize_->setText(QString::fromStdString(shown_.vert));
    // levelIndex is a combo index, not a level; it is written back below as
    // cboLevel_->currentIndex().
    cboLevel_->setCurrentIndex(shown_.levelIndex);

    // Moves the dialog's centre onto the centre of the screen's free area. For a 1920 x 1040 free
    // area at (0, 0), rect() is 205 x 155 with centre (102, 77), so the dialog moves to (959, 519)
    // - (102, 77) = (857, 442). With no screen found, the dialog keeps the position Qt gives it.
    if (QScreen* s = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmVermesGameConfig::VermesOkCommand_Click() {
    const std::string horz = txtHorzSize_->text().toStdString();
    const std::string vert = txtVertSize_->text().toStdString();
    // checkDialogInput returns a problem only when an entry is rejected; its field picks which box
    // gets the focus back.
    if (const auto problem = checkDialogInput(horz, vert)) {
        // The dialog deletes itself on close, and it can be closed while the message box is up.
        // The guard turns null in that case, so no member is touched after it is gone.
        QPointer<frmVermesGameConfig> self(this);
        platform::prompts().message(this, QString::fromStdString(problem->message),
                                    platform::kOkOnly | platform::kCritical, kTitle);
        if (!self)
            return;
        (problem->field == InputProblem::Horz ? txtHorzSize_ : txtVertSize_)->setFocus();
        return;
    }
    if (const platform::SaveResult saved = writeDialogValues(file_, shown_, horz, vert, cboLevel_->currentIndex());
        !saved) {
        // The dialog stays open with its edits, so nothing typed is lost and Ok can be pressed again.
        platform::prompts().message(this,
                                    "The settings could not be saved. " +
                                        platform::whyNotSaved(saved, QString::fromStdString(file_.string())),
                                    platform::kOkOnly | platform::kCritical, kTitle);
        return;
    }
    // Nothing may follow this call: with WA_DeleteOnClose the dialog is destroyed once it closes.
    close();
}

void frmVermesGameConfig::VermesCancelCommand_Click() {
    close();
}

void frmVermesGameConfig::paintEvent(QPaintEvent* e) {
    // The base class paints first, so the separator is drawn over the dialog's background rather
    // than under it.
    QDialog::paintEvent(e);
    // The etched separator under the level.
    QPainter p(this);
    // A dark line with a light one a pixel below gives the etched look. It lies at y 39 and 40,
    // between the level row (ending at 31) and the horizontal size row (starting at 51).
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(7, 39, 200, 39);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(7, 40, 200, 40);
}

} // namespace worm
