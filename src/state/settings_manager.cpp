/*
 * Loads the learner's preferences into one AppSettings record, republishes that record on every
 * change and writes the changed fields back to the preference store. The constructor reads the
 * plain preferences at once, while the API key comes later from the secret store through
 * loadApiKey(), unless a plain copy or a newly given key makes that read needless. Key reads,
 * moves and writes finish in continuations on this object, and m_keyTyped lets those that arrive
 * late give way to a key given in the meantime. Reminder schedules run from a snapshot of the
 * record on a one-thread pool, so they take effect in the order they were asked for.
 */
#include "state/settings_manager.h"

#include "core/log.h"
#include "core/notification_service/notification_service.h"
#include "core/platform/preference_store.h"
#include "core/platform/secret_store.h"

#include <QtConcurrent/QtConcurrentRun>

namespace Keys {
// These strings are the names under which values are saved. Changing one leaves the stored value
// unread, and the setting falls back to its default at the next start.
const QString theme = QStringLiteral("setting_theme");
const QString accent = QStringLiteral("setting_accent");
const QString chinese = QStringLiteral("setting_chinese");
const QString newLimit = QStringLiteral("setting_new_limit");
const QString reviewLimit = QStringLiteral("setting_review_limit");
const QString autoSpeak = QStringLiteral("setting_auto_speak");
const QString notiEnabled = QStringLiteral("setting_noti_enabled");
const QString notiHour = QStringLiteral("setting_noti_hour");
const QString notiMinute = QStringLiteral("setting_noti_minute");
const QString userName = QStringLiteral("setting_user_name");
const QString aiEnabled = QStringLiteral("setting_ai_enabled");
const QString aiProvider = QStringLiteral("setting_ai_provider");
// Used as the name in both stores: the plain preferences, where an old copy may remain, and the
// secret store.
const QString apiKey = QStringLiteral("setting_ai_apikey");
const QString baseUrl = QStringLiteral("setting_ai_baseurl");
const QString model = QStringLiteral("setting_ai_model");
const QString learningPreference = QStringLiteral("setting_learning_preference");
} // namespace Keys

namespace {

// An empty optional equals neither literal, so a missing value ends as Light, just like a text
// that is not recognised.
ThemeMode decodeTheme(const std::optional<QString> &stored)
{
    if (stored == QLatin1String("dark"))
        return ThemeMode::Dark;
    if (stored == QLatin1String("system"))
        return ThemeMode::System;
    return ThemeMode::Light;
}

// The texts must stay those decodeTheme() compares with. "light" has no test of its own there and
// comes back through the fallback.
QString encodeTheme(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        return QStringLiteral("system");
    default:
        return QStringLiteral("light");
    }
}

} // namespace

SettingsManager::SettingsManager(PreferenceStore &preferences, SecretStore &secrets, NotificationService &reminders,
                                   QObject *parent)
    : QObject(parent), m_preferences(preferences), m_secrets(secrets), m_reminders(reminders)
{
    // Set before loadSettings(), which already queues the first schedule. With a single thread,
    // two quick changes cannot overtake each other, so the later one decides what stays scheduled.
    m_reminderThread.setMaxThreadCount(1);
    loadSettings();
}

SettingsManager::~SettingsManager()
{
    // Queued jobs hold a bare pointer to the notification service, so they are finished here,
    // while the owner of this object can still be expected to keep that service alive.
    m_reminderThread.waitForDone();
}

// All changes to m_state pass through here. Listeners of aboutToPublish get the next record while
// state() still returns the old one, so they can compare the two; stateChanged follows when
// state() is already new.
void SettingsManager::publish(const AppSettings &settings)
{
    emit aboutToPublish(settings);
    m_state = settings;
    emit stateChanged();
}

