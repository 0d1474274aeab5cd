#pragma once

#include "core/platform/reminder_scheduler.h"
#include "core/time_stamp.h"

#include <QMutex>
#include <QString>
#include <QTimeZone>

#include <memory>

// The daily study reminder: seven single reminders for the coming week at a
// wall-clock time in Shanghai, rotating four friendly messages.
class NotificationService
{
public:
    struct Message
    {
        QString title;
        QString body; // "{name}" stands for the learner's salutation
    };

    static constexpr int kFirstId = 100;
    // The four reminders in the current interface script.
    static QList<Message> messages();

    // The shared service over the platform's scheduler.
    static NotificationService &instance();

    NotificationService(std::unique_ptr<ReminderScheduler> scheduler, const Clock &clock = Clock::system());

    void initialize();
    bool isInitialized() const { return m_initialized; }

    // Replaces every pending reminder by the seven of the coming week.
    void scheduleDailyNotification(int hour, int minute, const QString &name);
    void cancelAll();
    // True when this desktop lets reminders come only while the app runs.
    bool onlyWhileRunning() const { return !m_scheduler->firesWhileClosed(); }

private:
    std::unique_ptr<ReminderScheduler> m_scheduler;
    const Clock &m_clock;
    QTimeZone m_zone = QTimeZone::utc();
    bool m_initialized = false;
    QMutex m_mutex; // callers may schedule from a worker thread
};
