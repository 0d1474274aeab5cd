/*
 * Runs the learner's account and sync actions without blocking the thread that calls them. Each
 * request is a job on a one-thread pool, with its own PocketBaseClient and copies of the address
 * and token. Continuations bound to this object bring the result back to its thread, where
 * takeLogin() stores a login and announces it. initialize() has to set the server first, since
 * precondition() turns the other requests down until then. Jobs that return a renewed login are
 * compared with the token they started from, so a late answer cannot undo a logout or a newer
 * login.
 */
#include "core/sync_service/sync_service.h"

#include "core/database/database_executor.h"
#include "core/log.h"
#include "core/platform/preference_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

#ifndef LUMORA_SYNC_ENDPOINT
// A definition from the build has to be a string literal, because defaultServerUrl() wraps it in
// QStringLiteral.
#define LUMORA_SYNC_ENDPOINT ""
#endif

namespace {

const QString kUsers = QStringLiteral("/api/collections/users");
const QString kNotInitialized = QStringLiteral("SyncService is not initialized. Call initialize() first.");

// Puts a refusal into an already finished future, so callers handle an early rejection and a
// failed request in the same way.
template<typename T>
QFuture<T> failed(const SyncError &error)
{
    return QtFuture::makeExceptionalFuture<T>(error);
}

// What the server sends after a login or a renewal.
std::pair<QString, QJsonObject> loginFrom(const QJsonValue &answer)
{
    // A null or non-object answer becomes an empty object and is rejected by the check below.
    const QJsonObject object = answer.toObject();
    const QJsonValue token = object.value(QStringLiteral("token"));
    const QJsonValue record = object.value(QStringLiteral("record"));
    // The id must be present because it later names the account in the avatar path and in the
    // merge.
    if (!token.isString() || !record.isObject() || record.toObject().value(QStringLiteral("id")).toString().isEmpty())
        throw SyncError(SyncError::Kind::BadAnswer,
                        QCoreApplication::translate("SyncService", "服务器的回答无法识别，请确认地址指向同步服务器"));
    return {token.toString(), record.toObject()};
}

// Trades the client's token for a new one. Statuses 401, 403 and 404 mean the login no longer
// holds and become Expired; syncAllData() drops the token on that kind.
std::pair<QString, QJsonObject> renew(PocketBaseClient &client)
{
    try {
        return loginFrom(client.post(kUsers + QStringLiteral("/auth-refresh"), QJsonObject()));
    } catch (const SyncError &error) {
        if (error.kind() == SyncError::Kind::Refused && (error.status() == 401 || error.status() == 403 ||
                                                         error.status() == 404))
            throw SyncError(SyncError::Kind::Expired,
                            QCoreApplication::translate("SyncService", "登录已过期，请重新登录"), error.status());
        // Timeouts, unreachable servers and other statuses keep their own kind, so a network
        // problem does not end the login.
        throw;
    }
}

} // namespace

