#pragma once

// Shared by the tests of the AI screens: what an OpenAI-compatible server
// answers, words in a test pack, and settings that reach the stand-in server.

#include "core/database/database_executor.h"
#include "core/database/database_helper.h"
#include "core/notification_service/notification_service.h"
#include "core/time_stamp.h"
#include "fakes/fake_platform.h"
#include "fakes/stand_in_http.h"
#include "state/app_settings.h"
#include "state/settings_manager.h"
#include "unit/store_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The body of a chat completion whose answer is `text`.
inline QByteArray openAiAnswer(const QString &text)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", text}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// A word of the pack with raw id "r<order>"; a studied one also gets a progress row.
inline void addWord(DatabaseHelper &db, const QString &pack, int order, const QString &word, bool studied)
{
    const QString rawId = QStringLiteral("r%1").arg(order);
    db.database().execute(
        "INSERT INTO words (pack_id, raw_id, word, category_id, part_of_speech, meaning_zh_cn, meaning_zh_tw, "
        "phonetic_us, phonetic_uk, en, example_en, example_zh_cn, example_zh_tw, audio_us_url, audio_uk_url, "
        "core_sense, synonyms, book_version, publisher, grade, semester, book_name, unit_no, unit_title, unit_order, "
        "word_order, source_note) VALUES (?, ?, ?, '', '', '词', '', '', '', '', '', '', '', '', '', '', '', '', '', "
        "0, '', '', 1, '', 1, ?, '')",
        {pack, rawId, word, order});
    if (studied)
        db.database().execute("INSERT INTO item_progress (pack_id, item_type, item_id, status, last_studied_at) "
                              "VALUES (?, 'word', ?, 'learning', '2026-12-14T08:00:00.000')",
                              {pack, rawId});
}

// Settings that reach the stand-in `server` with the AI on, a key and the learner 小明.
inline AppSettings standInAiSettings(const StandInHttpServer &server)
{
    AppSettings settings;
    settings.aiEnabled = true;
    settings.apiKey = QStringLiteral("k");
    settings.userName = QStringLiteral("小明");
    settings.baseUrl = server.endpoint().toString() + QStringLiteral("/v1");
    return settings;
}

// An AI screen's surroundings: the stand-in, a throw-away store, and the real
// settings manager over preferences and a keychain held in memory.
struct AiScreenWorld
{
    StandInHttpServer ai;
    MemoryPreferenceStore preferences;
    MemorySecretStore secrets;
    Clock clock = Clock::fixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    NotificationService reminders{std::unique_ptr<ReminderScheduler>(new RecordingScheduler), clock};
    std::unique_ptr<SettingsManager> settings;
    StoreFixture store;
    DatabaseExecutor executor{store.db()};

    // Stores the AI settings for the stand-in (no key when `key` is empty) and loads them.
    bool loadSettings(bool aiOn, const QString &key)
    {
        preferences.setBool("setting_ai_enabled", aiOn);
        preferences.setString("setting_ai_baseurl", ai.endpoint().toString() + "/v1");
        preferences.setString("setting_user_name", "小明");
        if (!key.isEmpty())
            secrets.values.insert("setting_ai_apikey", key);
        settings = std::make_unique<SettingsManager>(preferences, secrets, reminders);
        return QTest::qWaitFor([&] { return settings->isLoaded(); });
    }
};
