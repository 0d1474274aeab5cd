/*
 * Keeps the login pair in memory and mirrors it to the secret store as one JSON text. Restoring
 * reads that text asynchronously and, if it is well formed, passes it through the same save as a
 * fresh login. A generation counter, raised by each save and clear, lets a late restore notice
 * that it has been overtaken.
 */
#include "core/sync_service/auth_store.h"

#include "core/platform/preference_store.h"
#include "core/platform/secret_store.h"

#include <QJsonDocument>

SharedPrefsAuthStore::SharedPrefsAuthStore(SecretStore &secrets, PreferenceStore &preferences)
    : m_secrets(secrets), m_preferences(preferences)
{
}

QFuture<void> SharedPrefsAuthStore::restore()
{
    const quint64 generation = m_generation;
    return m_secrets.read(kKey).then([this, generation](const std::optional<QString> &stored) {
        // The plain copy is removed before the generation check, so it goes even when a login or
        // logout has overtaken this restore.
        const std::optional<QString> plain = m_preferences.getString(kKey);
        // An older installation kept it in the preference file: it moves to the
        // keychain, and no plain copy is left behind either way.
        if (plain)
            m_preferences.remove(kKey);
        if (generation != m_generation)
            return;
        // The secret store wins when both places hold a value.
        if (stored)
            take(*stored);
        else if (plain)
            take(*plain);
    });
}

void SharedPrefsAuthStore::take(const QString &stored)
{
    m_token.clear();
    m_record.reset();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject pair = document.object();
    const QJsonValue token = pair.value(QStringLiteral("token"));
    const QJsonValue model = pair.value(QStringLiteral("model"));
    // A missing token is accepted and read as empty, and a missing or null model as no record;
    // other types leave the store logged out.
    if ((!token.isString() && !token.isUndefined()) || !(model.isObject() || model.isNull() || model.isUndefined()))
        return;
    // Writing back is what moves a plain value into the secret store.
    save(token.toString(), model.isObject() ? std::optional(model.toObject()) : std::nullopt);
}

QFuture<SecretStore::Storage> SharedPrefsAuthStore::save(const QString &token,
                                                         const std::optional<QJsonObject> &record)
{
    // Makes a restore still under way drop its answer. Memory is set before the write starts, so
    // token() is current at once.
    ++m_generation;
    m_token = token;
    m_record = record;
    const QJsonObject pair{{QStringLiteral("token"), token},
                           {QStringLiteral("model"), record ? QJsonValue(*record) : QJsonValue()}};
    return m_secrets.write(kKey, QString::fromUtf8(QJsonDocument(pair).toJson(QJsonDocument::Compact)));
}

void SharedPrefsAuthStore::clear()
{
    ++m_generation;
    m_token.clear();
    m_record.reset();
    m_secrets.remove(kKey);
}

qint64 SharedPrefsAuthStore::expiry(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return 0;
    QByteArray encoded = parts.at(1).toLatin1();
    // Fills up to a multiple of four: 10 characters get two "=", 12 get none.
    encoded.append(QByteArray((4 - encoded.size() % 4) % 4, '='));
    const auto payload = QByteArray::fromBase64Encoding(encoded,
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!payload)
        return 0;
    const QJsonValue exp = QJsonDocument::fromJson(*payload).object().value(QStringLiteral("exp"));
    if (exp.isDouble()) {
        const double seconds = exp.toDouble();
        // A fractional number of seconds counts as no expiry.
        return seconds == double(qint64(seconds)) ? qint64(seconds) : 0;
    }
    if (exp.isString()) {
        bool ok = false;
        const qint64 seconds = exp.toString().trimmed().toLongLong(&ok);
        return ok ? seconds : 0;
    }
    return 0;
}

bool SharedPrefsAuthStore::isValid(const QString &token, qint64 nowSeconds)
{
    // A token expiring exactly now is no longer valid, and one without a readable expiry gives 0
    // and fails for any present time.
    return expiry(token) > nowSeconds;
}
