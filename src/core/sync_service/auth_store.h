#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QString>

#include <optional>

#include "core/platform/secret_store.h"

class PreferenceStore;

// The login that survives restarts: the server's token and the user record,
// kept in the keychain under "pb_auth" as {"token", "model"} and nowhere else.
class SharedPrefsAuthStore
{
public:
    static inline const QString kKey = QStringLiteral("pb_auth");

    SharedPrefsAuthStore(SecretStore &secrets, PreferenceStore &preferences);

    // Reads the stored pair (moving a plain value of an older installation into
    // the keychain). A damaged value leaves the store logged out, silently.
    QFuture<void> restore();

    const QString &token() const { return m_token; }
    const std::optional<QJsonObject> &record() const { return m_record; }

    // Holds both at once; the keychain write follows, and its future tells
    // whether the pair outlives this run.
    QFuture<SecretStore::Storage> save(const QString &token, const std::optional<QJsonObject> &record);
    void clear();

    // Seconds since 1970 in the token's `exp`, or 0 when it has none.
    static qint64 expiry(const QString &token);
    static bool isValid(const QString &token, qint64 nowSeconds);

private:
    void take(const QString &stored);

    SecretStore &m_secrets;
    // Counts saves and clears: a restore that answers after a fresh login is dropped.
    quint64 m_generation = 0;
    PreferenceStore &m_preferences;
    QString m_token;
    std::optional<QJsonObject> m_record;
};
