#include "mail_password_keeper.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace scores {
namespace {

const QString kService = QStringLiteral("Quorrel");
const QString kKey = QStringLiteral("MailPassword");

template <typename JobT> JobT* newJob() {
    auto* job = new JobT(kService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never the plaintext settings file
    job->setKey(kKey);
    return job;
}

class KeyringVault : public PasswordVault {
public:
    void read(std::function<void(bool, const QString&)> done) override {
        auto* job = newJob<QKeychain::ReadPasswordJob>();
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* j) {
            auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(j);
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
    : QObject(parent), m_vault(std::move(vault)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_pending)
            return;
        m_pending = false;
        ++m_request;
        if (auto onTimeout = std::move(m_onTimeout))
            onTimeout();
    });
}

MailPasswordKeeper::~MailPasswordKeeper() {
    m_memory.fill(QChar(0));
    m_memory.clear();
}

void MailPasswordKeeper::startRequest(std::function<void(quint64)> run, std::function<void()> timedOut) {
    const quint64 id = ++m_request;
    m_pending = true;
    m_onTimeout = std::move(timedOut);
    m_timer.start(m_timeout);
    run(id);
}

bool MailPasswordKeeper::finishRequest(quint64 id) {
    if (!m_pending || id != m_request)
        return false;
    m_pending = false;
    m_timer.stop();
    m_onTimeout = nullptr;
    return true;
}

void MailPasswordKeeper::fetch() {
    if (hasMemoryCopy()) {
        emit fetched(true, m_memory);
        return;
    }
    QPointer<MailPasswordKeeper> self(this);
    startRequest(
        [this, self](quint64 id) {
            m_vault->read([self, id](bool found, const QString& password) {
                if (self && self->finishRequest(id))
                    emit self->fetched(found && !password.isEmpty(), found ? password : QString());
            });
        },
        [this] { emit fetched(false, QString()); });
}

void MailPasswordKeeper::store(const QString& password) {
    QPointer<MailPasswordKeeper> self(this);
    startRequest(
        [this, self, password](quint64 id) {
            m_vault->write(password, [self, id, password](bool ok) {
                if (!self || !self->finishRequest(id))
                    return;
                if (ok)
                    self->m_memory.clear();
                else
                    self->m_memory = password;
                emit self->stored(ok);
            });
        },
        [this, password] {
            m_memory = password;
            emit stored(false);
        });
}

void MailPasswordKeeper::keepInMemory(const QString& password) {
    m_memory = password;
}

void MailPasswordKeeper::forget() {
    m_memory.fill(QChar(0));
    m_memory.clear();
    m_vault->remove([](bool) {});
}

} // namespace scores
