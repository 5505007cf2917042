// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_widgets.h"

#include "shell/access/board_cursor.h"
#include "shell/access/press_path.h"
#include "shell/access/reader_factory.h"
#include "shell/reader_caption.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace checkers {

QFont windowFont(int pixels) {
    QFont f("Liberation Sans");
    f.setPixelSize(pixels);
    return f;
}

void paintLight(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, kTextColour);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Text, kTextColour);
    w->setPalette(pal);
}

// ---- one board square

namespace {

// A square as a reader meets it. A dark square is a button, selectable, selected while it shows the selection mark,
// whose press action presses it as a click does, where a click could reach it (`shell::pressForReader`). A light
// square is text.
class SquareAccessible : public QAccessibleWidget {
public:
    explicit SquareAccessible(SquareBox* square)
        : QAccessibleWidget(square, square->dark() ? QAccessible::Button : QAccessible::StaticText) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (square()->dark()) {
            s.selectable = true;
            s.selected = square()->selected();
            shell::addPlaceState(square(), s);
        }
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable(square()))
            names.prepend(pressAction());
        // A dark square takes the focus through the board, as a click on it does.
        if (shell::isBoardPlace(square()) && !names.contains(setFocusAction()))
            names.append(setFocusAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == setFocusAction() && shell::focusPlaceForReader(square()))
            return;
        if (name != pressAction()) {
            shell::otherActionForReader(square(), [&] { QAccessibleWidget::doAction(name); });
            return;
        }
        if (!square()->dark())
            return;
        // As every reader's press: only where a click could reach the square (not behind a modal box). The board's
        // cursor comes to the square, as a click brings it, and the square is pressed as a click presses it.
        shell::pressForReader(square(), [s = QPointer<SquareBox>(square())] {
            if (!s)
                return;
            shell::moveCursorTo(s);
            s->press();
        });
    }

private:
    SquareBox* square() const { return static_cast<SquareBox*>(widget()); }
    static bool pressable(const SquareBox* s) { return s->dark() && shell::clickCouldReach(s); }
};

} // namespace

SquareBox::SquareBox(int index, bool dark, const QColor& ground, QWidget* parent)
    : QWidget(parent), index_(index), dark_(dark), ground_(ground) {
    // The squares' reader is installed before a square's first accessible event (its name), which would otherwise
    // make and keep a plain interface for it.
    shell::installReader<SquareBox, SquareAccessible>();
    setFixedSize(kSquarePixels, kSquarePixels);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SquareBox::setPicture(int image, int pieceUnderMark) {
    const int piece = image == kSelectionMark ? pieceUnderMark : image;
    if (image == picture_ && piece == piece_)
        return;
    const bool wasSelected = selected();
    picture_ = image;
    piece_ = piece;
    update();
    if (selected() != wasSelected) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    rename();
}

void SquareBox::rename() {
    if (!describe)
        return;
    shell::setReaderName(this, describe(*this));
}

void SquareBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ground_);
    if (picture_ != kNoImage)
        p.drawPixmap(0, 0, pieceImage(picture_));
}

void SquareBox::mousePressEvent(QMouseEvent* e) {
    // A light square takes no click: no piece can be moved there.
    if (!dark_) {
        e->ignore();
        return;
    }
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
}

void SquareBox::mouseReleaseEvent(QMouseEvent* e) {
    if (!dark_) {
        e->ignore();
        return;
    }
    // A click is a left press and release on the same square.
    if (e->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (rect().contains(e->position().toPoint()))
        press();
}

void SquareBox::press() {
    if (dark_ && onClick)
        onClick(index_);
}

void SquareBox::mouseMoveEvent(QMouseEvent*) {
    if (onMove)
        onMove(index_);
}

// ---- the board

CheckersBoard::CheckersBoard(QWidget* parent) : QWidget(parent) {
    shell::installReader<CheckersBoard, shell::CursorBoardAccessible>();
    setObjectName("picBoard");
    setAccessibleName("Checkers board");
    resize(kSquarePitch * 9 + kSquarePixels, kSquarePitch * 9 + kSquarePixels);
    // The cursor's places are the dark squares, in the board's order; each pressed as a click presses it.
    shell::BoardCursor::Places places;
    const auto square = [this](const shell::BoardCursor::Key& key) -> SquareBox* {
        const auto index = static_cast<std::size_t>(key[0]);
        return index < squares_.size() && squares_[index] && squares_[index]->dark() ? squares_[index] : nullptr;
    };
    places.keys = [this] {
        std::vector<shell::BoardCursor::Key> keys;
        for (const SquareBox* s : squares_)
            if (s && s->dark())
                keys.push_back({s->index(), 0, 0});
        return keys;
    };
    places.rect = [square](const shell::BoardCursor::Key& key) -> std::optional<QRect> {
        const SquareBox* s = square(key);
        return s ? std::optional<QRect>(s->geometry()) : std::nullopt;
    };
    places.press = [square](const shell::BoardCursor::Key& key) {
        if (SquareBox* s = square(key))
            s->press();
    };
    places.widget = [square](const shell::BoardCursor::Key& key) -> QWidget* { return square(key); };
    new shell::BoardCursor(this, std::move(places));
}

SquareBox* CheckersBoard::addSquare(int index, bool dark, const QColor& ground) {
    auto* s = new SquareBox(index, dark, ground, this);
    s->move(kSquarePitch * (index % 10), kSquarePitch * (index / 10));
    if (squares_.size() <= static_cast<std::size_t>(index))
        squares_.resize(static_cast<std::size_t>(index) + 1);
    squares_[static_cast<std::size_t>(index)] = s;
    return s;
}

// ---- the labels of the hidden panels

PanelLabel::PanelLabel(const QString& text, QWidget* parent) : QLabel(text, parent), text_(text) {}

void PanelLabel::setPanelText(const QString& text) {
    text_ = text;
    if (isVisible())
        write();
}

void PanelLabel::setNameLead(const QString& lead) {
    lead_ = lead;
    write();
}

void PanelLabel::write() {
    setText(text_); // announced by the label only when the text changed
    if (lead_.isEmpty())
        return;
    const QString name = lead_ + ", " + text_;
    if (name != accessibleName())
        setAccessibleName(name);
}

void PanelLabel::showEvent(QShowEvent* e) {
    write();
    QLabel::showEvent(e);
}

// ---- the command buttons and the panels

void CheckersButton::paintEvent(QPaintEvent* e) {
    if (isEnabled()) {
        shell::PictureButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, shell::PictureForm::face(face()));
    const QRect label(0, 0, 73, height());
    p.setPen(Qt::white);
    p.drawText(label.translated(1, 1), Qt::AlignHCenter | Qt::AlignVCenter, caption().trimmed());
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter, caption().trimmed());
}

PanelFrame::PanelFrame(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    setFont(windowFont());
    paintLight(this);
    setAccessibleName(caption);
}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.drawRect(box);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(box.adjusted(1, 1, 1, 1));
    const int width = fm.horizontalAdvance(caption_) + 6;
    p.fillRect(QRect(6, 0, width, fm.height()), palette().color(QPalette::Window));
    p.setPen(kTextColour);
    p.drawText(QRect(9, 0, width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

void PanelPictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, panelPicture(which_));
}

} // namespace checkers
