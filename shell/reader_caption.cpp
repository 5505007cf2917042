// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_caption.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

namespace shell {

QLabel* captionForReader(QWidget* control, const QString& caption) {
    auto* label = new QLabel(caption, control->parentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(control->geometry());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, Qt::transparent);
    label->setPalette(pal);
    label->setBuddy(control);
    label->stackUnder(control);
    control->setAccessibleName(caption);
    if (auto* list = qobject_cast<QComboBox*>(control))
        list->view()->setAccessibleName(caption); // its drop-down list
    return label;
}

} // namespace shell