// Builds the whole record before publishing it once, so no reader sees a mixture of stored values
// and defaults. Each missing preference takes its value from a default-constructed AppSettings.
void SettingsManager::loadSettings()
{
    const AppSettings defaults;
    const PreferenceStore &p = m_preferences;
    AppSettings loaded;
    loaded.themeMode = decodeTheme(p.getString(Keys::theme));
    loaded.accent = p.getString(Keys::accent).value_or(defaults.accent);
    loaded.chineseScript = chineseScriptFromStorage(p.getString(Keys::chinese).value_or(QString()));
    // Clamped on reading too, since the file may hold any number: a stored 250 becomes 200 and -5
    // becomes 0.
    loaded.dailyNewLimit = clampDailyLimit(p.getInt(Keys::newLimit).value_or(defaults.dailyNewLimit));
    loaded.dailyReviewLimit = clampDailyLimit(p.getInt(Keys::reviewLimit).value_or(defaults.dailyReviewLimit));
    loaded.autoSpeakCard = p.getBool(Keys::autoSpeak).value_or(defaults.autoSpeakCard);
    loaded.notificationEnabled = p.getBool(Keys::notiEnabled).value_or(defaults.notificationEnabled);
    loaded.reminderHour = p.getInt(Keys::notiHour).value_or(defaults.reminderHour);
    loaded.reminderMinute = p.getInt(Keys::notiMinute).value_or(defaults.reminderMinute);
    loaded.userName = p.getString(Keys::userName).value_or(defaults.userName);
    loaded.aiEnabled = p.getBool(Keys::aiEnabled).value_or(defaults.aiEnabled);
    loaded.aiProvider = p.getString(Keys::aiProvider).value_or(defaults.aiProvider);
    loaded.baseUrl = p.getString(Keys::baseUrl).value_or(defaults.baseUrl);
    loaded.model = p.getString(Keys::model).value_or(defaults.model);
    loaded.learningPreference = p.getString(Keys::learningPreference).value_or(defaults.learningPreference);

    // A key left in the plain file by an older build is in use at once; it
    // moves into the protected store when the key is first asked for.
    m_plainKey = p.getString(Keys::apiKey);
    // With a plain copy the key counts as loaded from the start, so finishKeyLoad() will later
    // find the flag set and emit nothing.
    if (m_plainKey) {
        loaded.apiKey = *m_plainKey;
        m_apiKeyLoaded = true;
    }
    publish(loaded);
    // Set after publish(), so whoever reacts to loadedChanged finds the stored values already in
    // state().
    m_loaded = true;
    emit loadedChanged();
    applyNotificationSchedule();
}

// m_keyLoad remembers the first request, so several callers share one read and the keyring is not
// asked again. A key given through updateAiSettings() replaces that future with a ready one.
QFuture<QString> SettingsManager::loadApiKey()
{
    if (m_keyLoad)
        return *m_keyLoad;
    if (m_keyTyped || m_plainKey) {
        if (!m_keyTyped)
            moveKeyOutOfPlainFile(*m_plainKey);
        // The caller gets the key without waiting for the move into the protected store, which
        // goes on by itself and reports through setKeyStorage().
        m_keyLoad = QtFuture::makeReadyFuture(m_state.apiKey);
        finishKeyLoad();
        return *m_keyLoad;
    }
    // Arrives as a change of that one field, so other updates made meanwhile stay.
    m_keyLoad = m_secrets.read(Keys::apiKey).then(this, [this](const std::optional<QString> &key) {
        // A key given while the read was under way must win, so the stored one is then dropped.
        // When the store has no key, the record stays as it is and the load still counts as
        // finished.
        if (key && !m_keyTyped)
            publish(m_state.copyWith({.apiKey = *key}));
        finishKeyLoad();
        // Returns the record's key and not the one just read: callers who asked before a new key
        // was given thus receive the new one as well.
        return m_state.apiKey;
    });
    return *m_keyLoad;
}

// The plain copy goes only once the protected store holds the key: removed
// earlier, a failed write would lose the key for good.
void SettingsManager::moveKeyOutOfPlainFile(const QString &plainKey)
{
    m_secrets.write(Keys::apiKey, plainKey).then(this, [this](SecretStore::Storage storage) {
        if (m_keyTyped)
            return; // a key typed meanwhile has replaced both copies
        // Any other result leaves the plain copy and m_plainKey in place, so the key is still
        // there at the next start and the move is tried again when the key is asked for.
        if (storage == SecretStore::Storage::Protected) {
            m_preferences.remove(Keys::apiKey);
            m_plainKey.reset();
            setKeyStorage(KeyStorage::Protected);
        } else {
            setKeyStorage(KeyStorage::PlainFile);
        }
    });
}

