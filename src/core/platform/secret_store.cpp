/*
 * Stores, reads and deletes secrets through asynchronous keychain jobs, and moves to an in-process
 * table once the keychain proves unusable. Each call returns a future: in memory-only mode it is
 * already finished, otherwise the job's finished handler completes it, so those jobs need a
 * running event loop. The mode flag and the table are shared by all three operations, and the flag
 * is never reset during the store's life.
 */
#include "core/platform/secret_store.h"

#include "core/log.h"

#include <QPromise>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Used by reads to tell an unusable service from a keychain that answered but had no value to
// give. Writes don't ask: there, every error leads to memory.
bool isServiceMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError || error == QKeychain::AccessDenied;
}

template<typename Job>
Job *makeJob(const QString &service, const QString &key)
{
    auto *job = new Job(service);
    // The job deletes itself after reporting, so callers hold no ownership and must take what they
    // need inside the finished handler.
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text copy
    job->setKey(key);
    return job;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service))
{
}

void KeychainSecretStore::fallBackToMemory(const QString &reason)
{
    // Several jobs may be in flight when the service fails; only the first failure logs the
    // warning.
    if (!m_memoryOnly)
        qCWarning(lcApp).noquote() << "No secret service available; secrets are kept for this run only:" << reason;
    m_memoryOnly = true;
}

QFuture<std::optional<QString>> KeychainSecretStore::read(const QString &key)
{
    // Shared with the job's handler, because the promise must outlive this call: destroying it
    // unfinished would cancel the future.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    if (m_memoryOnly) {
        // An absent key gives nullopt, which stays distinct from a stored empty string.
        promise->addResult(m_memory.contains(key) ? std::optional<QString>(m_memory.value(key)) : std::nullopt);
        promise->finish();
        return promise->future();
    }
    auto *job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    QObject::connect(job, &QKeychain::Job::finished, job, [this, job, key, promise] {
        std::optional<QString> value;
        if (job->error() == QKeychain::NoError) {
            value = job->textData();
        } else if (job->error() != QKeychain::EntryNotFound && isServiceMissing(job->error())) {
            // A write that failed while this read was pending may already have put the value in
            // memory, so the table is checked before answering.
            fallBackToMemory(job->errorString());
            if (m_memory.contains(key))
                value = m_memory.value(key);
        }
        promise->addResult(value);
        promise->finish();
    });
    job->start();
    return promise->future();
}

QFuture<SecretStore::Storage> KeychainSecretStore::write(const QString &key, const QString &value)
{
    auto promise = std::make_shared<QPromise<Storage>>();
    promise->start();
    if (m_memoryOnly) {
        m_memory.insert(key, value);
        promise->addResult(Storage::ThisRunOnly);
        promise->finish();
        return promise->future();
    }
    auto *job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, job, [this, job, key, value, promise] {
        if (job->error() == QKeychain::NoError) {
            promise->addResult(Storage::Protected);
        } else {
            fallBackToMemory(job->errorString());
            m_memory.insert(key, value);
            promise->addResult(Storage::ThisRunOnly);
        }
        promise->finish();
    });
    job->start();
    return promise->future();
}

QFuture<void> KeychainSecretStore::remove(const QString &key)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_memory.remove(key);
    if (m_memoryOnly) {
        promise->finish();
        return promise->future();
    }
    auto *job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    QObject::connect(job, &QKeychain::Job::finished, job, [promise] { promise->finish(); });
    job->start();
    return promise->future();
}
