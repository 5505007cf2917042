// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_tumble_input_time.h"

#include "falling_blocks_match.h"
#include "tumble_art.h"

#include "platform/prompts.h"
#include "shell/classic_dialog.h"
#include "shell/gradient_panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace falling_blocks {

namespace {

// On a surface narrower than 100 pixels, such as the 26-pixel square behind "S", the banner is
// gradient only. A wider one also gets seven faint tiles of types 1 to 7, placed 14 pixels apart
// leftward from the right edge.
QPixmap banner(QSize s) {
    QPixmap pm(s);
    QPainter p(&pm);
    shell::fillGradient(p, pm.rect(), QColor(236, 240, 252), QColor(190, 204, 238), Qt::Horizontal);
    if (s.width() < 100)
        return pm;
    p.setOpacity(0.35);
    for (int i = 0; i < 7; ++i)
        p.drawPixmap(QRect(s.width() - 18 - i * 14, s.height() - 16, 12, 12), tumbleTile(i + 1));
    return pm;
}

} // namespace

frmTumbleInputTime::frmTumbleInputTime(QWidget* owner) : QDialog(owner), txtLeftTime_(new QLineEdit(this)) {
    shell::setUpClassicDialog(this, "frmTumbleInputTime", "Input Time(s)", 266, 159, Qt::black); // 3990 x 2385 twips

    auto* image1 = new QLabel(this);
    image1->setGeometry(0, 0, 266, 66);
    image1->setPixmap(banner(image1->size()));
    auto* label1 =
        new QLabel("   You just select a 2_Player Tumble,How much Time do you want to use to play the game?", this);
    label1->setObjectName("Label1");
    label1->setTextFormat(Qt::PlainText);
    label1->setWordWrap(true);
    label1->setGeometry(8, 4, 250, 56);
    QFont bold9("Liberation Sans");
    bold9.setPointSize(9);
    bold9.setBold(true);
    label1->setFont(bold9);

    QFont f105("Liberation Sans");
    f105.setPointSizeF(10.5);
    txtLeftTime_->setObjectName("txtLeftTime");
    txtLeftTime_->setAccessibleName("Seconds");
    txtLeftTime_->setFont(f105);
    txtLeftTime_->setGeometry(40, 80, 150, 26);
    // The filter screens each key through timeLimitKey before the line edit sees it.
    txtLeftTime_->installEventFilter(this);

    auto* image2 = new QLabel(this);
    image2->setGeometry(196, 80, 26, 26);
    image2->setPixmap(banner(image2->size()));
    auto* label2 = new QLabel("S", this);
    label2->setObjectName("Label2");
    QFont bold12("Liberation Sans");
    bold12.setPointSize(12);
    bold12.setBold(true);
    label2->setFont(bold12);
    label2->setAlignment(Qt::AlignCenter);
    label2->setGeometry(196, 80, 26, 26);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdCertain");
    // OK is neither auto-default nor default, so Enter in the text box does not press it directly.
    // The filter handles Enter as a submit instead.
    ok->setAutoDefault(false);
    ok->setDefault(false);
    ok->setGeometry(176, 120, 80, 26);
    connect(ok, &QPushButton::clicked, this, &frmTumbleInputTime::cmdCertain_Click);
    txtLeftTime_->setFocus();
}

void frmTumbleInputTime::cmdCertain_Click() {
    const TimeLimitEntry entry = readTimeLimit(txtLeftTime_->text().toStdString());
    // A refused entry shows its message and puts the focus back. The box stays open, so exec
    // returns only after an accepted value.
    if (!entry.accepted) {
        platform::prompts().message(this, QString::fromStdString(entry.message), platform::kOkOnly, "Quorrel");
        txtLeftTime_->setFocus();
        return;
    }
    // The limit and caption stay on the box, to be read after exec returns Accepted.
    limit_ = entry.value;
    caption_ = QString::fromStdString(entry.caption);
    accept();
}

bool frmTumbleInputTime::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtLeftTime_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    int ch = 0;
    // Enter maps to 13, Backspace to 8, and any other single printable character to its code.
    // Every other key stays 0.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ch = 13;
    else if (e->key() == Qt::Key_Backspace)
        ch = 8;
    else if (e->text().size() == 1 && e->text()[0].isPrint())
        ch = e->text()[0].unicode();
    if (ch == 0)
        return false; // moving keys and the like edit as usual
    const TimeKeyResult r = timeLimitKey(ch);
    switch (r.action) {
    case TimeKeyAction::Accept:
        // Returning false lets the line edit insert or delete as usual.
        return false;
    case TimeKeyAction::Submit:
        cmdCertain_Click();
        // The key is consumed here, so Enter never reaches the line edit or the dialog.
        return true;
    case TimeKeyAction::Refuse:
        platform::prompts().message(this, QString::fromStdString(r.message), platform::kOkOnly, "Quorrel");
        txtLeftTime_->setFocus();
        return true;
    }
    return false;
}

void frmTumbleInputTime::keyPressEvent(QKeyEvent* e) {
    // There is no Cancel: Esc does not close the box.
    if (e->key() == Qt::Key_Escape) {
        // Accepting the event without passing it to QDialog keeps Escape from rejecting the box.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace falling_blocks
