#include "picture_button.h"

#include "artwork.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <optional>

namespace shell {
namespace {

struct Faces {
    std::optional<std::array<QPixmap, 3>> pixmaps;
    int loads = 0;
};

Faces& faces() {
    static Faces f;
    return f;
}

constexpr int kFaceWidth = 75;
constexpr int kFaceHeight = 23;
const QColor kCaptionColour(115, 135, 189);

} // namespace

const QPixmap& PictureForm::face(Face f) {
    Faces& s = faces();
    if (!s.pixmaps) {
        s.pixmaps = {buttonFace(ButtonFace::Normal), buttonFace(ButtonFace::Up), buttonFace(ButtonFace::Down)};
        ++s.loads;
    }
    return (*s.pixmaps)[static_cast<size_t>(f)];
}

bool PictureForm::loaded() { return faces().pixmaps.has_value(); }
void PictureForm::unload() { faces().pixmaps.reset(); }
int PictureForm::loads() { return faces().loads; }

Face faceForMove(Qt::MouseButtons held, int x, int y, int innerWidth, int innerHeight) {
    const bool inside = x >= 0 && y >= 0 && x <= innerWidth && y <= innerHeight;
    return held == Qt::LeftButton && inside ? Face::Down : Face::Up;
}

PictureButton::PictureButton(const QString& caption, QWidget* parent, int labelTop)
    : QWidget(parent), caption_(caption), labelTop_(labelTop) {
    setFixedSize(kFaceWidth, kFaceHeight);
    setMouseTracking(true);
    setAccessibleName(caption.simplified());
    setCursor(Qt::ArrowCursor);
}

void PictureButton::setCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    setAccessibleName(caption.simplified());
    update();
}

void PictureButton::setResetSurface(QWidget* surface) {
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
}

void PictureButton::resetFace() {
    if (face_ != Face::Normal)
        assign(Face::Normal);
}

void PictureButton::assign(Face f) {
    face_ = f;
    ++assignments_;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, PictureForm::face(face_));
    p.setPen(kCaptionColour);
    // The caption label is 73 pixels wide, placed at the face's left edge and `labelTop_` below its top; it is
    // taller than the face, which clips it.
    const QRect label(0, labelTop_, 73, 33);
    p.setClipRect(rect());
    p.drawText(QRect(label.x(), label.y(), label.width(), kFaceHeight), Qt::AlignHCenter | Qt::AlignVCenter,
               caption_.trimmed());
}

void PictureButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        assign(Face::Down);
        pressedInside_ = true;
    }
    emit pressed(e->button());
}

void PictureButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const Face wanted = faceForMove(e->buttons(), p.x(), p.y() - labelTop_, kFaceWidth, kFaceHeight);
    if (wanted != face_)
        assign(wanted);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    assign(Face::Up);
    const bool click = pressedInside_ && rect().contains(e->position().toPoint());
    pressedInside_ = false;
    if (click)
        emit clicked();
}

bool PictureButton::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        resetFace();
    return false;
}

} // namespace shell
