// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmPyramid`: the pyramid patience window. It reads the settings and statistics when it opens, deals, turns the
// mouse into the rules' moves, paints the card boxes as the rules describe them, plays the sounds and writes the
// settings file whole when it closes.
//
// The keyboard reaches the cards through the table, one stop of the Tab key: the arrow keys move a cursor among the
// cards a click uses, and Space or Enter press the card as a reader's press does (shell/access/board_cursor.h). However
// the player comes, a card is played by one function, `pressCard`.

#include "pyramid_instance.h"
#include "pyramid_rules.h"

#include "platform/random.h"
#include "platform/save_result.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace shell {
class PictureButton;
}

namespace pyramid {

// One 71 x 96 card box: shows its picture and reports presses, moves and releases to the window.
class CardBox : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Pyramid, Pack, Shown, Under };
    CardBox(Kind kind, int index, QWidget* parent);
    Kind kind() const { return kind_; }
    int index() const { return index_; }
    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& p);

    std::function<void(CardBox*, QMouseEvent*)> onPress, onMove, onRelease;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Kind kind_;
    int index_;
    Picture picture_;
};

class frmPyramid : public QWidget {
    Q_OBJECT
public:
    // `anotherCopyRunning` tells whether another copy of the program runs on the same data (tests answer it).
    explicit frmPyramid(std::function<bool()> anotherCopyRunning = anotherCopyOfTheProgramRuns,
                        platform::Random& rng = platform::programRandom(), QWidget* parent = nullptr);
    ~frmPyramid() override;

    const PyramidGame& game() const { return *game_; }
    PyramidGame& game() { return *game_; }

    // The handlers, as the controls call them.
    void lblNew_Click();
    void lblReset_Click();
    void lblChgBack_Click();
    void chkShowCards_Click();
    void chkDisplayScore_Click();
    void optOne_Click();
    void optThree_Click();
    void picPack_Click();
    // The unload: stores the options and statistics this window changed (once).
    void Form_Unload();
    // Mirrors the rules' state into the boxes, counters, statistics and caption.
    void sync();
    // Tells a screen reader the cards the last press took away. Called by sync().
    void tellReader();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void loadSettingsFile();
    void playSound(Sound s);
    // Carries out the effects the rules queued, in order: the sounds, and the win message, after which the next
    // game is dealt. False when the window was closed while the message was open: nothing of it may be touched.
    bool runEffects();

    // The mouse's handlers on a card box.
    void boxPressed(CardBox* box, QMouseEvent* e);
    void boxMoved(CardBox* box, QMouseEvent* e);
    void boxReleased(CardBox* box, QMouseEvent* e);
    // The card box under a point of the window, front to back; nullptr over anything else.
    CardBox* boxAt(QPoint windowPos) const;
    void drop(CardBox* source, CardBox* target);
    // A press on a card box, the one way the cards are played whichever way the player comes (the mouse, the
    // keyboard's cursor, a reader's press). With a card held it lets it go on the box, as at the end of a drag;
    // else a card a drag takes (a free card, the waste's top) is lifted and held until the next press, the stock
    // turns, and a covered card is pressed and let go.
    void pressCard(CardBox* box);
    // Holds `box`'s card: where the mouse does not carry it, the drag's outline lies on it.
    void hold(CardBox* box);
    // Lets go of a held card without dropping it anywhere.
    void letGo();
    // The boxes a click uses now, the keyboard's places: the free cards of the pyramid, the stock, the waste's top.
    std::vector<CardBox*> playableBoxes() const;

    platform::Random& rng_;
    std::unique_ptr<PyramidGame> game_; // none in a copy that another running copy refused
    std::filesystem::path settingsPath_;
    // The settings as this window read them (the counts as the file held them at a reset since): the unload stores
    // only what the window changed from them, as another copy of the program may have saved the file meanwhile.
    Settings read_;
    bool unloaded_ = false;
    // Why the settings file could not be saved when the window read it (damaged, or the defaults not written), as the
    // player was told then; Saved when nothing was told.
    platform::SaveStatus toldAtLoad_ = platform::SaveStatus::Saved;

    std::array<CardBox*, kPositions> picCard_{};
    CardBox* picPack_ = nullptr;
    CardBox* picShown_ = nullptr;
    CardBox* picCards1_ = nullptr;
    CardBox* picCards2_ = nullptr;
    QLabel* lblCardNum_ = nullptr;
    QLabel* lblFrom_ = nullptr;
    QLabel* lblHand_ = nullptr;
    QWidget* fraScore_ = nullptr;
    std::array<QLabel*, 5> scoreLabels_{};
    QCheckBox* chkShowCards_ = nullptr;
    QCheckBox* chkDisplayScore_ = nullptr;
    QRadioButton* optOne_ = nullptr;
    QRadioButton* optThree_ = nullptr;
    QWidget* outline_ = nullptr;

    CardBox* dragSource_ = nullptr;
    QPoint dragGrab_;               // where in the box the drag took it
    CardBox* pressedBox_ = nullptr; // the pyramid box a non-drag press is held on
    CardBox* packPressed_ = nullptr;
    std::array<bool, kPositions> toldShown_{}; // the pyramid's cards shown when a reader was last told
    CardBox* held_ = nullptr; // the card a press lifted, until it is let go (the mouse's drag carries it, or not)
};

} // namespace pyramid
