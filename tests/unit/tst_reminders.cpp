/*
 * Runs the reminder service against a scheduler that records requests instead of sending them, so
 * a test can read back the ids, instants and texts the service asked for. The clock is fixed per
 * test, and the service is driven in one order: construct, initialize, then schedule. A schedule
 * is expected to leave seven pending entries, one per day, with ids counting up from 100. The
 * systemd scheduler is checked apart from this, through the argument list it builds, so no timer
 * is started.
 */
#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"

#include <QTest>

namespace {

// A moment on one fixed date, read on Shanghai's wall clock. Shanghai keeps no daylight saving
// time, so whole days can be added without the hour moving.
QDateTime shanghai(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 15), QTime(hour, minute, second), QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

} // namespace

// Runs with TZ=America/New_York: reminders must still follow Shanghai's clock.
class TestReminders : public QObject
{
    Q_OBJECT

private slots:
    void firstReminder_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("first");
        QTest::newRow("17:59") << shanghai(17, 59) << shanghai(18, 0);
        // The boundary belongs to today: at 18:00:00 the first reminder is still due the same day,
        // and one second later it moves to the next day.
        QTest::newRow("18:00:00 exactly") << shanghai(18, 0) << shanghai(18, 0);
        QTest::newRow("18:00:01") << shanghai(18, 0, 1) << shanghai(18, 0).addDays(1);
        QTest::newRow("18:01") << shanghai(18, 1) << shanghai(18, 0).addDays(1);
    }
    void firstReminder()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, first);
        // The clock gets the moment in the machine's own zone: 17:59 in Shanghai arrives as 04:59
        // in New York. Code that took the hour straight from it would pick the wrong day or time.
        const Clock clock = Clock::fixed(now.toLocalTime());
        auto scheduler = std::make_unique<RecordingScheduler>();
        // Taken before the move, since the unique_ptr no longer gives access to the recorder
        // afterwards.
        RecordingScheduler &recorded = *scheduler;
        NotificationService service(std::move(scheduler), clock);
        service.initialize();
        service.scheduleDailyNotification(18, 0, "小明");

        QCOMPARE(recorded.pending.size(), 7);
        for (int day = 0; day < 7; ++day) {
            QCOMPARE(recorded.pending[day].id, 100 + day);
            QCOMPARE(recorded.pending[day].instant.toUTC(), first.addSecs(qint64(day) * 86400).toUTC());
        }
        QCOMPARE(recorded.pending.first().instant.toTimeZone(QTimeZone("Asia/Shanghai")).time(), QTime(18, 0));
    }

    void messagesRotateAndNameOnce()
    {
        auto scheduler = std::make_unique<RecordingScheduler>();
        RecordingScheduler &recorded = *scheduler;
        const Clock clock = Clock::fixed(shanghai(9, 0).toLocalTime());
        NotificationService service(std::move(scheduler), clock);
        service.initialize();
        service.scheduleDailyNotification(7, 30, "{name}小明");

        const auto messages = NotificationService::messages();
        // Seven days over four messages wrap round, so day 4 uses message 0 again.
        const int expected[] = {0, 1, 2, 3, 0, 1, 2};
        for (int day = 0; day < 7; ++day)
            QCOMPARE(recorded.pending[day].title, messages[expected[day]].title);
        // The name itself contains the placeholder. Filling in must be a single pass, or the
        // second "{name}" would be replaced in turn.
        QCOMPARE(recorded.pending[0].body, "{name}小明，今天学 5 个词就够了，来给成长树浇浇水吧！");
        QCOMPARE(recorded.pending[4].body, recorded.pending[0].body);
        // The notification server reads markup; a name is text.
        service.scheduleDailyNotification(7, 30, "<b>小明</b> & co");
        QCOMPARE(recorded.pending[0].body, "&lt;b&gt;小明&lt;/b&gt; &amp; co，今天学 5 个词就够了，来给成长树浇浇水吧！");
        service.scheduleDailyNotification(7, 30, "{name}小明");
        QVERIFY(!recorded.pending[1].body.contains("小明"));
        QCOMPARE(messages[3].title, QString::fromUtf8("\u270D\uFE0F 3个旧词温故知新"));

        // A new schedule replaces the old one.
        service.scheduleDailyNotification(8, 0, "x");
        QCOMPARE(recorded.pending.size(), 7);
        service.cancelAll();
        QCOMPARE(recorded.pending.size(), 0);
    }

    void systemdTimerIsAnArgumentList()
    {
        const QStringList args = SystemdReminderScheduler::runArguments(
            103, "标题 $(rm -rf ~)", "正文; echo hi", QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        QVERIFY(args.contains("--unit=lumora-reminder-103"));
        QVERIFY(args.contains("--on-calendar=2026-12-15 10:00:00 UTC"));
        // Title and body travel as their own arguments after "--", untouched.
        const qsizetype separator = args.indexOf("--");
        // "$(...)" and ";" would mean something to a shell; here they must come through as plain
        // characters.
        QCOMPARE(args.mid(separator + 1), (QStringList{"标题 $(rm -rf ~)", "正文; echo hi"}));
        QCOMPARE(args.at(args.indexOf("notify-send")), "notify-send");
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