// The clock gives seconds since the epoch, the unit in which renewIfDue() subtracts it from the
// token's expiry.
SyncService::SyncService(SecretStore &secrets, PreferenceStore &preferences, DatabaseExecutor &executor,
                         QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_executor(executor)
    , m_auth(secrets, preferences)
    , m_now([] { return QDateTime::currentSecsSinceEpoch(); })
{
    // One request at a time, in order: a sync never overlaps a login or an upload.
    m_worker.setMaxThreadCount(1);
}

SyncService::~SyncService()
{
    // Blocks until the jobs have ended. A running sync uses this object and the database executor,
    // so the members must not go away before it finishes.
    m_worker.waitForDone();
}

// The future's type follows from what the job returns. A SyncError thrown in the job is stored in
// the future and thrown again to whoever reads the result.
template<typename Job>
auto SyncService::runJob(Job job)
{
    return QtConcurrent::run(&m_worker, std::move(job));
}

QString SyncService::defaultServerUrl()
{
    return QStringLiteral(LUMORA_SYNC_ENDPOINT);
}

QString SyncService::savedServerUrl() const
{
    // Trimming happens on reading, so a stored address of nothing but spaces counts as none and
    // gives the default.
    const QString saved = m_preferences.getString(kServerUrlKey).value_or(QString()).trimmed();
    return saved.isEmpty() ? defaultServerUrl() : saved;
}

// Only the preference changes here; requests keep using m_server until initialize() is called with
// the new address.
void SyncService::saveServerUrl(const QString &address)
{
    m_preferences.setString(kServerUrlKey, address);
}

// Accepts http or https with a host, and a path is allowed. A query or fragment is turned down
// because PocketBaseClient::join() appends to the end of the address text, which would put the API
// path inside it. User info is refused too.
std::optional<QUrl> SyncService::parseServerAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

// May be called again with another address. A rejected address leaves the current server as it was
// and returns the earlier restore, or a finished future if there was none.
QFuture<void> SyncService::initialize(const QString &address)
{
    const auto url = parseServerAddress(address);
    if (!url) {
        if (!address.trimmed().isEmpty()) // no address at all: the build has no server and none was entered
            qCWarning(lcSync) << "Creating the server client failed: not an http(s) address with a host";
        return m_restored.value_or(QtFuture::makeReadyFuture());
    }
    if (*url != m_server) {
        m_server = *url;
        emit accountChanged();
    }
    // The stored login is read once per object; later calls share that future, even when the
    // server has changed.
    if (!m_restored) {
        // Renewal has to wait for the restore, because it reads the token that the restore brings
        // back.
        m_restored = m_auth.restore().then(this, [this] {
            emit accountChanged();
            renewIfDue();
        });
    }
    return *m_restored;
}

std::optional<SyncError> SyncService::precondition(bool needsLogin) const
{
    if (!isInitialized())
        return SyncError(SyncError::Kind::NotInitialized, kNotInitialized);
    // Asked before the plain login check: an expired session is also not logged in, so the other
    // order would hide this reason.
    if (needsLogin && isSessionExpired())
        return SyncError(SyncError::Kind::Expired, tr("登录已过期，请重新登录"));
    if (needsLogin && !isLoggedIn())
        return SyncError(SyncError::Kind::NotLoggedIn, QStringLiteral("User must be logged in to sync data."));
    return std::nullopt;
}

// Stores the login, if there is one, and announces the account. A further accountChanged follows
// the save only when the flag for storage limited to this run flips.
void SyncService::takeLogin(const std::optional<Login> &login)
{
    if (login) {
        m_auth.save(login->token, login->record).then(this, [this](SecretStore::Storage storage) {
            const bool thisRunOnly = storage == SecretStore::Storage::ThisRunOnly;
            if (thisRunOnly != m_thisRunOnly) {
                m_thisRunOnly = thisRunOnly;
                emit accountChanged();
            }
        });
    }
    emit accountChanged();
}

QFuture<void> SyncService::login(const QString &email, const QString &password)
{
    if (auto error = precondition(false))
        return failed<void>(*error);
    // The values are captured by copy, since the job runs on the worker thread while m_server may
    // change here.
    return runJob([server = m_server, email, password] {
               PocketBaseClient client(server);
               try {
                   const auto [token, record] = loginFrom(client.post(
                       kUsers + QStringLiteral("/auth-with-password"),
                       QJsonObject{{QStringLiteral("identity"), email}, {QStringLiteral("password"), password}}));
                   return Login{token, record};
               } catch (const SyncError &error) {
                   // A refusal with status 400 is read as wrong credentials. The server's own
                   // sentence stays at the end of the message, and kind and status are kept.
                   if (error.kind() == SyncError::Kind::Refused && error.status() == 400)
                       throw SyncError(error.kind(), tr("邮箱或密码不正确。%1").arg(error.message()), 400);
                   throw;
               }
           })
        .then(this, [this](const Login &login) { takeLogin(login); });
}

// Creates the account and nothing more: no token is taken from the answer, so the user still has
// to go through login().
QFuture<void> SyncService::registerAccount(const QString &email, const QString &password, const QString &name)
{
    if (auto error = precondition(false))
        return failed<void>(*error);
    return runJob([server = m_server, email, password, name] {
        PocketBaseClient client(server);
        try {
            client.post(kUsers + QStringLiteral("/records"),
                        QJsonObject{{QStringLiteral("email"), email},
                                    {QStringLiteral("password"), password},
                                    {QStringLiteral("passwordConfirm"), password},
                                    {QStringLiteral("name"), name}});
        } catch (const SyncError &error) {
            // Relies on the raw codes that the client stored per field, not on the translated
            // message.
            if (error.fieldCodes().value(QStringLiteral("email")) == QLatin1String("validation_not_unique"))
                throw SyncError(error.kind(), tr("该邮箱已注册，请直接登录。%1").arg(error.message()), error.status());
            throw;
        }
    });
}

QFuture<void> SyncService::requestPasswordReset(const QString &email)
{
    if (auto error = precondition(false))
        return failed<void>(*error);
    return runJob([server = m_server, email] {
        PocketBaseClient(server).post(kUsers + QStringLiteral("/request-password-reset"),
                                      QJsonObject{{QStringLiteral("email"), email}});
    });
}

void SyncService::logout()
{
    if (!isInitialized() || m_syncing)
        return; // no client: nothing to forget; while a sync runs the button is disabled
    // Read before clear(), because the id comes from the stored record.
    const QString userId = currentUserId();
    m_auth.clear();
    if (!userId.isEmpty()) {
        // Runs on its own after the login is gone; a failure is logged and does not bring the
        // login back.
        m_executor.run([userId](DatabaseHelper &helper) { helper.releaseRowsOfAccount(userId); })
            .onFailed([](const QException &) {
                qCWarning(lcSync) << "Could not hand the rows back to the device after logging out";
            });
    }
    emit accountChanged();
}

QFuture<void> SyncService::uploadAvatar(const QByteArray &bytes, const QString &fileName)
{
    if (auto error = precondition(true))
        return failed<void>(*error);
    // Empty or oversized pictures are refused before any request is queued.
    if (bytes.isEmpty() || bytes.size() > kMaxAvatarBytes)
        return failed<void>(SyncError(SyncError::Kind::Local, tr("头像图片需小于 5 MB")));
    return runJob([server = m_server, token = m_auth.token(), userId = currentUserId(), bytes, fileName] {
               PocketBaseClient client(server, token);
               const QString path = kUsers + QStringLiteral("/records/") + userId;
               client.patchFile(path, QStringLiteral("avatar"), bytes, fileName);
               // The record is fetched again after the upload because its avatar field holds the
               // file name that currentUserAvatarUrl() builds on.
               const QJsonValue record = client.get(path);
               if (!record.isObject() || record.toObject().value(QStringLiteral("id")).toString() != userId)
                   throw SyncError(SyncError::Kind::BadAnswer, tr("服务器的回答无法识别，请确认地址指向同步服务器"));
               // The token is unchanged, so the check below compares it with the one in use now.
               return Login{token, record.toObject()};
           })
        .then(this, [this](const Login &login) {
            // Only when the same login still holds: a logout meanwhile stays a logout.
            if (m_auth.token() == login.token)
                takeLogin(login);
        });
}

// Renews a login that is still valid but close to its end. With expiry 1000500 and a clock of
// 1000000, 500 seconds are left, and the request goes out if the window is at least 500. An
// expired token is left alone, and a running sync does its own renewal.
void SyncService::renewIfDue()
{
    const QString token = m_auth.token();
    const qint64 left = SharedPrefsAuthStore::expiry(token) - m_now();
    if (left <= 0 || left > kRefreshWindowSeconds || m_syncing)
        return;
    runJob([server = m_server, token] {
        PocketBaseClient client(server, token);
        const auto [fresh, record] = renew(client);
        return Login{fresh, record};
    })
        .then(this,
              [this, token](const Login &login) {
                  // Another login or a logout may have happened during the request; the fresh
                  // token then belongs to the past and is dropped.
                  if (m_auth.token() == token)
                      takeLogin(login);
              })
        .onFailed(this, [](const SyncError &error) {
            // Logging is enough: the old token stays in place for the time it has left.
            qCInfo(lcSync) << "The login was not renewed:" << int(error.kind());
        });
}

QFuture<SyncSummary> SyncService::syncAllData()
{
    if (auto error = precondition(true))
        return failed<SyncSummary>(*error);
    if (m_syncing)
        return failed<SyncSummary>(SyncError(SyncError::Kind::Busy, tr("正在同步，请等这次同步完成")));
    // Set before the job is queued, so a second call gets Busy and logout() does nothing from this
    // moment on.
    setSyncing(true);

    struct Outcome
    {
        SyncSummary summary;
        Login renewed;
    };
    return runJob([this, server = m_server, token = m_auth.token(), userId = currentUserId(),
                   batchSize = m_batchSize, &executor = m_executor] {
               PocketBaseClient client(server, token);
               // Renewing first proves the login still holds and keeps it from running out.
               const auto [fresh, record] = renew(client);
               // The merge's own requests then carry the renewed token.
               client.setToken(fresh);
               CloudSync sync(client, executor, userId, [this](CloudSync::Table table, int sent, int toSend) {
                   // The merge reports from the worker thread; the queued call moves the update of
                   // m_syncProgress and its signal to this object's thread.
                   QMetaObject::invokeMethod(
                       this, [this, table, sent, toSend] { reportProgress(table, sent, toSend); },
                       Qt::QueuedConnection);
               });
               sync.setBatchSize(batchSize);
               return Outcome{sync.run(), Login{fresh, record}};
           })
        .then(this, [this, token = m_auth.token()](QFuture<Outcome> done) {
            setSyncing(false);
            try {
                // result() throws the job's stored exception again. A SyncError is looked at
                // below; a database error passes straight to the caller.
                const Outcome outcome = done.result();
                if (m_auth.token() == token)
                    takeLogin(outcome.renewed);
                return outcome.summary;
            } catch (const SyncError &error) {
                if (error.kind() == SyncError::Kind::Expired && m_auth.token() == token) {
                    // The token is dropped but the record stays, which is how isSessionExpired()
                    // tells a lapsed login from no login and how the account's email can still be
                    // shown.
                    m_auth.save(QString(), m_auth.record());
                    emit accountChanged();
                }
                throw;
            }
        });
}

void SyncService::setSyncing(bool syncing)
{
    // Repeating the current state emits nothing. Otherwise both members change before the first
    // signal, so a slot sees them in step.
    if (m_syncing == syncing)
        return;
    m_syncing = syncing;
    m_syncProgress = syncing ? tr("正在同步...") : QString();
    emit syncingChanged();
    emit syncProgressChanged();
}

void SyncService::reportProgress(CloudSync::Table table, int sent, int toSend)
{
    // A report still queued when the sync ends would otherwise overwrite the cleared text.
    if (!m_syncing)
        return;
    QString what;
    switch (table) {
    case CloudSync::Table::Progress:
        what = tr("学习进度");
        break;
    case CloudSync::Table::Mistakes:
        what = tr("错题");
        break;
    case CloudSync::Table::Sessions:
        what = tr("学习记录");
        break;
    }
    // For mistakes, 500 sent of 1200 reads "正在同步错题：500 / 1200"; with nothing to send the text says
    // that the table is being compared.
    m_syncProgress = toSend > 0 ? tr("正在同步%1：%2 / %3").arg(what).arg(sent).arg(toSend)
                                : tr("正在比对%1...").arg(what);
    emit syncProgressChanged();
}

bool SyncService::isLoggedIn() const
{
    return isInitialized() && SharedPrefsAuthStore::isValid(m_auth.token(), m_now());
}

bool SyncService::isSessionExpired() const
{
    // Needs a remembered record whose token no longer passes; without a record the user counts as
    // logged out.
    return isInitialized() && m_auth.record().has_value() && !isLoggedIn();
}

// The id comes from the record, not from a valid token, so it is also returned for an expired
// login. Requests therefore check precondition(true) first.
QString SyncService::currentUserId() const
{
    if (!isInitialized() || !m_auth.record())
        return {};
    return m_auth.record()->value(QStringLiteral("id")).toString();
}

QString SyncService::currentUserEmail() const
{
    if (!isInitialized() || !m_auth.record())
        return {};
    return m_auth.record()->value(QStringLiteral("email")).toString();
}

QString SyncService::currentUserAvatarUrl() const
{
    if (!isInitialized() || !m_auth.record())
        return {};
    const QJsonObject &record = *m_auth.record();
    const QString avatar = record.value(QStringLiteral("avatar")).toString();
    if (avatar.isEmpty())
        return {};
    // Either the collection's id or its name can fill this part of the file path; the name is used
    // when the record has no id for it.
    QString collection = record.value(QStringLiteral("collectionId")).toString();
    if (collection.isEmpty())
        collection = record.value(QStringLiteral("collectionName")).toString();
    // Each part is encoded by itself, so a slash in a file name becomes "%2F" and adds no path
    // level.
    const auto encoded = [](const QString &part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); };
    // All three parts go into one arg() call. Chained calls would rescan the inserted text and
    // could take an encoded "%20" for a place marker.
    return PocketBaseClient::join(m_server, QStringLiteral("/api/files/%1/%2/%3")
                                                .arg(encoded(collection),
                                                     encoded(record.value(QStringLiteral("id")).toString()),
                                                     encoded(avatar)))
        .toString(QUrl::FullyEncoded);
}
