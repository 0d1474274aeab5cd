/*
 * Backs the account block of the settings tab by turning the sync service's signals and results
 * into a busy flag, a status line and an avatar letter. A sync and an avatar upload follow the
 * same path: refuse when there is no service or something is running, set busy, start the
 * asynchronous call, and clear busy in its continuation before the outcome is written. Because
 * both use m_busy, neither can start while the other runs, and logout waits its turn too. After a
 * successful sync the study day is rebuilt from the store.
 */
#include "views/account_view.h"

#include "state/app_context.h"

#include <QFile>
#include <QFileInfo>

AccountViewModel::AccountViewModel(QObject *parent) : QObject(parent)
{
}

void AccountViewModel::setSync(SyncService *sync)
{
    if (m_sync == sync)
        return;
    // Without this the old service would keep driving this object's signals after being replaced.
    // It drops both connections made below at once.
    if (m_sync)
        m_sync->disconnect(this);
    m_sync = sync;
    if (m_sync) {
        connect(m_sync, &SyncService::accountChanged, this, [this] {
            emit accountChanged();
            emit stateChanged(); // the expired-login line follows the account
        });
        connect(m_sync, &SyncService::syncProgressChanged, this, &AccountViewModel::stateChanged);
    }
    // The avatar letter, the expired flag and the progress text all come from the service, so
    // swapping it invalidates every property group.
    emit syncChanged();
    emit accountChanged();
    emit stateChanged();
}

QString AccountViewModel::statusText() const
{
    // While a sync runs the line follows it: which table, how far.
    if (m_busy && m_sync && m_sync->isSyncing() && !m_sync->syncProgress().isEmpty())
        return m_sync->syncProgress();
    // The expiry hint shows only while no outcome is stored, so a failed sync's message hides it
    // until the status is emptied again. statusIsError() tests the same condition; change both
    // together.
    if (m_status.isEmpty() && expired())
        return tr("登录已过期，请重新登录");
    return m_status;
}

QString AccountViewModel::avatarLetter() const
{
    const QString email = m_sync ? m_sync->currentUserEmail() : QString();
    return email.isEmpty() ? QStringLiteral("U") : email.left(1).toUpper();
}

void AccountViewModel::open()
{
    if (m_sync)
        m_sync->initialize(m_sync->savedServerUrl());
}

void AccountViewModel::setStatus(const QString &text, bool error)
{
    m_status = text;
    m_statusIsError = error;
    emit stateChanged();
}

void AccountViewModel::setBusy(bool busy)
{
    m_busy = busy;
    emit stateChanged();
}

void AccountViewModel::refreshStudy()
{
    if (m_refresher) {
        m_refresher();
        return;
    }
    AppContext::instance().reloadFromStore();
}

void AccountViewModel::syncAfterLogin()
{
    runSync(tr("自动同步失败: "), false);
}

void AccountViewModel::syncNow()
{
    runSync(tr("同步失败: "), true);
}

// Shared by both sync entry points. A call while a sync or an upload runs is dropped, not queued.
// With stripException, "Exception: timeout" becomes "timeout" before the prefix is added.
void AccountViewModel::runSync(const QString &failurePrefix, bool stripException)
{
    if (!m_sync || m_busy)
        return;
    setBusy(true);
    setStatus(tr("正在同步..."), false);
    // Taking the QFuture itself, not its value, makes this continuation run on failure as well,
    // and done.result() then rethrows inside the try. The context object keeps the callback from
    // running once this view model is destroyed.
    m_sync->syncAllData().then(this, [this, failurePrefix, stripException](QFuture<SyncSummary> done) {
        setBusy(false);
        try {
            const SyncSummary summary = done.result();
            setStatus(tr("同步成功！上传了 %1 个单词进度，下载了 %2 个进度。").arg(summary.uploadedProgress)
                              .arg(summary.downloadedProgress)
                          + u'\n'
                          + tr("错题：上传 %1，下载 %2；学习记录：上传 %3，下载 %4")
                                .arg(summary.uploadedMistakes)
                                .arg(summary.downloadedMistakes)
                                .arg(summary.uploadedSessions)
                                .arg(summary.downloadedSessions),
                      false);
            // Downloaded rows are in the store but the engine still holds the old day, so it is
            // rebuilt, and only after success.
            refreshStudy();
        } catch (const SyncError &error) {
            QString text = error.message();
            if (stripException)
                text = text.remove(QStringLiteral("Exception:")).trimmed();
            setStatus(failurePrefix + text, true);
        } catch (const std::exception &error) {
            // The learner's file could not be read or written.
            setStatus(failurePrefix + tr("本机学习记录读写失败（%1）").arg(QString::fromUtf8(error.what()).left(200)),
                      true);
        }
    });
}

void AccountViewModel::logout()
{
    if (!m_sync || m_busy)
        return;
    m_sync->logout();
    setStatus(QString(), false);
}

void AccountViewModel::uploadAvatarFile(const QUrl &file)
{
    if (!m_sync || m_busy || file.isEmpty())
        return;
    // A URL without a scheme, such as "/tmp/a.png", is not a local file to QUrl, so its text is
    // used as the path.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const QFileInfo info(path);
    // A missing path or a directory fails isFile() and gets the unreadable message; the size
    // message is for real files. A file of exactly kMaxAvatarBytes passes.
    if (!info.isFile() || info.size() > SyncService::kMaxAvatarBytes) {
        setStatus(tr("头像上传失败: ") + (info.isFile() ? tr("头像图片需小于 5 MB") : tr("无法读取这个文件")), true);
        return;
    }
    QFile picture(path);
    if (!picture.open(QIODevice::ReadOnly)) {
        setStatus(tr("头像上传失败: ") + tr("无法读取这个文件"), true);
        return;
    }
    // The file may have grown since the size check, so the read is bounded too. The one extra byte
    // keeps an oversized file distinguishable from one exactly at the limit.
    const QByteArray bytes = picture.read(SyncService::kMaxAvatarBytes + 1);
    setBusy(true);
    setStatus(tr("正在上传新头像..."), false);
    m_sync->uploadAvatar(bytes, info.fileName()).then(this, [this](QFuture<void> done) {
        setBusy(false);
        try {
            done.waitForFinished();
            setStatus(tr("头像修改成功！"), false);
        } catch (const SyncError &error) {
            setStatus(tr("头像上传失败: ") + error.message(), true);
        } catch (const std::exception &error) {
            setStatus(tr("头像上传失败: ") + QString::fromUtf8(error.what()).left(200), true);
        }
    });
}
