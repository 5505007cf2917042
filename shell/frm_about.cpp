// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_about.h"

#include "launcher_art.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace shell {

frmAbout::frmAbout(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmAbout");
    setWindowTitle("About");
    setWindowIcon(programIcon());
    setFixedSize(421, 230); // 6315 x 3450 twips
    // The box's ground is the button-text colour; its texts are drawn in the button face's.
    QPalette pal = palette();
    const QColor ground = pal.color(QPalette::ButtonText);
    const QColor text = pal.color(QPalette::Button);
    pal.setColor(QPalette::Window, ground);
    pal.setColor(QPalette::WindowText, text);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(48, 48));
    auto* title = new QLabel("Quorrel", this);
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    auto* version = new QLabel("Version " + QCoreApplication::applicationVersion(), this);
    auto* notice = new QLabel("Small games in one window.", this);
    auto* legal = new QLabel("This program is free software: you may share and change it under the terms of the "
                             "GNU General Public License, version 3 or any later version. It comes with no warranty.",
                             this);
    legal->setWordWrap(true);
    for (QLabel* l : {title, version, notice, legal})
        l->setTextFormat(Qt::PlainText);
    // A reader speaks a box's labels of three words or more as it opens: the name and version it hears from here.
    setAccessibleDescription(title->text() + ". " + version->text() + ".");
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(notice, 2, 1);
    grid->addWidget(legal, 3, 0, 1, 2);
    grid->addWidget(ok, 4, 1, Qt::AlignRight);
}

} // namespace shell
