// SPDX-License-Identifier: GPL-3.0-or-later
#include "option_choice.h"

#include "shell/access/button_reader.h"
#include "shell/access/pressable.h"

#include <QAbstractButton>

#include <memory>

namespace shell {

void onOptionChosen(QAbstractButton* option, QObject* context, std::function<void()> chosen) {
    // A press notes whether the option was selected before; its click then runs the handler only when the click
    // did not select it (a selection runs it through `toggled`, once).
    auto selectedAtPress = std::make_shared<bool>(false);
    QObject::connect(option, &QAbstractButton::pressed, context,
                     [option, selectedAtPress] { *selectedAtPress = option->isChecked(); });
    onToggled(option, context, [chosen](bool on) {
        if (on)
            chosen();
    });
    QObject::connect(option, &QAbstractButton::clicked, context, [selectedAtPress, chosen] {
        if (*selectedAtPress)
            chosen();
        *selectedAtPress = false;
    });
}

void onToggled(QAbstractButton* button, QObject* context, std::function<void(bool on)> changed) {
    installSharedReaders();
    readAsButton(button);
    QObject::connect(button, &QAbstractButton::toggled, context, std::move(changed), Qt::QueuedConnection);
}

} // namespace shell
