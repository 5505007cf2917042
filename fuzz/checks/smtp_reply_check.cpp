// The SMTP reply reader: the replies do not depend on how the bytes arrive, and every reply taken is one a
// server can send.

#include "checks.h"

#include "scores/mail/smtp_reply.h"

#include <algorithm>
#include <vector>

namespace fuzzcheck {
namespace {

struct Taken {
    std::vector<scores::SmtpReply> replies;
    bool malformed = false;
};

// Feeds the bytes in pieces of the given sizes (the last piece takes the rest), taking replies as they complete.
Taken readInPieces(std::string_view bytes, std::size_t piece) {
    Taken taken;
    scores::SmtpReplyReader reader;
    std::size_t at = 0;
    while (at < bytes.size() && !taken.malformed) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        reader.append(QByteArray(bytes.data() + at, static_cast<qsizetype>(n)));
        at += n;
        scores::SmtpReply reply;
        for (;;) {
            const auto r = reader.next(reply);
            if (r == scores::SmtpReplyReader::Result::Reply) {
                taken.replies.push_back(reply);
                continue;
            }
            if (r == scores::SmtpReplyReader::Result::Malformed) {
                taken.malformed = true;
                // Malformed stays until the reader is cleared.
                if (reader.next(reply) != scores::SmtpReplyReader::Result::Malformed)
                    taken.replies.push_back({-1, {}});
            }
            break;
        }
    }
    return taken;
}

} // namespace

Failure checkSmtpReply(std::string_view input) {
    const Taken whole = readInPieces(input, input.size() + 1);
    for (const scores::SmtpReply& r : whole.replies) {
        if (r.code < 200 || r.code > 599)
            return "a reply with a code no server sends: " + std::to_string(r.code);
        if (r.lines.isEmpty())
            return "a reply without a line";
        for (const QString& line : r.lines)
            if (line.size() > scores::SmtpReplyReader::kMaxLine)
                return "a line longer than SMTP allows";
        (void)r.summary();
    }
    // Byte by byte, or in pieces of a few bytes, the same replies come in the same order.
    for (std::size_t piece : {std::size_t(1), std::size_t(7)}) {
        const Taken pieces = readInPieces(input, piece);
        if (pieces.replies.size() != whole.replies.size())
            return "the replies depend on how the bytes arrive";
        for (std::size_t i = 0; i < whole.replies.size(); ++i)
            if (pieces.replies[i].code != whole.replies[i].code || pieces.replies[i].lines != whole.replies[i].lines)
                return "the replies depend on how the bytes arrive";
    }
    return std::nullopt;
}

} // namespace fuzzcheck
