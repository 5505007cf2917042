// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_bj_insur.h"

#include "blackjack_art.h"
#include "blackjack_sound.h"

#include "shell/classic_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace blackjack {

// The picture label covers the whole box. The later question label lies over it at (8, 0), in the
// same font as the picture's glowing text, so the pink letters sit on the glow.
frmBJInsur::frmBJInsur(QWidget* parent) : QDialog(parent) {
    shell::setUpClassicDialog(this, "frmBJInsur", "Insurance", 248, 103, QColor(255, 255, 192), true);

    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    image->setGeometry(0, 0, 250, 107);
    image->setPixmap(insurancePicture());

    auto* question = new QLabel("Insurance?", this);
    question->setObjectName("lblInsurance");
    question->setGeometry(8, 0, 241, 49);
    question->setFont(tableFont("Arial", 36));
    question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = question->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 128, 255));
    question->setPalette(pal);
    // A reader speaks a box's labels of three words or more as it opens: the question it hears from here.
    setAccessibleDescription(question->text());

    cmdYes_ = new QPushButton("&Yes", this);
    cmdYes_->setObjectName("CmdYes");
    cmdYes_->setGeometry(16, 64, 89, 25);
    cmdNo_ = new QPushButton("&No", this);
    cmdNo_->setObjectName("CmdNo");
    cmdNo_->setGeometry(136, 64, 89, 25);
    setTabOrder(cmdYes_, cmdNo_);
    // Yes is the default button and takes the first focus, so Enter answers Yes. Yes accepts the
    // dialog and No rejects it.
    cmdYes_->setDefault(true);
    cmdYes_->setFocus();
    connect(cmdYes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNo_, &QPushButton::clicked, this, &QDialog::reject);

    // The sound plays when the dialog is built, before it is shown.
    playSound(Sound::Insurance);
}

void frmBJInsur::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Each time the dialog is shown, it is centred on its screen's available area and the focus
    // goes back to Yes.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    cmdYes_->setFocus();
}

} // namespace blackjack
