// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_settings.h"

#include "platform/settings_store.h"

namespace scores {
namespace {

bool hasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return true;
    return false;
}

bool hasSpace(const QString& text) {
    for (QChar c : text)
        if (c.isSpace())
            return true;
    return false;
}

bool isOneWord(const QString& text) {
    return !text.isEmpty() && !hasControl(text) && !hasSpace(text);
}

bool isAddress(const QString& text) {
    const qsizetype at = text.lastIndexOf('@');
    return isOneWord(text) && at > 0 && at < text.size() - 1 && !text.contains('<') && !text.contains('>');
}

struct Key {
    const char* name;
    QString MailSettings::*field;
};

constexpr Key kKeys[] = {
    {"MailServer", &MailSettings::server},       {"MailHeloName", &MailSettings::heloName},
    {"MailLogin", &MailSettings::login},         {"MailSender", &MailSettings::sender},
    {"MailRecipient", &MailSettings::recipient}, {"MailRecipientName", &MailSettings::recipientName},
};

} // namespace

MailSettings loadMailSettings() {
    MailSettings settings;
    for (const Key& key : kKeys)
        settings.*key.field = platform::getSetting(kMailSettingsApp, kMailSettingsSection, key.name);
    return settings;
}

bool saveMailSettings(const MailSettings& settings, const std::optional<MailSettings>& shown) {
    return platform::updateSettings(kMailSettingsApp, kMailSettingsSection, [&](std::map<QString, QString>& values) {
        for (const Key& key : kKeys)
            if (!shown || (*shown).*key.field != settings.*key.field)
                values[key.name] = settings.*key.field;
    });
}

std::optional<MailServerAddress> parseMailServer(const QString& server) {
    MailServerAddress address;
    const qsizetype colon = server.indexOf(':');
    address.host = (colon < 0 ? server : server.left(colon)).trimmed();
    if (!isOneWord(address.host))
        return std::nullopt;
    if (colon >= 0) {
        const QString portText = server.mid(colon + 1).trimmed();
        bool digitsOnly = !portText.isEmpty() && portText.size() <= 5;
        for (QChar c : portText)
            digitsOnly = digitsOnly && c >= '0' && c <= '9';
        const int port = digitsOnly ? portText.toInt() : 0;
        if (port < 1 || port > 65535)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(port);
    }
    return address;
}

QString mailSettingsProblem(const MailSettings& s) {
    if (s.server.trimmed().isEmpty())
        return QStringLiteral("No mail server is set");
    if (!parseMailServer(s.server))
        return QStringLiteral("The mail server must be a host name, optionally followed by \":\" and a port");
    if (!isOneWord(s.heloName.trimmed()))
        return QStringLiteral("The HELO name must be one word");
    if (hasControl(s.login))
        return QStringLiteral("The login holds a line break or control character");
    if (!isAddress(s.sender.trimmed()))
        return QStringLiteral("The sender must be one e-mail address");
    if (!isAddress(s.recipient.trimmed()))
        return QStringLiteral("The recipient must be one e-mail address");
    if (hasControl(s.recipientName))
        return QStringLiteral("The recipient name holds a line break or control character");
    return {};
}

} // namespace scores
