// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_background.h"

#include "artwork.h"

#include <QPaintEvent>
#include <QPainter>

namespace shell {

frmBackGround::frmBackGround(QWidget* parent) : QWidget(parent) {
    setObjectName("frmBackGround");
    setWindowTitle("Quorrel");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void frmBackGround::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), palette().color(QPalette::Button));
    p.drawImage(0, 0, backgroundPicture());
}

} // namespace shell
