// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmGravityGameOver`: the summary box of a finished game: the board's size in blocks, the blocks removed and
// left, the minimum group and the number of types; or, when the board was cleared, "Hey! Excellent!!" instead.

#include "gravity_blocks_rules.h"

#include <QDialog>

class QWidget;

namespace gravity_blocks {

class frmGravityGameOver : public QDialog {
    Q_OBJECT
public:
    frmGravityGameOver(const GameSummary& summary, QWidget* owner);

    void cmdOK_Click();

private:
    QWidget* picExcellent_;
};

} // namespace gravity_blocks
