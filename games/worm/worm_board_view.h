// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `picFrontBuffer`: the worm's board. It shows its background picture and, once a game has started, the field
// drawn cell by cell into a back buffer (`picBuffer`) that is brought onto the board in one piece, so the board
// never shows a half-drawn field. It carries the two pause labels and receives the keys.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QKeyEvent;
class QLabel;

namespace worm {

class WormGame;

// The key's virtual-key code: arrows, Space, letters, digits, F1 to F12 and the modifier keys by their classic
// codes; 0 for any other key (which the game takes as "some other key").
int virtualKey(const QKeyEvent& e);

class WormBoardView : public QWidget {
    Q_OBJECT
public:
    explicit WormBoardView(const WormGame& game, QWidget* parent = nullptr);

    // `WormDrawField`: brings the field into the back buffer when it changed and repaints the field's area; shows or
    // hides the pause labels.
    void WormDrawField();

    // Key presses go here (autorepeated presses arrive as presses, as the classic keyboard delivers them).
    std::function<void(QKeyEvent*)> onKeyDown;

    // The back buffer (field only, 8 pixels a cell).
    const QImage& backBuffer() const { return buffer_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    const WormGame& game_;
    QImage buffer_;
    std::uint64_t drawnRevision_ = 0;
    std::vector<int> drawnCells_; // what the back buffer holds, row after row
    QRect shownField_;
    QLabel* paused_;
    QLabel* continue_;
};

} // namespace worm
