/*
 * Plans the daily study reminders for a week and hands them to a ReminderScheduler, which does the
 * showing. initialize should run before scheduling, because it moves the wall-clock zone from UTC
 * to Shanghai. Scheduling first clears the pending reminders, then fills the message texts with
 * the learner's name. One mutex serializes these steps between threads.
 */
#include "core/notification_service/notification_service.h"

#include "core/log.h"

#include <QCoreApplication>

namespace {

// Translated when scheduled, so the reminders speak the script chosen then.
// The pencil carries its emoji selector (U+FE0F) as a character.
const char *const kTexts[][2] = {
    {QT_TRANSLATE_NOOP("NotificationService", "🌱 英语成长树在等你哦！"),
     QT_TRANSLATE_NOOP("NotificationService", "{name}，今天学 5 个词就够了，来给成长树浇浇水吧！")},
    {QT_TRANSLATE_NOOP("NotificationService", "🔥 保持你的学习火焰！"),
     QT_TRANSLATE_NOOP("NotificationService", "今天 5 分钟，英语前进一步。快来开启今日任务吧！")},
    {QT_TRANSLATE_NOOP("NotificationService", "⭐ 今日小任务上线啦！"),
     QT_TRANSLATE_NOOP("NotificationService", "每天积累一点点，英语慢慢变强。快来看看今天的新词！")},
    {QT_TRANSLATE_NOOP("NotificationService", "✍️ 3个旧词温故知新"),
     QT_TRANSLATE_NOOP("NotificationService", "复习几个旧词，保持手感，消灭错词冲冲冲！")},
};

} // namespace

QList<NotificationService::Message> NotificationService::messages()
{
    QList<Message> list;
    for (const auto &[title, body] : kTexts)
        list.append({QCoreApplication::translate("NotificationService", title),
                     QCoreApplication::translate("NotificationService", body)});
    return list;
}

NotificationService &NotificationService::instance()
{
    static NotificationService service(ReminderScheduler::createForPlatform());
    return service;
}

// Takes ownership of the scheduler but keeps only a reference to the clock, which must therefore
// outlive the service.
NotificationService::NotificationService(std::unique_ptr<ReminderScheduler> scheduler, const Clock &clock)
    : m_scheduler(std::move(scheduler)), m_clock(clock)
{
}

void NotificationService::initialize()
{
    QMutexLocker lock(&m_mutex);
    if (m_initialized)
        return;
    const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
    if (shanghai.isValid())
        m_zone = shanghai;
    else
        qCWarning(lcApp) << "Failed to set local timezone: Asia/Shanghai is not in the time-zone database";
    // Set even when the zone is missing: the service then goes on in UTC, and later calls do not
    // look the zone up again.
    m_initialized = true;
}

void NotificationService::cancelAll()
{
    QMutexLocker lock(&m_mutex);
    m_scheduler->cancelAll();
}

void NotificationService::scheduleDailyNotification(int hour, int minute, const QString &name)
{
    // Called before the lock is taken, because cancelAll locks the same non-recursive mutex and
    // would deadlock under it.
    cancelAll();
    QMutexLocker lock(&m_mutex);
    const QDateTime now = m_clock.nowLocal().toTimeZone(m_zone);
    QDateTime first(now.date(), QTime(hour, minute), m_zone);
    // Asked for 19:00 at 20:00, the series starts tomorrow at 19:00; asked at 18:00, it starts
    // today. Shanghai has no daylight saving time now, so steps of 24 hours keep the wall-clock
    // time.
    if (first < now)
        first = first.addSecs(24 * 60 * 60);
    const QList<Message> texts = messages();
    for (int day = 0; day < 7; ++day) {
        // With four texts, days 0 to 3 take texts 0 to 3 and days 4 to 6 start over with texts 0
        // to 2.
        const Message &message = texts.at(day % texts.size());
        // One pass: a name that itself contains "{name}" is inserted as it is.
        QString body = message.body;
        // Notification servers read the body as light markup: the name goes in as text.
        body.replace(QStringLiteral("{name}"), name.toHtmlEscaped());
        m_scheduler->schedule(kFirstId + day, message.title, body, first.addSecs(qint64(day) * 24 * 60 * 60));
    }
}
