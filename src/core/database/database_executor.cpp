#include "core/database/database_executor.h"

DatabaseExecutor &DatabaseExecutor::instance()
{
    static DatabaseExecutor executor(DatabaseHelper::instance());
    return executor;
}

DatabaseExecutor::DatabaseExecutor(DatabaseHelper &helper) : m_helper(helper)
{
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
    m_thread.setObjectName(QStringLiteral("lumora-db"));
}

DatabaseExecutor::~DatabaseExecutor()
{
    // Every write the app queued is finished before the process goes.
    m_thread.waitForDone();
}
