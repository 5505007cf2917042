// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmSolitaireMain`: the solitaire table. It turns presses, drags and releases on the table into presses of the
// table's places, paints the table from a kept picture of the piles (rebuilt when the piles change) with the lifted
// stack over it, runs the elapsed-time display, the New Game / Undo / HiScore buttons and the draw-one / draw-three
// options, reads its settings from the per-user store and hands the score of a won game to its score table.
// The hidden start-up window `frmSolitaireSplash` deals the first shuffled game from its one-shot timer.
//
// The table is played in one way, whichever way the player comes: each says "this place" to `pressPlace`, which
// asks the rules. The mouse's press names the place under it and its release the place the carried stack is let go
// on (or none: the stack flies back); the keyboard's cursor and a screen reader's press name the place they stand
// on. Cards a key or a reader's press lifts are held where they lay, outlined as a drag outlines a held card, until
// the next press lets them go on its place; a press of the mouse meanwhile puts them back and plays on.
//
// A screen reader meets the table's places as buttons after the window's controls: the stock, the waste, the four
// foundations, and each tableau pile followed by one button for every face-up card under its top card. Each is
// named by what lies there ("Waste, Seven of Hearts", "Hearts foundation, empty", "Tableau pile 3, Queen of
// Spades, 4 face down", "Tableau pile 3, Nine of Clubs and 2 cards on it").
//
// The keyboard reaches the table by Tab: the arrow keys move a cursor among the same places, and Space or Enter
// press the place it stands on as a reader's press does (shell/access/board_cursor.h).

#include "solitaire_rules.h"

#include "scores/hiscore_table.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QRadioButton;

namespace shell {
class PictureButton;
}

namespace solitaire {

class frmSolitaireMain;

class frmSolitaireSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSolitaireSplash(frmSolitaireMain* main);
    QTimer& tmrEffect() { return tmrEffect_; }

private:
    QTimer tmrEffect_;
};

class frmSolitaireMain : public QWidget {
    Q_OBJECT
public:
    explicit frmSolitaireMain(QWidget* parent = nullptr);
    ~frmSolitaireMain() override;

    const Table& table() const { return table_; }
    // Tests arrange positions through this; call `tableChanged` afterwards.
    Table& tableForTest() { return table_; }
    void tableChanged();

    // Shows the score table modally, entering a won game's score when one is given. Tests replace it.
    scores::ShowScoreTable showScoreTable;
    // The millisecond tick count. Tests replace it.
    std::function<std::uint32_t()> clock;
    // The generator of the shuffle and the score rule. Tests reseed it.
    platform::Random random;

    // The window's handlers, as its controls and timers call them.
    void cmdNewGame_Click();
    void cmdUndo_Click();
    void cmdHiscore_Click();
    void optOne_Click();
    void optThree_Click();
    void tmrUpdateTime_Timer();
    void tmrEffect_Timer();
    // The end of the win sound: the next game is dealt.
    void tmrWin_Timer();

    const Settings& settings() const { return settings_; }

    // A place on the table, as a press names it.
    using Place = solitaire::Place;
    // The places as the reader lists them now, what it hears of one, and where it lies.
    std::vector<Place> readerPlaces() const;
    QString placeText(const Place& place) const;
    QRect placeRect(const Place& place) const;
    // A press on a place, the one way the table is played: with no cards lifted the rules press the place (and
    // what they lift is held); with cards lifted they are let go there, and fly back where the rules refuse them.
    // `at`, the mouse's point in the table's pixels, is where the mouse holds what it lifts and where it lets go;
    // a key or a reader's press holds cards by their corner and lets them go where they would lie on the place.
    void pressPlace(const Place& place, std::optional<QPoint> at = std::nullopt);
    // What the reader hears of the cards held between two presses; empty when none are.
    QString heldText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void buildControls();
    void initSolitaire();
    void loadCardImages();
    void newSolitaireGame();
    void redrawAll();
    void layoutStatus();
    void composeTable();
    void sync();
    void checkForWin();
    void scoreRule(int x, int y);
    void setScoreText();
    void refresh(const std::vector<Rect>& rects, bool now);
    // Puts the drag layer over the lifted stack, on top of the other controls, or hides it.
    void syncDragLayer();
    void playMoveSound();
    // Lets the lifted stack go on `place` (`at` as for pressPlace).
    void letGoOn(const Place& place, std::optional<QPoint> at);
    // Lays the lifted stack back where it came from: the stack the mouse carries flies back in steps, each shown
    // at once; a stack held where it lay is laid back.
    void returnCards();

    Table table_;
    Settings settings_;
    QString settingsSection_;
    int tableWidth_ = 0;
    int tableHeight_ = 0;
    QImage tableImage_;
    QImage backBuffer_;
    int composedRevision_ = -1;
    bool inWinCheck_ = false;

    int soundCount_ = 0;
    QTimer tmrUpdateTime_;
    QTimer tmrWin_;
    QPointer<frmSolitaireSplash> splash_;
    QWidget* status_ = nullptr;
    QLabel* panels_[3] = {};
    QRadioButton* optOne_ = nullptr;
    QRadioButton* optThree_ = nullptr;
    shell::PictureButton* cmdNewGame_ = nullptr;
    shell::PictureButton* cmdUndo_ = nullptr;
    shell::PictureButton* cmdHiscore_ = nullptr;
    class DragLayer;
    DragLayer* dragLayer_ = nullptr;
    // The lifted stack follows the mouse (a drag); otherwise a key or a reader's press holds it where it lay.
    bool carried_ = false;
};

} // namespace solitaire
