// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_background.h"

#include "launcher_art.h"

#include <QPaintEvent>
#include <QPainter>

namespace shell {

frmBackGround::frmBackGround(QWidget* parent) : QWidget(parent) {
    setObjectName("frmBackGround");
    setWindowTitle("Quorrel");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& launcherBackground() {
    // Drawn while the program was built; drawn now only when the resource is missing.
    static const QImage picture = [] {
        const QImage built(QStringLiteral(":/quorrel/background.png"));
        return built.isNull() ? backgroundPicture() : built.convertToFormat(QImage::Format_RGB32);
    }();
    return picture;
}

void frmBackGround::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), palette().color(QPalette::Button));
    p.drawImage(0, 0, launcherBackground());
}

} // namespace shell
