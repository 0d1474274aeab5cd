/*
 * Defines the settings record with its starting values, its view for QML and the way to change it.
 * A default-constructed record is complete and usable as it stands. Code that wants a change fills
 * a Changes with just the fields concerned and gets a new record from copyWith.
 */
#pragma once

#include "core/theme/theme_mode.h"
#include "data/records/enums.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace AiDefaults {
// Inline gives the whole program one object for each constant, although several sources include
// this header.
inline const QString kDeepSeekBaseUrl = QStringLiteral("https://api.deepseek.com/v1");
inline const QString kGeminiBaseUrl = QStringLiteral("https://generativelanguage.googleapis.com");
inline const QString kDeepSeekModel = QStringLiteral("deepseek-chat");
inline const QString kGeminiModel = QStringLiteral("gemini-1.5-flash");
} // namespace AiDefaults

// The learner's preferences, one immutable record.
struct AppSettings
{
    // The macro ends in private access, so the `public:` after the properties is needed to keep
    // the fields reachable.
    Q_GADGET
    QML_VALUE_TYPE(appSettings)
    Q_PROPERTY(ThemeModes::Mode themeMode MEMBER themeMode)
    Q_PROPERTY(QString accent MEMBER accent)
    Q_PROPERTY(ChineseScripts::Script chineseScript MEMBER chineseScript)
    Q_PROPERTY(qint64 dailyNewLimit MEMBER dailyNewLimit)
    Q_PROPERTY(qint64 dailyReviewLimit MEMBER dailyReviewLimit)
    Q_PROPERTY(bool autoSpeakCard MEMBER autoSpeakCard)
    Q_PROPERTY(bool notificationEnabled MEMBER notificationEnabled)
    Q_PROPERTY(qint64 reminderHour MEMBER reminderHour)
    Q_PROPERTY(qint64 reminderMinute MEMBER reminderMinute)
    Q_PROPERTY(QString userName MEMBER userName)
    Q_PROPERTY(bool aiEnabled MEMBER aiEnabled)
    Q_PROPERTY(QString aiProvider MEMBER aiProvider)
    Q_PROPERTY(bool hasApiKey READ hasApiKey) // the key itself never reaches QML
    Q_PROPERTY(QString baseUrl MEMBER baseUrl)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString learningPreference MEMBER learningPreference)

public:
    // These values hold wherever nothing else has been set.
    ThemeMode themeMode = ThemeMode::Light;
    QString accent = QStringLiteral("uk");
    ChineseScript chineseScript = ChineseScript::Simplified;
    qint64 dailyNewLimit = 5;
    qint64 dailyReviewLimit = 3;
    bool autoSpeakCard = true;
    bool notificationEnabled = true;
    // Hour and minute are separate numbers; together the defaults mean 18:00.
    qint64 reminderHour = 18;
    qint64 reminderMinute = 0;
    QString userName = QStringLiteral("澜朵");
    bool aiEnabled = false;
    QString aiProvider = QStringLiteral("openai");
    // Starts empty, so hasApiKey() is false until a key is set.
    QString apiKey;
    QString baseUrl = AiDefaults::kDeepSeekBaseUrl;
    QString model = AiDefaults::kDeepSeekModel;
    QString learningPreference = QStringLiteral("visual");

    // Tells only whether some text is present, not whether a service accepts it.
    bool hasApiKey() const { return !apiKey.isEmpty(); }

    // Every given field replaces its value; an absent one keeps it.
    struct Changes
    {
        // A field added to the record needs an optional here and a line in copyWith, or it cannot
        // be changed through a copy.
        std::optional<ThemeMode> themeMode;
        std::optional<QString> accent;
        std::optional<ChineseScript> chineseScript;
        std::optional<qint64> dailyNewLimit;
        std::optional<qint64> dailyReviewLimit;
        std::optional<bool> autoSpeakCard;
        std::optional<bool> notificationEnabled;
        std::optional<qint64> reminderHour;
        std::optional<qint64> reminderMinute;
        std::optional<QString> userName;
        std::optional<bool> aiEnabled;
        std::optional<QString> aiProvider;
        // Absent and empty differ: an absent key keeps the old one, an empty string clears it.
        std::optional<QString> apiKey;
        std::optional<QString> baseUrl;
        std::optional<QString> model;
        std::optional<QString> learningPreference;
    };

    AppSettings copyWith(const Changes &changes) const;
};
