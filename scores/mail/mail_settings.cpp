// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_settings.h"

#include "platform/codepage.h"
#include "platform/settings_store.h"

namespace scores {
namespace {

// Control characters here are C0 (below 0x20), DEL (0x7F) and C1 (0x80 to 0x9F); any of them would
// break a command or header line.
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

// One word is not empty and holds no control character and no whitespace. QChar::isSpace covers
// more than the ASCII blank, for example the no-break space.
bool isOneWord(const QString& text) {
    return !text.isEmpty() && !hasControl(text) && !hasSpace(text);
}

// The "@" taken is the last one, and it needs text on both sides: "me@" and "@host" fail. Angle
// brackets are refused because the exchange writes the address between them in MAIL FROM and RCPT
// TO.
bool isAddress(const QString& text) {
    const qsizetype at = text.lastIndexOf('@');
    return isOneWord(text) && at > 0 && at < text.size() - 1 && !text.contains('<') && !text.contains('>');
}

// The longest address a mail path carries (RFC 5321: 256 characters with its angle brackets).
constexpr qsizetype kMaxAddress = 254;

// The first character beyond ASCII, or an empty text when there is none.
QString beyondAscii(const QString& text) {
    // Returns the first such character as the user typed it, for the message.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() >= 0x80)
            return text.mid(i, text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
    return {};
}

QString notAscii(const QString& what, const QString& character) {
    return QStringLiteral("The %1 holds \"%2\": it must be plain ASCII, as the mail goes out in 7-bit text")
        .arg(what, character);
}

// The characters of a name the mail's code page cannot carry (they would arrive as question marks).
QString notInCodePage(const QString& name) {
    // The name goes through UTF-8 to the code-page fitter, whose `leftOut` holds what it could not
    // map; an empty result means the name fits.
    return QString::fromStdString(platform::fitCp1252(name.toStdString()).leftOut);
}

QString codePageProblem(const QString& what, const QString& leftOut) {
    return QStringLiteral("The %1 holds %2, which the mail's Western character set cannot carry").arg(what, leftOut);
}

struct Key {
    const char* name;
    QString MailSettings::*field;
};

// This one table ties each field to its key in the store, so loading and saving walk the same six
// pairs.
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

platform::SaveResult saveMailSettings(const MailSettings& settings, const std::optional<MailSettings>& shown) {
    // The callback changes only the keys it assigns. Without `shown`, all six are written. With
    // it, only the edited ones are: changing only the recipient writes MailRecipient alone.
    return platform::updateSettings(kMailSettingsApp, kMailSettingsSection, [&](std::map<QString, QString>& values) {
        for (const Key& key : kKeys)
            if (!shown || (*shown).*key.field != settings.*key.field)
                values[key.name] = settings.*key.field;
    });
}

std::optional<MailServerAddress> parseMailServer(const QString& server) {
    MailServerAddress address;
    const qsizetype colon = server.indexOf(':');
    // Host and port are both trimmed, so " host : 587 " gives host "host" and port 587.
    address.host = (colon < 0 ? server : server.left(colon)).trimmed();
    if (!isOneWord(address.host))
        return std::nullopt;
    if (colon >= 0) {
        const QString portText = server.mid(colon + 1).trimmed();
        // At most five characters, all ASCII digits: this keeps toInt from reading a sign or blank
        // and from overflowing. "0" and "65536" pass this test and then fail the range check.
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

// The checks run in a fixed order and the first failure is returned, so the user sees one problem
// at a time, starting with the server.
QString mailSettingsProblem(const MailSettings& s) {
    if (s.server.trimmed().isEmpty())
        return QStringLiteral("No mail server is set");
    if (!parseMailServer(s.server))
        return QStringLiteral("The mail server must be a host name, optionally followed by \":\" and a port");
    // The one-word test looks at the trimmed HELO name, which is also the form the exchange sends.
    if (!isOneWord(s.heloName.trimmed()))
        return QStringLiteral("The HELO name must be one word");
    if (const QString c = beyondAscii(s.heloName); !c.isEmpty())
        return notAscii(QStringLiteral("HELO name"), c);
    // The login may hold blanks, as it is also the "From:" display name. It only has to be free of
    // control characters and fit the code page.
    if (hasControl(s.login))
        return QStringLiteral("The login holds a line break or control character");
    if (const QString c = notInCodePage(s.login); !c.isEmpty())
        return codePageProblem(QStringLiteral("login"), c);
    // The ASCII test comes before the address test, so an address with "é" in it gets the message
    // that names that character.
    if (const QString c = beyondAscii(s.sender); !c.isEmpty())
        return notAscii(QStringLiteral("sender"), c);
    // The length is counted after trimming, on the same text that MAIL FROM carries.
    if (!isAddress(s.sender.trimmed()) || s.sender.trimmed().size() > kMaxAddress)
        return QStringLiteral("The sender must be one e-mail address of at most %1 characters").arg(kMaxAddress);
    if (const QString c = beyondAscii(s.recipient); !c.isEmpty())
        return notAscii(QStringLiteral("recipient"), c);
    if (!isAddress(s.recipient.trimmed()) || s.recipient.trimmed().size() > kMaxAddress)
        return QStringLiteral("The recipient must be one e-mail address of at most %1 characters").arg(kMaxAddress);
    // Like the login, the recipient name may hold blanks: it becomes the "To:" display name.
    if (hasControl(s.recipientName))
        return QStringLiteral("The recipient name holds a line break or control character");
    if (const QString c = notInCodePage(s.recipientName); !c.isEmpty())
        return codePageProblem(QStringLiteral("recipient name"), c);
    return {};
}

} // namespace scores
