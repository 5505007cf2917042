#include "smtp_reply.h"

namespace scores {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

QString SmtpReply::summary() const {
    QString text = QString::number(code);
    const QString joined = lines.join(QStringLiteral(" / "));
    if (!joined.isEmpty())
        text += ' ' + joined;
    QString clean;
    for (QChar c : text)
        clean += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(' ') : c;
    constexpr qsizetype kMax = 200;
    if (clean.size() > kMax)
        clean = clean.left(kMax - 3) + "...";
    return clean;
}

void SmtpReplyReader::append(const QByteArray& bytes) {
    m_buffer += bytes;
}

void SmtpReplyReader::clear() {
    m_buffer.clear();
    m_malformed = false;
}

SmtpReplyReader::Result SmtpReplyReader::next(SmtpReply& reply) {
    if (m_malformed)
        return Result::Malformed;
    SmtpReply assembled;
    qsizetype pos = 0;
    while (true) {
        const qsizetype end = m_buffer.indexOf('\n', pos);
        if (end < 0) {
            if (m_buffer.size() - pos > kMaxLine || m_buffer.size() > kMaxReply) {
                m_malformed = true;
                return Result::Malformed;
            }
            return Result::NeedMore;
        }
        QByteArray line = m_buffer.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        const bool wellFormed = line.size() >= 3 && line[0] >= '2' && line[0] <= '5' && isDigit(line[1]) &&
                                isDigit(line[2]) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        if (!wellFormed || line.size() > kMaxLine || pos > kMaxReply) {
            m_malformed = true;
            return Result::Malformed;
        }
        const int code = line.left(3).toInt();
        if (assembled.code != 0 && code != assembled.code) {
            m_malformed = true;
            return Result::Malformed;
        }
        assembled.code = code;
        assembled.lines += QString::fromLatin1(line.mid(4));
        if (line.size() == 3 || line[3] == ' ') {
            m_buffer.remove(0, pos);
            reply = assembled;
            return Result::Reply;
        }
    }
}

} // namespace scores
