// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the SMTP tests run against: certificates made at test time, the Python SMTP server on 127.0.0.1, a
// scripted server for replies in pieces, and a helper that runs one exchange to its end.

#include "scores/mail/mail_settings.h"
#include "scores/mail/smtp_client.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace mailtest {

// A certificate authority and a server certificate for 127.0.0.1 signed by it, made by openssl.
struct Certificates {
    bool ok = false;
    QString error;
    QString caPath, certPath, keyPath;
    QSslCertificate ca;
    QSslCertificate cert;
    QSslKey key;
};
// Made once per test program, in a temporary folder.
const Certificates& certificates();

// A self-signed server certificate for `name` (an IP address or a host name), made by openssl; each call
// makes a new key and certificate.
struct SelfSigned {
    bool ok = false;
    QString error;
    QString certPath, keyPath;
    QSslCertificate cert;
};
SelfSigned makeSelfSigned(const QString& name);

// The Python SMTP server (aiosmtpd) of smtp_test_server.py, started with extra arguments.
class PythonSmtpServer {
public:
    explicit PythonSmtpServer(const QStringList& arguments);
    ~PythonSmtpServer();
    bool started() const { return m_port != 0; }
    QString failure() const { return m_failure; }
    quint16 port() const { return m_port; }
    // What the server has seen so far: "commands", "logins", "messages".
    QJsonObject record() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_failure;
};

// A server that plays a script. Each turn answers one thing the client did: the first the connection, the
// next ones each command line, the message (from DATA's go-ahead to its ".") counting as one. Replies go out
// one byte at a time, so the client receives them in pieces, unless a turn asks for one piece.
class ScriptedSmtpServer : public QTcpServer {
public:
    struct Turn {
        QByteArray reply;      // written as it stands (nothing when empty)
        bool startTls = false; // after the reply, start TLS as the server
        bool close = false;    // after the reply, close the connection
        bool whole = false;    // the reply in one write instead of byte by byte, so it arrives in one piece
    };
    explicit ScriptedSmtpServer(QList<Turn> script);
    bool listening() const { return isListening(); }
    // The lines the client sent, without their CRLF, the message's lines among them.
    QList<QByteArray> received() const { return m_received; }
    // Whether the script has been played to its end (every turn answered or passed).
    bool scriptDone() const { return m_script.isEmpty(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void onReadyRead();
    void play();

    QList<Turn> m_script;
    class QSslSocket* m_socket = nullptr;
    QByteArray m_buffer;
    QList<QByteArray> m_received;
    bool m_inData = false;
};

struct Outcome {
    bool finished = false;
    bool sent = false;
    QString status;
    QStringList statuses;
};

// Settings for a server on 127.0.0.1 at `port`, login "player".
scores::MailSettings settingsFor(quint16 port);

// Runs one exchange and waits (bounded) for its finished signal.
Outcome runExchange(scores::SmtpClient& client, const scores::MailSettings& settings, const QString& password,
                    const QString& body);

} // namespace mailtest
