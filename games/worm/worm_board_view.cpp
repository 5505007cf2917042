// SPDX-License-Identifier: GPL-3.0-or-later
#include "worm_board_view.h"

#include "worm_art.h"
#include "worm_rules.h"

#include "shell/qt_key_translation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <cstring>

namespace worm {

namespace {

// The keys the worm window reads: the arrows steer, Space, F1 to F4, P and C are commands, and every other key in
// the table is "some other key" to the game. Digits count from either keyboard.
constexpr shell::KeyRange kKeys[] = {{shell::vk::Backspace, shell::vk::Tab},
                                     shell::vk::Enter,
                                     {shell::vk::Shift, shell::vk::Alt},
                                     shell::vk::Escape,
                                     shell::vk::Space,
                                     {shell::vk::Left, shell::vk::Down},
                                     {'0', '9'},
                                     {'A', 'Z'},
                                     {shell::vk::F1, shell::vk::F12}};
constexpr shell::KeyTable kTable{kKeys, /*keypadDigits=*/true, /*shiftedDigits=*/false};

} // namespace

int virtualKey(const QKeyEvent& e) {
    return shell::virtualKey(e, kTable);
}

WormBoardView::WormBoardView(const WormGame& game, QWidget* parent) : QWidget(parent), game_(game) {
    setObjectName("picFrontBuffer");
    setAccessibleName("Board");
    setFixedSize(kBoardWidth, kBoardHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    paused_ = new QLabel("Game Paused", this);
    paused_->setObjectName("VermesPausedLabel");
    QFont big("Arial");
    big.setPointSizeF(21.75);
    paused_->setFont(big);
    paused_->move(200, 200); // 3000, 3000 twips
    continue_ = new QLabel("Press C To Continue", this);
    continue_->setObjectName("VermesContinueLabel");
    QFont bold("Arial");
    bold.setPointSize(12);
    bold.setBold(true);
    continue_->setFont(bold);
    continue_->move(216, 240); // 3240, 3600 twips
    for (QLabel* l : {paused_, continue_}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        l->setPalette(pal);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->adjustSize();
        l->hide();
    }
}

void WormBoardView::WormDrawField() {
    if (game_.hasField() && drawnRevision_ != game_.fieldRevision()) {
        const int w = game_.WormFieldWidth(), h = game_.WormFieldHeight();
        const Point origin = boardOrigin(kBoardWidth, kBoardHeight, w, h);
        const QRect field(origin.x, origin.y, w * kCellSize, h * kCellSize);
        const bool whole = field != shownField_ || drawnCells_.size() != static_cast<std::size_t>(w * h);
        if (buffer_.size() != field.size())
            buffer_ = QImage(field.size(), QImage::Format_RGB32);
        drawnCells_.resize(static_cast<std::size_t>(w * h));
        // One 8 x 8 copy per cell that changed (every cell of a new field), row by row of pixels (both images are
        // 32 bits a pixel); only those cells are repainted.
        QRegion changed;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const int cell = game_.cell(x, y);
                int& drawn = drawnCells_[static_cast<std::size_t>(y * w + x)];
                if (!whole && drawn == cell)
                    continue;
                drawn = cell;
                const QImage& tile = wormTile(cell);
                for (int row = 0; row < kCellSize; ++row)
                    std::memcpy(buffer_.scanLine(y * kCellSize + row) + x * kCellSize * 4, tile.constScanLine(row),
                                kCellSize * 4);
                if (!whole)
                    changed += QRect(field.x() + x * kCellSize, field.y() + y * kCellSize, kCellSize, kCellSize);
            }
        drawnRevision_ = game_.fieldRevision();
        // A new field repaints its area and the old field's, when its size changed.
        update(whole ? QRegion(field.united(shownField_)) : changed);
        shownField_ = field;
    }
    const bool paused = game_.WormState() == kPaused;
    paused_->setVisible(paused);
    continue_->setVisible(paused);
}

void WormBoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, boardBackground());
    if (!game_.hasField() || buffer_.isNull())
        return;
    const Point origin = boardOrigin(kBoardWidth, kBoardHeight, game_.WormFieldWidth(), game_.WormFieldHeight());
    p.drawImage(origin.x, origin.y, buffer_);
}

void WormBoardView::keyPressEvent(QKeyEvent* e) {
    if (onKeyDown)
        onKeyDown(e);
}

} // namespace worm
