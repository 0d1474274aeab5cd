#include "core/platform/single_instance.h"

#include "core/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr int kConnectMs = 500;
// The primary may still be starting when the lock is already taken.
constexpr int kConnectAttempts = 6;
const QByteArray kShowRequest = "show\n";

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_name(serverName(folder)),
      m_lock(QDir(folder).filePath(QStringLiteral("lumora.lock")))
{
    // A lock left by a crashed run is taken over at once (QLockFile checks the owner's process).
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("lumora-") + QString::fromLatin1(hash);
}

SingleInstance::Role SingleInstance::claim()
{
    QDir().mkpath(m_folder);
    if (!m_lock.tryLock(0)) {
        m_reachedPrimary = askPrimaryToShow();
        return Role::Secondary;
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed run would refuse the listen; the lock says it is ours now.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name))
        qCWarning(lcApp) << "Cannot listen for later starts:" << m_server->errorString();
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only the one request is understood; anything else is ignored.
                if (socket->readAll().startsWith(kShowRequest.trimmed()))
                    emit activationRequested();
                socket->disconnectFromServer();
            });
        }
    });
    return Role::Primary;
}

bool SingleInstance::askPrimaryToShow()
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(kConnectMs)) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(kConnectMs);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(200);
    }
    return false;
}
