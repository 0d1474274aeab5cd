/*
 * Shows reminders as desktop notifications through notify-send, started either by transient
 * systemd user timers or by QTimers inside the app. createForPlatform probes for systemd and falls
 * back to the in-app form. The systemd form runs its commands synchronously and throws when
 * scheduling fails. The in-app form keeps its timers by id and moves calls from other threads to
 * its own.
 */
#include "core/platform/reminder_scheduler.h"

#include "core/log.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const QString kAppName = QStringLiteral("澜朵英语");
// The ids cancelAll covers. They must match the seven that NotificationService hands out, 100 to
// 106, or a reminder would survive cancelling.
constexpr int kFirstId = 100;
constexpr int kLastId = 106;

bool runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Blocks the calling thread for up to five seconds. False also covers a program that could not
    // be started.
    if (!process.waitForFinished(5000)) {
        process.kill();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::unique_ptr<ReminderScheduler> ReminderScheduler::createForPlatform()
{
    if (SystemdReminderScheduler::isAvailable())
        return std::make_unique<SystemdReminderScheduler>();
    qCInfo(lcApp) << "No systemd user manager; reminders come only while the app runs";
    return std::make_unique<InAppReminderScheduler>();
}

bool SystemdReminderScheduler::isAvailable()
{
    if (QStandardPaths::findExecutable(QStringLiteral("systemd-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("notify-send")).isEmpty())
        return false;
    QProcess probe;
    probe.start(QStringLiteral("systemctl"), {QStringLiteral("--user"), QStringLiteral("is-system-running")});
    if (!probe.waitForFinished(3000))
        return false;
    // The printed state decides, not the exit code: systemctl exits non-zero for "degraded",
    // though the manager still runs and can take timers.
    const QString state = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    return state == QLatin1String("running") || state == QLatin1String("degraded");
}

QString SystemdReminderScheduler::unitName(int id)
{
    return QStringLiteral("lumora-reminder-%1").arg(id);
}

QStringList SystemdReminderScheduler::runArguments(int id, const QString &title, const QString &body,
                                                   const QDateTime &instant)
{
    // The explicit UTC suffix keeps systemd from reading the time in the machine's own zone: 19:00
    // in Shanghai becomes 11:00:00 UTC. The full date makes the timer fire once.
    const QString when = instant.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
    // AccuracySec replaces systemd's default slack of one minute. The collect option unloads a
    // unit even after it failed, which frees its name for reuse. The bare "--" belongs to
    // notify-send, so a title or body that starts with a dash stays text.
    return {QStringLiteral("--user"),
            QStringLiteral("--unit=") + unitName(id),
            QStringLiteral("--on-calendar=") + when,
            QStringLiteral("--timer-property=AccuracySec=1s"),
            QStringLiteral("--collect"),
            QStringLiteral("--quiet"),
            QStringLiteral("notify-send"),
            QStringLiteral("--app-name=") + kAppName,
            QStringLiteral("--"),
            title,
            body};
}

void SystemdReminderScheduler::cancelAll()
{
    // Both units of each id are stopped: the timer that waits and the service it may have started,
    // 14 names in all.
    QStringList units;
    for (int id = kFirstId; id <= kLastId; ++id)
        units << unitName(id) + QStringLiteral(".timer") << unitName(id) + QStringLiteral(".service");
    // Stopping a unit that is not loaded fails harmlessly; only our own names are touched.
    runQuietly(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user"), QStringLiteral("stop")} + units);
    // A failed unit can stay loaded and hold its name, which would block scheduling the same id
    // again.
    runQuietly(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user"), QStringLiteral("reset-failed")} + units);
}

void SystemdReminderScheduler::schedule(int id, const QString &title, const QString &body, const QDateTime &instant)
{
    // NotificationService does not catch this, so a failure ends its loop: earlier days stay
    // scheduled, later ones are not.
    if (!runQuietly(QStringLiteral("systemd-run"), runArguments(id, title, body, instant)))
        throw std::runtime_error("systemd-run could not schedule reminder " + std::to_string(id));
}

InAppReminderScheduler::InAppReminderScheduler(QObject *parent) : QObject(parent)
{
}

// The timers are children of this object, so QObject deletes them and pending reminders end here.
InAppReminderScheduler::~InAppReminderScheduler() = default;

// The timers belong to the UI thread; calls from the reminder worker are passed over.
void InAppReminderScheduler::cancelAll()
{
    // Queued calls return before the work is done, but run in the order posted, so a cancelAll
    // followed by schedule from one worker keeps its meaning.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { cancelAll(); }, Qt::QueuedConnection);
        return;
    }
    qDeleteAll(m_timers);
    m_timers.clear();
}

void InAppReminderScheduler::schedule(int id, const QString &title, const QString &body, const QDateTime &instant)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [=, this] { schedule(id, title, body, instant); }, Qt::QueuedConnection);
        return;
    }
    // Replaces a pending reminder with the same id; for an unknown id take gives null, and
    // deleting null does nothing.
    delete m_timers.take(id);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // Whole-second accuracy is enough for a daily reminder.
    timer->setTimerType(Qt::VeryCoarseTimer);
    // Seven days are 604,800,000 ms, against an int maximum of 2,147,483,647. An instant already
    // past gives a negative delay, clamped to 0, so it fires once the event loop runs.
    const qint64 delay = QDateTime::currentDateTimeUtc().msecsTo(instant);
    // QTimer takes an int: reminders lie at most a week ahead, well inside it.
    timer->setInterval(int(std::clamp<qint64>(delay, 0, std::numeric_limits<int>::max())));
    connect(timer, &QTimer::timeout, this, [this, id, title, body] {
        delete m_timers.take(id);
        if (!QProcess::startDetached(QStringLiteral("notify-send"),
                                     {QStringLiteral("--app-name=") + kAppName, QStringLiteral("--"), title, body}))
            qCWarning(lcApp) << "Cannot show reminder" << id;
    });
    m_timers.insert(id, timer);
    timer->start();
}
