// SPDX-License-Identifier: GPL-3.0-or-later
#include "certificate_trust.h"

#include "scores/mail/mail_settings.h"

#include "platform/settings_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMetaEnum>

namespace scores {
namespace {

// The settings key of host:port: letters, digits, '.' and '-' as they are (lower case), anything else as
// "_" and its code in hex, so that no host name can make a key the store would misread.
QString keyFor(const QString& host, std::uint16_t port) {
    QString key = QStringLiteral("MailCertificate_");
    for (QChar c : host.toLower()) {
        const char16_t u = c.unicode();
        // Since '_' itself is escaped, every '_' before the port starts a fixed four-digit escape.
        // For example, host "mx_1.Host" and port 465 give "MailCertificate_mx_005f1.host_465".
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '-')
            key += c;
        else
            key += '_' + QString::number(u, 16).rightJustified(4, '0');
    }
    // The port is part of the key, so the same host on two ports keeps two separate certificates.
    return key + '_' + QString::number(port);
}

QString kindName(QSslError::SslError kind) {
    // valueToKey returns null for a value the enum does not name, and the number is then used as
    // the name.
    const char* name = QMetaEnum::fromType<QSslError::SslError>().valueToKey(kind);
    return name ? QString::fromLatin1(name) : QString::number(int(kind));
}

QString dateText(const QDateTime& when) {
    // Converted to UTC so the text does not depend on the local time zone; an invalid date shows
    // "?".
    return when.isValid() ? when.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")) : QStringLiteral("?");
}

// The subject or issuer as "CN=..., O=...": its usual attributes, each value shown.
QString distinguishedName(const QSslCertificate& certificate, bool issuer) {
    static const std::pair<QSslCertificate::SubjectInfo, const char*> kParts[] = {
        {QSslCertificate::CommonName, "CN"},
        {QSslCertificate::Organization, "O"},
        {QSslCertificate::OrganizationalUnitName, "OU"},
        {QSslCertificate::LocalityName, "L"},
        {QSslCertificate::StateOrProvinceName, "ST"},
        {QSslCertificate::CountryName, "C"},
    };
    QStringList parts;
    // An attribute may hold several values, and each becomes its own "TAG=value" in the table's
    // order: two OU values give "OU=a, OU=b".
    for (const auto& [info, tag] : kParts)
        for (const QString& value : issuer ? certificate.issuerInfo(info) : certificate.subjectInfo(info))
            parts += QLatin1String(tag) + '=' + value;
    return parts.isEmpty() ? QStringLiteral("(none)") : parts.join(QStringLiteral(", "));
}

QString reason(const QSslError& error, const QString& host, const QSslCertificate& certificate) {
    // Several kinds that all mean the chain does not reach a trusted authority share one phrase,
    // which trustQuestion then shows once.
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
        return QStringLiteral("it is self-signed");
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("it is issued by an authority this system does not trust");
    case QSslError::HostNameMismatch: {
        // The alternative names and the common name are merged, and removeDuplicates shows a name
        // listed in both only once.
        QStringList names = certificate.subjectAlternativeNames().values();
        names += certificate.subjectInfo(QSslCertificate::CommonName);
        names.removeDuplicates();
        return QStringLiteral("it is made out for %1, not for %2")
            .arg(names.isEmpty() ? QStringLiteral("no name") : names.join(QStringLiteral(", ")), host);
    }
    case QSslError::CertificateExpired:
        return "it expired on " + dateText(certificate.expiryDate());
    case QSslError::CertificateNotYetValid:
        return "it is valid only from " + dateText(certificate.effectiveDate());
    default:
        return error.errorString();
    }
}

} // namespace

