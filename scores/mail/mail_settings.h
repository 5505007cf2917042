// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score mail's settings. Six are kept in the per-user settings store; the password is not among them: it
// lives in the desktop's keyring (MailPasswordKeeper) or, without one, in memory only.

#include "platform/save_result.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace scores {

struct MailSettings {
    QString server;        // MailServer: host, optionally ":" and a port (25 when none)
    QString heloName;      // MailHeloName: the name given in the greeting
    QString login;         // MailLogin: the account's login, also the "From:" display name
    QString sender;        // MailSender: "MAIL FROM" and "From:" address
    QString recipient;     // MailRecipient: "RCPT TO" and "To:" address
    QString recipientName; // MailRecipientName: the "To:" display name
};

// Where the six settings live in the settings store.
inline const QString kMailSettingsApp = QStringLiteral("Quorrel");
inline const QString kMailSettingsSection = QStringLiteral("Mail");

// Reads the six settings; a missing one is empty.
MailSettings loadMailSettings();
// Writes the six settings in one step; fails, saying why, when the store could not be written. With `shown` (what a
// dialog read when it opened) only the settings that differ from it are written: one that another copy of the
// program changed meanwhile, and the player left as shown, keeps that change.
platform::SaveResult saveMailSettings(const MailSettings& settings,
                                      const std::optional<MailSettings>& shown = std::nullopt);

struct MailServerAddress {
    QString host;
    std::uint16_t port = 25;
};

// Splits MailServer: the host is the text before the first ":", the port the decimal number after it, 25
// when there is no ":". Nothing when the host is empty or holds blanks or control characters, or the port is
// not a number from 1 to 65535.
std::optional<MailServerAddress> parseMailServer(const QString& server);

// Why the settings cannot be used for a mail, as a text for the user, or an empty text when they can. Every
// setting that goes on the wire is checked: no line breaks or other control characters, addresses of one
// word with an "@" and at most 254 characters, a HELO name of one word; addresses and the HELO name in plain
// ASCII (the wire is 7-bit), the login and the recipient name in the mail's code page. The dialog refuses such
// settings, and the exchange refuses them too, whichever way they reached it.
QString mailSettingsProblem(const MailSettings& settings);

} // namespace scores
