#include "core/database/database_executor.h"

#include <QCoreApplication>
#include <QMetaObject>

DatabaseExecutor &DatabaseExecutor::instance()
{
    static DatabaseExecutor executor(DatabaseHelper::instance());
    // Finish the queued writes while the application still delivers events;
    // static destruction comes too late for that.
    static const bool shutdownRegistered = [] {
        qAddPostRoutine([] { executor.shutdown(); });
        return true;
    }();
    Q_UNUSED(shutdownRegistered);
    return executor;
}

DatabaseExecutor::DatabaseExecutor(DatabaseHelper &helper) : m_helper(helper)
{
    m_thread.setObjectName(QStringLiteral("lumora-db"));
    m_worker.moveToThread(&m_thread);
    m_thread.start();
}

DatabaseExecutor::~DatabaseExecutor()
{
    shutdown();
}

void DatabaseExecutor::shutdown()
{
    if (!m_thread.isRunning())
        return;
    // Queued after every job already posted, so each write the app asked for
    // is finished before the thread ends.
    post([] { QThread::currentThread()->quit(); });
    m_thread.wait();
}

void DatabaseExecutor::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(&m_worker, std::move(job), Qt::QueuedConnection);
}
