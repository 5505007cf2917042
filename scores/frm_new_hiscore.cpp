// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_new_hiscore.h"

#include "score_pictures.h"

#include "shell/classic_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace scores {

frmNewHiscore::frmNewHiscore(QWidget* owner) : QDialog(owner), txtName_(new QLineEdit(this)) {
    shell::setUpClassicDialog(this, "frmNewHiscore", "New Hi-Score!!", 247, 171, Qt::black); // 3705 x 2565 twips
    QFont base("DejaVu Sans");
    base.setPointSizeF(8.25);
    setFont(base);

    auto* banner = new QLabel(this);
    banner->setPixmap(titleBanner(241, 96));
    banner->move(0, 8);
    auto* picture = new QLabel(this);
    picture->setPixmap(trophyPicture());
    picture->move(8, 8);
    QFont titleFont("DejaVu Sans");
    titleFont.setPointSizeF(12.5);
    for (auto [colour, at] : {std::pair{QColor(224, 224, 224), QPoint(64, 20)}, {QColor(Qt::black), QPoint(63, 19)}}) {
        auto* t = new QLabel("Congratulations!", this);
        t->setTextFormat(Qt::PlainText);
        t->setFont(titleFont);
        QPalette tp = t->palette();
        tp.setColor(QPalette::WindowText, colour);
        t->setPalette(tp);
        t->move(at);
        t->adjustSize();
    }

    txtName_->setObjectName("txtName");
    txtName_->setAccessibleName("Name");
    txtName_->setMaxLength(30);
    txtName_->setText("K.Tesbo");
    txtName_->selectAll();
    txtName_->setGeometry(8, 104, 231, 22);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOk");
    ok->setGeometry(152, 136, 89, 23);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    txtName_->setFocus();
}

std::optional<QString> frmNewHiscore::ask(QWidget* owner) {
    frmNewHiscore box(owner);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.txtName()->text();
}

} // namespace scores
