// SPDX-License-Identifier: GPL-3.0-or-later
// Base64, the body line, the message as it goes on the wire, the reply reader and the settings checks: the
// parts of the score mail that need no connection.

#include "scores/mail/base64.h"
#include "scores/mail/mail_message.h"
#include "scores/mail/mail_settings.h"
#include "scores/mail/smtp_reply.h"

#include <QByteArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scores;

// Each pair is an input and its expected encoding; the empty input must give an empty string.
TEST(Base64Encode, MatchesTheRfc4648Vectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors)
        EXPECT_EQ(Base64Encode(plain), encoded) << "input \"" << plain << "\"";
}

TEST(Base64Encode, HandlesHighBytesAndLongInputWithoutLineBreaks) {
    // Bytes above 0x7F must not sign-extend into the neighbouring groups.
    EXPECT_EQ(Base64Encode("\xff\xfe\xfd"), "//79");
    // The length argument is needed: built from "\0" alone, the string would stop at the NUL and
    // be empty.
    EXPECT_EQ(Base64Encode(std::string("\0", 1)), "AA==");
    EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");

    // 768 bytes, each value 0 to 255 three times. The lengths 768, 767 and 766 leave remainders 0,
    // 2 and 1 modulo 3, so the output ends with no padding, one "=" and "==" in turn. Qt's
    // toBase64 serves as the reference encoder.
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
    for (size_t length : {all.size(), all.size() - 1, all.size() - 2}) {
        const std::string input = all.substr(0, length);
        const std::string encoded = Base64Encode(input);
        EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(QByteArray::fromStdString(encoded), QByteArray::fromStdString(input).toBase64()) << length;
    }
}

namespace {

// Every row is set to an empty country, "Nobody" and score "0", so a test only writes the rows it
// checks.
ScoreMailRows nobodyRows() {
    ScoreMailRows rows;
    for (ScoreMailRow& row : rows)
        row = {QString(), "Nobody", "0"};
    return rows;
}

} // namespace

TEST(ScoreMailBody, IsOneLineOfSevenRowsInRowOrder) {
    ScoreMailRows rows = nobodyRows();
    // kMailQuintet comes first in the body. Each row gives three bracketed groups, and the six
    // untouched rows follow as "[][Nobody][0]".
    rows[kMailQuintet] = {"United States", "Quintet 10", "135"};
    QString expected = "[United States][Quintet 10][135]";
    for (int i = 0; i < 6; ++i)
        expected += "[][Nobody][0]";
    EXPECT_EQ(composeScoreMailBody(rows), expected);

    // The expected ending shows kMailSolitaire and kMailHorseRace as the last two rows, in that
    // order.
    rows[kMailSolitaire] = {"France", "Solitaire 1", "999"};
    rows[kMailHorseRace] = {"Chad", "Nobody", "0"};
    const QString body = composeScoreMailBody(rows);
    EXPECT_TRUE(body.endsWith("[France][Solitaire 1][999][Chad][Nobody][0]")) << body.toStdString();
}

TEST(ScoreMailBody, LineBreaksInsideTextsBecomeSpaces) {
    ScoreMailRows rows = nobodyRows();
    // Each CR and each LF becomes its own space, so "\r\n" gives two spaces. This keeps
    // "\r\n.\r\nQUIT" from ending the SMTP data and sending a command.
    rows[kMailGobble] = {"Chad\r\n", "Eve\r\n.\r\nQUIT", "1\n2"};
    const QString body = composeScoreMailBody(rows);
    EXPECT_FALSE(body.contains('\r'));
    EXPECT_FALSE(body.contains('\n'));
    EXPECT_TRUE(body.contains("[Chad  ][Eve  .  QUIT][1 2]")) << body.toStdString();
}

