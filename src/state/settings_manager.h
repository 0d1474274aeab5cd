#pragma once

#include "state/app_settings.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

class PreferenceStore;
class SecretStore;
class NotificationService;

// Owns the learner's preferences and publishes them as one AppSettings record.
// Every update publishes first and persists afterwards, so a reader sees the
// new value at once.
class SettingsManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.settings")
    Q_PROPERTY(AppSettings state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)

public:
    // Arguments of updateAiSettings; an absent value changes nothing.
    struct AiChanges
    {
        std::optional<bool> enabled;
        std::optional<QString> provider;
        std::optional<QString> apiKey;
        std::optional<QString> baseUrl;
        std::optional<QString> model;
    };

    // The daily limits a learner can have: from 0 (none) to this many items of
    // each type. Values read from the preference file or passed in are clamped.
    static constexpr qint64 kMaxDailyLimit = 200;
    static qint64 clampDailyLimit(qint64 limit) { return std::clamp<qint64>(limit, 0, kMaxDailyLimit); }

    SettingsManager(PreferenceStore &preferences, SecretStore &secrets, NotificationService &reminders,
                     QObject *parent = nullptr);
    ~SettingsManager() override;

    const AppSettings &state() const { return m_state; }
    bool isLoaded() const { return m_loaded; }

    Q_INVOKABLE void updateTheme(ThemeModes::Mode mode);
    Q_INVOKABLE void updateAccent(const QString &accent);
    Q_INVOKABLE void updateChineseScript(ChineseScripts::Script script);
    Q_INVOKABLE void updateLearningPreference(const QString &preference);
    Q_INVOKABLE void updateAutoSpeakCard(bool enabled);
    Q_INVOKABLE void updateUserName(const QString &name);
    Q_INVOKABLE void updateDailyLimits(qint64 newLimit, qint64 reviewLimit);
    Q_INVOKABLE void updateNotificationSettings(bool enabled, qint64 hour, qint64 minute);
    QFuture<void> updateAiSettings(const AiChanges &changes);

    // The last reminder schedule started (tests wait for it).
    QFuture<void> lastScheduleRun() const { return m_lastSchedule; }

signals:
    void stateChanged();
    void loadedChanged();

private:
    void loadSettings();
    void finishLoading(const QString &apiKey);
    void applyNotificationSchedule();
    void publish(const AppSettings &settings);

    PreferenceStore &m_preferences;
    SecretStore &m_secrets;
    NotificationService &m_reminders;
    AppSettings m_state;
    bool m_loaded = false;
    QThreadPool m_reminderThread; // process launches stay off the UI thread
    QFuture<void> m_lastSchedule;
};
