// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_message.h"

#include "platform/codepage.h"

#include <QList>

namespace scores {
namespace {

// Header lines are folded to stay within this length (RFC 5322's recommended limit).
constexpr qsizetype kHeaderLineLimit = 78;
// Quoted-printable lines stay within this length, the soft break's "=" included (RFC 2045).
constexpr qsizetype kQuotedPrintableLineLimit = 76;

const QByteArray kCharset = "windows-1252";

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0);
}

bool isPlainAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Characters a display name may hold without quotes: RFC 5322 atext and spaces between words.
bool isPlainNameChar(char c) {
    static const QByteArray kSpecials = "!#$%&'*+-/=?^_`{|}~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           kSpecials.contains(c);
}

QByteArray hexByte(unsigned char c) {
    return '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
}

// A name with bytes beyond ASCII as RFC 2047 encoded words in the Q form, split into words short enough that
// "From:" and the first word fit on one line; the words are separated by spaces, where the header may fold.
// A space inside the name is "_", so the spaces between words are no part of the name.
QByteArray encodedWords(const QByteArray& name) {
    const QByteArray open = "=?" + kCharset + "?Q?";
    const QByteArray close = "?=";
    const qsizetype room = kHeaderLineLimit - qsizetype(sizeof("From:") - 1) - open.size() - close.size();
    QList<QByteArray> words;
    QByteArray text;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // What RFC 2047 lets stand as itself in a phrase.
        const bool literal = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             QByteArray("!*+-/").contains(ch);
        const QByteArray piece = c == ' ' ? QByteArray("_") : literal ? QByteArray(1, ch) : hexByte(c);
        if (text.size() + piece.size() > room) {
            words += open + text + close;
            text.clear();
        }
        text += piece;
    }
    words += open + text + close;
    return words.join(' ');
}

// The longest run without a space a header line can carry after "From:" (RFC 5322: 998 characters a line).
constexpr qsizetype kLongestRun = 998 - qsizetype(sizeof("From:") - 1);

bool hasUnfoldableRun(const QByteArray& phrase) {
    qsizetype run = 0;
    for (char c : phrase) {
        run = c == ' ' ? 0 : run + 1;
        if (run > kLongestRun)
            return true;
    }
    return false;
}

QByteArray quotedString(const QByteArray& bytes) {
    QByteArray quoted = "\"";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"' || c == '\\' || (c == '?' && i > 0 && bytes[i - 1] == '='))
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A display name for a header: as it stands when it is made of words of plain characters, quoted (with '"' and
// '\' escaped) when it holds other ASCII characters, encoded words when it holds bytes beyond ASCII. A name that
// holds "=?" is quoted with that "?" escaped: it is text as typed, never an encoded word to a reader, also to one
// that decodes encoded words inside quotes. A name with a run too long for any line (no space to fold at) is
// written as encoded words too, which split where the header may fold and which a reader joins again.
QByteArray headerDisplayName(const QString& name) {
    const QByteArray bytes = toMailBytes(singleLine(name));
    if (!isPlainAscii(bytes))
        return encodedWords(bytes);
    bool plain = !bytes.startsWith(' ') && !bytes.endsWith(' ') && !bytes.contains("=?");
    for (char c : bytes)
        plain = plain && isPlainNameChar(c);
    const QByteArray phrase = plain ? bytes : quotedString(bytes);
    return hasUnfoldableRun(phrase) ? encodedWords(bytes) : phrase;
}

// Folds a header line before spaces so that its lines stay within the limit where a space allows it. Each
// line keeps something besides white space; unfolding (dropping the CRLFs) gives the line back.
QByteArray foldHeader(const QByteArray& line) {
    QByteArray out;
    qsizetype start = 0;
    while (line.size() - start > kHeaderLineLimit) {
        qsizetype fold = -1;
        for (qsizetype i = start + 1; i < line.size(); ++i) {
            if (line[i] != ' ')
                continue;
            const bool keepsText = line.mid(start, i - start).trimmed().size() > 0 && line.mid(i).trimmed().size() > 0;
            if (!keepsText)
                continue;
            if (i - start <= kHeaderLineLimit || fold < 0)
                fold = i;
            if (i - start >= kHeaderLineLimit)
                break;
        }
        if (fold < 0)
            break;
        out += line.mid(start, fold - start) + "\r\n";
        start = fold;
    }
    return out + line.mid(start);
}

QByteArray addressHeader(const QByteArray& field, const QString& name, const QString& address) {
    return foldHeader(field + ':' + headerDisplayName(name) + " <" + toMailBytes(singleLine(address)) + '>');
}

// One line of text in quoted-printable (RFC 2045): printable ASCII stays, "=" and every other byte become
// "=XX", and soft breaks keep the lines within the limit. A space or tab at the line's end is encoded too.
QByteArray quotedPrintable(const QByteArray& line) {
    QByteArray out;
    qsizetype length = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
        const QByteArray piece = literal ? QByteArray(1, line[i]) : hexByte(c);
        // A soft break is "=" at the line's end; the last piece of the line needs no room for one.
        if (length + piece.size() > kQuotedPrintableLineLimit - (last ? 0 : 1)) {
            out += "=\r\n";
            length = 0;
        }
        out += piece;
        length += piece.size();
    }
    return out;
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

namespace {

// A text as a group of the body carries it: one line, and no bracket that would end its group early.
QString groupText(const QString& text) {
    QString out = singleLine(text);
    out.replace('[', '(').replace(']', ')');
    return out;
}

} // namespace

QString composeScoreMailBody(const ScoreMailRows& rows) {
    QString body;
    for (const ScoreMailRow& row : rows)
        body += '[' + groupText(row.country) + "][" + groupText(row.name) + "][" + groupText(row.score) + ']';
    return body;
}

QByteArray encodeMailData(const MailMessage& m, MailTransport transport) {
    const QByteArray body = toMailBytes(singleLine(m.body));
    QByteArray encoding = "8bit";
    QByteArray bodyText = body;
    if (transport == MailTransport::SevenBit) {
        encoding = isPlainAscii(body) ? "7bit" : "quoted-printable";
        if (!isPlainAscii(body))
            bodyText = quotedPrintable(body);
    }
    const QByteArray text = addressHeader("From", m.fromName, m.fromAddress) + "\r\n" +
                            addressHeader("To", m.toName, m.toAddress) + "\r\n" +
                            "Subject: " + toMailBytes(singleLine(m.subject)) + "\r\n" + "MIME-Version: 1.0\r\n" +
                            "Content-Type: text/plain; charset=" + kCharset + "\r\n" +
                            "Content-Transfer-Encoding: " + encoding + "\r\n" + "\r\n" + bodyText;
    QByteArray data;
    for (const QByteArray& line : text.split('\n')) {
        QByteArray bytes = line.endsWith('\r') ? line.chopped(1) : line;
        if (bytes.startsWith('.'))
            bytes.prepend('.');
        data += bytes + "\r\n";
    }
    data += ".\r\n";
    return data;
}

} // namespace scores
