// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_button.h"

#include "button_faces.h"
#include "reader_caption.h"
#include "shell/access/pressable.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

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

bool PictureForm::loaded() {
    return faces().pixmaps.has_value();
}
void PictureForm::unload() {
    faces().pixmaps.reset();
}
int PictureForm::loads() {
    return faces().loads;
}

Face faceForMove(Qt::MouseButtons held, int x, int y, int innerWidth, int innerHeight) {
    const bool inside = x >= 0 && y >= 0 && x <= innerWidth && y <= innerHeight;
    return held == Qt::LeftButton && inside ? Face::Down : Face::Up;
}

PictureButton::PictureButton(const QString& caption, QWidget* parent, int labelTop, int labelLeft, int labelWidth)
    : QWidget(parent), caption_(caption), labelTop_(labelTop), labelLeft_(labelLeft), labelWidth_(labelWidth) {
    setFixedSize(kFaceWidth, kFaceHeight);
    setMouseTracking(true);
    setAccessibleName(caption.simplified());
    setCursor(Qt::ArrowCursor);
    // To a screen reader a push button named by its caption, whose press action presses as a click of the left
    // mouse button does (the press, then the click) and leaves the face as it is.
    makePressable(this, [button = QPointer<PictureButton>(this)] {
        emit button->pressed(Qt::LeftButton);
        // The press may have closed the window (a box it opened was answered that way).
        if (button)
            emit button->clicked();
    });
}

void PictureButton::setCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    setReaderName(this, caption.simplified());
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
    // The caption label is placed `labelTop_` below the face's top and is taller than the face, which clips it.
    const QRect label(labelLeft_, labelTop_, labelWidth_, kFaceHeight);
    const QString text = caption_.simplified();
    p.setClipRect(rect());
    int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    QFont font = p.font();
    if (QFontMetrics(font).horizontalAdvance(text) > label.width()) {
        // Too long for one line: wrap at the blanks, at the largest small size that fits the face.
        flags |= Qt::TextWordWrap;
        for (int px = 12; px >= 8; --px) {
            font.setPixelSize(px);
            const QRect need = QFontMetrics(font).boundingRect(label, flags, text);
            if (need.height() <= kFaceHeight && need.width() <= label.width())
                break;
        }
        p.setFont(font);
    }
    if (!isEnabled()) {
        p.setPen(QColor(255, 255, 255, 170));
        p.drawText(label.translated(1, 1), flags, text);
        p.setPen(QColor(128, 128, 128));
    } else {
        p.setPen(kCaptionColour);
    }
    p.drawText(label, flags, text);
}

void PictureButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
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
