// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmGravityGameOver`: the summary box of a finished game: the board's size in blocks, the blocks removed and
// left, the minimum group and the number of types; or, when the board was cleared, "Hey! Excellent!!" instead.

#include "gravity_blocks_rules.h"

#include <QDialog>

class QLabel;
class QWidget;

namespace gravity_blocks {

class frmGravityGameOver : public QDialog {
    Q_OBJECT
public:
    frmGravityGameOver(const GameSummary& summary, QWidget* owner);

    QLabel* lblTotalBlocks() const { return lblTotalBlocks_; }
    QLabel* lblBlocksRemoved() const { return lblBlocksRemoved_; }
    QLabel* lblBlocksLeft() const { return lblBlocksLeft_; }
    QLabel* lblMinBlocksToClick() const { return lblMinBlocksToClick_; }
    QLabel* lblNumBlockTypes() const { return lblNumBlockTypes_; }
    QWidget* picExcellent() const { return picExcellent_; }

    void cmdOK_Click();

private:
    QLabel* lblTotalBlocks_;
    QLabel* lblBlocksRemoved_;
    QLabel* lblBlocksLeft_;
    QLabel* lblMinBlocksToClick_;
    QLabel* lblNumBlockTypes_;
    QWidget* picExcellent_;
};

} // namespace gravity_blocks
