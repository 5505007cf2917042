// SPDX-License-Identifier: GPL-3.0-or-later
// The SMTP exchange against a real SMTP server on 127.0.0.1 (Debian's aiosmtpd, with STARTTLS on a certificate
// made for the test) and against scripted servers that answer in pieces, wrongly, or not at all.

#include "smtp_test_support.h"

#include "scores/mail/base64.h"
#include "scores/mail/certificate_trust.h"
#include "scores/mail/mail_message.h"
#include "scores/mail/smtp_client.h"

#include "platform/atomic_file.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "tests/support/other_copy_lock.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>

#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

using namespace scores;
using namespace mailtest;

namespace {

// Collects the string items of a JSON array from the server's record. A value that is not an array
// gives an empty list, because toArray then returns an empty array, so a missing key reads as "no
// commands" rather than failing.
QStringList strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out += v.toString();
    return out;
}

// Builds the score body most exchanges send. Every row first gets an empty country, "Nobody" and
// "0". Then the quintet and solitaire rows get names beyond ASCII and real scores, so the body
// holds bytes that need 8-bit or encoded transport.
QString scoreBody() {
    ScoreMailRows rows;
    for (ScoreMailRow& row : rows)
        row = {QString(), "Nobody", "0"};
    // The expected body in the first exchange test puts this row first and the solitaire row sixth
    // of seven. Its ë and Ü must survive the trip to the mail reader.
    rows[kMailQuintet] = {"United States", "Zoë Ünal", "135"};
    rows[kMailSolitaire] = {"France", "Solitaire 1", "999"};
    return composeScoreMailBody(rows);
}

// Fixture for exchanges against servers that present the shared test certificate. SetUp fails the
// test when that certificate could not be made. Otherwise it teaches the client the test
// authority, so the certificate check passes without any question to the player.
class SmtpExchange : public testing::Test {
protected:
    void SetUp() override {
        if (!certificates().ok)
            FAIL() << certificates().error.toStdString();
        client.addCaCertificates({certificates().ca});
    }

    // Arguments for a server that offers TLS with the shared test certificate and key.
    // Case-specific flags, such as a login name, a port or a refusal, are appended after them.
    QStringList tlsServer(QStringList extra = {}) {
        return QStringList{"--cert", certificates().certPath, "--key", certificates().keyPath} + extra;
    }

    // One client per test, already trusting the test authority. Tests that need a client knowing
    // only the system's authorities build their own.
    SmtpClient client;
};

// The statuses a successful exchange reports, in this order. Tests compare the list whole, so
// adding or reordering a status step changes every test that uses it.
const QStringList kSuccessStatuses = {
    smtp_status::kConnecting,    smtp_status::kConnected,      smtp_status::kCheckUser,
    smtp_status::kCheckPassword, smtp_status::kSendingMessage, smtp_status::kSendSuccessful,
};

} // namespace

