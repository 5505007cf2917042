// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Certificates the user chose to trust for a mail server that the system's authorities do not vouch for (a
// self-signed certificate, a private authority). One certificate is remembered per host and port, in the
// settings store beside the mail settings: its SHA-256 fingerprint and the faults the user saw and accepted
// with it. A remembered certificate excuses only those faults, for exactly that certificate: another
// certificate, or a fault not accepted before (a name that does not match, an expiry), is asked about again.

#include "platform/save_result.h"

#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace scores {

struct TrustedCertificate {
    QString fingerprint;  // SHA-256, upper-case hex pairs joined by ':'
    QStringList accepted; // the kinds of fault accepted with it (QSslError::SslError names)
    bool operator==(const TrustedCertificate&) const = default;
};

// The certificate's SHA-256 fingerprint as hex pairs: "3A:F0:...".
QString certificateFingerprint(const QSslCertificate& certificate);
// The names of the kinds of the errors, each once, in order.
QStringList faultKinds(const QList<QSslError>& errors);

// What the settings store holds for host:port, if anything (host names compare without regard to case).
std::optional<TrustedCertificate> trustedCertificate(const QString& host, std::uint16_t port);
// Remembers (replaces) the certificate for host:port; says why when the store could not be written.
platform::SaveResult trustCertificate(const QString& host, std::uint16_t port, const TrustedCertificate& trusted);
// Forgets the certificate for host:port; says why when the store could not be written.
platform::SaveResult forgetTrustedCertificate(const QString& host, std::uint16_t port);

// Whether the remembered certificate excuses these faults of this certificate.
bool excuses(const std::optional<TrustedCertificate>& trusted, const QSslCertificate& certificate,
             const QList<QSslError>& errors);

// The question put to the user: the server, why its certificate is not trusted, its subject, its validity
// dates and its fingerprint, and whether it differs from the one trusted before.
QString trustQuestion(const QString& host, std::uint16_t port, const QSslCertificate& certificate,
                      const QList<QSslError>& errors, const std::optional<TrustedCertificate>& before);

} // namespace scores
