#pragma once

#include "core/sync_service/auth_store.h"
#include "core/sync_service/cloud_sync.h"
#include "core/sync_service/sync_error.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DatabaseExecutor;
class PreferenceStore;
class SecretStore;

// The learner's link to an account on a PocketBase server: register, log in,
// reset mail, log out, avatar, and the two-way sync. Every request and every
// sync runs on one worker thread, one after the other; results come back to
// the interface's thread, where the login is held. Failures are SyncError.
class SyncService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("reached through AppContext.sync")
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY accountChanged)
    Q_PROPERTY(QString serverUrl READ serverUrl NOTIFY accountChanged)
    Q_PROPERTY(bool loggedIn READ isLoggedIn NOTIFY accountChanged)
    Q_PROPERTY(bool sessionExpired READ isSessionExpired NOTIFY accountChanged)
    Q_PROPERTY(QString currentUserId READ currentUserId NOTIFY accountChanged)
    Q_PROPERTY(QString currentUserEmail READ currentUserEmail NOTIFY accountChanged)
    Q_PROPERTY(QString currentUserAvatarUrl READ currentUserAvatarUrl NOTIFY accountChanged)
    // Without a keychain the login lasts this run only; the screen says so.
    Q_PROPERTY(bool loginKeptThisRunOnly READ loginKeptThisRunOnly NOTIFY accountChanged)
    Q_PROPERTY(bool syncing READ isSyncing NOTIFY syncingChanged)
    Q_PROPERTY(QString syncProgress READ syncProgress NOTIFY syncProgressChanged)

public:
    static inline const QString kServerUrlKey = QStringLiteral("pb_server_url");
    // A login this close to its end is renewed rather than left to run out.
    static constexpr qint64 kRefreshWindowSeconds = 2 * 24 * 3600;
    static constexpr qint64 kMaxAvatarBytes = 5 * 1024 * 1024;

    SyncService(SecretStore &secrets, PreferenceStore &preferences, DatabaseExecutor &executor,
                QObject *parent = nullptr);
    ~SyncService() override;

    // The build's own server ("" when the build has none).
    static QString defaultServerUrl();
    // The saved address, or the build's default.
    QString savedServerUrl() const;
    void saveServerUrl(const QString &address);
    // An http or https address with a host, without query or fragment.
    static std::optional<QUrl> parseServerAddress(const QString &text);

    // Makes the client for the address; the stored login is read from the
    // keychain the first time. Never fails: a bad address leaves things as they were.
    QFuture<void> initialize(const QString &address);
    QFuture<void> login(const QString &email, const QString &password);
    // Creates the account; does not log in.
    QFuture<void> registerAccount(const QString &email, const QString &password, const QString &name);
    QFuture<void> requestPasswordReset(const QString &email);
    // Forgets the login; the learner's rows stay on this device.
    Q_INVOKABLE void logout();
    QFuture<void> uploadAvatar(const QByteArray &bytes, const QString &fileName);
    // One merge with the account; refused while another runs.
    QFuture<SyncSummary> syncAllData();

    bool isInitialized() const { return m_server.isValid(); }
    QString serverUrl() const { return m_server.toString(); }
    bool isLoggedIn() const;
    // A login is stored but its token has run out.
    bool isSessionExpired() const;
    QString currentUserId() const;
    QString currentUserEmail() const;
    QString currentUserAvatarUrl() const;
    bool loginKeptThisRunOnly() const { return m_thisRunOnly; }
    bool isSyncing() const { return m_syncing; }
    QString syncProgress() const { return m_syncProgress; }

    // Tests: the clock in seconds since 1970 and the batch size of syncs.
    void setClock(std::function<qint64()> nowSeconds) { m_now = std::move(nowSeconds); }
    void setBatchSize(int records) { m_batchSize = records; }

signals:
    void accountChanged();
    void syncingChanged();
    void syncProgressChanged();

private:
    struct Login
    {
        QString token;
        QJsonObject record;
    };

    template<typename Job>
    auto runJob(Job job);
    std::optional<SyncError> precondition(bool needsLogin) const;
    void renewIfDue();
    void takeLogin(const std::optional<Login> &login);
    void setSyncing(bool syncing);
    void reportProgress(CloudSync::Table table, int sent, int toSend);

    PreferenceStore &m_preferences;
    DatabaseExecutor &m_executor;
    SharedPrefsAuthStore m_auth;
    QUrl m_server;
    std::optional<QFuture<void>> m_restored;
    QThreadPool m_worker;
    std::function<qint64()> m_now;
    int m_batchSize = CloudSync::kDefaultBatchSize;
    bool m_syncing = false;
    bool m_thisRunOnly = false;
    QString m_syncProgress;
};
