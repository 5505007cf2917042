#pragma once
// Assembles an SMTP server's replies from the bytes as they arrive: whole lines only, a multi-line reply
// ("250-..." lines up to the "250 ..." line) as one reply.

#include <QByteArray>
#include <QString>
#include <QStringList>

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

    // Adds received bytes.
    void append(const QByteArray& bytes);
    // Takes the next complete reply into `reply`. Malformed: a line that does not start with a code of three
    // digits (2 to 5 first) followed by a space, a dash or nothing, a continuation with another code, or a
    // line or reply too long to be SMTP. After Malformed the reader stays malformed until cleared.
    Result next(SmtpReply& reply);
    // Whether bytes wait that are not yet a whole reply (or whole replies not yet taken).
    bool hasPendingBytes() const { return !m_buffer.isEmpty(); }
    void clear();

    static constexpr qsizetype kMaxLine = 4096;
    static constexpr qsizetype kMaxReply = 65536;

private:
    QByteArray m_buffer;
    bool m_malformed = false;
};

} // namespace scores
