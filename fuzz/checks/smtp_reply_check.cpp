// SPDX-License-Identifier: GPL-3.0-or-later
// The SMTP reply reader: a reply is taken at its turn only (when the line feed that ends its last line arrives,
// never before, and in the order the replies came), the replies do not depend on how the bytes are cut into
// pieces, and every reply taken is one a server can send.

#include "checks.h"

#include "scores/mail/smtp_reply.h"

#include <algorithm>
#include <vector>

namespace fuzzcheck {
namespace {

struct Taken {
    std::vector<scores::SmtpReply> replies;
    bool malformed = false;
    std::string fault; // a property that failed on the way
};

// Takes every reply the reader has; notes Malformed, which must then stay.
void takeAll(scores::SmtpReplyReader& reader, Taken& taken) {
    scores::SmtpReply reply;
    for (;;) {
        const auto r = reader.next(reply);
        if (r == scores::SmtpReplyReader::Result::Reply) {
            taken.replies.push_back(reply);
            continue;
        }
        if (r == scores::SmtpReplyReader::Result::Malformed) {
            taken.malformed = true;
            if (reader.next(reply) != scores::SmtpReplyReader::Result::Malformed)
                taken.fault = "the reader took a reply after it was malformed";
        }
        return;
    }
}

// Feeds the bytes in pieces of `piece` bytes, taking replies after each piece.
Taken readInPieces(std::string_view bytes, std::size_t piece) {
    Taken taken;
    scores::SmtpReplyReader reader;
    for (std::size_t at = 0; at < bytes.size() && !taken.malformed; at += piece) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        const std::size_t before = taken.replies.size();
        reader.append(QByteArray(bytes.data() + at, static_cast<qsizetype>(n)));
        takeAll(reader, taken);
        // Byte by byte, a reply comes only with the line feed that ends it, and one at a time.
        if (piece == 1 && taken.replies.size() != before && (bytes[at] != '\n' || taken.replies.size() > before + 1))
            taken.fault = "a reply was taken before its turn";
    }
    return taken;
}

} // namespace

Failure checkSmtpReply(std::string_view input) {
    const Taken whole = readInPieces(input, input.size() + 1);
    if (!whole.fault.empty())
        return whole.fault;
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
    // Byte by byte, the same replies come in the same order.
    const Taken bytes = readInPieces(input, 1);
    if (!bytes.fault.empty())
        return bytes.fault;
    if (bytes.malformed != whole.malformed || bytes.replies.size() != whole.replies.size())
        return "the replies depend on how the bytes arrive";
    for (std::size_t i = 0; i < whole.replies.size(); ++i)
        if (bytes.replies[i].code != whole.replies[i].code || bytes.replies[i].lines != whole.replies[i].lines)
            return "the replies depend on how the bytes arrive";
    return std::nullopt;
}

} // namespace fuzzcheck
