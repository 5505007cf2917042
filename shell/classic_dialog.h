// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look the program's small modal boxes share: a fixed size, a title bar without close box (unless asked
// for), a solid ground colour.

#include <QColor>
#include <QString>

class QDialog;

namespace shell {

void setUpClassicDialog(QDialog* dialog, const char* objectName, const QString& title, int width, int height,
                        const QColor& ground, bool closeBox = false);

} // namespace shell
