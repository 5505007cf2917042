// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Assembles an SMTP server's replies from the bytes as they arrive: whole lines only, a multi-line reply
// ("250-..." lines up to the "250 ..." line) as one reply.
//
// A small unit on QtCore alone (library quorrel_smtp_reply): feed it bytes in any pieces with append(), then
// take the complete replies with next() until it answers NeedMore. Each byte is examined once, when it
// arrives, however the reply is cut into pieces; bytes already assembled are never parsed again.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>

namespace scores {

struct SmtpReply {
    int code = 0;
    QStringList lines; // the text of each line after the code and its separator

    // The reply as one line for a status text: the code and its lines joined by " / ", control characters
    // removed, cut to a readable length.
    QString summary() const;
};

class SmtpReplyReader {
public:
    enum class Result { NeedMore, Reply, Malformed };

    // Adds received bytes and assembles the replies they complete.
    void append(const QByteArray& bytes);
    // Takes the next complete reply into `reply`, in the order they arrived. Malformed: a line that does not
    // start with a code of three digits (2 to 5 first) followed by a space, a dash or nothing, a continuation
    // with another code, or a line or reply too long to be SMTP. The replies completed before the fault are
    // taken first; after Malformed the reader stays malformed until cleared.
    Result next(SmtpReply& reply);
    // Whether bytes wait that are not yet a whole reply (or whole replies not yet taken).
    bool hasPendingBytes() const;
    void clear();

    static constexpr qsizetype kMaxLine = 4096;
    static constexpr qsizetype kMaxReply = 65536;

private:
    // Takes one whole line (without its LF) into the reply being assembled.
    bool takeLine(QByteArray line);

    QByteArray m_partialLine; // bytes of a line whose LF has not arrived
    SmtpReply m_assembling;   // the "250-" lines of a reply whose last line has not arrived
    qsizetype m_assemblingBytes = 0;
    std::deque<SmtpReply> m_ready; // complete replies not yet taken
    bool m_malformed = false;
};

} // namespace scores
