#pragma once

#include "core/database/database_helper.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>

// Runs store work one job at a time on the one database thread and hands the
// result back as a QFuture; continue on the UI thread with .then(context, ...).
// A DatabaseError thrown by a job reaches the future's consumer.
class DatabaseExecutor
{
public:
    // The executor over DatabaseHelper::instance().
    static DatabaseExecutor &instance();

    explicit DatabaseExecutor(DatabaseHelper &helper);
    ~DatabaseExecutor();
    DatabaseExecutor(const DatabaseExecutor &) = delete;
    DatabaseExecutor &operator=(const DatabaseExecutor &) = delete;

    template<typename Job>
    auto run(Job job) -> QFuture<std::invoke_result_t<Job, DatabaseHelper &>>
    {
        return QtConcurrent::run(&m_thread, [this, job = std::move(job)]() mutable { return job(m_helper); });
    }

    DatabaseHelper &helper() { return m_helper; }

    // Waits until every queued job has run (shutdown, tests; never on the UI thread).
    void waitForIdle() { m_thread.waitForDone(); }

private:
    DatabaseHelper &m_helper;
    QThreadPool m_thread; // one thread that never expires: it owns the connection
};
