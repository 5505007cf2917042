// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmBJInsur`: the insurance question, asked when the dealer's first card is an ace. Yes accepts the box, No
// and its close box reject it: closing the question without an answer counts as No, so the round goes on.

#include <QDialog>

class QPushButton;

namespace blackjack {

class frmBJInsur : public QDialog {
    Q_OBJECT
public:
    // Plays the question's sound as it opens.
    explicit frmBJInsur(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* cmdYes_;
    QPushButton* cmdNo_;
};

} // namespace blackjack
