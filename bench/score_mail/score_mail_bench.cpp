// SPDX-License-Identifier: GPL-3.0-or-later
// The reply reader fed a long multi-line reply a few bytes at a time, as a slow or hostile server sends it:
// the cost grows with the reply's length, not with its square.

#include "scores/mail/smtp_reply.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray longReply(qsizetype bytes) {
    QByteArray reply;
    while (reply.size() < bytes - 64)
        reply += "250-extension line of a long reply\r\n";
    return reply + "250 last\r\n";
}

void BM_LongReplyInSmallPieces(benchmark::State& state) {
    const QByteArray reply = longReply(state.range(0));
    constexpr qsizetype kPiece = 7;
    for (auto _ : state) {
        scores::SmtpReplyReader reader;
        scores::SmtpReply taken;
        for (qsizetype pos = 0; pos < reply.size(); pos += kPiece) {
            reader.append(reply.mid(pos, kPiece));
            while (reader.next(taken) == scores::SmtpReplyReader::Result::Reply)
                benchmark::DoNotOptimize(taken);
        }
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_LongReplyInSmallPieces)->Arg(4 << 10)->Arg(16 << 10)->Arg(64 << 10);

} // namespace
