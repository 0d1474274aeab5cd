#pragma once

#include "state/app_settings.h"
#include "state/settings_manager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// What the settings tab shows and does: the choices of every drop-down, the
// limit and salutation dialogs, the AI fields that follow the store and the
// version check. Every control of the screen ends in one of the invokables
// below. The texts it composes are read through tr() on every read and
// re-notified with settingsChanged, which the script switch also sends once
// the translator has changed.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(AppSettings settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(ChineseScripts::Script chineseScript READ chineseScript NOTIFY settingsChanged)

    Q_PROPERTY(QString learningPreferenceLabel READ learningPreferenceLabel NOTIFY settingsChanged)
    Q_PROPERTY(QString chineseScriptLabel READ chineseScriptLabel NOTIFY settingsChanged)
    Q_PROPERTY(QString accentLabel READ accentLabel NOTIFY settingsChanged)
    Q_PROPERTY(QString themeLabel READ themeLabel NOTIFY settingsChanged)
    Q_PROPERTY(bool darkTheme READ darkTheme NOTIFY settingsChanged)
    Q_PROPERTY(bool reminderTimeVisible READ reminderTimeVisible NOTIFY settingsChanged)
    Q_PROPERTY(QString reminderTimeText READ reminderTimeText NOTIFY settingsChanged)
    // {value, label} maps; the label writes the number as a whole number.
    Q_PROPERTY(QVariantList newLimitChoices READ newLimitChoices NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList reviewLimitChoices READ reviewLimitChoices NOTIFY settingsChanged)
    // What the limit dialog accepts, said when it refuses a text.
    Q_PROPERTY(QString limitRangeText READ limitRangeText NOTIFY settingsChanged)
    Q_PROPERTY(int userNameLimit READ userNameLimit CONSTANT)
    Q_PROPERTY(QString userNameLimitText READ userNameLimitText NOTIFY settingsChanged)
    // Says that a key is stored (with its last characters) without showing it; empty when none is.
    Q_PROPERTY(QString apiKeyHint READ apiKeyHint NOTIFY settingsChanged)
    // False when this build has no update address of its own.
    Q_PROPERTY(bool hasUpdateService READ hasUpdateService CONSTANT)
    // Lists of {value, label} maps for the drop-downs.
    Q_PROPERTY(QVariantList learningPreferenceChoices READ learningPreferenceChoices NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList chineseScriptChoices READ chineseScriptChoices NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList accentChoices READ accentChoices NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList providerChoices READ providerChoices CONSTANT)

    // The base address and model fields; the key field is never filled from the store.
    Q_PROPERTY(QString baseUrlText READ baseUrlText WRITE setBaseUrlText NOTIFY baseUrlTextChanged)
    Q_PROPERTY(QString modelText READ modelText WRITE setModelText NOTIFY modelTextChanged)

    Q_PROPERTY(bool checking READ isChecking NOTIFY checkingChanged)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    static inline const QString kVersion = QStringLiteral("1.0.0");
    static constexpr int kUpdateTimeoutMs = 8000;
    static constexpr qint64 kMinDailyLimit = 1;
    static constexpr int kUserNameLimit = 10; // characters

    explicit SettingsViewModel(QObject *parent = nullptr);
    ~SettingsViewModel() override;

    SettingsManager *manager() const { return m_manager; }
    void setManager(SettingsManager *manager);
    const AppSettings &settings() const { return m_settings; }
    ChineseScript chineseScript() const { return m_settings.chineseScript; }

    QString learningPreferenceLabel() const;
    QString chineseScriptLabel() const;
    QString accentLabel() const;
    QString themeLabel() const;
    bool darkTheme() const { return m_settings.themeMode == ThemeMode::Dark; }
    bool reminderTimeVisible() const { return m_settings.notificationEnabled; }
    QString reminderTimeText() const;
    QVariantList newLimitChoices() const;
    QVariantList reviewLimitChoices() const;
    QString limitRangeText() const;
    int userNameLimit() const { return kUserNameLimit; }
    QString userNameLimitText() const;
    QString apiKeyHint() const;
    bool hasUpdateService() const { return isUpdateService(m_endpoint); }
    // An http(s) address with a host that is not a reserved placeholder (".example" and the like).
    static bool isUpdateService(const QUrl &endpoint);
    // The name as stored: trimmed, at most kUserNameLimit characters (never half a character).
    static QString cutUserName(const QString &text);
    QVariantList learningPreferenceChoices() const;
    QVariantList chineseScriptChoices() const;
    QVariantList accentChoices() const;
    QVariantList providerChoices() const;

    QString baseUrlText() const { return m_baseUrlText; }
    void setBaseUrlText(const QString &text);
    QString modelText() const { return m_modelText; }
    void setModelText(const QString &text);

    bool isChecking() const { return m_checking; }
    QString version() const { return kVersion; }

    // The fixed set plus the current value, once each, ascending.
    static QList<qint64> limitChoices(const QList<qint64> &base, qint64 current);
    // A whole number from kMinDailyLimit to the store's largest limit, or nothing for anything else.
    static std::optional<qint64> parseLimit(const QString &text);

    // Preference controls.
    Q_INVOKABLE void setDarkTheme(bool dark);
    Q_INVOKABLE void chooseAccent(const QString &accent);
    Q_INVOKABLE void chooseChineseScript(ChineseScripts::Script script);
    Q_INVOKABLE void chooseLearningPreference(const QString &preference);
    Q_INVOKABLE void setAutoSpeakCard(bool enabled);
    Q_INVOKABLE void chooseNewLimit(qint64 limit);
    Q_INVOKABLE void chooseReviewLimit(qint64 limit);
    // The limit dialog's "确定": true when the text was applied; the dialog
    // stays open with limitRangeText otherwise.
    Q_INVOKABLE bool applyNewLimitText(const QString &text);
    Q_INVOKABLE bool applyReviewLimitText(const QString &text);
    // The salutation dialog's "保存": true when the name was applied.
    Q_INVOKABLE bool applyUserName(const QString &text);
    Q_INVOKABLE void setNotificationEnabled(bool enabled);
    Q_INVOKABLE void chooseReminderTime(int hour, int minute);

    // AI assistant.
    // The tab is shown: the stored key is read for its field's hint.
    Q_INVOKABLE void open();
    Q_INVOKABLE void setAiEnabled(bool enabled);
    Q_INVOKABLE void chooseProvider(const QString &provider);
    // Writes the three fields; the screen confirms at once. An address the
    // provider cannot use is refused here, with a message, and nothing is written.
    Q_INVOKABLE bool saveAiConfig(const QString &apiKeyText);

    // Rebuilds the study engine's day; the app's engine unless a test replaces it.
    Q_INVOKABLE void refreshStudyData();
    void setStudyRefresher(std::function<void()> refresher) { m_refresher = std::move(refresher); }

    // Version check against <endpoint>/version.json.
    Q_INVOKABLE void checkForUpdates();
    static QUrl defaultUpdateEndpoint();
    void setUpdateEndpoint(const QUrl &endpoint) { m_endpoint = endpoint; }
    void setUpdateTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // A download address that could not be opened is only logged.
    Q_INVOKABLE void reportLaunchFailure(const QString &address) const;

    // The outcome of a finished request; exposed for the tests.
    struct UpdateOutcome
    {
        enum Kind { UpToDate, NewVersion, MissingFile, Failed } kind = Failed;
        QString message; // for everything but NewVersion
        QString title;   // for NewVersion
        QString notes;
        QString url;
    };
    static UpdateOutcome evaluateUpdate(bool transportOk, int status, const QByteArray &body);

signals:
    void managerChanged();
    void settingsChanged();
    void baseUrlTextChanged();
    void modelTextChanged();
    void checkingChanged();
    // A floating message for the learner.
    void message(const QString &text);
    // The AI settings were written; `safe` is false when the key lasts this run only.
    void aiConfigSaved(const QString &text, bool safe);
    // A newer (or just different) version is offered.
    void updateAvailable(const QString &title, const QString &notes, const QString &url);

private:
    void takeSettings(const AppSettings &next);
    void applyLimits(qint64 newLimit, qint64 reviewLimit);
    void setChecking(bool checking);
    void finishCheck(QNetworkReply *reply);

    QPointer<SettingsManager> m_manager;
    AppSettings m_settings;
    QString m_baseUrlText;
    QString m_modelText;
    std::function<void()> m_refresher;
    QNetworkAccessManager *m_network = nullptr;
    QUrl m_endpoint;
    int m_timeoutMs = kUpdateTimeoutMs;
    bool m_checking = false;
};
