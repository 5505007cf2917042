// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score mail's content: the one body line built from the submission dialog's seven rows, and the message
// as it goes out after DATA (headers that declare the character set, an empty line, the body, the closing ".").

#include <QByteArray>
#include <QString>

#include <array>

namespace scores {

// The subject of every score mail.
inline const QString kScoreMailSubject = QStringLiteral("TopScore");

// What one row of the submission dialog shows: the chosen country (empty when none is chosen), the player's
// name and the score, as texts.
struct ScoreMailRow {
    QString country;
    QString name;
    QString score;
};

// The rows in the order the body carries them.
enum ScoreMailGame : int {
    kMailQuintet = 0, // dice game
    kMailGobble,      // maze chase
    kMailTumble,      // falling blocks
    kMailVermes,      // worm
    kMailBlackJack,
    kMailSolitaire,
    kMailHorseRace, // always "Nobody" and "0": the collection has no such game
    kScoreMailRowCount
};

using ScoreMailRows = std::array<ScoreMailRow, kScoreMailRowCount>;

// The body line: "[country][name][score]" for each row in row order, 21 groups, nothing between them, whatever
// the texts hold: a line break or other control character inside a text becomes a space, so the body stays one
// line, and "[" and "]" become "(" and ")", so that every group ends where a reader looks for its end (a name read
// from an older score file may hold brackets). Other texts stand as they are.
QString composeScoreMailBody(const ScoreMailRows& rows);

// The addresses, names and text of one message.
struct MailMessage {
    QString fromName; // display name of "From:"
    QString fromAddress;
    QString toName; // display name of "To:"
    QString toAddress;
    QString subject;
    QString body;
};

// Whether the server takes 8-bit data (it offered 8BITMIME and the MAIL command said BODY=8BITMIME).
enum class MailTransport { SevenBit, EightBit };

// The text sent after the server's 354: the "From:", "To:" and "Subject:" lines, then "MIME-Version",
// "Content-Type" (text/plain in windows-1252) and "Content-Transfer-Encoding", an empty line, the body, and
// the line "." that ends it. Text is in the Windows-1252 code page. A display name is kept as it stands, quoted
// when it holds specials or looks like an encoded word, or written as RFC 2047 encoded words when it holds bytes
// beyond ASCII or a word too long for a line; header lines are folded to 78 characters where they can be, and
// none passes 998 (the addresses are checked to 254 characters beforehand, see mailSettingsProblem). The body goes out
// byte for byte over 8-bit transport ("8bit"); otherwise as it stands when it is plain ASCII ("7bit") and in
// quoted-printable when it is not. Every line ends with CRLF, a line starting with "." gets another "." in front, and
// no CR or LF from a field reaches the wire.
QByteArray encodeMailData(const MailMessage& message, MailTransport transport);

// Replaces every control character (CR and LF among them) with a space.
QString singleLine(const QString& text);

// The text in the Windows-1252 code page the mail is written in, composed first; a character the page lacks
// becomes '?' (the settings are checked so that no name or address holds one).
QByteArray toMailBytes(const QString& text);

} // namespace scores
