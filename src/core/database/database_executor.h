#pragma once

#include "core/database/database_helper.h"

#include <QException>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

// Runs store work one job at a time, in submission order, on the one database
// thread, and hands the result back as a QFuture; continue on the UI thread
// with .then(context, ...). A DatabaseError thrown by a job reaches the future's
// consumer. Unlike a thread-pool future, waiting on one never runs a queued job
// on the waiting thread, so the connection stays on its own thread.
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
        using Result = std::invoke_result_t<Job, DatabaseHelper &>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([this, job = std::move(job), promise]() mutable {
            try {
                if constexpr (std::is_void_v<Result>)
                    job(m_helper);
                else
                    promise->addResult(job(m_helper));
            } catch (const QException &error) {
                promise->setException(error);
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    DatabaseHelper &helper() { return m_helper; }

    // Runs what is queued, then stops the thread; later jobs are not run.
    void shutdown();

private:
    void post(std::function<void()> job);

    DatabaseHelper &m_helper;
    QThread m_thread;
    QObject m_worker; // lives on m_thread; queued calls to it run in order
};