QString certificateFingerprint(const QSslCertificate& certificate) {
    // toHex gives lower-case digits, and upper case matches the stored form, because excuses
    // compares fingerprints as exact strings.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

QStringList faultKinds(const QList<QSslError>& errors) {
    QStringList kinds;
    // Keeps the first occurrence of each kind, in the order of the errors.
    for (const QSslError& e : errors)
        if (!kinds.contains(kindName(e.error())))
            kinds += kindName(e.error());
    return kinds;
}

std::optional<TrustedCertificate> trustedCertificate(const QString& host, std::uint16_t port) {
    const QString value = platform::getSetting(kMailSettingsApp, kMailSettingsSection, keyFor(host, port));
    // The stored value is the fingerprint, then the accepted kinds, separated by spaces; neither
    // part holds a space. An empty or blank value gives no words and counts as nothing trusted.
    QStringList words = value.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    TrustedCertificate trusted;
    trusted.fingerprint = words.takeFirst();
    trusted.accepted = words;
    return trusted;
}

platform::SaveResult trustCertificate(const QString& host, std::uint16_t port, const TrustedCertificate& trusted) {
    // Written in the same form that trustedCertificate splits, fingerprint first.
    const QString value = (QStringList{trusted.fingerprint} + trusted.accepted).join(' ');
    return platform::saveSetting(kMailSettingsApp, kMailSettingsSection, keyFor(host, port), value);
}

platform::SaveResult forgetTrustedCertificate(const QString& host, std::uint16_t port) {
    return platform::deleteSetting(kMailSettingsApp, kMailSettingsSection, keyFor(host, port));
}

bool excuses(const std::optional<TrustedCertificate>& trusted, const QSslCertificate& certificate,
             const QList<QSslError>& errors) {
    // A null certificate or any other fingerprint is never excused. With a matching fingerprint
    // and an empty error list, the loop finds nothing missing and returns true.
    if (!trusted || certificate.isNull() || trusted->fingerprint != certificateFingerprint(certificate))
        return false;
    for (const QString& kind : faultKinds(errors))
        if (!trusted->accepted.contains(kind))
            return false;
    return true;
}

QString trustQuestion(const QString& host, std::uint16_t port, const QSslCertificate& certificate,
                      const QList<QSslError>& errors, const std::optional<TrustedCertificate>& before) {
    const QString where = host + ':' + QString::number(port);
    const QString fingerprint = certificateFingerprint(certificate);
    QString text;
    // There are three openings: the fingerprint changed, the same certificate shows a fault that
    // was not accepted, or nothing was trusted before.
    if (before && before->fingerprint != fingerprint)
        text = "The certificate of the mail server " + where +
               " has CHANGED since you trusted it. A server may get a new certificate, but another machine "
               "pretending to be the server shows one too.\n\n";
    else if (before)
        text = "The certificate you trusted for the mail server " + where +
               " now has a fault you have not "
               "accepted.\n\n";
    else
        text = "The mail server " + where + " presents a certificate that this system does not trust.\n\n";
    QStringList reasons;
    // Phrases are deduplicated: UnableToGetLocalIssuerCertificate and CertificateUntrusted both
    // give the authority phrase, which appears once.
    for (const QSslError& e : errors)
        if (!reasons.contains(reason(e, host, certificate)))
            reasons += reason(e, host, certificate);
    text += "Not trusted because " + reasons.join(QStringLiteral("; ")) + ".\n";
    text += "Subject: " + distinguishedName(certificate, false) + '\n';
    text += "Issuer: " + distinguishedName(certificate, true) + '\n';
    text += "Valid from " + dateText(certificate.effectiveDate()) + " to " + dateText(certificate.expiryDate()) + '\n';
    text += "SHA-256 fingerprint: " + fingerprint + '\n';
    // The old fingerprint is shown only when it differs, so the two can be compared.
    if (before && before->fingerprint != fingerprint)
        text += "Fingerprint trusted before: " + before->fingerprint + '\n';
    text += "\nTrust this certificate for " + where +
            " and send? Yes remembers it, and later sends to this server ask again only if its certificate "
            "changes. No sends nothing more.";
    return text;
}

} // namespace scores
