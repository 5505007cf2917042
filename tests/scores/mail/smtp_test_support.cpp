// SPDX-License-Identifier: GPL-3.0-or-later
#include "smtp_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSslSocket>

#include "scores/mail/mail_message.h"

namespace mailtest {
namespace {

// Test support for SMTP client tests: it builds certificates with the openssl command line, starts
// an external Python SMTP server, and provides an in-process SMTP server that replays scripted
// replies. All generated files go into one temporary folder that lasts for the program's life.
// Helpers here return a result struct whose ok flag is set only after every step succeeds, with
// error holding openssl's stderr otherwise. runExchange drives a client send against either server
// and collects its status messages and final result.
bool runOpenssl(const QString& folder, const QStringList& arguments, QString& error) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = "openssl " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

// Where the test's certificates are made: a temporary folder for the test program's life.
QDir& certificateFolder() {
    // Both statics are created on the first call, so every certificate helper writes into the same
    // folder, which is removed when the program exits.
    static QTemporaryDir dir;
    static QDir folder(dir.path());
    return folder;
}

// Makes a CA, then a server key and signing request, then signs that request with the CA; any
// failed step returns with ok still false.
Certificates makeCertificates() {
    Certificates c;
    const QString d = certificateFolder().path();
    {
        // The extension file is closed at the end of this block, so its contents are complete
        // before openssl reads it for signing.
        QFile ext(d + "/server.ext");
        if (!ext.open(QIODevice::WriteOnly))
            return c;
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n");
    }
    // Shared options: a new unencrypted P-256 EC key.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};
    if (!runOpenssl(d,
                    QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Quorrel Test CA",
                                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                    "keyUsage=critical,keyCertSign,cRLSign"},
                    c.error) ||
        !runOpenssl(d,
                    QStringList{"req"} + ec +
                        QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                    c.error) ||
        !runOpenssl(d,
                    {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                     "-out", "server.pem", "-days", "2", "-extfile", "server.ext"},
                    c.error))
        return c;
    c.caPath = d + "/ca.pem";
    c.certPath = d + "/server.pem";
    c.keyPath = d + "/server.key";
    // An unreadable file yields an empty array, so fromData returns an empty list and the check
    // below reports it.
    const auto load = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QList<QSslCertificate> cas = QSslCertificate::fromData(load(c.caPath));
    const QList<QSslCertificate> certs = QSslCertificate::fromData(load(c.certPath));
    // Parsed as an EC key to match the curve requested from openssl.
    c.key = QSslKey(load(c.keyPath), QSsl::Ec);
    if (cas.isEmpty() || certs.isEmpty() || c.key.isNull()) {
        c.error = QStringLiteral("the certificates made by openssl do not load");
        return c;
    }
    c.ca = cas.first();
    c.cert = certs.first();
    c.ok = true;
    return c;
}

} // namespace

SelfSigned makeSelfSigned(const QString& name) {
    // The counter gives each call its own file stem (self1, self2, ...), so earlier certificates
    // are not overwritten.
    static int made = 0;
    SelfSigned s;
    const QString d = certificateFolder().path();
    const QString stem = "self" + QString::number(++made);
    const QString san = name.front().isDigit() ? "IP:" + name : "DNS:" + name;
    if (!runOpenssl(d,
                    {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                     stem + ".key", "-out", stem + ".pem", "-days", "2", "-subj", "/CN=" + name + "/O=Quorrel Test",
                     "-addext", "subjectAltName=" + san},
                    s.error))
        return s;
    s.certPath = d + "/" + stem + ".pem";
    s.keyPath = d + "/" + stem + ".key";
    QFile f(s.certPath);
    const QList<QSslCertificate> certs =
        f.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(f.readAll()) : QList<QSslCertificate>();
    if (certs.isEmpty()) {
        s.error = QStringLiteral("the self-signed certificate made by openssl does not load");
        return s;
    }
    s.cert = certs.first();
    s.ok = true;
    return s;
}

const Certificates& certificates() {
    // Initialised once, so openssl runs at most once per program and every caller gets the same
    // result, a failed one included.
    static const Certificates made = makeCertificates();
    return made;
}

