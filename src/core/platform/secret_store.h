#pragma once

#include <QFuture>
#include <QHash>
#include <QString>

#include <optional>

// Protected credential storage for the two secrets (the AI key, the sync login).
// Never falls back to a plain file: without a secret service a value lives in
// memory for this run only, and a write says so.
class SecretStore
{
public:
    // Where a written value ended up.
    enum class Storage { Protected, ThisRunOnly };

    virtual ~SecretStore() = default;

    virtual QFuture<std::optional<QString>> read(const QString &key) = 0;
    virtual QFuture<Storage> write(const QString &key, const QString &value) = 0;
    virtual QFuture<void> remove(const QString &key) = 0;
};

// The platform keychain through QtKeychain (Secret Service on Linux, Credential
// Manager on Windows).
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("lumora"));

    QFuture<std::optional<QString>> read(const QString &key) override;
    QFuture<Storage> write(const QString &key, const QString &value) override;
    QFuture<void> remove(const QString &key) override;

    // True once a keychain call found no secret service (values stay in memory).
    bool isUsingMemoryOnly() const { return m_memoryOnly; }

private:
    void fallBackToMemory(const QString &reason);

    QString m_service;
    bool m_memoryOnly = false;
    QHash<QString, QString> m_memory; // this run only, used once no service answers
};
