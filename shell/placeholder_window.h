// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stands in for a game whose window is not built yet: its caption and a line saying so.

#include <QWidget>

namespace shell {

class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
};

} // namespace shell
