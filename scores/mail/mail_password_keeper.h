// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the mail password: in the desktop's keyring when one answers, otherwise in memory only, for the life
// of the keeper. It is never written to a file. The keyring is asked asynchronously and not waited on for
// longer than a time limit, so a keyring that does not answer counts as none.

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace scores {

// A store of one secret, answering through callbacks on the user-interface thread.
class PasswordVault {
public:
    virtual ~PasswordVault() = default;
    // found: the vault answered with a password; false when it has none or could not be reached.
    virtual void read(std::function<void(bool found, const QString& password)> done) = 0;
    virtual void write(const QString& password, std::function<void(bool ok)> done) = 0;
    virtual void remove(std::function<void(bool ok)> done) = 0;
};

// The desktop's keyring through QtKeychain, service "Quorrel", key "MailPassword"; never its plaintext fallback.
std::unique_ptr<PasswordVault> makeKeyringVault();

class MailPasswordKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultKeyringTimeout{10000};

    explicit MailPasswordKeeper(QObject* parent = nullptr);
    // A keeper on another vault (tests).
    MailPasswordKeeper(std::unique_ptr<PasswordVault> vault, QObject* parent = nullptr);
    ~MailPasswordKeeper() override;

    void setKeyringTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Looks the password up: the copy in memory, else the keyring. Answers with `fetched`, once per call; at
    // once (before fetch returns) when a copy in memory answers.
    void fetch();
    // Keeps a password: in the keyring, or in memory when the keyring does not take it. Answers with `stored`.
    void store(const QString& password);
    // Keeps a password for this keeper's life only (one asked at Send when no keyring answers).
    void keepInMemory(const QString& password);
    // Forgets the password in memory and in the keyring.
    void forget();

    bool hasMemoryCopy() const { return !m_memory.isEmpty(); }

signals:
    // found is false when no password is known: ask the user at Send.
    void fetched(bool found, const QString& password);
    // inKeyring is false when the password is kept in memory only.
    void stored(bool inKeyring);

private:
    // Runs one vault request. `run` gets a claim function: the answer counts only when claim() is true, which
    // it is once, and not after the time limit has answered `timedOut` instead.
    void startRequest(const std::function<void(std::function<bool()> claim)>& run, std::function<void()> timedOut);

    std::unique_ptr<PasswordVault> m_vault;
    std::chrono::milliseconds m_timeout = kDefaultKeyringTimeout;
    QString m_memory;
};

} // namespace scores
