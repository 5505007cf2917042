// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_message.h"

#include "platform/codepage.h"

#include <QStringList>

namespace scores {
namespace {

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0);
}

// Characters a display name may hold without quotes: RFC 5322 atext, spaces between words, and
// non-ASCII letters (they go out in the code page as the rest of the message does).
bool isPlainNameChar(QChar c) {
    static const QString kSpecials = QStringLiteral("!#$%&'*+-/=?^_`{|}~");
    return c.isLetterOrNumber() || c == ' ' || kSpecials.contains(c);
}

} // namespace

QByteArray toMailBytes(const QString& text) {
    const std::string bytes = platform::utf8ToCp1252(text.toStdString());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString singleLine(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (isControl(c))
            c = ' ';
    return out;
}

QString composeScoreMailBody(const ScoreMailRows& rows) {
    QString body;
    for (const ScoreMailRow& row : rows)
        body += '[' + singleLine(row.country) + "][" + singleLine(row.name) + "][" + singleLine(row.score) + ']';
    return body;
}

QString headerDisplayName(const QString& name) {
    const QString line = singleLine(name);
    bool plain = !line.startsWith(' ') && !line.endsWith(' ');
    for (QChar c : line)
        plain = plain && isPlainNameChar(c);
    if (plain)
        return line;
    QString quoted = QStringLiteral("\"");
    for (QChar c : line) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

QByteArray encodeMailData(const MailMessage& m) {
    const QStringList lines = {
        "From:" + headerDisplayName(m.fromName) + " <" + singleLine(m.fromAddress) + ">",
        "To:" + headerDisplayName(m.toName) + " <" + singleLine(m.toAddress) + ">",
        "Subject: " + singleLine(m.subject),
        QString(),
        singleLine(m.body),
    };
    QByteArray data;
    for (const QString& line : lines) {
        QByteArray bytes = toMailBytes(line);
        if (bytes.startsWith('.'))
            bytes.prepend('.');
        data += bytes + "\r\n";
    }
    data += ".\r\n";
    return data;
}

} // namespace scores
