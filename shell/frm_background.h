// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window shown in the empty launcher: the background picture at its top-left corner, unscaled, on the
// button-face colour.

#include <QImage>
#include <QWidget>

namespace shell {

// The background picture as the launcher carries it (the same as backgroundPicture()).
const QImage& launcherBackground();

class frmBackGround : public QWidget {
    Q_OBJECT
public:
    explicit frmBackGround(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace shell