// The body keeps its 21 groups on one line whatever a text holds (a name read from an older score file may hold
// brackets or line breaks): a bracket stands as a parenthesis, a line break or other control character as a space.
TEST(ScoreMailBody, KeepsItsTwentyOneGroupsWhateverATextHolds) {
    // Anchored at both ends, the pattern needs exactly 21 groups. No group may hold a bracket, a
    // CR or an LF inside it.
    const QRegularExpression groups("^(\\[[^\\[\\]\\r\\n]*\\]){21}$");
    const struct {
        QString text;
        QString carried;
    } cases[] = {
        {"Bob][Evil", "Bob)(Evil"},
        {"[", "("},
        {"]", ")"},
        {"][", ")("},
        {"[[x]]", "((x))"},
        {"Ann\nLee", "Ann Lee"},
        {"a]\r\n[b", "a)  (b"},
        {"tab\tname", "tab name"},
        {"Quintet 10", "Quintet 10"},
    };
    for (const auto& c : cases) {
        for (int row = 0; row < kScoreMailRowCount; ++row) {
            for (int field = 0; field < 3; ++field) {
                SCOPED_TRACE(c.text.toStdString() + ", row " + std::to_string(row) + ", field " +
                             std::to_string(field));
                ScoreMailRows rows = nobodyRows();
                // Pointers to the row's three texts let `field` choose which one receives the test
                // text.
                QString* texts[] = {&rows[row].country, &rows[row].name, &rows[row].score};
                *texts[field] = c.text;
                const QString body = composeScoreMailBody(rows);
                ASSERT_TRUE(groups.match(body).hasMatch()) << body.toStdString();
                // Splitting on "][" gives one piece per group at index 3*row+field; row 1, field 2
                // is piece 5. Only the first and last pieces keep an outer bracket. Brackets
                // inside a text were already turned into parentheses, so removing brackets here
                // takes away only those outer ones.
                EXPECT_EQ(body.split("][")[3 * row + field].remove('[').remove(']'), c.carried);
            }
        }
    }
}

namespace {

// The fields run: sender name, sender address, recipient name, recipient address, subject, body;
// the header tests below check From and To against this order.
const MailMessage kPlainMessage{"player",          "player@example.org", "Score Keeper", "scores@example.org",
                                kScoreMailSubject, "[a][b][1]"};

// The header lines of `data` (up to the empty line), each with its folds still in it.
QList<QByteArray> headerLines(const QByteArray& data) {
    const qsizetype end = data.indexOf("\r\n\r\n");
    QList<QByteArray> lines;
    // Lines are split at LF and their CR removed. A line that starts with a space is a fold and is
    // joined to the line before it with its CRLF kept, so tests can still see where the encoder
    // folded.
    for (const QByteArray& physical : data.left(end).split('\n')) {
        QByteArray line = physical.endsWith('\r') ? physical.chopped(1) : physical;
        if (line.startsWith(' ') && !lines.isEmpty())
            lines.last() += "\r\n" + line;
        else
            lines += line;
    }
    return lines;
}

QByteArray headerLine(const QByteArray& data, const QByteArray& field) {
    // The match needs the colon right after the field name, as the encoder writes "From:" with no
    // space. No match gives an empty array.
    for (const QByteArray& line : headerLines(data))
        if (line.startsWith(field + ':'))
            return line;
    return {};
}

// A display name as a mail reader shows it: folds undone, then each encoded word ("=?windows-1252?Q?...?=")
// decoded, the white space between two encoded words dropped.
QByteArray readDisplayName(QByteArray phrase) {
    // Removing CRLF undoes each fold and keeps the space that followed it. A phrase that does not
    // start with an encoded word comes back as it stands, quotes and all.
    phrase.replace("\r\n", "");
    const QByteArray open = "=?windows-1252?Q?";
    if (!phrase.startsWith(open))
        return phrase;
    QByteArray out;
    for (const QByteArray& word : phrase.split(' ')) {
        // A piece that is not a whole encoded word comes back as a marker text, which fails any
        // comparison with a name.
        if (!word.startsWith(open) || !word.endsWith("?="))
            return "not an encoded word: " + word;
        const QByteArray text = word.mid(open.size(), word.size() - open.size() - 2);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '_')
                out += ' ';
            else if (text[i] == '=')
                out += QByteArray::fromHex(text.mid(++i, 2)), ++i;
            else
                out += text[i];
        }
    }
    return out;
}

