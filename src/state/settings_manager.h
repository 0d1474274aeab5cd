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
//
// The API key is the exception: it lives in the protected store, and asking
// that store may make the desktop prompt for its keyring password. So the key
// is read only when something needs it (loadApiKey()); until then the record's
// apiKey is empty, unless an older build left the key in the plain file.
class SettingsManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.settings")
    Q_PROPERTY(AppSettings state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(bool apiKeyLoaded READ isApiKeyLoaded NOTIFY apiKeyLoadedChanged)
    Q_PROPERTY(KeyStorage apiKeyStorage READ apiKeyStorage NOTIFY apiKeyStorageChanged)
    // Empty while the key is kept safely (or nothing is known yet); otherwise
    // what the settings screen tells the learner about where the key is.
    Q_PROPERTY(QString apiKeyStorageWarning READ apiKeyStorageWarning NOTIFY apiKeyStorageChanged)
    // Empty where reminders come even with the app closed; otherwise the line
    // the reminder row shows about them (re-read on every state, for the script).
    Q_PROPERTY(QString reminderLimitNote READ reminderLimitNote NOTIFY stateChanged)

public:
    // Where the API key in use is kept.
    enum class KeyStorage {
        Unknown,     // not written or moved in this run
        Protected,   // in the platform's keychain
        ThisRunOnly, // no keychain answered: forgotten when the app closes
        PlainFile,   // still in an older build's plain file: the keychain could not take it
    };
    Q_ENUM(KeyStorage)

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
    // The plain preferences are read in the constructor: true from then on.
    bool isLoaded() const { return m_loaded; }

    // Reads the key from the protected store the first time and publishes it;
    // later calls give the same future. Ready at once when the key is known
    // already (typed in this run, or left in the plain file).
    QFuture<QString> loadApiKey();
    bool isApiKeyLoaded() const { return m_apiKeyLoaded; }
    KeyStorage apiKeyStorage() const { return m_keyStorage; }
    QString apiKeyStorageWarning() const;
    QString reminderLimitNote() const;

    Q_INVOKABLE void updateTheme(ThemeModes::Mode mode);
    Q_INVOKABLE void updateAccent(const QString &accent);
    Q_INVOKABLE void updateChineseScript(ChineseScripts::Script script);
    Q_INVOKABLE void updateLearningPreference(const QString &preference);
    Q_INVOKABLE void updateAutoSpeakCard(bool enabled);
    Q_INVOKABLE void updateUserName(const QString &name);
    Q_INVOKABLE void updateDailyLimits(qint64 newLimit, qint64 reviewLimit);
    Q_INVOKABLE void updateNotificationSettings(bool enabled, qint64 hour, qint64 minute);
    // The future tells where a new key ended up (Unknown when no key was given).
    QFuture<KeyStorage> updateAiSettings(const AiChanges &changes);

    // The last reminder schedule started (tests wait for it).
    QFuture<void> lastScheduleRun() const { return m_lastSchedule; }

signals:
    void stateChanged();
    void aboutToPublish(const AppSettings &next);
    void loadedChanged();
    void apiKeyLoadedChanged();
    void apiKeyStorageChanged();

private:
    void loadSettings();
    void applyNotificationSchedule();
    void publish(const AppSettings &settings);
    void moveKeyOutOfPlainFile(const QString &plainKey);
    void finishKeyLoad();
    void setKeyStorage(KeyStorage storage);

    PreferenceStore &m_preferences;
    SecretStore &m_secrets;
    NotificationService &m_reminders;
    AppSettings m_state;
    bool m_loaded = false;
    std::optional<QString> m_plainKey; // left in the plain file by an older build
    std::optional<QFuture<QString>> m_keyLoad;
    bool m_apiKeyLoaded = false;
    bool m_keyTyped = false; // a key given in this run wins over one still being read
    KeyStorage m_keyStorage = KeyStorage::Unknown;
    QThreadPool m_reminderThread; // process launches stay off the UI thread
    QFuture<void> m_lastSchedule;
};
