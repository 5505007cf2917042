// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmBJMain`: the blackjack table. It turns clicks on its buttons, chips and bet box into the rules' calls, runs
// the dealer's pauses and the blinking result from timers, shows the cards, totals, money and bet after every
// call and carries out the sounds and messages the rules queue.

#include "blackjack_rules.h"

#include "scores/hiscore_table.h"

#include "platform/game_timer.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace shell {
class PictureButton;
}

namespace blackjack {

class ChipLabel;

class frmBJMain : public QWidget {
    Q_OBJECT
public:
    // Deals from `cards` (tests script them); without, from the program's generator, reseeded from the clock
    // at every deal.
    explicit frmBJMain(CardSource* cards = nullptr, QWidget* parent = nullptr);
    ~frmBJMain() override;

    const Table& table() const { return table_; }

    // Asks the insurance question modally; true for Yes. Tests replace it.
    std::function<bool()> askInsurance;
    // Shows the score table, entering a score when one is given. Tests replace it.
    scores::ShowScoreTable showScoreTable;

    // The window's handlers, as its controls and timers call them.
    void lblStart_Click();
    void lblHit_Click();
    void lblStand_Click();
    void lblDouble_Click();
    void lblHiscore_Click();
    void lblBet_Click(int value);
    void tmrShow_Timer();
    void tmrDealer_Timer();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Mirrors the table's state into the controls and timers.
    void sync();
    // Carries out the queued sounds, messages and focus; false when the window went away meanwhile.
    bool runEffects();
    void betEdited(const QString& text);
    bool defaultAskInsurance();

    std::unique_ptr<CardSource> ownCards_;
    Table table_;
    platform::GameTimer tmrShow_;
    platform::GameTimer tmrDealer_;
    std::array<QLabel*, kPlaces> picCom_{};
    std::array<QLabel*, kPlaces> picPlay_{};
    std::array<int, 2 * kPlaces> shownCard_{}; // the picture each place shows, -1 before the first
    QString toldResult_;                       // the result of the hand a screen reader was told last
    QLabel* lblCom_;
    QLabel* lblPlay_;
    QLabel* lblmoney_;
    QLineEdit* txtBet_;
    QLabel* lblShow_;
    shell::PictureButton* lblStart_;
    shell::PictureButton* lblHit_;
    shell::PictureButton* lblStand_;
    shell::PictureButton* lblDouble_;
    shell::PictureButton* lblHiscore_;
    std::array<ChipLabel*, 3> chips_{};
    bool tableOpen_ = false;
    // The first showing of the score table after the table opens is offered a score of 0.
    bool offerZero_ = true;
};

} // namespace blackjack