// A quoted-printable body decoded: soft line breaks dropped, "=XX" turned back into its byte.
QByteArray readQuotedPrintable(QByteArray text) {
    // Soft breaks must go first; otherwise the "=" before a CR would be read as the start of a hex
    // pair.
    text.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=') {
            out += QByteArray::fromHex(text.mid(i + 1, 2));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The body as it stands between the empty line and the ending ".", dot-stuffing undone.
QByteArray wireBody(const QByteArray& data) {
    // 4 skips the empty line's CRLF pair. Chopping the five bytes of "\r\n.\r\n" takes off the end
    // marker and the body's last CRLF. After the split at LF, each line but the last still ends in
    // CR, so joining with LF gives back the CRLFs.
    QByteArray body = data.mid(data.indexOf("\r\n\r\n") + 4);
    body.chop(QByteArray("\r\n.\r\n").size());
    QList<QByteArray> lines = body.split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith('.'))
            line.remove(0, 1);
    return lines.join('\n');
}

} // namespace

TEST(EncodeMailData, DisplayNamesInFromAndTo) {
    struct Case {
        QString name;
        QByteArray phrase; // what stands between the colon and " <address>"
    };
    // From the cases: plain ASCII words stand bare and the empty name stays empty. A comma, an
    // edge space or a line break puts the name in quotes, with a backslash before quote and
    // backslash and line breaks made spaces. Text outside ASCII becomes one windows-1252 Q encoded
    // word, with space as "_" and characters such as , " _ = ? : @ written as hex. "1+1=2?" stays
    // bare as it has no "=?".
    const std::vector<Case> cases = {
        {"player", "player"},
        {"Score Keeper", "Score Keeper"},
        {"", ""},
        {"Smith, John", "\"Smith, John\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"x\r\nBcc: evil@example.org", "\"x  Bcc: evil@example.org\""},
        {" padded ", "\" padded \""},
        {"Zoë Ünal", "=?windows-1252?Q?Zo=EB_=DCnal?="},
        {"Zoë, \"Z\" Ünal", "=?windows-1252?Q?Zo=EB=2C_=22Z=22_=DCnal?="},
        {"Ünal_1=2?", "=?windows-1252?Q?=DCnal=5F1=3D2=3F?="},
        {"€ 5", "=?windows-1252?Q?=80_5?="},
        {"Zoë\r\nBcc: x@y", "=?windows-1252?Q?Zo=EB__Bcc=3A_x=40y?="},
        // Shaped like an encoded word: quoted, with the "?" after "=" escaped, so that no reader decodes it.
        {"=?utf-8?B?ZXZpbA==?=", "\"=\\?utf-8?B?ZXZpbA==\\?=\""},
        {"a =?x?q?y?= b", "\"a =\\?x?q?y?= b\""},
        {"1+1=2?", "1+1=2?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        MailMessage message = kPlainMessage;
        message.fromName = c.name;
        message.toName = c.name;
        // The same name goes into both From and To, so both headers must encode it the same way.
        const QByteArray data = encodeMailData(message, MailTransport::EightBit);
        EXPECT_EQ(headerLine(data, "From"), "From:" + c.phrase + " <player@example.org>");
        EXPECT_EQ(headerLine(data, "To"), "To:" + c.phrase + " <scores@example.org>");
    }
}

TEST(EncodeMailData, LongNamesFoldWithinTheLineLimit) {
    // Three names: repeated words beyond ASCII, one 60-character word beyond ASCII, and ASCII with
    // commas, which takes the quoted form.
    const std::vector<QString> names = {
        QString("Ünal Zoë ").repeated(12).trimmed(),
        QString("ë").repeated(60),
        QString("Keeper of the scores, ").repeated(5),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const MailMessage message{name, "player@example.org", name, "scores@example.org", kScoreMailSubject, "[x]"};
        const QByteArray data = encodeMailData(message, MailTransport::EightBit);
        const QByteArray header = data.left(data.indexOf("\r\n\r\n"));
        for (const QByteArray& physical : header.split('\n')) {
            // Each physical header line stays within 78 characters without its CR. No line may be
            // blank or only white space, since such a line would end the headers early.
            EXPECT_LE(physical.chopped(physical.endsWith('\r') ? 1 : 0).size(), 78) << physical.toStdString();
            EXPECT_FALSE(physical.trimmed().isEmpty());
        }
        const QByteArray expected = toMailBytes(name);
        for (const QByteArray& field : {QByteArray("From"), QByteArray("To")}) {
            const QByteArray line = headerLine(data, field);
            ASSERT_TRUE(line.contains("\r\n ")) << "not folded: " << line.toStdString();
            // The phrase runs from after "Field:" to before " <". For "To:abc <x>", the '<' is at
            // 7 and the field size is 2, so mid(3, 3) gives "abc".
            const QByteArray phrase = line.mid(field.size() + 1, line.lastIndexOf('<') - field.size() - 2);
            QByteArray shown = readDisplayName(phrase);
            // Only the outer quotes are removed; these quoted names hold no quote or backslash
            // that would need unescaping.
            if (shown.startsWith('"'))
                shown = shown.mid(1, shown.size() - 2);
            EXPECT_EQ(shown, expected);
        }
    }
}

// RFC 5322 allows no line of more than 998 characters: a name is folded at its spaces, and a word too long for
// any line goes as encoded words, which a reader joins again; an address is at most 254 characters.
TEST(EncodeMailData, NoHeaderLinePasses998Characters) {
    // 64 + 1 + 185 + 4 = 254 characters, the longest address the settings check accepts.
    const QString longest = QString(64, 'p') + '@' + QString(185, 'e') + ".org"; // 254
    // Each name would pass 998 characters if written as one run: one long ASCII word, commas that
    // need quoting, a long run beyond ASCII, "=?" pairs that need escaping, a short word before a
    // long one, 993 letters that just fit, and quotes that escaping doubles.
    const std::vector<QString> names = {
        QString(2000, 'a'),
        QString("a,").repeated(700),
        QString("\u00eb").repeated(1500),
        QString("=?").repeated(600),
        QString(90, 'b') + ' ' + QString(1200, 'c'),
        QString(993, 'd'), // the longest word a line carries after "From:", as it stands
        QString("\"").repeated(600),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(12).toStdString());
        const MailMessage message{name, longest, name, longest, kScoreMailSubject, "[x]"};
        const QByteArray data = encodeMailData(message, MailTransport::SevenBit);
        // Split at LF, so each piece still holds its CR: 998 characters plus CR. The check covers
        // the whole message, body included, over 7-bit transport.
        for (const QByteArray& physical : data.split('\n'))
            EXPECT_LE(physical.size(), 999) << physical.left(40).toStdString(); // with its CR
        for (const QByteArray& field : {QByteArray("From"), QByteArray("To")}) {
            const QByteArray line = headerLine(data, field);
            ASSERT_TRUE(line.endsWith(" <" + longest.toLatin1() + '>')) << line.left(60).toStdString();
            const QByteArray phrase = line.mid(field.size() + 1, line.lastIndexOf('<') - field.size() - 2);
            // With no quotes removed, equality means each name here comes back either bare or as
            // encoded words, never as a quoted string.
            EXPECT_EQ(readDisplayName(phrase), toMailBytes(name));
        }
    }
}

