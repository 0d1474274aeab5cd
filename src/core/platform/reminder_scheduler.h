#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;

// Hands reminders to the platform: a notification with an id, a title and a
// body, shown at an instant.
class ReminderScheduler
{
public:
    virtual ~ReminderScheduler() = default;

    // Removes every reminder this app scheduled, and nothing else.
    virtual void cancelAll() = 0;
    virtual void schedule(int id, const QString &title, const QString &body, const QDateTime &instant) = 0;
    // False when reminders come only while the app runs.
    virtual bool firesWhileClosed() const = 0;

    // The best scheduler this desktop offers: systemd user timers when a user
    // manager runs (reminders come even with the app closed), else in-app timers.
    static std::unique_ptr<ReminderScheduler> createForPlatform();
};

// Transient systemd user timers that run notify-send, so a reminder comes even
// when the app is closed. Every command is an argument list, never a shell line.
class SystemdReminderScheduler : public ReminderScheduler
{
public:
    static bool isAvailable();

    void cancelAll() override;
    void schedule(int id, const QString &title, const QString &body, const QDateTime &instant) override;
    bool firesWhileClosed() const override { return true; }

    static QString unitName(int id);
    // The systemd-run arguments for one reminder (exposed for tests).
    static QStringList runArguments(int id, const QString &title, const QString &body, const QDateTime &instant);
};

// Timers inside the running app, showing desktop notifications through
// notify-send while the app runs.
class InAppReminderScheduler : public QObject, public ReminderScheduler
{
    Q_OBJECT

public:
    explicit InAppReminderScheduler(QObject *parent = nullptr);
    ~InAppReminderScheduler() override;

    void cancelAll() override;
    void schedule(int id, const QString &title, const QString &body, const QDateTime &instant) override;
    bool firesWhileClosed() const override { return false; }

private:
    QHash<int, QTimer *> m_timers;
};
