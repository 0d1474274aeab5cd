/*
 * Replaces preferences, secrets and reminders with objects that live in memory, so tests need no
 * real platform service. Their public fields let a test prepare stored values, choose how a fake
 * answers and check afterwards what was called. awaitFuture() completes the set by running the
 * event loop until an asynchronous answer arrives.
 */
#pragma once

// In-memory stand-ins for the platform adapters.

#include "core/platform/preference_store.h"
#include "core/platform/reminder_scheduler.h"
#include "core/platform/secret_store.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QTimer>
#include <QTest>
#include <QVariant>

#include <memory>

// Values are kept as variants and converted on reading, so a number stored with setInt() can be
// read back as text.
class MemoryPreferenceStore : public PreferenceStore
{
public:
    QHash<QString, QVariant> values;

    std::optional<QString> getString(const QString &key) const override
    {
        return values.contains(key) ? std::optional(values.value(key).toString()) : std::nullopt;
    }
    std::optional<qint64> getInt(const QString &key) const override
    {
        // Separates a real 0 from text that is no number: "12" reads as 12, while "abc" reads as
        // absent.
        bool ok = false;
        const qint64 number = values.value(key).toLongLong(&ok);
        return values.contains(key) && ok ? std::optional(number) : std::nullopt;
    }
    std::optional<bool> getBool(const QString &key) const override
    {
        return values.contains(key) ? std::optional(values.value(key).toBool()) : std::nullopt;
    }
    void setString(const QString &key, const QString &value) override { values.insert(key, value); }
    void setInt(const QString &key, qint64 value) override { values.insert(key, value); }
    void setBool(const QString &key, bool value) override { values.insert(key, value); }
    void remove(const QString &key) override { values.remove(key); }
};

class MemorySecretStore : public SecretStore
{
public:
    QHash<QString, QString> values;
    // What a write reports; ThisRunOnly plays a desktop without a secret service.
    Storage storage = Storage::Protected;
    int reads = 0;
    int writes = 0;
    // Reads answer on a later turn of the event loop, as a real keychain does.
    bool slowReads = false;

    QFuture<std::optional<QString>> read(const QString &key) override
    {
        ++reads;
        if (!slowReads)
            return QtFuture::makeReadyFuture(values.contains(key) ? std::optional(values.value(key)) : std::nullopt);
        // Shared because a QPromise cannot be copied and must outlive this call until the timer
        // has fired.
        auto promise = std::make_shared<QPromise<std::optional<QString>>>();
        promise->start();
        // Taken at the time of the call, so a write made before the answer arrives does not change
        // it.
        const auto value = values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
        // Fires only while an event loop runs; a test that blocks without one would wait for ever.
        QTimer::singleShot(0, [value, promise] {
            promise->addResult(value);
            promise->finish();
        });
        return promise->future();
    }
    QFuture<Storage> write(const QString &key, const QString &value) override
    {
        ++writes;
        // The value is stored whatever storage is set to report.
        values.insert(key, value);
        return QtFuture::makeReadyFuture(storage);
    }
    QFuture<void> remove(const QString &key) override
    {
        values.remove(key);
        return QtFuture::makeReadyFuture();
    }
};

// Keeps reminders in the order they were scheduled. An id used twice gives two entries, and
// cancelAll() empties the list but goes on counting its calls.
class RecordingScheduler : public ReminderScheduler
{
public:
    struct Reminder
    {
        int id;
        QString title;
        QString body;
        QDateTime instant;
    };
    QList<Reminder> pending;
    int cancelCalls = 0;
    bool whileClosed = true;

    void cancelAll() override
    {
        ++cancelCalls;
        pending.clear();
    }
    void schedule(int id, const QString &title, const QString &body, const QDateTime &instant) override
    {
        pending.append({id, title, body, instant});
    }
    bool firesWhileClosed() const override { return whileClosed; }
};

// Waits, with the event loop running, until the future is done; rethrows its failure.
template<typename T>
bool awaitFuture(QFuture<T> future, int timeoutMs = 20000)
{
    // Processes events while waiting, which lets the delayed reads above finish. On a timeout the
    // result is false and the future is left running.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs))
        return false;
    future.waitForFinished(); // rethrows a stored exception
    return true;
}
