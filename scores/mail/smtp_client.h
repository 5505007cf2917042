#pragma once
// The score mail's SMTP exchange, on one QSslSocket and driven by its signals:
//   greeting 220, EHLO (HELO when EHLO is refused), STARTTLS when the connection is not yet encrypted,
//   AUTH LOGIN with the login and the password in Base64, MAIL FROM, RCPT TO, DATA, the message, QUIT.
// Port 465 is encrypted from the start (implicit TLS); any other port needs the server to offer STARTTLS,
// and a server that offers no encryption is never sent the password. Certificates are always verified.
// Each step waits for the one reply it expects, assembled from whole lines; any other reply, a closed
// connection or a step that outlasts the time limit ends the exchange with a status that says why.
//
// Use from a dialog: keep one SmtpClient and one MailPasswordKeeper; show statusChanged in the status label.
// On Send, fetch the password from the keeper (ask with askMailPassword and keepInMemory when none is found),
// then call send(loadMailSettings(), password, kScoreMailSubject, composeScoreMailBody(rows)). Sending again
// starts over; destroying the client (or abort) ends a connection still open.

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

    // Starts mailing `body` under `subject` with the given settings and password. An exchange in progress is
    // dropped first, without a finished signal. Settings that cannot be used end it at once: statusChanged and
    // finished are emitted before send returns.
    void send(const MailSettings& settings, const QString& password, const QString& subject, const QString& body);
    // Drops the exchange in progress, if any, without a finished signal.
    void abort();

    bool isBusy() const { return m_step != Step::Idle; }
    // True while a reply from the connected server is awaited.
    bool awaitingReply() const {
        return m_step != Step::Idle && m_step != Step::Connecting && m_step != Step::TlsHandshake;
    }
    QString status() const { return m_status; }
    // The step's time limit has run out: what the step timer calls (tests call it instead of waiting).
    void expireStep() { onTimeout(); }

signals:
    void statusChanged(const QString& status);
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
    void onReadyRead();
    void onSocketError();
    void onDisconnected();
    void onTimeout();

    void handleReply(const SmtpReply& reply);
    void sendEhlo();
    void afterGreetingExchange();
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

    MailSettings m_settings;
    MailServerAddress m_address;
    QString m_password;
    QString m_subject;
    QString m_body;
    bool m_encrypted = false;
    bool m_implicitTls = false;
};

} // namespace scores
