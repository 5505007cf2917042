// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window shown in the empty launcher: the background picture at its top-left corner, unscaled, on the
// button-face colour.

#include <QWidget>

namespace shell {

class frmBackGround : public QWidget {
    Q_OBJECT
public:
    explicit frmBackGround(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace shell
