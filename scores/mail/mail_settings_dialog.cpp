#include "mail_settings_dialog.h"

#include "scores/mail/mail_password_keeper.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scores {
namespace {

QLineEdit* addBox(QFormLayout* form, const QString& label, const QString& accessibleName, const QString& text) {
    auto* box = new QLineEdit(text);
    box->setAccessibleName(accessibleName);
    box->setMinimumWidth(280); // room for a whole address
    form->addRow(label, box);
    return box;
}

} // namespace

MailSettingsDialog::MailSettingsDialog(MailPasswordKeeper& keeper, QWidget* parent)
    : QDialog(parent), m_keeper(keeper) {
    setWindowTitle(QStringLiteral("Mail Settings"));
    setModal(true);
    const MailSettings stored = loadMailSettings();

    auto* form = new QFormLayout;
    m_server = addBox(form, QStringLiteral("Mail &server:"), QStringLiteral("Mail server"), stored.server);
    m_server->setPlaceholderText(QStringLiteral("host or host:port"));
    m_heloName = addBox(form, QStringLiteral("&HELO name:"), QStringLiteral("HELO name"), stored.heloName);
    m_login = addBox(form, QStringLiteral("&Login:"), QStringLiteral("Login"), stored.login);
    m_password = addBox(form, QStringLiteral("&Password:"), QStringLiteral("Password"), QString());
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("unchanged"));
    m_sender = addBox(form, QStringLiteral("S&ender:"), QStringLiteral("Sender"), stored.sender);
    m_recipient = addBox(form, QStringLiteral("&Recipient:"), QStringLiteral("Recipient"), stored.recipient);
    m_recipientName =
        addBox(form, QStringLiteral("Recipient &name:"), QStringLiteral("Recipient name"), stored.recipientName);

    m_problem = new QLabel;
    m_problem->setAccessibleDescription(QStringLiteral("Problem")); // it reads as the problem it shows
    m_problem->setWordWrap(true);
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

void MailSettingsDialog::accept() {
    const MailSettings entered = settings();
    QString problem = mailSettingsProblem(entered);
    if (problem.isEmpty() && !saveMailSettings(entered))
        problem = QStringLiteral("The settings could not be saved");
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        m_problem->show();
        return;
    }
    if (!m_password->text().isEmpty())
        m_keeper.store(m_password->text());
    m_password->clear();
    QDialog::accept();
}

std::optional<QString> askMailPassword(QWidget* owner) {
    bool ok = false;
    const QString password =
        QInputDialog::getText(owner, QStringLiteral("Mail Password"), QStringLiteral("Password of the mail account:"),
                              QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return password;
}

} // namespace scores