// Full exchange against the real server. It checks the command order, that the single login used
// LOGIN over an encrypted link, the envelope, the 8BITMIME option, and the message bytes exactly
// as received.
TEST_F(SmtpExchange, DeliversTheScoreMailOverStartTls) {
    // A login and a recipient name beyond plain ASCII, as a mail reader shows them.
    PythonSmtpServer server(tlsServer({"--login", "Zoë"}));
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    const QString body = scoreBody();
    MailSettings settings = settingsFor(server.port());
    settings.login = "Zoë";
    settings.recipientName = "Ünal, Score Keeper";
    const Outcome outcome = runExchange(client, settings, "secret", body);
    ASSERT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
    EXPECT_EQ(outcome.status, smtp_status::kSendSuccessful);
    EXPECT_EQ(outcome.statuses, kSuccessStatuses);

    const QJsonObject record = server.record();
    EXPECT_EQ(strings(record["commands"]),
              QStringList({"EHLO", "STARTTLS", "EHLO", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"}));
    const QJsonArray logins = record["logins"].toArray();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0]["login"].toString(), "Zoë");
    EXPECT_EQ(logins[0]["mechanism"].toString(), "LOGIN");
    EXPECT_TRUE(logins[0]["ok"].toBool());
    EXPECT_TRUE(logins[0]["encrypted"].toBool());

    const QJsonArray messages = record["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject message = messages[0].toObject();
    EXPECT_EQ(message["mail_from"].toString(), "player@example.org");
    EXPECT_EQ(strings(message["rcpt_tos"]), QStringList{"scores@example.org"});
    EXPECT_EQ(message["login"].toString(), "Zoë");
    EXPECT_EQ(strings(message["mail_options"]), QStringList{"BODY=8BITMIME"});
    // Names beyond ASCII go as windows-1252 Q-encoded words. ë becomes =EB, Ü becomes =DC, the
    // comma becomes =2C and spaces become underscores. The addresses in angle brackets stay plain.
    // The body follows the blank line unencoded, under 8bit, with one CRLF after it.
    EXPECT_EQ(message["data"].toString(), "From:=?windows-1252?Q?Zo=EB?= <player@example.org>\r\n"
                                          "To:=?windows-1252?Q?=DCnal=2C_Score_Keeper?= <scores@example.org>\r\n"
                                          "Subject: TopScore\r\n"
                                          "MIME-Version: 1.0\r\n"
                                          "Content-Type: text/plain; charset=windows-1252\r\n"
                                          "Content-Transfer-Encoding: 8bit\r\n"
                                          "\r\n" +
                                              body + "\r\n");
    // Each row composes to three bracketed fields: country, name and score. An empty country gives
    // "[]", so the seven rows make 21 fields with no separators between them.
    EXPECT_EQ(body, "[United States][Zoë Ünal][135][][Nobody][0][][Nobody][0][][Nobody][0][][Nobody][0]"
                    "[France][Solitaire 1][999][][Nobody][0]");
    // Python's mail parser reads the names and the body back.
    EXPECT_EQ(message["from_name"].toString(), "Zoë");
    EXPECT_EQ(message["to_name"].toString(), "Ünal, Score Keeper");
    EXPECT_EQ(message["text"].toString(), body);
}

// Implicit TLS on port 465: the expected commands have no STARTTLS and a single EHLO, because the
// link is encrypted from the first byte. The test is skipped where that low port cannot be bound.
TEST_F(SmtpExchange, DeliversOverImplicitTlsOnPort465) {
    PythonSmtpServer server(tlsServer({"--implicit-tls", "--port", "465"}));
    if (!server.started())
        GTEST_SKIP() << "port 465 of 127.0.0.1 cannot be listened on here";
    // The settings differ only in the port, so a successful send means the client chooses implicit
    // TLS from port 465 alone.
    const Outcome outcome = runExchange(client, settingsFor(465), "secret", scoreBody());
    EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
    const QJsonObject record = server.record();
    EXPECT_EQ(strings(record["commands"]), QStringList({"EHLO", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"}));
    EXPECT_EQ(record["messages"].toArray().size(), 1);
}

// Each refusal must end the exchange with the server's reply code in the status. One login is
// recorded in both cases. The wrong password is tried once and not retried, and the refused
// recipient comes after a login that succeeded. DATA is never reached.
TEST_F(SmtpExchange, ServerRefusalsEndTheExchangeShowingTheReply) {
    struct Case {
        const char* what;
        QStringList serverArguments;
        QString password;
        QString statusPart;
        int logins;
    };
    const std::vector<Case> cases = {
        {"wrong password", {}, "wrong", "535", 1},
        {"refused recipient", {"--refuse-recipient", "scores@example.org"}, "secret", "550", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server per case, so each record holds only that case's commands, logins and
        // messages.
        PythonSmtpServer server(tlsServer(c.serverArguments));
        ASSERT_TRUE(server.started()) << server.failure().toStdString();
        const Outcome outcome = runExchange(client, settingsFor(server.port()), c.password, scoreBody());
        ASSERT_TRUE(outcome.finished);
        EXPECT_FALSE(outcome.sent);
        EXPECT_TRUE(outcome.status.contains(c.statusPart)) << outcome.status.toStdString();
        EXPECT_FALSE(outcome.statuses.contains(smtp_status::kSendSuccessful));
        const QJsonObject record = server.record();
        EXPECT_EQ(record["logins"].toArray().size(), c.logins);
        EXPECT_TRUE(record["messages"].toArray().isEmpty());
        // A refusal at any earlier step must keep the client from going on to DATA.
        EXPECT_FALSE(strings(record["commands"]).contains("DATA"));
    }
}

// Settings that never passed the dialog (a settings file edited by hand): an address or HELO name beyond ASCII
// would reach the server as other bytes than typed, so the exchange sends nothing and reports failure.
TEST_F(SmtpExchange, AnAddressOrHeloNameBeyondAsciiIsRefusedBeforeAnythingIsSent) {
    // One server serves all three cases. The final check expects its command record to be empty,
    // so every case must be refused before the client says anything to the server.
    PythonSmtpServer server(tlsServer());
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    const struct {
        // A pointer to member picks which field a case overwrites, so one loop covers the sender,
        // the recipient and the HELO name in turn.
        QString MailSettings::*field;
        QString value;
    } cases[] = {
        {&MailSettings::sender, "m\u00fcller@example.org"},
        {&MailSettings::recipient, "scores@b\u00fccher.example"},
        {&MailSettings::heloName, "h\u00f6st.example.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        MailSettings settings = settingsFor(server.port());
        settings.*c.field = c.value;
        const Outcome outcome = runExchange(client, settings, "secret", scoreBody());
        ASSERT_TRUE(outcome.finished);
        EXPECT_FALSE(outcome.sent);
        EXPECT_TRUE(outcome.status.contains("ASCII")) << outcome.status.toStdString();
        EXPECT_FALSE(outcome.statuses.contains(smtp_status::kSendSuccessful));
    }
    // Checked once after the loop: no case may have sent a single command, not even EHLO.
    EXPECT_TRUE(strings(server.record()["commands"]).isEmpty());
}

// Names as a mail reader shows them: one shaped like an encoded word stays as typed, and a long name with a long
// word arrives whole in lines of at most 998 characters.
TEST_F(SmtpExchange, NamesArriveAsTypedWhateverTheirShapeOrLength) {
    // A login that already looks like an encoded word. The expected from_name is this text itself,
    // so the client must encode it like any other name rather than pass it through as if it were
    // already encoded.
    const QString shaped = "=?utf-8?B?ZXZpbA==?=";
    PythonSmtpServer server(tlsServer({"--login", shaped}));
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    MailSettings settings = settingsFor(server.port());
    settings.login = shaped;
    // The name runs to 1567 characters: "Keeper " is 7, the 160 repeats make a single
    // 960-character word, and the 40 repeats of " of the scores," add 600. The header therefore
    // has to be folded, and the long word split, to keep every line within the limit.
    settings.recipientName = "Keeper " + QString("Keeper").repeated(160) + QString(" of the scores,").repeated(40);
    const Outcome outcome = runExchange(client, settings, "secret", scoreBody());
    ASSERT_TRUE(outcome.sent) << outcome.status.toStdString();
    const QJsonArray messages = server.record()["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject message = messages[0].toObject();
    EXPECT_EQ(message["from_name"].toString(), shaped) << message["data"].toString().toStdString();
    EXPECT_EQ(message["to_name"].toString(), settings.recipientName);
    // Every line of the received data, split on CRLF, must be at most 998 characters, the SMTP
    // line limit, headers included.
    for (const QString& line : message["data"].toString().split("\r\n"))
        EXPECT_LE(line.size(), 998) << line.left(40).toStdString();
}

// With --close-at MAIL, the server drops the link when MAIL arrives, after a good login. The
// client must report the closed connection, and no message is recorded.
TEST_F(SmtpExchange, AServerThatClosesMidExchangeIsReported) {
    PythonSmtpServer server(tlsServer({"--close-at", "MAIL"}));
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    const Outcome outcome = runExchange(client, settingsFor(server.port()), "secret", scoreBody());
    ASSERT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(outcome.status, "The mail server closed the connection");
    EXPECT_TRUE(server.record()["messages"].toArray().isEmpty());
}

// Without a certificate the server offers no STARTTLS. The client must stop right after the first
// EHLO and never send AUTH, so the password never crosses an unencrypted link.
TEST_F(SmtpExchange, AServerWithoutEncryptionGetsNoPassword) {
    PythonSmtpServer server({}); // no certificate: no STARTTLS on offer
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    const Outcome outcome = runExchange(client, settingsFor(server.port()), "secret", scoreBody());
    ASSERT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(outcome.status, "The mail server offers no encryption, so the password was not sent");
    const QJsonObject record = server.record();
    EXPECT_EQ(strings(record["commands"]), QStringList{"EHLO"});
    EXPECT_TRUE(record["logins"].toArray().isEmpty());
}

// A client without the test authority meets the test certificate. The default question goes
// through the scripted prompts and is answered No. Nothing beyond STARTTLS reaches the server, no
// login is made, and nothing is remembered for this host and port.
TEST_F(SmtpExchange, AnUntrustedCertificateIsPutToTheUserAndNoSendsNothing) {
    PythonSmtpServer server(tlsServer());
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    platform::ScopedPrompts prompts; // the default question goes through the program's prompts
    prompts.script.answers = {platform::kNo};
    SmtpClient untrusting; // knows only the system's authorities
    const Outcome outcome = runExchange(untrusting, settingsFor(server.port()), "secret", scoreBody());
    ASSERT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(outcome.status, "The mail server's certificate was not trusted, so nothing was sent");
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].style,
              platform::kYesNo | platform::kQuestion | platform::kDefaultButton2); // Enter alone trusts nothing
    EXPECT_TRUE(prompts.script.asked[0].text.contains("issued by an authority this system does not trust"))
        << prompts.script.asked[0].text.toStdString();
    // The question shows the fingerprint, so the player can compare it with the one the server's
    // owner gives.
    EXPECT_TRUE(prompts.script.asked[0].text.contains(certificateFingerprint(certificates().cert)));
    EXPECT_EQ(strings(server.record()["commands"]), QStringList({"EHLO", "STARTTLS"}));
    EXPECT_TRUE(server.record()["logins"].toArray().isEmpty());
    EXPECT_FALSE(trustedCertificate("127.0.0.1", server.port()));
}

// The scripted greeting comes in two lines, and the EHLO and RCPT replies span several "250-"
// lines. The client must read a reply up to its last line, the one with a space after the code,
// before it sends the next command. Otherwise each later reply would be taken for the wrong
// command.
TEST_F(SmtpExchange, RepliesInPiecesAndOfSeveralLinesAreReadWhole) {
    const QByteArray login = QByteArray::fromStdString(Base64Encode("player"));
    const QByteArray password = QByteArray::fromStdString(Base64Encode("secret"));
    ScriptedSmtpServer server({
        {"220-test.invalid first line\r\n220 second line\r\n"},
        {"250-test.invalid\r\n250-PIPELINING\r\n250-STARTTLS\r\n250 8BITMIME\r\n"},
        {"220 2.0.0 Ready to start TLS\r\n", true},
        {"250-test.invalid\r\n250-8BITMIME\r\n250 AUTH LOGIN PLAIN\r\n"},
        {"334 VXNlcm5hbWU6\r\n"},
        {"334 UGFzc3dvcmQ6\r\n"},
        {"235 2.7.0 Authentication successful\r\n"},
        {"250 2.1.0 OK\r\n"},
        {"250-2.1.5 OK\r\n250 2.1.5 really\r\n"},
        {"354 End data with <CR><LF>.<CR><LF>\r\n"},
        {"250 2.0.0 Queued\r\n"},
        {"221 2.0.0 Bye\r\n", false, true},
    });
    ASSERT_TRUE(server.listening());
    const QString body = scoreBody();
    // The settings give the HELO name that appears as "quorrel.test" in the expected commands
    // below.
    const Outcome outcome = runExchange(client, settingsFor(server.serverPort()), "secret", body);
    EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
    EXPECT_EQ(outcome.statuses, kSuccessStatuses);
    // The expected lines, one per CRLF. AUTH LOGIN is chosen even though PLAIN is also offered.
    // The login and the password each go Base64-encoded on a line of their own. With ASCII names
    // the headers stay plain, and the body arrives as its Latin-1 bytes, followed by the ending
    // ".".
    EXPECT_EQ(server.received(), QList<QByteArray>({
                                     "EHLO quorrel.test",
                                     "STARTTLS",
                                     "EHLO quorrel.test",
                                     "AUTH LOGIN",
                                     login,
                                     password,
                                     "MAIL FROM:<player@example.org> BODY=8BITMIME",
                                     "RCPT TO:<scores@example.org>",
                                     "DATA",
                                     "From:player <player@example.org>",
                                     "To:Score Keeper <scores@example.org>",
                                     "Subject: TopScore",
                                     "MIME-Version: 1.0",
                                     "Content-Type: text/plain; charset=windows-1252",
                                     "Content-Transfer-Encoding: 8bit",
                                     "",
                                     body.toLatin1(),
                                     ".",
                                     "QUIT",
                                 }));
}

TEST_F(SmtpExchange, TheBodyGoesAs8BitOnlyToAServerThatTakesIt) {
    using Turn = ScriptedSmtpServer::Turn;
    // 8BITMIME counts only when the server offers it after encryption: what it said before may have been forged.
    const auto script = [](const QByteArray& ehloAfterTls) {
        // The first EHLO always offers 8BITMIME and STARTTLS. Only the EHLO after encryption
        // changes from case to case, and that is the one the client must go by.
        return QList<Turn>{{"220 t\r\n"},        {"250-t\r\n250-8BITMIME\r\n250 STARTTLS\r\n"},
                           {"220 go\r\n", true}, {ehloAfterTls},
                           {"334 x\r\n"},        {"334 y\r\n"},
                           {"235 ok\r\n"},       {"250 ok\r\n"},
                           {"250 ok\r\n"},       {"354 go\r\n"},
                           {"250 queued\r\n"},   {"221 bye\r\n", false, true}};
    };
    struct Case {
        const char* what;
        QByteArray ehloAfterTls;
        QByteArray mailFrom;
        QList<QByteArray> body; // the lines from Content-Transfer-Encoding to the "."
    };
    // With 8BITMIME, ë goes as the raw byte 0xEB and € as 0x80, its windows-1252 byte. Without it,
    // the body is quoted-printable, giving =EB and =80. In both cases the leading "." is doubled,
    // so the line cannot be read as the end of the data.
    const std::vector<Case> cases = {
        {"8BITMIME offered",
         "250-t\r\n250-8BITMIME\r\n250 AUTH LOGIN\r\n",
         "MAIL FROM:<player@example.org> BODY=8BITMIME",
         {"Content-Transfer-Encoding: 8bit", "", "..[Zo\xeb][\x80]", "."}},
        {"8BITMIME not offered",
         "250-t\r\n250 AUTH LOGIN\r\n",
         "MAIL FROM:<player@example.org>",
         {"Content-Transfer-Encoding: quoted-printable", "", "..[Zo=EB][=80]", "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSmtpServer server(script(c.ehloAfterTls));
        ASSERT_TRUE(server.listening());
        // The body starts with a dot and holds one character of Latin-1 and one found only in
        // windows-1252. This exercises dot-stuffing and both encodings in a single line.
        const Outcome outcome = runExchange(client, settingsFor(server.serverPort()), "secret", ".[Zoë][€]");
        EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
        const QList<QByteArray> received = server.received();
        EXPECT_TRUE(received.contains(c.mailFrom));
        // Six lines past DATA skips From, To, Subject, MIME-Version and Content-Type and lands on
        // Content-Transfer-Encoding. The comparison then runs through the ending ".".
        EXPECT_EQ(received.mid(received.indexOf("DATA") + 6, c.body.size()), c.body);
    }
}

// Each case scripts a server that goes wrong at one step and names the status the exchange must
// end with. lastLines says what the client must have sent last. loggedIn says whether the Base64
// password should appear among the received lines. Only the DATA case expects it.
TEST_F(SmtpExchange, EachStepAcceptsOnlyTheReplyItExpects) {
    using Turn = ScriptedSmtpServer::Turn;
    const Turn greeting{"220 test.invalid\r\n"};
    const Turn ehloTls{"250-test.invalid\r\n250 STARTTLS\r\n"};
    const Turn startTls{"220 go\r\n", true};
    const Turn ehlo{"250-test.invalid\r\n250 AUTH LOGIN PLAIN\r\n"};
    // Replies through login, MAIL and RCPT, so the next turn answers DATA.
    const QList<Turn> upToData = {
        greeting,       ehloTls,        startTls,      ehlo, {"334 VXNlcm5hbWU6\r\n"}, {"334 UGFzc3dvcmQ6\r\n"},
        {"235 ok\r\n"}, {"250 ok\r\n"}, {"250 ok\r\n"}};
    struct Case {
        const char* what;
        QList<Turn> script;
        QString status;
        QList<QByteArray> lastLines; // what the client sent last
        bool loggedIn = false;       // the fault comes after a proper login
    };
    // The "wrong step" case answers AUTH LOGIN with 250 where 334 is expected, and the login is
    // refused even though 250 means success elsewhere. In the out-of-turn cases two replies come
    // in one piece, and the second answers a command not yet sent. EHLO refused leads to HELO,
    // which cannot offer STARTTLS. Bytes that follow the STARTTLS go-ahead before the handshake
    // must be refused rather than read as replies.
    const std::vector<Case> cases = {
        {"greeting refused", {{"554 no service\r\n"}}, "The mail server refused the connection: 554 no service", {}},
        {"a greeting cut short", {{"22", false, true}}, "The mail server closed the connection", {}},
        {"not SMTP", {{"HTTP/1.1 400 Bad Request\r\n"}}, "The mail server's answer is not SMTP", {}},
        {"an accepted code at the wrong step",
         {greeting, ehloTls, startTls, ehlo, {"250 ok\r\n"}},
         "The mail server refused the login: 250 ok",
         {"EHLO quorrel.test", "AUTH LOGIN"}},
        {"a second greeting where the EHLO answer belongs",
         {{"220 one\r\n220 two\r\n", false, false, true}},
         "The mail server answered out of turn, before the command it answers",
         {}},
        {"the message's acceptance together with DATA's go-ahead",
         upToData + QList<Turn>{{"354 go ahead\r\n250 2.0.0 Queued\r\n", false, false, true}},
         "The mail server answered out of turn, before the command it answers",
         {"DATA"},
         true},
        {"a login offered by no AUTH after encryption",
         {greeting, ehloTls, startTls, {"250-test.invalid\r\n250 8BITMIME\r\n"}},
         "The mail server offers no login (AUTH), so the password was not sent",
         {"STARTTLS", "EHLO quorrel.test"}},
        {"EHLO refused, HELO offers no encryption",
         {greeting, {"502 5.5.1 unknown command\r\n"}, {"250 test.invalid\r\n"}},
         "The mail server offers no encryption, so the password was not sent",
         {"EHLO quorrel.test", "HELO quorrel.test"}},
        {"data slipped in after the STARTTLS go-ahead",
         {greeting, ehloTls, {"220 go\r\n250-AUTH LOGIN\r\n"}},
         "The mail server sent data before encryption started",
         {"STARTTLS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSmtpServer server(c.script);
        ASSERT_TRUE(server.listening());
        const Outcome outcome = runExchange(client, settingsFor(server.serverPort()), "secret", "[body]");
        ASSERT_TRUE(outcome.finished);
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.status, c.status);
        const QList<QByteArray> received = server.received();
        // Compares the tail of what the server received. With an empty lastLines, mid(size) is
        // empty too, so those cases check nothing about the tail.
        EXPECT_EQ(received.mid(received.size() - c.lastLines.size()), c.lastLines);
        // The Base64 of "secret" shows up only if the client actually sent the password. This
        // guards against a login slipping out ahead of a fault.
        EXPECT_EQ(received.contains(QByteArray::fromStdString(Base64Encode("secret"))), c.loggedIn);
    }
}

TEST_F(SmtpExchange, ASilentServerEndsTheStepAtTheTimeLimit) {
    using Turn = ScriptedSmtpServer::Turn;
    // The real limit stays far away; the test ends the step itself once the server has gone silent.
    client.setStepTimeout(std::chrono::milliseconds(60000));
    // An empty Turn is a step where the server sends nothing at all. "no greeting" is a server
    // that accepts the link and stays silent. The second case goes silent after the message's
    // ending.
    const std::vector<std::pair<const char*, QList<Turn>>> cases = {
        {"no greeting", {{}}},
        {"no answer to the message's end",
         {{"220 t\r\n"},
          {"250-t\r\n250 STARTTLS\r\n"},
          {"220 go\r\n", true},
          {"250-t\r\n250 AUTH LOGIN\r\n"},
          {"334 x\r\n"},
          {"334 y\r\n"},
          {"235 ok\r\n"},
          {"250 ok\r\n"},
          {"250 ok\r\n"},
          {"354 go\r\n"},
          {}}},
    };
    for (const auto& [what, script] : cases) {
        SCOPED_TRACE(what);
        ScriptedSmtpServer server(script);
        ASSERT_TRUE(server.listening());
        // A spy per case, because the same client runs both cases.
        QSignalSpy finished(&client, &scores::SmtpClient::finished);
        client.send(settingsFor(server.serverPort()), "secret", scores::kScoreMailSubject, "[body]");
        // Waits for the exchange to reach the silent step: events, not a timer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.scriptDone() && client.awaitingReply(); }, 20000));
        EXPECT_TRUE(finished.isEmpty());
        // expireStep ends the awaited step as if its timeout had passed. finished is checked right
        // after, without waiting, so it must be emitted once, from within this call, with the
        // timeout status.
        client.expireStep();
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(finished[0][0].toBool());
        EXPECT_EQ(finished[0][1].toString(), "The mail server did not answer in time");
    }
}

// A listener on port 0 gets a free port and closes when it goes out of scope. Connecting there
// afterwards is then refused, unless something else takes the port meanwhile.
TEST_F(SmtpExchange, ConnectionProblemsAreReported) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    struct Case {
        QString server;
        QString status;
    };
    // A host label longer than 63 characters is refused before any name lookup leaves the machine.
    const QString unknownHost = QString(64, 'a') + ".invalid";
    // 99999 lies above the highest port, 65535, and "smtp" is a name, not a number. Both are
    // refused as a malformed server setting before any connection. After every case the client
    // must no longer be busy, so one failure leaves it ready for the next send.
    const std::vector<Case> cases = {
        {"127.0.0.1:" + QString::number(closedPort),
         "The mail server refused the connection (127.0.0.1:" + QString::number(closedPort) + ")"},
        {unknownHost + ":25", "Mail server not found: " + unknownHost},
        {"127.0.0.1:99999", "The mail server must be a host name, optionally followed by \":\" and a port"},
        {"127.0.0.1:smtp", "The mail server must be a host name, optionally followed by \":\" and a port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        MailSettings settings = settingsFor(25);
        settings.server = c.server;
        const Outcome outcome = runExchange(client, settings, "secret", "[body]");
        ASSERT_TRUE(outcome.finished);
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_FALSE(client.isBusy());
    }
}

// The first send waits on a server that never greets. The second send must drop it and start over,
// so the single finished signal belongs to the second send, and only "[second]" reaches the real
// server.
TEST_F(SmtpExchange, ASecondSendStartsOverAndTheFirstNeverFinishes) {
    // A single empty turn: the server accepts the connection and never says anything.
    ScriptedSmtpServer silent(QList<ScriptedSmtpServer::Turn>{ScriptedSmtpServer::Turn{}});
    PythonSmtpServer server(tlsServer());
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    QSignalSpy finished(&client, &SmtpClient::finished);
    client.send(settingsFor(silent.serverPort()), "secret", kScoreMailSubject, "[first]");
    EXPECT_TRUE(client.isBusy());
    const Outcome outcome = runExchange(client, settingsFor(server.port()), "secret", "[second]");
    EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
    EXPECT_EQ(finished.size(), 1);
    const QJsonArray messages = server.record()["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0]["data"].toString().endsWith("\r\n\r\n[second]\r\n"));
}

// Once the server has accepted the message with 250, whatever follows QUIT counts as success. That
// covers garbage, garbage in the same piece as the acceptance, a refusal, or a dropped link,
// because the mail has already been taken.
TEST_F(SmtpExchange, AfterTheMessageIsAcceptedAnyAnswerToQuitIsSuccess) {
    using Turn = ScriptedSmtpServer::Turn;
    // Replies through the 354 go-ahead to DATA, so each tail starts with the answer to the message
    // itself.
    const QList<Turn> upToMessage = {
        {"220 t\r\n"},        {"250-t\r\n250 STARTTLS\r\n"},
        {"220 go\r\n", true}, {"250-t\r\n250 AUTH LOGIN\r\n"},
        {"334 x\r\n"},        {"334 y\r\n"},
        {"235 ok\r\n"},       {"250 ok\r\n"},
        {"250 ok\r\n"},       {"354 go\r\n"},
    };
    const std::vector<std::pair<const char*, QList<Turn>>> cases = {
        {"not SMTP", {{"250 2.0.0 Queued\r\n"}, {"HTTP/1.1 400 Bad Request\r\n"}}},
        {"not SMTP in the same piece as the acceptance", {{"250 2.0.0 Queued\r\nxyz\r\n", false, false, true}}},
        {"a refusal", {{"250 2.0.0 Queued\r\n"}, {"500 what\r\n"}}},
        {"the connection closed", {{"250 2.0.0 Queued\r\n"}, {"", false, true}}},
    };
    for (const auto& [what, tail] : cases) {
        SCOPED_TRACE(what);
        ScriptedSmtpServer server(upToMessage + tail);
        ASSERT_TRUE(server.listening());
        const Outcome outcome = runExchange(client, settingsFor(server.serverPort()), "secret", "[body]");
        ASSERT_TRUE(outcome.finished);
        EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
        EXPECT_EQ(outcome.status, smtp_status::kSendSuccessful);
    }
}

// The send without a password makes the client emit passwordNeeded when it needs one. The handler
// records the server's commands at that moment and answers at once. Without encryption on offer,
// the client must never ask. With it, the client asks only after the second EHLO has shown AUTH
// over TLS.
TEST_F(SmtpExchange, ThePasswordIsAskedOnlyOnceTheServerOffersALoginOverEncryption) {
    // No password given: the client asks for it when it is about to be used.
    struct Case {
        const char* what;
        QStringList serverArguments;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"no encryption on offer", {}, false},
        {"STARTTLS and AUTH", tlsServer(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PythonSmtpServer server(c.serverArguments);
        ASSERT_TRUE(server.started()) << server.failure().toStdString();
        QStringList commandsWhenAsked;
        const auto connection = QObject::connect(&client, &SmtpClient::passwordNeeded, [&] {
            commandsWhenAsked = strings(server.record()["commands"]);
            EXPECT_TRUE(client.awaitingPassword());
            client.providePassword("secret");
        });
        QSignalSpy finished(&client, &SmtpClient::finished);
        client.send(settingsFor(server.port()), kScoreMailSubject, "[body]");
        ASSERT_TRUE(finished.wait(60000));
        QObject::disconnect(connection);
        // An empty commandsWhenAsked stands for "never asked". This relies on the record holding
        // at least EHLO by the time a question can come.
        EXPECT_EQ(!commandsWhenAsked.isEmpty(), c.asked);
        EXPECT_EQ(finished[0][0].toBool(), c.asked) << finished[0][1].toString().toStdString();
        if (c.asked) {
            // The question comes after the EHLO that follows encryption, before AUTH is sent.
            EXPECT_EQ(commandsWhenAsked, QStringList({"EHLO", "STARTTLS", "EHLO"}));
        }
    }
}

TEST_F(SmtpExchange, AWithheldPasswordEndsTheExchangeWithoutALogin) {
    PythonSmtpServer server(tlsServer());
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    QSignalSpy finished(&client, &SmtpClient::finished);
    // Withholding the password must end the exchange with its own status, and AUTH must never be
    // sent.
    const auto connection = QObject::connect(&client, &SmtpClient::passwordNeeded, [&] { client.withholdPassword(); });
    client.send(settingsFor(server.port()), kScoreMailSubject, "[body]");
    ASSERT_TRUE(finished.wait(60000));
    QObject::disconnect(connection);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_EQ(finished[0][1].toString(), "No password was given, so nothing was sent");
    EXPECT_FALSE(strings(server.record()["commands"]).contains("AUTH"));
}

namespace {

// A client that knows only the system's authorities, with the certificate question answered from a script.
struct QuestionRig {
    // The asker records each question and answers with the front of the queue, removing it. An
    // empty queue answers No, so an unplanned question sends nothing.
    QuestionRig() {
        client.setCertificateAsker([this](const QString& question) {
            questions += question;
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return yes;
        });
    }
    SmtpClient client;
    QStringList questions;
    std::deque<bool> answers;
};

// Like tlsServer, but with a chosen self-signed certificate instead of the shared one.
QStringList serverWith(const SelfSigned& certificate, QStringList extra = {}) {
    return QStringList{"--cert", certificate.certPath, "--key", certificate.keyPath} + extra;
}

// The certificate's date in UTC, in the same form the question shows after "Valid from" and "to".
QString day(const QDateTime& when) {
    return when.toUTC().toString("yyyy-MM-dd");
}

} // namespace

// Two self-signed certificates for the same host, with different fingerprints. The first is
// accepted once, remembered, and the next send asks nothing. A server with the second certificate
// on the same port is questioned again as CHANGED, showing both fingerprints. After No, the
// earlier trust stays as it was.
TEST(CertificateQuestion, AskedOnceRememberedAndAskedAgainWhenTheCertificateChanges) {
    const SelfSigned first = makeSelfSigned("127.0.0.1");
    const SelfSigned second = makeSelfSigned("127.0.0.1");
    ASSERT_TRUE(first.ok && second.ok) << first.error.toStdString() << second.error.toStdString();
    QuestionRig rig;
    quint16 port = 0;
    {
        PythonSmtpServer server(serverWith(first));
        ASSERT_TRUE(server.started()) << server.failure().toStdString();
        port = server.port();
        ASSERT_FALSE(trustedCertificate("127.0.0.1", port));

        rig.answers = {true};
        Outcome outcome = runExchange(rig.client, settingsFor(port), "secret", "[first]");
        EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
        ASSERT_EQ(rig.questions.size(), 1);
        const QString& question = rig.questions[0];
        for (const QString& part :
             {"127.0.0.1:" + QString::number(port), QString("it is self-signed"), QString("Subject: "),
              QString("Subject: CN=127.0.0.1, O=Quorrel Test"), "Valid from " + day(first.cert.effectiveDate()),
              " to " + day(first.cert.expiryDate()), "SHA-256 fingerprint: " + certificateFingerprint(first.cert)})
            EXPECT_TRUE(question.contains(part)) << part.toStdString() << "\n" << question.toStdString();
        EXPECT_FALSE(question.contains("CHANGED"));
        // SHA-256 gives 32 bytes. Each is shown as two hex digits, with 31 colons between them: 64
        // + 31 = 95 characters.
        EXPECT_EQ(certificateFingerprint(first.cert).size(), 32 * 3 - 1);
        ASSERT_TRUE(trustedCertificate("127.0.0.1", port));
        EXPECT_EQ(trustedCertificate("127.0.0.1", port)->fingerprint, certificateFingerprint(first.cert));

        // The second send asks nothing.
        outcome = runExchange(rig.client, settingsFor(port), "secret", "[second]");
        EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
        EXPECT_EQ(rig.questions.size(), 1);
        EXPECT_EQ(server.record()["messages"].toArray().size(), 2);
    }
    {
        // Another certificate on the same port: asked again, and after No the server gets nothing more.
        PythonSmtpServer server(serverWith(second, {"--port", QString::number(port)}));
        ASSERT_TRUE(server.started()) << server.failure().toStdString();
        rig.answers = {false};
        const Outcome outcome = runExchange(rig.client, settingsFor(port), "secret", "[third]");
        ASSERT_TRUE(outcome.finished);
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.status, "The mail server's certificate was not trusted, so nothing was sent");
        ASSERT_EQ(rig.questions.size(), 2);
        EXPECT_TRUE(rig.questions[1].contains("CHANGED"));
        EXPECT_TRUE(rig.questions[1].contains(certificateFingerprint(second.cert)));
        EXPECT_TRUE(rig.questions[1].contains("trusted before: " + certificateFingerprint(first.cert)));
        const QJsonObject record = server.record();
        EXPECT_EQ(strings(record["commands"]), QStringList({"EHLO", "STARTTLS"}));
        EXPECT_TRUE(record["logins"].toArray().isEmpty());
        EXPECT_TRUE(record["messages"].toArray().isEmpty());
        EXPECT_EQ(trustedCertificate("127.0.0.1", port)->fingerprint, certificateFingerprint(first.cert));
    }
    // Removes the remembered trust, so later tests start with none for this port.
    EXPECT_TRUE(forgetTrustedCertificate("127.0.0.1", port));
}

// Yes while the certificate cannot be remembered (another copy keeps the settings file locked, or the file is
// damaged): the mail goes, the player hears why the next send asks again, and it does.
TEST(CertificateQuestion, ATrustThatCannotBeRememberedIsTold) {
    // Yes is given while the settings file cannot be written. The mail still goes, and the
    // program's own prompt says why the trust was not kept. The next send asks again and then
    // remembers, with no second notice.
    const SelfSigned certificate = makeSelfSigned("127.0.0.1");
    ASSERT_TRUE(certificate.ok) << certificate.error.toStdString();
    const std::string settings = (platform::settingsFolder() + "/settings.ini").toStdString();
    struct Case {
        const char* what;
        // The returned pointer keeps the file unwritable for as long as it lives. It is released
        // at the end of the inner block, before the second send.
        std::function<std::shared_ptr<void>()> hold; // keeps the settings file from being written while it lives
        QString why;
    };
    const Case cases[] = {
        {"another copy keeps the file", [&] { return std::make_shared<test_support::OtherCopyLock>(settings); },
         "Another copy of the program is using the settings file"},
        {"the file is damaged",
         [&] {
             // The quote opened in the value is never closed, so the file can no longer be read as
             // settings.
             EXPECT_TRUE(platform::writeFileAtomically(settings, "[Quorrel]\nName=\"open\n"));
             // A null pointer with a deleter: shared_ptr still calls the deleter when the last
             // owner goes, so the damaged file is removed at the end of the block.
             return std::shared_ptr<void>(nullptr, [&](void*) { std::filesystem::remove(settings); });
         },
         "The settings file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PythonSmtpServer server(serverWith(certificate));
        ASSERT_TRUE(server.started()) << server.failure().toStdString();
        QuestionRig rig;
        // The certificate question goes through the rig's asker, not through the prompts. The
        // prompts therefore capture only the notice that the trust could not be remembered.
        platform::ScopedPrompts prompts;
        {
            const std::shared_ptr<void> held = c.hold();
            rig.answers = {true};
            const Outcome outcome = runExchange(rig.client, settingsFor(server.port()), "secret", "[first]");
            EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
        }
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        const QString told = prompts.script.asked[0].text;
        EXPECT_TRUE(told.startsWith("The certificate could not be remembered, so the next send to 127.0.0.1:" +
                                    QString::number(server.port()) + " asks again. " + c.why))
            << told.toStdString();
        EXPECT_FALSE(trustedCertificate("127.0.0.1", server.port()));
        rig.answers = {true};
        const Outcome again = runExchange(rig.client, settingsFor(server.port()), "secret", "[second]");
        EXPECT_TRUE(again.sent) << again.status.toStdString();
        EXPECT_EQ(rig.questions.size(), 2);
        EXPECT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_TRUE(trustedCertificate("127.0.0.1", server.port()));
        EXPECT_TRUE(forgetTrustedCertificate("127.0.0.1", server.port()));
    }
}

TEST(CertificateQuestion, ANameMismatchIsExcusedOnlyWhenItWasAccepted) {
    const SelfSigned elsewhere = makeSelfSigned("mail.example.org");
    ASSERT_TRUE(elsewhere.ok) << elsewhere.error.toStdString();
    PythonSmtpServer server(serverWith(elsewhere));
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    // This very certificate was trusted before, but without its name fault.
    const QString fingerprint = certificateFingerprint(elsewhere.cert);
    ASSERT_TRUE(trustCertificate("127.0.0.1", server.port(), {fingerprint, {"SelfSignedCertificate"}}));

    QuestionRig rig;
    rig.answers = {true};
    Outcome outcome = runExchange(rig.client, settingsFor(server.port()), "secret", "[body]");
    EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
    ASSERT_EQ(rig.questions.size(), 1);
    EXPECT_TRUE(rig.questions[0].contains("made out for mail.example.org, not for 127.0.0.1"))
        << rig.questions[0].toStdString();
    EXPECT_TRUE(rig.questions[0].contains("now has a fault you have not accepted"));
    const auto trusted = trustedCertificate("127.0.0.1", server.port());
    ASSERT_TRUE(trusted);
    EXPECT_TRUE(trusted->accepted.contains("HostNameMismatch"));

    outcome = runExchange(rig.client, settingsFor(server.port()), "secret", "[body]");
    EXPECT_TRUE(outcome.sent) << outcome.status.toStdString();
    EXPECT_EQ(rig.questions.size(), 1);
    EXPECT_TRUE(forgetTrustedCertificate("127.0.0.1", server.port()));
}

// excuses is true only when the presented certificate has the remembered fingerprint and every
// fault it shows is among that entry's accepted faults. A new name or expiry fault, or another
// certificate, is not excused.
TEST(CertificateQuestion, ARememberedCertificateExcusesOnlyItsOwnAcceptedFaults) {
    const SelfSigned one = makeSelfSigned("127.0.0.1");
    const SelfSigned other = makeSelfSigned("127.0.0.1");
    ASSERT_TRUE(one.ok && other.ok);
    const QString fp = certificateFingerprint(one.cert);
    using E = QSslError;
    struct Case {
        const char* what;
        std::optional<TrustedCertificate> trusted;
        QSslCertificate presented;
        QList<E::SslError> faults;
        bool excused;
    };
    const std::vector<Case> cases = {
        {"nothing remembered", std::nullopt, one.cert, {E::SelfSignedCertificate}, false},
        {"the same certificate and fault",
         TrustedCertificate{fp, {"SelfSignedCertificate"}},
         one.cert,
         {E::SelfSignedCertificate},
         true},
        {"another certificate",
         TrustedCertificate{fp, {"SelfSignedCertificate"}},
         other.cert,
         {E::SelfSignedCertificate},
         false},
        {"a name fault not accepted",
         TrustedCertificate{fp, {"SelfSignedCertificate"}},
         one.cert,
         {E::SelfSignedCertificate, E::HostNameMismatch},
         false},
        {"a name fault accepted",
         TrustedCertificate{fp, {"SelfSignedCertificate", "HostNameMismatch"}},
         one.cert,
         {E::SelfSignedCertificate, E::HostNameMismatch},
         true},
        {"expired since",
         TrustedCertificate{fp, {"SelfSignedCertificate"}},
         one.cert,
         {E::SelfSignedCertificate, E::CertificateExpired},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QSslError> errors;
        // Every fault is tied to the presented certificate, as the TLS layer would report it.
        for (E::SslError kind : c.faults)
            errors += QSslError(kind, c.presented);
        EXPECT_EQ(excuses(c.trusted, c.presented, errors), c.excused);
    }
}

// Trust is kept per host and port. Hosts holding '/', '=', ';' or letters beyond ASCII must still
// round-trip. Upper case finds the same entry. Forgetting one port leaves the other port of the
// same host untouched.
TEST(CertificateQuestion, RememberedPerHostAndPortWhateverTheHostName) {
    const TrustedCertificate a{"AA:BB", {"SelfSignedCertificate"}};
    const TrustedCertificate b{"CC:DD", {"SelfSignedCertificate", "HostNameMismatch"}};
    const QStringList hosts = {"mail.example.org", "odd/host=name;x", "\u00e9t\u00e9.example"};
    for (const QString& host : hosts) {
        SCOPED_TRACE(host.toStdString());
        ASSERT_TRUE(trustCertificate(host, 587, a));
        ASSERT_TRUE(trustCertificate(host, 465, b));
        EXPECT_EQ(trustedCertificate(host, 587), a);
        EXPECT_EQ(trustedCertificate(host.toUpper(), 587), a); // host names know no case
        EXPECT_EQ(trustedCertificate(host, 465), b);
        EXPECT_FALSE(trustedCertificate(host, 25));
        ASSERT_TRUE(forgetTrustedCertificate(host, 587));
        EXPECT_FALSE(trustedCertificate(host, 587));
        EXPECT_EQ(trustedCertificate(host, 465), b);
        ASSERT_TRUE(forgetTrustedCertificate(host, 465));
    }
    // "odd" is the start of "odd/host=name;x" up to its '/', and it must find nothing even though
    // the entry for that longer host was stored and forgotten above.
    EXPECT_FALSE(trustedCertificate("odd", 587)); // no key of one host reaches another's
}
