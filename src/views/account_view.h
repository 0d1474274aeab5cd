#pragma once

#include "core/sync_service/sync_service.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The account block of the settings tab: who is logged in, the sync after a
// login and on "立即同步", the avatar, logout. Sync and avatar share one busy
// flag; the status line keeps the last outcome.
class AccountViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SyncService *sync READ sync WRITE setSync NOTIFY syncChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY stateChanged)
    // The first letter of the e-mail, upper-cased, or "U".
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY accountChanged)

public:
    explicit AccountViewModel(QObject *parent = nullptr);

    SyncService *sync() const { return m_sync; }
    void setSync(SyncService *sync);
    bool busy() const { return m_busy; }
    QString statusText() const;
    bool statusIsError() const { return m_statusIsError || (m_status.isEmpty() && expired()); }
    QString avatarLetter() const;

    // The screen opened: the service gets the saved server (or the build's), and
    // the stored login is read.
    Q_INVOKABLE void open();
    // The login screen closed after a login: merge at once.
    Q_INVOKABLE void syncAfterLogin();
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void logout();
    // A picture the learner picked; read here, capped, then sent.
    Q_INVOKABLE void uploadAvatarFile(const QUrl &file);

    // Rebuilds the study day after a sync; the app's engine unless a test replaces it.
    void setStudyRefresher(std::function<void()> refresher) { m_refresher = std::move(refresher); }

signals:
    void syncChanged();
    void stateChanged();
    void accountChanged();

private:
    bool expired() const { return m_sync && m_sync->isSessionExpired(); }
    void runSync(const QString &failurePrefix, bool stripException);
    void setStatus(const QString &text, bool error);
    void setBusy(bool busy);
    void refreshStudy();

    QPointer<SyncService> m_sync;
    bool m_busy = false;
    QString m_status;
    bool m_statusIsError = false;
    std::function<void()> m_refresher;
};
