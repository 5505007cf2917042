// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score mail's SMTP exchange, on one QSslSocket and driven by its signals:
//   greeting 220, EHLO (HELO when EHLO is refused), STARTTLS when the connection is not yet encrypted,
//   AUTH LOGIN with the login and the password in Base64, MAIL FROM, RCPT TO, DATA, the message, QUIT.
// The body goes as 8-bit text (MAIL FROM with BODY=8BITMIME) when the server offers 8BITMIME once encrypted;
// otherwise the message is 7-bit (see encodeMailData).
// Port 465 is encrypted from the start (implicit TLS); any other port needs the server to offer STARTTLS,
// and a server that offers no encryption, or no AUTH, is never sent the password.
//
// Certificates are verified. One that does not verify is put to the user once the handshake is done and
// before anything else is sent (certificateAsker); Yes remembers it for the server's host and port, No ends the
// exchange with nothing sent. A remembered certificate is taken without a question as long as it is the same
// one with the same faults (see certificate_trust.h).
//
// Each step waits for the one reply it expects, assembled from whole lines; any other reply, a reply that
// arrives ahead of its turn, a closed connection or a step that outlasts the time limit ends the exchange with
// a status that says why. Once the server has accepted the message, the exchange has succeeded whatever
// follows.
//
// Use from a dialog: keep one SmtpClient; show statusChanged in the status label. On Send call
// send(loadMailSettings(), kScoreMailSubject, composeScoreMailBody(rows)); when the connection is encrypted
// and the server offers AUTH the client asks for the password with passwordNeeded: answer providePassword (or
// withholdPassword when the user cancels). Sending again starts over; destroying the client (or abort) ends a
// connection still open.

#include "scores/mail/mail_settings.h"
#include "scores/mail/smtp_reply.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QSslSocket;

namespace scores {

// The status texts of a mail on its way.
namespace smtp_status {
inline const QString kConnecting = QStringLiteral("Connecting...");
inline const QString kConnected = QStringLiteral("Connected");
inline const QString kCheckUser = QStringLiteral("Check User");
inline const QString kCheckPassword = QStringLiteral("Check Password");
inline const QString kSendingMessage = QStringLiteral("Sending Message");
inline const QString kSendSuccessful = QStringLiteral("Send Successful");
} // namespace smtp_status

class SmtpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultStepTimeout{30000};
    static constexpr quint16 kImplicitTlsPort = 465;

    explicit SmtpClient(QObject* parent = nullptr);
    ~SmtpClient() override;

    // The longest wait for any one step (connecting, a TLS handshake, each reply).
    void setStepTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds stepTimeout() const { return m_stepTimeout; }

    // Certificates of authorities trusted besides the system's (a private mail server's own CA).
    void addCaCertificates(const QList<QSslCertificate>& certificates);

    // Asks the user whether to trust a certificate that does not verify; true is Yes. It is called from the
    // event loop, never from inside a socket signal. By default (or when set to none) a question box of the
    // program's prompts, owned by the client's parent widget.
    using CertificateAsker = std::function<bool(const QString& question)>;
    void setCertificateAsker(CertificateAsker asker);

    // Starts mailing `body` under `subject` with the given settings; the password is asked with passwordNeeded
    // when it is about to be used. An exchange in progress is dropped first, without a finished signal.
    // Settings that cannot be used end it at once: statusChanged and finished are emitted before send returns.
    void send(const MailSettings& settings, const QString& subject, const QString& body);
    // The same with the password known beforehand: it is kept until the login and never sent unencrypted.
    void send(const MailSettings& settings, const QString& password, const QString& subject, const QString& body);
    // The answers to passwordNeeded: the password, or none (the exchange ends, nothing more is sent).
    void providePassword(const QString& password);
    void withholdPassword();
    // Drops the exchange in progress, if any, without a finished signal.
    void abort();

    bool isBusy() const { return m_step != Step::Idle; }
    // True while a reply from the connected server is awaited.
    bool awaitingReply() const {
        return m_step != Step::Idle && m_step != Step::Connecting && m_step != Step::TlsHandshake &&
               m_step != Step::TrustQuestion && m_step != Step::Password;
    }
    // True while passwordNeeded waits for its answer.
    bool awaitingPassword() const { return m_step == Step::Password; }
    QString status() const { return m_status; }
    // The step's time limit has run out: what the step timer calls (tests call it instead of waiting).
    void expireStep() { onTimeout(); }

signals:
    void statusChanged(const QString& status);
    // The connection is encrypted and the server offers AUTH: answer providePassword or withholdPassword.
    // Emitted from the event loop, never from inside a socket signal.
    void passwordNeeded();
    // The exchange is over: `sent` once the server accepted the message, with the last status.
    void finished(bool sent, const QString& status);

private:
    enum class Step {
        Idle,
        Connecting,
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        TlsHandshake,
        TrustQuestion, // the handshake is done, the user is asked about the certificate
        Password,      // the password is asked
        AuthLogin,
        AuthUser,
        AuthPassword,
        MailFrom,
        RcptTo,
        Data,
        Message,
        Quit,
    };

    void onConnected();
    void onEncrypted();
    void afterEncryption();
    void askTrust(quint64 exchange);
    bool askWithPrompts(const QString& question);
    void startLogin();
    void onReadyRead();
    void onSocketError();
    void onDisconnected();
    void onTimeout();

    void handleReply(const SmtpReply& reply);
    void sendEhlo();
    void afterGreetingExchange(const SmtpReply* ehlo);
    void sendLine(const QByteArray& line, Step next);
    void setStatus(const QString& status);
    void refuse(const QString& what, const SmtpReply& reply);
    void fail(const QString& status);
    void succeed();
    void finish(bool sent, const QString& status);
    void dropSocket(bool graceful);
    void wipeSecrets();

    std::chrono::milliseconds m_stepTimeout = kDefaultStepTimeout;
    QList<QSslCertificate> m_extraCas;
    QPointer<QSslSocket> m_socket;
    QTimer m_timer;
    SmtpReplyReader m_reader;
    Step m_step = Step::Idle;
    QString m_status;
    QList<QSslError> m_sslErrors;
    CertificateAsker m_asker;
    Step m_stepBeforeQuestion = Step::Idle;
    quint64 m_exchange = 0; // counts the exchanges, so that a late answer finds out whether its own still runs

    MailSettings m_settings;
    MailServerAddress m_address;
    std::optional<QString> m_password;
    QString m_subject;
    QString m_body;
    bool m_encrypted = false;
    bool m_implicitTls = false;
    bool m_eightBitMime = false; // the server offered 8BITMIME over the encrypted connection
};

} // namespace scores
