// SPDX-License-Identifier: GPL-3.0-or-later
#include "smtp_reply.h"

namespace scores {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Joins the code and lines, replaces control characters (below 0x20 and 0x7F) with spaces, then
// cuts the text: code 550 with lines "No such user" and "Bye" gives "550 No such user / Bye".
QString SmtpReply::summary() const {
    QString text = QString::number(code);
    const QString joined = lines.join(QStringLiteral(" / "));
    if (!joined.isEmpty())
        text += ' ' + joined;
    QString clean;
    for (QChar c : text)
        clean += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(' ') : c;
    constexpr qsizetype kMax = 200;
    // A 250-character text becomes its first 197 characters plus "...", 200 in all.
    if (clean.size() > kMax)
        clean = clean.left(kMax - 3) + "...";
    return clean;
}

void SmtpReplyReader::append(const QByteArray& bytes) {
    // Once malformed, every later byte is ignored until clear(), while the replies completed
    // before the fault stay in m_ready.
    if (m_malformed)
        return;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) {
            m_partialLine.append(bytes.constData() + pos, bytes.size() - pos);
            // A line's length counts its CR; one byte over the limit is enough to know it is too long.
            if (m_partialLine.size() > kMaxLine + 1 || m_assemblingBytes + m_partialLine.size() > kMaxReply) {
                m_malformed = true;
                m_partialLine.clear();
            }
            return;
        }
        QByteArray line;
        if (m_partialLine.isEmpty()) {
            line = bytes.mid(pos, end - pos);
        } else {
            line = m_partialLine + bytes.mid(pos, end - pos);
            m_partialLine.clear();
        }
        pos = end + 1;
        if (!takeLine(std::move(line))) {
            m_malformed = true;
            return;
        }
    }
}

bool SmtpReplyReader::takeLine(QByteArray line) {
    // The +1 counts the LF that append() removed, so the reply's size is counted as received, CR
    // included.
    m_assemblingBytes += line.size() + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    const bool wellFormed = line.size() >= 3 && line[0] >= '2' && line[0] <= '5' && isDigit(line[1]) &&
                            isDigit(line[2]) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    if (!wellFormed || line.size() > kMaxLine || m_assemblingBytes > kMaxReply)
        return false;
    // Each digit is already checked above, so the code lies between 200 and 599.
    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (m_assembling.code != 0 && code != m_assembling.code)
        return false;
    m_assembling.code = code;
    // Latin-1 maps every byte to one character; mid(4) of a bare "250" is empty, so it still adds
    // a line.
    m_assembling.lines += QString::fromLatin1(line.mid(4));
    if (line.size() == 3 || line[3] == ' ') {
        m_ready.push_back(std::move(m_assembling));
        m_assembling = SmtpReply();
        m_assemblingBytes = 0;
    }
    return true;
}

SmtpReplyReader::Result SmtpReplyReader::next(SmtpReply& reply) {
    // Complete replies come out before Malformed is reported.
    if (!m_ready.empty()) {
        reply = std::move(m_ready.front());
        m_ready.pop_front();
        return Result::Reply;
    }
    return m_malformed ? Result::Malformed : Result::NeedMore;
}

bool SmtpReplyReader::hasPendingBytes() const {
    return !m_ready.empty() || !m_partialLine.isEmpty() || m_assemblingBytes > 0 || m_malformed;
}

void SmtpReplyReader::clear() {
    m_partialLine.clear();
    m_assembling = SmtpReply();
    m_assemblingBytes = 0;
    m_ready.clear();
    m_malformed = false;
}

} // namespace scores
