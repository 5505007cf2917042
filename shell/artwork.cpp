#include "artwork.h"

#include <QPainter>

namespace shell {

QPixmap stripIcon(StripIcon icon) {
    QSize size(36, 36);
    switch (icon) {
    case StripIcon::Solitaire:
        size = {30, 33};
        break;
    case StripIcon::Quintet:
    case StripIcon::SendHiscore:
        size = {34, 34};
        break;
    case StripIcon::Pyramid:
        size = {32, 32};
        break;
    case StripIcon::Contents:
        size = {35, 35};
        break;
    default:
        break;
    }
    QPixmap pm(size);
    pm.fill(QColor(200, 210, 240));
    return pm;
}

QImage backgroundPicture() {
    QImage img(690, 530, QImage::Format_RGB32);
    img.fill(QColor(20, 40, 110));
    return img;
}

QPixmap buttonFace(ButtonFace face) {
    QPixmap pm(75, 23);
    pm.fill(QColor(235, 238, 245));
    if (face != ButtonFace::Normal) {
        QPainter p(&pm);
        p.setPen(QColor(0, 0, 255));
        p.drawRect(0, 0, 74, 22);
    }
    return pm;
}

QIcon programIcon() { return QIcon(QPixmap(":/quorrel.svg")); }

} // namespace shell