PythonSmtpServer::PythonSmtpServer(const QStringList& arguments) {
    // The server's stderr goes straight to the test's stderr, leaving stdout for the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's Python modules are found by the system interpreter, whatever python3 comes first on PATH.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(QUORREL_SMTP_TEST_SERVER), "--record", m_dir.filePath("record.json")} +
                        arguments);
    // Reads until a newline arrives or 20 seconds pass with no output; a line such as "PORT 2525"
    // sets m_port to 2525.
    QByteArray out;
    while (!out.contains('\n') && m_process.waitForReadyRead(20000))
        out += m_process.readAllStandardOutput();
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (line.startsWith("PORT "))
        m_port = static_cast<quint16>(line.mid(5).toUInt());
    else
        m_failure = "the SMTP test server did not start: " + QString::fromLocal8Bit(out);
}

PythonSmtpServer::~PythonSmtpServer() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server stops when its input closes
    // Gives the server five seconds to exit on its own before killing it.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Returns an empty object when the record file is missing or does not hold a JSON object.
QJsonObject PythonSmtpServer::record() const {
    QFile f(m_dir.filePath("record.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

ScriptedSmtpServer::ScriptedSmtpServer(QList<Turn> script) : m_script(std::move(script)) {
    // Port 0 lets the system pick a free loopback port.
    listen(QHostAddress::LocalHost, 0);
}

// Each new connection replaces m_socket, so the script is played only to the latest client; the
// socket is a child of the server and is freed with it.
void ScriptedSmtpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setLocalCertificate(certificates().cert);
    socket->setPrivateKey(certificates().key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone); // the server asks the client for no certificate
    connect(socket, &QSslSocket::readyRead, this, &ScriptedSmtpServer::onReadyRead);
    m_socket = socket;
    // Plays the first turn straight away, which serves as the server's greeting.
    play();
}

void ScriptedSmtpServer::onReadyRead() {
    if (!m_socket)
        return;
    // Bytes accumulate until a CRLF arrives; a partial line stays buffered for the next read.
    m_buffer += m_socket->readAll();
    qsizetype end;
    // m_socket is checked on every pass because play may close the connection and null it.
    while (m_socket && (end = m_buffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        m_received += line;
        // Between a 354 reply and the lone "." line, message lines are recorded without advancing
        // the script.
        if (m_inData && line != ".")
            continue;
        m_inData = false;
        play();
    }
}

void ScriptedSmtpServer::play() {
    if (m_script.isEmpty() || !m_socket)
        return;
    // Each turn is used once; once the script is empty, received lines are still recorded but get
    // no reply.
    const Turn turn = m_script.takeFirst();
    if (turn.whole) {
        m_socket->write(turn.reply);
        m_socket->flush();
    } else {
        // Writes and flushes one byte at a time, so the client may receive the reply in many small
        // pieces.
        for (char c : turn.reply) {
            m_socket->write(&c, 1);
            m_socket->flush();
        }
    }
    if (turn.reply.startsWith("354"))
        m_inData = true;
    // Encryption starts only after the reply has been written in plain text.
    if (turn.startTls)
        m_socket->startServerEncryption();
    if (turn.close) {
        m_socket->disconnectFromHost();
        // Nulling the pointer stops any further reading or replies on this connection.
        m_socket = nullptr;
    }
}

scores::MailSettings settingsFor(quint16 port) {
    return {"127.0.0.1:" + QString::number(port),
            "quorrel.test",
            "player",
            "player@example.org",
            "scores@example.org",
            "Score Keeper"};
}

Outcome runExchange(scores::SmtpClient& client, const scores::MailSettings& settings, const QString& password,
                    const QString& body) {
    Outcome outcome;
    // The spy exists before send, so a finished signal emitted during send is caught, and the wait
    // is skipped if it already came.
    QSignalSpy finished(&client, &scores::SmtpClient::finished);
    const auto connection = QObject::connect(&client, &scores::SmtpClient::statusChanged,
                                             [&outcome](const QString& s) { outcome.statuses += s; });
    client.send(settings, password, scores::kScoreMailSubject, body);
    if (finished.isEmpty())
        finished.wait(60000);
    // Disconnected because the lambda holds a reference to the local outcome.
    QObject::disconnect(connection);
    // Only exactly one finished signal counts: argument 0 is success and argument 1 the final
    // status; a timeout leaves finished false.
    if (finished.size() == 1) {
        outcome.finished = true;
        outcome.sent = finished[0][0].toBool();
        outcome.status = finished[0][1].toString();
    }
    return outcome;
}

} // namespace mailtest