// Reached from each way of obtaining the key. The flag only goes from false to true, so
// apiKeyLoadedChanged is emitted at most once in the life of this object.
void SettingsManager::finishKeyLoad()
{
    if (m_apiKeyLoaded)
        return;
    m_apiKeyLoaded = true;
    emit apiKeyLoadedChanged();
}

void SettingsManager::setKeyStorage(KeyStorage storage)
{
    if (m_keyStorage == storage)
        return;
    m_keyStorage = storage;
    emit apiKeyStorageChanged();
}

// Unknown and Protected give an empty string. The text is translated on each call and not kept, so
// a new reading after a script change can give new wording.
QString SettingsManager::apiKeyStorageWarning() const
{
    switch (m_keyStorage) {
    case KeyStorage::ThisRunOnly:
        return tr("系统钥匙串不可用，API Key 未能安全保存，关闭应用后将被遗忘。");
    case KeyStorage::PlainFile:
        return tr("系统钥匙串不可用，API Key 仍以明文保存在旧版本的设置文件中。");
    default:
        return {};
    }
}

QString SettingsManager::reminderLimitNote() const
{
    if (!m_reminders.onlyWhileRunning())
        return {};
    return tr("本机没有后台定时服务，提醒只会在澜朵英语打开时出现");
}

void SettingsManager::applyNotificationSchedule()
{
    // A copy, because the job runs on another thread while m_state may already be changing on this
    // one.
    const AppSettings settings = m_state;
    m_lastSchedule = QtConcurrent::run(&m_reminderThread, [reminders = &m_reminders, settings] {
        // A failure to reach the notification service costs the reminder alone: it is logged here,
        // and the future in m_lastSchedule still finishes normally.
        try {
            reminders->initialize(); // once; the first schedule waits for it
            if (settings.notificationEnabled)
                reminders->scheduleDailyNotification(int(settings.reminderHour), int(settings.reminderMinute),
                                                     settings.userName);
            else
                reminders->cancelAll();
        } catch (const std::exception &error) {
            qCWarning(lcApp) << "Cannot schedule the daily reminder:" << error.what();
        }
    });
}

void SettingsManager::updateTheme(ThemeModes::Mode mode)
{
    publish(m_state.copyWith({.themeMode = mode}));
    m_preferences.setString(Keys::theme, encodeTheme(mode));
}

void SettingsManager::updateAccent(const QString &accent)
{
    publish(m_state.copyWith({.accent = accent}));
    m_preferences.setString(Keys::accent, accent);
}

void SettingsManager::updateChineseScript(ChineseScript script)
{
    publish(m_state.copyWith({.chineseScript = script}));
    m_preferences.setString(Keys::chinese, storageName(script));
    applyNotificationSchedule(); // the reminders speak the new script
    if (m_keyStorage != KeyStorage::Unknown)
        emit apiKeyStorageChanged(); // its warning is read again in the new script
}

void SettingsManager::updateLearningPreference(const QString &preference)
{
    publish(m_state.copyWith({.learningPreference = preference}));
    m_preferences.setString(Keys::learningPreference, preference);
}

void SettingsManager::updateAutoSpeakCard(bool enabled)
{
    publish(m_state.copyWith({.autoSpeakCard = enabled}));
    m_preferences.setBool(Keys::autoSpeak, enabled);
}

// The name is passed along with the daily reminder, so a new name needs a new schedule.
void SettingsManager::updateUserName(const QString &name)
{
    publish(m_state.copyWith({.userName = name}));
    m_preferences.setString(Keys::userName, name);
    applyNotificationSchedule();
}

void SettingsManager::updateDailyLimits(qint64 newLimit, qint64 reviewLimit)
{
    // Clamped before both publishing and saving, so the record and the file hold the same number:
    // a request for 500 new items is kept as 200.
    newLimit = clampDailyLimit(newLimit);
    reviewLimit = clampDailyLimit(reviewLimit);
    publish(m_state.copyWith({.dailyNewLimit = newLimit, .dailyReviewLimit = reviewLimit}));
    m_preferences.setInt(Keys::newLimit, newLimit);
    m_preferences.setInt(Keys::reviewLimit, reviewLimit);
}

