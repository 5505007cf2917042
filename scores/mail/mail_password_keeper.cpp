// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_password_keeper.h"

#include <qt6keychain/keychain.h>

#include <QPointer>
#include <QTimer>

#include <utility>

namespace scores {
namespace {

// The service and key name one keyring entry; read, write and remove all address that same entry.
const QString kService = QStringLiteral("Quorrel");
const QString kKey = QStringLiteral("MailPassword");

// Each job is set up alike: it deletes itself once it has finished, it may not fall back to the
// plaintext store, and it carries the one key, so the three requests of KeyringVault always
// concern the same entry.
template <typename JobT> JobT* newJob() {
    auto* job = new JobT(kService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never the plaintext settings file
    job->setKey(kKey);
    return job;
}

// The vault of every keeper built with the default constructor. Each call starts one QtKeychain
// job and answers `done` from the job's finished signal, so the answer comes later from the event
// loop.
class KeyringVault : public PasswordVault {
public:
    void read(std::function<void(bool, const QString&)> done) override {
        auto* job = newJob<QKeychain::ReadPasswordJob>();
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* j) {
            auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(j);
            // Any error counts as no password, whether the entry is missing or the keyring could
            // not be reached, and the text passed on is then empty.
            const bool found = readJob->error() == QKeychain::NoError;
            done(found, found ? readJob->textData() : QString());
        });
        job->start();
    }
    void write(const QString& password, std::function<void(bool)> done) override {
        auto* job = newJob<QKeychain::WritePasswordJob>();
        job->setTextData(password);
        QObject::connect(job, &QKeychain::Job::finished,
                         [done](QKeychain::Job* j) { done(j->error() == QKeychain::NoError); });
        job->start();
    }
    void remove(std::function<void(bool)> done) override {
        auto* job = newJob<QKeychain::DeletePasswordJob>();
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* j) {
            // An entry that was never there counts as removed: either way the keyring holds no
            // password afterwards.
            done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
        });
        job->start();
    }
};

} // namespace

std::unique_ptr<PasswordVault> makeKeyringVault() {
    return std::make_unique<KeyringVault>();
}

MailPasswordKeeper::MailPasswordKeeper(QObject* parent) : MailPasswordKeeper(makeKeyringVault(), parent) {}

MailPasswordKeeper::MailPasswordKeeper(std::unique_ptr<PasswordVault> vault, QObject* parent)
    : QObject(parent), m_vault(std::move(vault)) {}

MailPasswordKeeper::~MailPasswordKeeper() {
    // The characters are overwritten with zeros before the text is released.
    m_memory.fill(QChar(0));
    m_memory.clear();
}

void MailPasswordKeeper::startRequest(const std::function<void(std::function<bool()>)>& run,
                                      std::function<void()> timedOut) {
    // `settled` is shared by the time limit and the vault's answer, and whichever sets it first is
    // the only one that reports. With the 10000 ms default and a keyring answering at 12000 ms,
    // the timer sets it and calls `timedOut`, and the late answer's claim() returns false.
    auto settled = std::make_shared<bool>(false);
    QPointer<MailPasswordKeeper> self(this);
    // The timer belongs to this keeper: it never fires after the keeper is gone.
    QTimer::singleShot(m_timeout, this, [settled, timedOut = std::move(timedOut)] {
        if (std::exchange(*settled, true))
            return;
        timedOut();
    });
    // The claim also fails once the keeper is destroyed, so an answer arriving after that never
    // emits on a deleted object.
    run([self, settled] { return self && !std::exchange(*settled, true); });
}

void MailPasswordKeeper::fetch() {
    // A copy in memory answers synchronously, without the keyring and without starting the time
    // limit.
    if (hasMemoryCopy()) {
        emit fetched(true, m_memory);
        return;
    }
    startRequest(
        [this](std::function<bool()> claim) {
            QPointer<MailPasswordKeeper> self(this);
            m_vault->read([self, claim](bool found, const QString& password) {
                // A password the keyring holds as an empty text counts as none found, so the
                // caller asks the user.
                if (claim())
                    emit self->fetched(found && !password.isEmpty(), found ? password : QString());
            });
        },
        [this] { emit fetched(false, QString()); });
}

void MailPasswordKeeper::store(const QString& password) {
    startRequest(
        [this, password](std::function<bool()> claim) {
            QPointer<MailPasswordKeeper> self(this);
            m_vault->write(password, [self, claim, password](bool ok) {
                if (!claim())
                    return;
                // Once the keyring holds the password, the memory copy is dropped and later
                // fetches ask the keyring. When the keyring refuses it, memory keeps the password
                // for the keeper's life.
                if (ok)
                    self->m_memory.clear();
                else
                    self->m_memory = password;
                emit self->stored(ok);
            });
        },
        [this, password] {
            // A keyring that does not answer in time counts as refusing. If its write succeeds
            // afterwards, the answer is dropped by the claim, and the password stays in memory.
            m_memory = password;
            emit stored(false);
        });
}

void MailPasswordKeeper::keepInMemory(const QString& password) {
    m_memory = password;
}

void MailPasswordKeeper::forget() {
    // The memory copy is wiped at once; the keyring's removal is not waited on, and its result is
    // not used.
    m_memory.fill(QChar(0));
    m_memory.clear();
    m_vault->remove([](bool) {});
}

} // namespace scores
