// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_gravity_game_over.h"

#include "gravity_blocks_art.h"

#include "shell/classic_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace gravity_blocks {

namespace {

const QColor kButtonFace(212, 208, 200);

// A row of the summary; its caption and number as a sentence, for the box's description.
QString summaryRow(QGroupBox* frame, int row, const QString& caption, const char* name, int value) {
    const int y = 22 + row * 20;
    auto* label = new QLabel(caption, frame);
    label->setGeometry(10, y, 112, 16);
    auto* number = new QLabel(QString::number(value), frame);
    number->setObjectName(name);
    // The number reads as itself; its caption labels it and describes it.
    label->setBuddy(number);
    number->setAccessibleDescription(QString(caption).remove(':'));
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    number->setGeometry(122, y, 52, 16);
    return caption + ' ' + number->text() + '.';
}

} // namespace

frmGravityGameOver::frmGravityGameOver(const GameSummary& summary, QWidget* owner) : QDialog(owner) {
    shell::setUpClassicDialog(this, "frmGravityGameOver", "Gravity Blocks", 201, 189, kButtonFace); // 3015 x 2835
    QFont font("Liberation Sans");
    font.setPointSize(8);
    setFont(font);

    const QRect frameRect(8, 6, 185, 132);
    auto* frame = new QGroupBox("Game Summary", this);
    frame->setObjectName("fraSummary");
    frame->setGeometry(frameRect);
    const QStringList rows = {
        frame->title() + '.',
        summaryRow(frame, 0, "Total blocks:", "lblTotalBlocks", summary.totalBlocks),
        summaryRow(frame, 1, "Blocks removed:", "lblBlocksRemoved", summary.blocksRemoved),
        summaryRow(frame, 2, "Blocks left:", "lblBlocksLeft", summary.blocksLeft),
        summaryRow(frame, 3, "Min blocks to click:", "lblMinBlocksToClick", summary.minBlocksToClick),
        summaryRow(frame, 4, "Block types:", "lblNumBlockTypes", summary.numBlockTypes),
    };

    picExcellent_ = new QLabel(this);
    picExcellent_->setObjectName("picExcellent");
    picExcellent_->setGeometry(frameRect);
    static_cast<QLabel*>(picExcellent_)->setPixmap(excellentPicture(frameRect.size()));
    auto* excellent = new QLabel("Hey! Excellent!!", picExcellent_);
    excellent->setObjectName("lblExcellent");
    excellent->setGeometry(0, 0, frameRect.width(), frameRect.height());
    excellent->setAlignment(Qt::AlignCenter);
    excellent->setWordWrap(true);
    QFont big("Liberation Sans");
    big.setPointSizeF(20.25);
    excellent->setFont(big);
    QPalette white = excellent->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    excellent->setPalette(white);
    picExcellent_->setAccessibleName("Hey! Excellent!!");
    // A cleared board: the picture covers the summary.
    picExcellent_->setVisible(summary.blocksLeft == 0);
    // A reader speaks a box's labels of three words or more as it opens, and these are captions and numbers: the
    // summary, after the cheer where the board was cleared, is heard from the box's description.
    setAccessibleDescription((summary.blocksLeft == 0 ? excellent->text() + ' ' : QString()) + rows.join(' '));

    auto* ok = new QPushButton("&Okey-dokey!", this);
    ok->setObjectName("cmdOK");
    ok->setGeometry(58, 148, 85, 28);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &frmGravityGameOver::cmdOK_Click);
}

void frmGravityGameOver::cmdOK_Click() {
    picExcellent_->hide();
    accept();
}

} // namespace gravity_blocks