TEST(EncodeMailData, HeadersDeclareTheCharacterSetThenAnEmptyLineAndTheBody) {
    // The exact bytes: no space after "From:" and "To:" but one after the other header names.
    // Every line ends in CRLF, and the message ends with the "." line.
    EXPECT_EQ(encodeMailData(kPlainMessage, MailTransport::EightBit),
              QByteArray("From:player <player@example.org>\r\n"
                         "To:Score Keeper <scores@example.org>\r\n"
                         "Subject: TopScore\r\n"
                         "MIME-Version: 1.0\r\n"
                         "Content-Type: text/plain; charset=windows-1252\r\n"
                         "Content-Transfer-Encoding: 8bit\r\n"
                         "\r\n"
                         "[a][b][1]\r\n"
                         ".\r\n"));
    // Without 8-bit transport a body of plain characters goes as it stands, declared 7bit.
    const QByteArray sevenBit = encodeMailData(kPlainMessage, MailTransport::SevenBit);
    EXPECT_EQ(headerLine(sevenBit, "Content-Transfer-Encoding"), "Content-Transfer-Encoding: 7bit");
    EXPECT_TRUE(sevenBit.endsWith("\r\n\r\n[a][b][1]\r\n.\r\n"));
}

TEST(EncodeMailData, BodyBytesGoOutAsTheyStandOver8BitTransport) {
    // Western code page bytes, a line start dot that the wire doubles, an "=" and a long line all stay.
    const QString body = ".[Zoë][€][=41]" + QString("[Ünal][1]").repeated(60);
    const MailMessage message{"p", "a@b", "k", "c@d", "s", body};
    const QByteArray data = encodeMailData(message, MailTransport::EightBit);
    // Over 8-bit transport the body is not encoded again: the "=" stays, the characters beyond
    // ASCII go as single code-page bytes, the line of about 550 characters is not wrapped, and
    // only the leading dot is doubled.
    EXPECT_TRUE(data.contains("\r\n\r\n..[Zo\xeb][\x80][=41][\xdcnal][1]")) << data.toStdString();
    EXPECT_EQ(wireBody(data), toMailBytes(body));
}

