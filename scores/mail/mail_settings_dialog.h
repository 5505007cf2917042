// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small dialog that enters the mail settings: the six stored settings and the password, which goes to
// the keyring (or, without one, stays in memory) and is never shown. It also shows the certificate remembered
// for the server in the server box, if any, with a button that forgets it.

#include "scores/mail/mail_settings.h"

#include <QDialog>
#include <QString>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace scores {

class MailPasswordKeeper;

class MailSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the stored settings; the password box starts empty, and left empty it keeps the password as it is.
    explicit MailSettingsDialog(MailPasswordKeeper& keeper, QWidget* parent = nullptr);

    // The settings as the boxes show them.
    MailSettings settings() const;

    // OK: checks the settings, shows what is wrong and stays open, or stores them (the password through the
    // keeper) and closes.
    void accept() override;

    // Forgets the certificate remembered for the server in the server box.
    void forgetCertificate();

private:
    void showCertificate();

    MailPasswordKeeper& m_keeper;
    // The settings as the dialog read them when it opened.
    MailSettings m_shown;
    QLineEdit* m_server;
    QLineEdit* m_heloName;
    QLineEdit* m_login;
    QLineEdit* m_password;
    QLineEdit* m_sender;
    QLineEdit* m_recipient;
    QLineEdit* m_recipientName;
    QLabel* m_problem;
    QLabel* m_certificate;
    QPushButton* m_forget;
    QDialogButtonBox* m_buttons;
};

// Asks for the mail password at Send (no keyring answered); nothing when cancelled. The text is never shown.
std::optional<QString> askMailPassword(QWidget* owner);

} // namespace scores
