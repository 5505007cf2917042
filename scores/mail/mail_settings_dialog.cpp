// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_settings_dialog.h"

#include "scores/mail/certificate_trust.h"
#include "scores/mail/mail_password_keeper.h"

#include "platform/settings_store.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scores {
namespace {

// One caption serves both the form row and the certificate's accessible name, so the two cannot
// differ.
const QString kCertificateCaption = QStringLiteral("Trusted certificate:");

// A box is created without a parent and becomes the dialog's when its row is laid out. The object
// name lets tests find it.
QLineEdit* addBox(QFormLayout* form, const char* name, const QString& label, const QString& accessibleName,
                  const QString& text) {
    auto* box = new QLineEdit(text);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setMinimumWidth(280); // room for a whole address
    form->addRow(label, box);
    return box;
}

} // namespace

MailSettingsDialog::MailSettingsDialog(MailPasswordKeeper& keeper, QWidget* parent)
    : QDialog(parent), m_keeper(keeper), m_shown(loadMailSettings()) {
    setWindowTitle(QStringLiteral("Mail Settings"));
    setModal(true);
    const MailSettings& stored = m_shown;

    auto* form = new QFormLayout;
    m_server = addBox(form, "server", QStringLiteral("Mail &server:"), QStringLiteral("Mail server"), stored.server);
    m_server->setPlaceholderText(QStringLiteral("host or host:port"));
    m_heloName = addBox(form, "heloName", QStringLiteral("&HELO name:"), QStringLiteral("HELO name"), stored.heloName);
    m_login = addBox(form, "login", QStringLiteral("&Login:"), QStringLiteral("Login"), stored.login);
    // The stored password is never put in the box: it starts empty, and if it is left empty,
    // accept() leaves the stored password alone.
    m_password = addBox(form, "password", QStringLiteral("&Password:"), QStringLiteral("Password"), QString());
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("unchanged"));
    m_sender = addBox(form, "sender", QStringLiteral("S&ender:"), QStringLiteral("Sender"), stored.sender);
    m_recipient =
        addBox(form, "recipient", QStringLiteral("&Recipient:"), QStringLiteral("Recipient"), stored.recipient);
    m_recipientName = addBox(form, "recipientName", QStringLiteral("Recipient &name:"),
                             QStringLiteral("Recipient name"), stored.recipientName);

    // The certificate trusted for this server: its fingerprint, sixteen pairs a line.
    m_certificate = new QLabel;
    m_certificate->setObjectName("certificate");
    m_certificate->setTextFormat(Qt::PlainText);
    m_certificate->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_certificate->setAccessibleDescription(QStringLiteral("Trusted certificate"));
    // Its caption labels no control, and a reader speaks only a box's labels of three words or more as it opens: the
    // certificate is heard with its caption (`showCertificate`).
    m_forget = new QPushButton(QStringLiteral("&Forget"));
    m_forget->setObjectName("forget");
    m_forget->setAccessibleName(QStringLiteral("Forget the trusted certificate"));
    connect(m_forget, &QPushButton::clicked, this, &MailSettingsDialog::forgetCertificate);
    // Every edit of the server box looks up the certificate for the host and port now typed, so
    // the row always matches the box.
    connect(m_server, &QLineEdit::textChanged, this, &MailSettingsDialog::showCertificate);
    auto* certificateRow = new QHBoxLayout;
    certificateRow->addWidget(m_certificate, 1);
    certificateRow->addWidget(m_forget, 0, Qt::AlignTop);
    form->addRow(kCertificateCaption, certificateRow);
    // Called once here, so the row has its text before the first edit.
    showCertificate();

    m_problem = new QLabel;
    m_problem->setObjectName("problem");
    m_problem->setAccessibleDescription(QStringLiteral("Problem")); // a screen reader reads the problem itself
    m_problem->setWordWrap(true);
    // Hidden until accept() or forgetCertificate() has a problem to show. Once shown, it stays
    // visible, and the next problem replaces its text.
    m_problem->hide();

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &MailSettingsDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &MailSettingsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);
}

MailSettings MailSettingsDialog::settings() const {
    return {m_server->text(), m_heloName->text(),  m_login->text(),
            m_sender->text(), m_recipient->text(), m_recipientName->text()};
}

void MailSettingsDialog::showCertificate() {
    const std::optional<MailServerAddress> address = parseMailServer(m_server->text());
    const std::optional<TrustedCertificate> trusted =
        address ? trustedCertificate(address->host, address->port) : std::nullopt;
    if (trusted) {
        // The fingerprint is split after 48 characters into two lines.
        m_certificate->setText("SHA-256 fingerprint:\n" + trusted->fingerprint.left(48) + '\n' +
                               trusted->fingerprint.mid(48));
        m_certificate->setToolTip(QStringLiteral("Trusted for %1:%2").arg(address->host).arg(address->port));
    } else {
        m_certificate->setText(QStringLiteral("None (the system's authorities decide)"));
        m_certificate->setToolTip(QString());
    }
    // The accessible name is rebuilt from the caption and the current text on each change, so a
    // screen reader says both together.
    m_certificate->setAccessibleName(kCertificateCaption + ' ' + m_certificate->text());
    m_forget->setEnabled(trusted.has_value());
}

void MailSettingsDialog::forgetCertificate() {
    const std::optional<MailServerAddress> address = parseMailServer(m_server->text());
    // When the server box does not parse, no certificate is looked for, and nothing is forgotten.
    if (const platform::SaveResult forgotten =
            address ? forgetTrustedCertificate(address->host, address->port) : platform::SaveResult();
        !forgotten) {
        m_problem->setText("The trusted certificate could not be forgotten. " + platform::whyNotSaved(forgotten));
        m_problem->show();
    }
    // Forget goes grey once the certificate is forgotten: the focus goes back to the server it was trusted for,
    // not on to OK, the next control, whose Space would close the box.
    if (m_forget->hasFocus())
        m_server->setFocus(Qt::OtherFocusReason);
    // Reading the store again afterwards shows what it now holds, whether forgetting worked or
    // not.
    showCertificate();
}

void MailSettingsDialog::accept() {
    const MailSettings entered = settings();
    // Checking comes before saving: only valid settings are written, and a failed save is reported
    // through the same label.
    QString problem = mailSettingsProblem(entered);
    if (problem.isEmpty()) {
        if (const platform::SaveResult saved = saveMailSettings(entered, m_shown); !saved)
            problem = "The settings could not be saved. " + platform::whyNotSaved(saved);
    }
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        m_problem->show();
        return;
    }
    // The password goes to the keeper only after the settings were saved. Storing answers later
    // through `stored`, and the dialog closes without waiting for it.
    if (!m_password->text().isEmpty())
        m_keeper.store(m_password->text());
    // Cleared before closing, so the password does not stay in the widget.
    m_password->clear();
    QDialog::accept();
}

std::optional<QString> askMailPassword(QWidget* owner) {
    bool ok = false;
    // The ok flag tells Cancel from an accepted empty text: Cancel gives nothing, and OK on an
    // empty box gives an empty password.
    const QString password =
        QInputDialog::getText(owner, QStringLiteral("Mail Password"), QStringLiteral("Password of the mail account:"),
                              QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return password;
}

} // namespace scores