TEST(EncodeMailData, DotStuffsLinesThatStartWithADot) {
    const MailMessage message{"p", "a@b", "k", "c@d", "s", ".hidden"};
    EXPECT_TRUE(encodeMailData(message, MailTransport::EightBit).endsWith("\r\n\r\n..hidden\r\n.\r\n"));
    const MailMessage lone{"p", "a@b", "k", "c@d", "s", "."};
    // A body of one "." would otherwise read as the end of the data, so it goes out as "..".
    EXPECT_TRUE(encodeMailData(lone, MailTransport::SevenBit).endsWith("\r\n\r\n..\r\n.\r\n"));
}

TEST(EncodeMailData, BodyWithHighBytesIsQuotedPrintableWithout8BitTransport) {
    struct Case {
        QString body;
        QByteArray wire; // empty: only the decoded form is checked
    };
    // "=" becomes "=3D" and a space at the end of a line "=20", so that no transport drops it.
    // Dot-stuffing applies to the encoded line. The long cases only check soft breaks and
    // round-tripping.
    const std::vector<Case> cases = {
        {"[Zoë][€]", "[Zo=EB][=80]"},     {".[Zoë]", "..[Zo=EB]"},
        {"[Zoë]=x ", "[Zo=EB]=3Dx=20"},   {"[Zoë]" + QString("[Ünal Zoë][135]").repeated(30), {}},
        {QString("ë").repeated(200), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const MailMessage message{"p", "a@b", "k", "c@d", "s", c.body};
        const QByteArray data = encodeMailData(message, MailTransport::SevenBit);
        EXPECT_EQ(headerLine(data, "Content-Transfer-Encoding"), "Content-Transfer-Encoding: quoted-printable");
        // Only the final ".\r\n" is cut off, so the body's own CRLF stays, which is why the
        // expected wire text gets "\r\n" added.
        const QByteArray onWire = data.mid(data.indexOf("\r\n\r\n") + 4).chopped(QByteArray(".\r\n").size());
        if (!c.wire.isEmpty()) {
            EXPECT_EQ(onWire, c.wire + "\r\n");
        }
        for (const QByteArray& line : onWire.split('\n')) {
            // Every encoded line keeps within 76 characters before its CR, and every byte is below
            // 0x80.
            EXPECT_LE(line.chopped(line.endsWith('\r') ? 1 : 0).size(), 76) << line.toStdString();
            for (char ch : line)
                EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << line.toStdString();
        }
        // Dot-stuffing is undone before quoted-printable decoding, the reverse of the order the
        // encoder used.
        EXPECT_EQ(readQuotedPrintable(wireBody(data)), toMailBytes(c.body));
    }
}

TEST(EncodeMailData, NoFieldCanAddALineOrEndTheMessageEarly) {
    // Line breaks and dots are placed in every field, both addresses included, to try to add a
    // header line or end the data early.
    const MailMessage message{"p\r\nBcc: x@y", "a@b\r\nX: 1", "Keeper\n.", "c@d", "TopScore\r\n.", "x\r\n.\r\nQUIT"};
    for (MailTransport transport : {MailTransport::EightBit, MailTransport::SevenBit}) {
        const QByteArray data = encodeMailData(message, transport);
        const QList<QByteArray> lines = data.split('\n');
        // Six header lines, the empty line, the body, the ".", and the empty piece after the last line feed.
        ASSERT_EQ(lines.size(), 10) << data.toStdString();
        // Each of the first nine pieces ends in one CR and holds no other, so no bare CR is left
        // inside a line.
        for (const QByteArray& line : lines.mid(0, 9))
            EXPECT_TRUE(line.endsWith('\r') && line.count('\r') == 1) << line.toStdString();
        EXPECT_EQ(lines[8], ".\r");
        // The only end marker is at the last five bytes, so no field closed the data before the
        // real end.
        EXPECT_EQ(data.indexOf("\r\n.\r\n"), data.size() - 5);
    }
}

namespace {

// Chunks are fed in order. `replies` lists what next() must give back, and `malformed` says
// whether any next() call must answer Malformed.
struct ReaderCase {
    const char* what;
    std::vector<QByteArray> chunks;
    std::vector<std::pair<int, QStringList>> replies; // complete replies, in order
    bool malformed;
};

// One chunk per byte, so that every boundary falls inside a code, a line or a line ending.
std::vector<QByteArray> bytewise(const QByteArray& bytes) {
    std::vector<QByteArray> out;
    for (char c : bytes)
        out.emplace_back(1, c);
    return out;
}

} // namespace

TEST(SmtpReplyReader, AssemblesWholeRepliesFromAnyPieces) {
    // From the cases: a bare LF ends a line, and a code alone gives an empty line text. A reply
    // not yet finished waits and is not a fault. Codes outside range, a continuation with another
    // code, and a line past kMaxLine without an end are faults. Replies read before a fault are
    // still handed out. kMaxReply/7+1 lines of seven bytes go past kMaxReply.
    const std::vector<ReaderCase> cases = {
        {"multi-line reply byte by byte",
         bytewise("250-test.invalid\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n"),
         {{250, {"test.invalid", "STARTTLS", "AUTH LOGIN"}}},
         false},
        {"split inside the code", {"22", "0 ready\r", "\n"}, {{220, {"ready"}}}, false},
        {"two replies in one piece",
         {"334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n"},
         {{334, {"VXNlcm5hbWU6"}}, {334, {"UGFzc3dvcmQ6"}}},
         false},
        {"bare line feeds and a code alone", {"250-a\n250\n"}, {{250, {"a", ""}}}, false},
        {"unfinished reply waits", {"250-a\r\n250-b\r\n"}, {}, false},
        {"no code", {"hello\r\n"}, {}, true},
        {"too short", {"25\r\n"}, {}, true},
        {"bad separator", {"250x\r\n"}, {}, true},
        {"code out of range", {"650 x\r\n"}, {}, true},
        {"continuation changes code", {"250-a\r\n251 b\r\n"}, {}, true},
        {"endless line", {QByteArray(SmtpReplyReader::kMaxLine + 10, 'a')}, {}, true},
        {"replies before a fault are taken first", {"220 a\r\n250 b\r\nxyz\r\n"}, {{220, {"a"}}, {250, {"b"}}}, true},
        {"a reply past its size limit",
         {QByteArray("250-x\r\n").repeated(SmtpReplyReader::kMaxReply / 7 + 1)},
         {},
         true},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpReplyReader reader;
        std::vector<std::pair<int, QStringList>> got;
        bool malformed = false;
        for (const QByteArray& chunk : c.chunks) {
            reader.append(chunk);
            SmtpReply reply;
            SmtpReplyReader::Result result;
            // After each chunk, every whole reply is taken until next() answers something other
            // than Reply.
            while ((result = reader.next(reply)) == SmtpReplyReader::Result::Reply)
                got.emplace_back(reply.code, reply.lines);
            // Kept once set, so a fault in an early chunk is not hidden by a later one.
            malformed = malformed || result == SmtpReplyReader::Result::Malformed;
        }
        EXPECT_EQ(malformed, c.malformed);
        EXPECT_EQ(got, c.replies);
    }
}

TEST(SmtpReplyReader, ALongReplyInSmallPiecesIsAssembledWhole) {
    // Just under the reply limit, seven bytes at a time: every line kept, in order, and the next reply after it.
    QByteArray bytes;
    QStringList lines;
    // Lines are added until the bytes are within 64 of kMaxReply, then "250 end" closes the reply
    // and a second reply follows.
    while (bytes.size() < SmtpReplyReader::kMaxReply - 64) {
        lines += "line " + QString::number(lines.size());
        bytes += "250-" + lines.last().toLatin1() + "\r\n";
    }
    lines += "end";
    bytes += "250 end\r\n354 go\r\n";
    SmtpReplyReader reader;
    std::vector<SmtpReply> got;
    // Seven-byte pieces fall across line ends and CRLF pairs at many points.
    for (qsizetype pos = 0; pos < bytes.size(); pos += 7) {
        reader.append(bytes.mid(pos, 7));
        SmtpReply reply;
        while (reader.next(reply) == SmtpReplyReader::Result::Reply)
            got.push_back(reply);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, 250);
    EXPECT_EQ(got[0].lines, lines);
    EXPECT_EQ(got[1].code, 354);
    // Both replies have been used up, so nothing is left waiting.
    EXPECT_FALSE(reader.hasPendingBytes());
}

TEST(SmtpReplyReader, KnowsWhenBytesWaitAfterAReply) {
    SmtpReplyReader reader;
    // The second reply has no line end, so after the first reply its bytes are still pending.
    reader.append("220 go ahead\r\n250 injected");
    SmtpReply reply;
    ASSERT_EQ(reader.next(reply), SmtpReplyReader::Result::Reply);
    EXPECT_TRUE(reader.hasPendingBytes());
    // clear drops everything that waits, whole or not.
    reader.clear();
    EXPECT_FALSE(reader.hasPendingBytes());
    reader.append("250-first line of a reply\r\n");
    EXPECT_EQ(reader.next(reply), SmtpReplyReader::Result::NeedMore);
    EXPECT_TRUE(reader.hasPendingBytes()); // a reply begun counts, though no reply is whole
    reader.clear();
    EXPECT_FALSE(reader.hasPendingBytes());
}

TEST(SmtpReply, SummaryIsOneReadableLine) {
    SmtpReply reply{535, {"5.7.8 Authentication\tcredentials invalid", "second"}};
    // The code, then the lines joined with " / ", with a tab turned into a space.
    EXPECT_EQ(reply.summary(), "535 5.7.8 Authentication credentials invalid / second");
    reply.lines = {QString(500, 'x')};
    // The summary is held to 200 characters however long the lines are.
    EXPECT_EQ(reply.summary().size(), 200);
}

TEST(ParseMailServer, HostAndOptionalPort) {
    struct Case {
        QString text;
        bool valid;
        QString host;
        int port;
    };
    // From the cases: port 25 when none is given, with white space around host and port dropped. A
    // port must be decimal digits only, from 1 to 65535, after exactly one colon. An empty host, a
    // space or a line break inside it is refused.
    const std::vector<Case> cases = {
        {"mail.example.org", true, "mail.example.org", 25},
        {"mail.example.org:2525", true, "mail.example.org", 2525},
        {" mail.example.org : 465 ", true, "mail.example.org", 465},
        {"127.0.0.1:65535", true, "127.0.0.1", 65535},
        {"mail.example.org:", false, {}, 0},
        {"mail.example.org:abc", false, {}, 0},
        {"mail.example.org:0", false, {}, 0},
        {"mail.example.org:65536", false, {}, 0},
        {"mail.example.org:99999999999", false, {}, 0},
        {"mail.example.org:25:26", false, {}, 0},
        {"mail.example.org:-25", false, {}, 0},
        {":25", false, {}, 0},
        {"", false, {}, 0},
        {"mail example.org", false, {}, 0},
        {"mail\r\n.example.org:25", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = parseMailServer(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            EXPECT_EQ(parsed->host, c.host);
            EXPECT_EQ(parsed->port, c.port);
        }
    }
}

TEST(MailSettingsProblem, RefusesWhatCouldBreakOrChangeTheExchange) {
    const MailSettings good{"mail.example.org:587", "player@example.org", "player",
                            "player@example.org",   "scores@example.org", "Score Keeper"};
    // An empty QString means no problem; any other text is the problem to show.
    EXPECT_EQ(mailSettingsProblem(good), QString());
    MailSettings emptyLoginAndName = good;
    emptyLoginAndName.login.clear();
    emptyLoginAndName.recipientName.clear();
    // An empty login and an empty recipient name are both allowed.
    EXPECT_EQ(mailSettingsProblem(emptyLoginAndName), QString());

    struct Case {
        const char* what;
        // A pointer to a member lets each case overwrite one field on a fresh copy of `good`
        // through `s.*c.field`.
        QString MailSettings::*field;
        QString value;
    };
    // The 255-character sender is one over the 254 that the last check accepts: 64 + 1 + 186 + 4.
    const std::vector<Case> cases = {
        {"no server", &MailSettings::server, ""},
        {"bad port", &MailSettings::server, "mail.example.org:smtp"},
        {"empty HELO name", &MailSettings::heloName, "  "},
        {"HELO name of two words", &MailSettings::heloName, "a b"},
        {"login with a line break", &MailSettings::login, "player\r\nRSET"},
        {"sender with a command", &MailSettings::sender, "a@b>\r\nRCPT TO:<x@y"},
        {"sender without @", &MailSettings::sender, "player"},
        {"sender with a bracket", &MailSettings::sender, "a@b>"},
        {"two recipients", &MailSettings::recipient, "a@b c@d"},
        {"empty recipient", &MailSettings::recipient, ""},
        {"recipient name with a header", &MailSettings::recipientName, "K\nBcc: x@y"},
        // The wire is 7-bit: an address or HELO name beyond ASCII would go out as other bytes than typed.
        {"sender beyond ASCII", &MailSettings::sender, "m\u00fcller@example.org"},
        {"recipient beyond ASCII", &MailSettings::recipient, "scores@b\u00fccher.example"},
        {"HELO name beyond ASCII", &MailSettings::heloName, "h\u00f6st.example.org"},
        {"sender of 255 characters", &MailSettings::sender, QString(64, 'p') + '@' + QString(186, 'e') + ".org"},
        // Names go in the mail's code page; what it lacks would arrive as question marks.
        {"login the code page cannot carry", &MailSettings::login, "\u5f20\u4e09"},
        {"recipient name the code page cannot carry", &MailSettings::recipientName, "Ay\u015fe"},
    };
    for (const Case& c : cases) {
        MailSettings s = good;
        s.*c.field = c.value;
        EXPECT_NE(mailSettingsProblem(s), QString()) << c.what;
    }
    // The problem names what cannot go.
    MailSettings umlaut = good;
    umlaut.sender = "m\u00fcller@example.org";
    EXPECT_TRUE(mailSettingsProblem(umlaut).contains("\u00fc")) << mailSettingsProblem(umlaut).toStdString();
    EXPECT_TRUE(mailSettingsProblem(umlaut).contains("ASCII")) << mailSettingsProblem(umlaut).toStdString();

    // What the wire carries as typed is taken: an address of 254 characters, names in the code page.
    MailSettings longest = good;
    longest.sender = QString(64, 'p') + '@' + QString(185, 'e') + ".org";
    longest.login = "Zo\u00eb";
    // A login beyond ASCII, a combining accent and a euro sign in the recipient name are all
    // taken.
    longest.recipientName = "Rene\u0301 \u00dcnal \u20ac";
    EXPECT_EQ(mailSettingsProblem(longest), QString());
}
