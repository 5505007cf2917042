// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_caption.h"

#include "shell/access/reader_notice.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>

namespace shell {
namespace {

// Runs `set` (which changes what a reader hears of `control`) with the event it sends kept from a reader while the
// control is hidden.
template <class Set> void tellIfShown(const QWidget* control, Set set) {
    if (control->isVisible())
        set();
    else
        withoutReaderEvents(set);
}

} // namespace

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

void setReaderName(QWidget* control, const QString& name) {
    if (control->accessibleName() == name)
        return;
    tellIfShown(control, [&] { control->setAccessibleName(name); });
    // The control a press renamed while it has the focus is heard by its new name.
    if (control->isVisible() && QAccessible::isActive())
        tellIfFocused(QAccessible::queryAccessibleInterface(control), name);
}

void setReaderDescription(QWidget* control, const QString& description) {
    if (control->accessibleDescription() != description)
        tellIfShown(control, [&] { control->setAccessibleDescription(description); });
}

} // namespace shell
