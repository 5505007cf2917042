// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `BoxGamePicture`: the box puzzle's board, 601 x 449 pixels. Paints a board's tiles, the overlays of the
// teleports and the exit, and the level editor's brush preview; hands its keys and mouse to the window.

#include "games/box_puzzle/box_puzzle_rules.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace box_puzzle {

class BoxBoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 601;
    static constexpr int kHeight = 449;

    explicit BoxBoardView(QWidget* parent = nullptr);

    // The board to paint (the window passes the frame it shows); repaints.
    void setBoard(const Board& board);
    const Board& board() const { return board_; }

    // The editor's preview: the brush's picture painted over `cell`; nothing to hide it.
    struct Preview {
        Cell cell;
        int brush = kEmpty;
        friend bool operator==(const Preview&, const Preview&) = default;
    };
    void setPreview(std::optional<Preview> preview);
    const std::optional<Preview>& preview() const { return preview_; }

    // Key presses (autorepeated ones too; releases are not passed on) and the mouse in board pixels.
    std::function<void(QKeyEvent*)> onKeyDown;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void(Qt::MouseButton button)> onMouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent*) override {}
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    Board board_;
    std::optional<Preview> preview_;
};

} // namespace box_puzzle
