// SPDX-License-Identifier: GPL-3.0-or-later
#include "placeholder_window.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shell {

PlaceholderWindow::PlaceholderWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent) {
    // The caption becomes the window title, a large bold heading and the start of the notice line.
    // Plain-text format keeps a caption from being read as markup, and equal stretches above and
    // below centre the labels vertically.
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* title = new QLabel(caption, this);
    QFont f = title->font();
    f.setPointSize(20);
    f.setBold(true);
    title->setFont(f);
    auto* line = new QLabel(caption + " is not playable yet.", this);
    for (QLabel* l : {title, line}) {
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addStretch(1);
}

} // namespace shell
