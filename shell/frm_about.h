// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box.

#include <QDialog>

namespace shell {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);
};

} // namespace shell
