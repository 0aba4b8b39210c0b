/*
 * Keeps one text in the system keyring under a fixed service name and a given key. Each operation
 * starts a job and returns at once; Probe and Read answer later through their callback, while
 * Write and Remove report no result.
 */
#include "app/CPasswordStore.h"

#include <qt6keychain/keychain.h>

namespace {

constexpr const char* kService = "Talvora";

class CKeyringPasswordStore final : public IPasswordStore
{
public:
    explicit CKeyringPasswordStore(QString key) : m_key(std::move(key)) {}

    void Probe(std::function<void(bool)> done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(m_key);
        // The lambda copies the callback and does not capture this, so the answer does not depend
        // on the store still existing.
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
            const auto error = finished->error();
            // A missing entry also counts as success: the keyring answered, it just holds nothing
            // yet.
            done(error == QKeychain::NoError || error == QKeychain::EntryNotFound);
        });
        job->start(); // the job deletes itself when it has finished
    }

    void Read(std::function<void(QString)> done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(m_key);
        QObject::connect(job, &QKeychain::Job::finished, [done, job](QKeychain::Job*) {
            // Each error, a missing entry included, gives a null string without the cause.
            done(job->error() == QKeychain::NoError ? job->textData() : QString());
        });
        job->start();
    }

    void Write(const QString& text) override
    {
        auto* job = new QKeychain::WritePasswordJob(kService);
        job->setKey(m_key);
        job->setTextData(text);
        job->start();
    }

    void Remove() override
    {
        auto* job = new QKeychain::DeletePasswordJob(kService);
        job->setKey(m_key);
        job->start();
    }

private:
    QString m_key;
};

} // namespace

std::unique_ptr<IPasswordStore> CreateKeyringPasswordStore(const QString& key)
{
    return std::make_unique<CKeyringPasswordStore>(key);
}
