// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmGravityNewGame`: the new-game dialog. It offers the board's width and height, the number of block types and
// the minimum group, preset to the current game's; OK hands the choice back, Cancel keeps the game as it is. Its
// lists and options offer only valid values.

#include "gravity_blocks_rules.h"

#include <QDialog>

#include <array>

class QComboBox;
class QRadioButton;

namespace gravity_blocks {

class frmGravityNewGame : public QDialog {
    Q_OBJECT
public:
    frmGravityNewGame(const Settings& current, QWidget* owner);

    // The settings OK chose: the options' numbers and the lists' texts.
    Settings chosen() const { return chosen_; }

    QRadioButton* optNumBlockTypes(int i) const { return optNumBlockTypes_.at(static_cast<std::size_t>(i)); }
    QRadioButton* optMinBlocksToClick(int i) const { return optMinBlocksToClick_.at(static_cast<std::size_t>(i)); }

    void optNumBlockTypes_Click(int index);
    void optMinBlocksToClick_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QComboBox* cboPuzzleWidth_;
    QComboBox* cboPuzzleHeight_;
    std::array<QRadioButton*, 3> optNumBlockTypes_{};
    std::array<QRadioButton*, 3> optMinBlocksToClick_{};
    int chosenTypes_;
    int chosenMin_;
    Settings chosen_;
};

} // namespace gravity_blocks
