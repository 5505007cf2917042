// SPDX-License-Identifier: GPL-3.0-or-later
#include "smtp_client.h"

#include "scores/mail/base64.h"
#include "scores/mail/certificate_trust.h"
#include "scores/mail/mail_message.h"

#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QWidget>

namespace scores {
namespace {

// Each credential goes out as one base64 line of its Windows-1252 bytes, the code page the
// settings check holds the login to. An "é" in the login is thus one byte before encoding.
QByteArray base64Line(const QString& text) {
    const QByteArray bytes = toMailBytes(text);
    return QByteArray::fromStdString(Base64Encode(std::string_view(bytes.constData(), bytes.size())));
}

// An extension's keyword is the text before the first blank and before any "=", compared without
// regard to case. "AUTH PLAIN LOGIN" and "AUTH=LOGIN" both match "AUTH".
bool offersExtension(const SmtpReply& ehlo, QLatin1String name) {
    // The first line greets; each further line names one extension ("AUTH=LOGIN" is an old spelling of AUTH).
    for (qsizetype i = 1; i < ehlo.lines.size(); ++i)
        if (ehlo.lines[i].section(' ', 0, 0).section('=', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

SmtpClient::SmtpClient(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SmtpClient::onTimeout);
}

SmtpClient::~SmtpClient() {
    // The socket's signals are cut before the abort, so that closing it cannot call back into a
    // client being destroyed.
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
    wipeSecrets();
}

void SmtpClient::setStepTimeout(std::chrono::milliseconds timeout) {
    m_stepTimeout = timeout;
}

void SmtpClient::setCertificateAsker(CertificateAsker asker) {
    m_asker = std::move(asker);
}

void SmtpClient::addCaCertificates(const QList<QSslCertificate>& certificates) {
    m_extraCas += certificates;
}

void SmtpClient::send(const MailSettings& settings, const QString& password, const QString& subject,
                      const QString& body) {
    // The common send runs first, and the password is kept only when the exchange actually
    // started. A send refused by the settings check holds no secret.
    send(settings, subject, body);
    if (m_step != Step::Idle)
        m_password = password;
}

void SmtpClient::send(const MailSettings& settings, const QString& subject, const QString& body) {
    // Any running exchange is dropped first. The counter moves on, so calls queued by the old
    // exchange (the trust question, passwordNeeded) see another number and do nothing.
    abort();
    ++m_exchange;
    const QString problem = mailSettingsProblem(settings);
    if (!problem.isEmpty()) {
        setStatus(problem);
        emit finished(false, problem);
        return;
    }
    m_settings = settings;
    // Dereferencing holds here, because an empty problem means parseMailServer succeeded.
    m_address = *parseMailServer(settings.server);
    m_subject = subject;
    m_body = body;
    // Only port kImplicitTlsPort starts in TLS. Any other port begins in plain text and must
    // upgrade through STARTTLS before the login.
    m_implicitTls = m_address.port == kImplicitTlsPort;
    m_encrypted = false;
    m_eightBitMime = false;
    m_reader.clear();
    m_sslErrors.clear();

    auto* socket = new QSslSocket(this);
    QSslConfiguration config = socket->sslConfiguration();
    // Extra authorities are added to the system's, not put in their place; without extras the
    // socket's own configuration stands.
    if (!m_extraCas.isEmpty())
        config.setCaCertificates(QSslConfiguration::systemCaCertificates() + m_extraCas);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(config);
    // Verification checks the certificate against the host as parsed from the settings.
    socket->setPeerVerifyName(m_address.host);
    connect(socket, &QSslSocket::connected, this, &SmtpClient::onConnected);
    connect(socket, &QSslSocket::encrypted, this, &SmtpClient::onEncrypted);
    connect(socket, &QSslSocket::readyRead, this, &SmtpClient::onReadyRead);
    connect(socket, &QSslSocket::errorOccurred, this, &SmtpClient::onSocketError);
    connect(socket, &QSslSocket::disconnected, this, &SmtpClient::onDisconnected);
    // The handshake is let finish, so that the certificate can be shown; whether it is trusted is decided once
    // it is done, before anything is sent over the connection.
    connect(socket, &QSslSocket::sslErrors, this, [this, socket](const QList<QSslError>& errors) {
        // The errors are kept for onEncrypted to judge, and ignoring them here lets the handshake
        // finish.
        m_sslErrors = errors;
        socket->ignoreSslErrors();
    });
    m_socket = socket;

    m_step = Step::Connecting;
    setStatus(smtp_status::kConnecting);
    // Each step restarts this one single-shot timer, so a server that stays silent in any step
    // ends the exchange through onTimeout.
    m_timer.start(m_stepTimeout);
    if (m_implicitTls)
        socket->connectToHostEncrypted(m_address.host, m_address.port);
    else
        socket->connectToHost(m_address.host, m_address.port);
}

void SmtpClient::abort() {
    m_timer.stop();
    dropSocket(false);
    wipeSecrets();
    m_step = Step::Idle;
}

void SmtpClient::onConnected() {
    if (m_step != Step::Connecting)
        return;
    // With implicit TLS the greeting comes once the handshake is done.
    if (!m_implicitTls)
        m_step = Step::Greeting;
    // With implicit TLS the step stays Connecting, and the restarted timer now covers the
    // handshake.
    m_timer.start(m_stepTimeout);
}

void SmtpClient::onEncrypted() {
    // Encryption finishes either while connecting (implicit TLS) or after STARTTLS; in any other
    // step the signal is stale.
    if (m_step != Step::Connecting && m_step != Step::TlsHandshake)
        return;
    m_encrypted = true;
    // Without errors, or when the remembered trust for this host and port excuses these errors for
    // this certificate, the exchange goes on at once.
    if (m_sslErrors.isEmpty() ||
        excuses(trustedCertificate(m_address.host, m_address.port), m_socket->peerCertificate(), m_sslErrors))
        return afterEncryption();
    // The question runs its own event loop: it is asked from the event loop, not inside the socket's signal.
    m_stepBeforeQuestion = m_step;
    m_step = Step::TrustQuestion;
    // The timer stops because the player may take as long as they like to answer. The step is
    // saved so that afterEncryption can tell implicit TLS from STARTTLS afterwards.
    m_timer.stop();
    QMetaObject::invokeMethod(
        this, [this, exchange = m_exchange] { askTrust(exchange); }, Qt::QueuedConnection);
}

void SmtpClient::askTrust(quint64 exchange) {
    // The queued call may run after the exchange ended or a new one began; the exchange number and
    // the step rule both out.
    if (exchange != m_exchange || m_step != Step::TrustQuestion || !m_socket)
        return;
    // Copies are taken because the question runs a nested event loop, during which the members may
    // change or the client may be destroyed.
    const QSslCertificate certificate = m_socket->peerCertificate();
    const QList<QSslError> errors = m_sslErrors;
    const MailServerAddress address = m_address;
    const QString question =
        trustQuestion(address.host, address.port, certificate, errors, trustedCertificate(address.host, address.port));
    const QPointer<SmtpClient> self(this);
    const bool yes = m_asker ? m_asker(question) : askWithPrompts(question);
    // The client may be gone after the nested loop, and then nothing of it is touched.
    if (!self)
        return;
    if (yes) {
        // Yes trusts the certificate for this send whatever happens; the player hears when it could not be
        // remembered, as the next send asks again then.
        const platform::SaveResult remembered =
            trustCertificate(address.host, address.port, {certificateFingerprint(certificate), faultKinds(errors)});
        if (!remembered) {
            platform::prompts().message(
                qobject_cast<QWidget*>(parent()),
                "The certificate could not be remembered, so the next send to " + address.host + ':' +
                    QString::number(address.port) + " asks again. " + platform::whyNotSaved(remembered),
                platform::kOkOnly | platform::kExclamation, QStringLiteral("Untrusted Mail Server Certificate"));
            if (!self)
                return;
        }
    }
    // Meanwhile the exchange may have ended, or another one started.
    if (exchange != m_exchange || m_step != Step::TrustQuestion || !m_socket)
        return;
    // No ends the exchange only while it still waits on this question.
    if (!yes)
        return fail(QStringLiteral("The mail server's certificate was not trusted, so nothing was sent"));
    m_step = m_stepBeforeQuestion;
    afterEncryption();
    // What the server sent during the question (its greeting, with implicit TLS) is read now.
    if (m_socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
}

bool SmtpClient::askWithPrompts(const QString& question) {
    // No is the default button: Enter alone does not trust a certificate.
    return platform::prompts().message(qobject_cast<QWidget*>(parent()), question,
                                       platform::kYesNo | platform::kQuestion | platform::kDefaultButton2,
                                       QStringLiteral("Untrusted Mail Server Certificate")) == platform::kYes;
}

void SmtpClient::afterEncryption() {
    // Connecting means implicit TLS, so the server's greeting comes next. TlsHandshake means
    // STARTTLS has just finished.
    if (m_step == Step::Connecting) {
        m_step = Step::Greeting;
        m_timer.start(m_stepTimeout);
    } else if (m_step == Step::TlsHandshake) {
        // What the server offered before encryption counts no more: greet it again.
        sendEhlo();
    }
}

void SmtpClient::onReadyRead() {
    // During the trust question, incoming bytes stay in the socket until askTrust has its answer.
    if (!m_socket || m_step == Step::Idle || m_step == Step::TrustQuestion)
        return;
    m_reader.append(m_socket->readAll());
    // One read may bring several replies. They are handled in order until one is incomplete or the
    // exchange ends.
    while (m_step != Step::Idle) {
        SmtpReply reply;
        const SmtpReplyReader::Result result = m_reader.next(reply);
        if (result == SmtpReplyReader::Result::NeedMore)
            return;
        // The message is in: whatever the server says to QUIT, SMTP or not, the mail was sent.
        if (m_step == Step::Quit)
            return finish(true, m_status);
        if (result == SmtpReplyReader::Result::Malformed)
            return fail(QStringLiteral("The mail server's answer is not SMTP"));
        // Each command waits for its reply before the next one goes, so bytes that came with this reply cannot
        // answer what this reply leads to: they are ahead of their turn (a 250 with DATA's go-ahead would
        // accept a message not yet sent). Nothing is sent after such a reply. Once the message's reply is
        // in, nothing that follows counts.
        if (m_step != Step::Message && m_reader.hasPendingBytes()) {
            // After STARTTLS's 220, further plain-text bytes would sit ahead of the handshake, so
            // they get a message of their own.
            if (m_step == Step::StartTls)
                return fail(QStringLiteral("The mail server sent data before encryption started"));
            return fail(QStringLiteral("The mail server answered out of turn, before the command it answers"));
        }
        handleReply(reply);
    }
}

void SmtpClient::handleReply(const SmtpReply& reply) {
    switch (m_step) {
    case Step::Greeting:
        if (reply.code != 220)
            return refuse(QStringLiteral("the connection"), reply);
        setStatus(smtp_status::kConnected);
        return sendEhlo();
    case Step::Ehlo:
        if (reply.code == 250) {
            // STARTTLS is asked for only on a plain connection whose server lists it. Otherwise
            // this reply's extensions decide what follows.
            if (m_encrypted || !offersExtension(reply, QLatin1String("STARTTLS")))
                return afterGreetingExchange(&reply);
            return sendLine("STARTTLS", Step::StartTls);
        }
        // A 5xx reply to EHLO falls back to HELO; any other code ends the exchange.
        if (reply.code / 100 == 5)
            return sendLine("HELO " + toMailBytes(m_settings.heloName.trimmed()), Step::Helo);
        return refuse(QStringLiteral("EHLO"), reply);
    case Step::Helo:
        if (reply.code != 250)
            return refuse(QStringLiteral("HELO"), reply);
        // HELO brings no extension list, so afterGreetingExchange ends the exchange for lack of
        // AUTH.
        return afterGreetingExchange(nullptr);
    case Step::StartTls:
        if (reply.code != 220)
            return refuse(QStringLiteral("STARTTLS"), reply);
        m_step = Step::TlsHandshake;
        m_timer.start(m_stepTimeout);
        // The server's 220 makes the socket switch to TLS, and onEncrypted resumes the exchange.
        m_socket->startClientEncryption();
        return;
    case Step::AuthLogin:
        if (reply.code != 334)
            return refuse(QStringLiteral("the login"), reply);
        setStatus(smtp_status::kCheckPassword);
        // AUTH LOGIN runs in a fixed order: a 334 asks for the login, a second 334 asks for the
        // password, and 235 accepts them.
        return sendLine(base64Line(m_settings.login), Step::AuthUser);
    case Step::AuthUser:
        if (reply.code != 334)
            return refuse(QStringLiteral("the login"), reply);
        // Without a password, an empty text is encoded.
        return sendLine(base64Line(m_password.value_or(QString())), Step::AuthPassword);
    case Step::AuthPassword:
        if (reply.code != 235)
            return refuse(QStringLiteral("the login"), reply);
        // The password is wiped as soon as the server accepts it; no later step needs it.
        wipeSecrets();
        // BODY=8BITMIME is added only when the encrypted EHLO offered 8BITMIME. The same flag
        // chooses the transfer at DATA, so the two agree.
        return sendLine("MAIL FROM:<" + toMailBytes(m_settings.sender.trimmed()) + ">" +
                            (m_eightBitMime ? " BODY=8BITMIME" : ""),
                        Step::MailFrom);
    case Step::MailFrom:
        if (reply.code != 250)
            return refuse(QStringLiteral("the sender"), reply);
        setStatus(smtp_status::kSendingMessage);
        return sendLine("RCPT TO:<" + toMailBytes(m_settings.recipient.trimmed()) + ">", Step::RcptTo);
    case Step::RcptTo:
        // 251 (the server will forward the mail) is taken like 250.
        if (reply.code != 250 && reply.code != 251)
            return refuse(QStringLiteral("the recipient"), reply);
        return sendLine("DATA", Step::Data);
    case Step::Data: {
        if (reply.code != 354)
            return refuse(QStringLiteral("the message"), reply);
        // The login is also the "From:" display name. The addresses are trimmed as in MAIL FROM
        // and RCPT TO, so the headers match the envelope.
        const MailMessage message{m_settings.login,
                                  m_settings.sender.trimmed(),
                                  m_settings.recipientName,
                                  m_settings.recipient.trimmed(),
                                  m_subject,
                                  m_body};
        // The whole message, with its closing ".", goes in one write, so the next reply is the
        // server's verdict on the message.
        m_socket->write(encodeMailData(message, m_eightBitMime ? MailTransport::EightBit : MailTransport::SevenBit));
        m_step = Step::Message;
        m_timer.start(m_stepTimeout);
        return;
    }
    case Step::Message:
        if (reply.code != 250)
            return refuse(QStringLiteral("the message"), reply);
        // Once a 250 answers the message, the mail is in; QUIT follows, and its answer no longer
        // changes the outcome.
        return succeed();
    case Step::Quit:
        // The message is in; whatever the server says to QUIT, the mail was sent.
        return finish(true, m_status);
    case Step::Idle:
    case Step::Connecting:
    case Step::TlsHandshake:
    case Step::TrustQuestion:
    case Step::Password:
        // In these steps no command waits for a reply, so any reply is unasked.
        return fail("The mail server answered out of turn: " + reply.summary());
    }
}

void SmtpClient::sendEhlo() {
    sendLine("EHLO " + toMailBytes(m_settings.heloName.trimmed()), Step::Ehlo);
}

void SmtpClient::afterGreetingExchange(const SmtpReply* ehlo) {
    // The password never goes over a plain connection; without TLS the exchange ends right after
    // the greeting.
    if (!m_encrypted)
        return fail(QStringLiteral("The mail server offers no encryption, so the password was not sent"));
    if (!ehlo || !offersExtension(*ehlo, QLatin1String("AUTH")))
        return fail(QStringLiteral("The mail server offers no login (AUTH), so the password was not sent"));
    // What the server offered before STARTTLS counts no more (and could have been forged): this EHLO holds.
    m_eightBitMime = offersExtension(*ehlo, QLatin1String("8BITMIME"));
    // A password given to send() is used at once. Otherwise the client emits passwordNeeded and
    // waits with no timer running.
    if (m_password)
        return startLogin();
    // The password is asked now that it is about to be used; the answer may take long (a keyring, the user).
    m_step = Step::Password;
    m_timer.stop();
    // The signal goes out from the event loop, not from inside the reply handling, and it is
    // dropped if the exchange has moved on by then.
    QMetaObject::invokeMethod(
        this,
        [this, exchange = m_exchange] {
            if (exchange == m_exchange && m_step == Step::Password)
                emit passwordNeeded();
        },
        Qt::QueuedConnection);
}

void SmtpClient::providePassword(const QString& password) {
    // A password that arrives in any other step (after an abort, or once the exchange has failed)
    // is ignored.
    if (m_step != Step::Password)
        return;
    m_password = password;
    startLogin();
}

void SmtpClient::withholdPassword() {
    if (m_step == Step::Password)
        fail(QStringLiteral("No password was given, so nothing was sent"));
}

void SmtpClient::startLogin() {
    setStatus(smtp_status::kCheckUser);
    sendLine("AUTH LOGIN", Step::AuthLogin);
}

void SmtpClient::sendLine(const QByteArray& line, Step next) {
    // The step becomes the one that waits for this command's reply.
    m_socket->write(line + "\r\n");
    m_step = next;
    m_timer.start(m_stepTimeout);
}

void SmtpClient::succeed() {
    setStatus(smtp_status::kSendSuccessful);
    sendLine("QUIT", Step::Quit);
}

void SmtpClient::onSocketError() {
    // After finish or abort, the socket is null or the step is Idle, so late errors are dropped.
    if (!m_socket || m_step == Step::Idle)
        return;
    // A connection lost during QUIT still counts as sent, since the message was already accepted.
    if (m_step == Step::Quit)
        return finish(true, m_status);
    const QString where = m_address.host + ':' + QString::number(m_address.port);
    switch (m_socket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return fail("The mail server refused the connection (" + where + ")");
    case QAbstractSocket::HostNotFoundError:
        return fail("Mail server not found: " + m_address.host);
    case QAbstractSocket::RemoteHostClosedError:
        return fail(QStringLiteral("The mail server closed the connection"));
    case QAbstractSocket::SocketTimeoutError:
        return fail(QStringLiteral("The mail server did not answer in time"));
    case QAbstractSocket::SslHandshakeFailedError: {
        // The first certificate error caught says more than the socket's generic handshake text.
        const QString why = m_sslErrors.isEmpty() ? m_socket->errorString() : m_sslErrors.first().errorString();
        return fail("No secure connection to the mail server: " + why);
    }
    default:
        return fail("Connection to the mail server failed: " + m_socket->errorString());
    }
}

void SmtpClient::onDisconnected() {
    if (m_step == Step::Idle)
        return;
    // A server that closes the connection after the message was accepted still leaves the mail
    // sent.
    if (m_step == Step::Quit)
        return finish(true, m_status);
    fail(QStringLiteral("The mail server closed the connection"));
}

void SmtpClient::onTimeout() {
    switch (m_step) {
    case Step::Idle:
        return;
    case Step::Quit:
        return finish(true, m_status);
    case Step::Connecting:
        return fail("No connection to the mail server in time (" + m_address.host + ':' +
                    QString::number(m_address.port) + ")");
    default:
        return fail(QStringLiteral("The mail server did not answer in time"));
    }
}

void SmtpClient::setStatus(const QString& status) {
    // The same status is not emitted twice in a row.
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}

void SmtpClient::refuse(const QString& what, const SmtpReply& reply) {
    fail("The mail server refused " + what + ": " + reply.summary());
}

void SmtpClient::fail(const QString& status) {
    setStatus(status);
    finish(false, status);
}

// finish runs at most once per exchange: the first call sets Idle, and later calls, such as a
// disconnect after a failure, return.
void SmtpClient::finish(bool sent, const QString& status) {
    if (m_step == Step::Idle)
        return;
    m_timer.stop();
    // Only a sent mail closes gracefully, which lets the queued QUIT go out; a failure aborts the
    // connection.
    dropSocket(sent);
    wipeSecrets();
    m_step = Step::Idle;
    // The signal is emitted last, after the state is reset, so a slot may start a new send at
    // once.
    emit finished(sent, status);
}

void SmtpClient::dropSocket(bool graceful) {
    if (!m_socket)
        return;
    QSslSocket* socket = m_socket;
    // The member is cleared first, so handlers reached while the socket closes see no socket.
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        // A graceful close deletes the socket once it has disconnected; if disconnectFromHost
        // closes it at once, it is scheduled for deletion directly.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

void SmtpClient::wipeSecrets() {
    // The characters are overwritten with zeros before the optional is emptied.
    if (m_password)
        m_password->fill(QChar(0));
    m_password.reset();
}

} // namespace scores
