// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic_dialog.h"

#include <QDialog>

namespace shell {

void setUpClassicDialog(QDialog* dialog, const char* objectName, const QString& title, int width, int height,
                        const QColor& ground, bool closeBox) {
    // Customizing with only the title hint gives a title bar without buttons; `WindowType(0)` adds
    // nothing when no close box is asked for.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           (closeBox ? Qt::WindowCloseButtonHint : Qt::WindowType(0)));
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    // A fixed size: the box cannot be resized.
    dialog->setFixedSize(width, height);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, ground);
    dialog->setPalette(pal);
    // Without auto fill the palette's Window colour would not paint the ground.
    dialog->setAutoFillBackground(true);
}

} // namespace shell
