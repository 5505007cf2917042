// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmVermesGameConfig` ("Game Settings"): the worm's settings dialog. It opens without blocking the game, shows
// the field size and level from the settings file, checks the sizes on Ok and writes the three settings back.
// Changed settings take effect at the next new game.

#include "worm_settings.h"

#include <QDialog>

#include <filesystem>

class QComboBox;
class QLineEdit;

namespace worm {

class frmVermesGameConfig : public QDialog {
    Q_OBJECT
public:
    frmVermesGameConfig(std::filesystem::path settingsFile, QWidget* owner = nullptr);

    void VermesOkCommand_Click();
    void VermesCancelCommand_Click();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::filesystem::path file_;
    DialogValues shown_; // what the dialog showed when it opened
    QComboBox* cboLevel_;
    QLineEdit* txtHorzSize_;
    QLineEdit* txtVertSize_;
};

} // namespace worm