void SettingsManager::updateNotificationSettings(bool enabled, qint64 hour, qint64 minute)
{
    publish(m_state.copyWith({.notificationEnabled = enabled, .reminderHour = hour, .reminderMinute = minute}));
    m_preferences.setBool(Keys::notiEnabled, enabled);
    m_preferences.setInt(Keys::notiHour, hour);
    m_preferences.setInt(Keys::notiMinute, minute);
    applyNotificationSchedule();
}

// Applies the fields that are present and returns a future for the key write alone; the other
// fields are handed to the preference store before this returns.
QFuture<SettingsManager::KeyStorage> SettingsManager::updateAiSettings(const AiChanges &changes)
{
    // A base address or model that is still the other provider's default (or
    // empty) follows a provider switch; one set by hand stays.
    std::optional<QString> baseUrl = changes.baseUrl;
    std::optional<QString> model = changes.model;
    const AppSettings &current = m_state;
    // The comparisons use the values in force before this change. For example, going from "openai"
    // with the DeepSeek address and a hand-set model to "gemini" changes the address to Gemini's
    // default and leaves the model. Other provider names switch without touching either.
    if (changes.provider && *changes.provider != current.aiProvider) {
        if (*changes.provider == QLatin1String("gemini")) {
            if (current.baseUrl == AiDefaults::kDeepSeekBaseUrl || current.baseUrl.isEmpty())
                baseUrl = AiDefaults::kGeminiBaseUrl;
            if (current.model == AiDefaults::kDeepSeekModel || current.model.isEmpty())
                model = AiDefaults::kGeminiModel;
        } else if (*changes.provider == QLatin1String("openai")) {
            if (current.baseUrl == AiDefaults::kGeminiBaseUrl || current.baseUrl.isEmpty())
                baseUrl = AiDefaults::kDeepSeekBaseUrl;
            if (current.model == AiDefaults::kGeminiModel || current.model.isEmpty())
                model = AiDefaults::kDeepSeekModel;
        }
    }

    publish(m_state.copyWith({.aiEnabled = changes.enabled,
                              .aiProvider = changes.provider,
                              .apiKey = changes.apiKey,
                              .baseUrl = baseUrl,
                              .model = model}));
    if (changes.enabled)
        m_preferences.setBool(Keys::aiEnabled, *changes.enabled);
    if (changes.provider)
        m_preferences.setString(Keys::aiProvider, *changes.provider);
    // Without a new key the caller gets a future that is already finished, with Unknown.
    QFuture<KeyStorage> keyWritten = QtFuture::makeReadyFuture(KeyStorage::Unknown);
    if (changes.apiKey) {
        // Set before the write starts, so a read or move still under way sees it when it finishes
        // and leaves the new key alone.
        m_keyTyped = true;
        m_keyLoad = QtFuture::makeReadyFuture(*changes.apiKey);
        finishKeyLoad();
        // The learner replaced the key: an older build's plain copy has no use left.
        if (m_plainKey) {
            m_preferences.remove(Keys::apiKey);
            m_plainKey.reset();
        }
        // An empty key means there is nothing to keep, so the result is Unknown wherever the write
        // went, and no storage warning appears.
        const bool empty = changes.apiKey->isEmpty();
        keyWritten = m_secrets.write(Keys::apiKey, *changes.apiKey)
                         .then(this, [this, empty](SecretStore::Storage storage) {
                             const KeyStorage where = empty ? KeyStorage::Unknown
                                                      : storage == SecretStore::Storage::Protected
                                                          ? KeyStorage::Protected
                                                          : KeyStorage::ThisRunOnly;
                             setKeyStorage(where);
                             return where;
                         });
    }
    // Tests the local values and not those in changes, so a default that followed the provider
    // switch is saved too.
    if (baseUrl)
        m_preferences.setString(Keys::baseUrl, *baseUrl);
    if (model)
        m_preferences.setString(Keys::model, *model);
    return keyWritten;
}
