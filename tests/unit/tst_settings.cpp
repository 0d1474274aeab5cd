#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"
#include "state/settings_manager.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ThemeMode)
Q_DECLARE_METATYPE(ChineseScript)
Q_DECLARE_METATYPE(SecretStore::Storage)
Q_DECLARE_METATYPE(SettingsManager::KeyStorage)

namespace {

struct Harness
{
    MemoryPreferenceStore preferences;
    MemorySecretStore secrets;
    RecordingScheduler *scheduler = new RecordingScheduler;
    Clock clock = Clock::fixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    NotificationService reminders{std::unique_ptr<ReminderScheduler>(scheduler), clock};

    std::unique_ptr<SettingsManager> load()
    {
        auto manager = std::make_unique<SettingsManager>(preferences, secrets, reminders);
        if (!QTest::qWaitFor([&] { return manager->isLoaded(); }))
            return nullptr;
        manager->lastScheduleRun().waitForFinished();
        return manager;
    }
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void firstStartPublishesDefaultsAndSchedules()
    {
        Harness h;
        auto settings = h.load();
        QVERIFY(settings);
        const AppSettings &s = settings->state();
        QCOMPARE(s.themeMode, ThemeMode::Light);
        QCOMPARE(s.accent, "uk");
        QCOMPARE(s.chineseScript, ChineseScript::Simplified);
        QCOMPARE(s.dailyNewLimit, 5);
        QCOMPARE(s.dailyReviewLimit, 3);
        QVERIFY(s.notificationEnabled && s.autoSpeakCard && !s.aiEnabled);
        QCOMPARE(s.userName, "澜朵");
        QCOMPARE(s.aiProvider, "openai");
        QCOMPARE(s.baseUrl, "https://api.deepseek.com/v1");
        QCOMPARE(s.model, "deepseek-chat");
        QCOMPARE(s.learningPreference, "visual");
        QCOMPARE(h.scheduler->pending.size(), 7);
        QVERIFY(h.scheduler->pending.first().body.startsWith("澜朵，"));
    }

    void storedValuesAndDamage_data()
    {
        QTest::addColumn<QVariant>("theme");
        QTest::addColumn<ThemeMode>("mode");
        QTest::addColumn<QVariant>("newLimit");
        QTest::addColumn<qint64>("expectedNewLimit");
        QTest::newRow("dark") << QVariant("dark") << ThemeMode::Dark << QVariant(12) << qint64(12);
        QTest::newRow("system") << QVariant("system") << ThemeMode::System << QVariant(0) << qint64(0);
        QTest::newRow("unknown theme") << QVariant("purple") << ThemeMode::Light << QVariant("many") << qint64(5);
        QTest::newRow("absent") << QVariant() << ThemeMode::Light << QVariant() << qint64(5);
        QTest::newRow("negative") << QVariant("dark") << ThemeMode::Dark << QVariant(-3) << qint64(0);
        QTest::newRow("largest") << QVariant("dark") << ThemeMode::Dark << QVariant("9223372036854775807") << qint64(200);
        QTest::newRow("beyond 64 bits") << QVariant("dark") << ThemeMode::Dark << QVariant("9223372036854775808")
                                        << qint64(5);
    }
    void storedValuesAndDamage()
    {
        QFETCH(QVariant, theme);
        QFETCH(QVariant, newLimit);
        Harness h;
        if (theme.isValid())
            h.preferences.values.insert("setting_theme", theme);
        if (newLimit.isValid())
            h.preferences.values.insert("setting_new_limit", newLimit);
        auto settings = h.load();
        QTEST(settings->state().themeMode, "mode");
        QTEST(settings->state().dailyNewLimit, "expectedNewLimit");
    }

    void storedScript_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<ChineseScript>("script");
        QTest::newRow("hant") << QVariant("hant") << ChineseScript::Traditional;
        QTest::newRow("hans") << QVariant("hans") << ChineseScript::Simplified;
        QTest::newRow("unknown") << QVariant("zh_TW") << ChineseScript::Simplified;
        QTest::newRow("absent") << QVariant() << ChineseScript::Simplified;
    }
    void storedScript()
    {
        QFETCH(QVariant, stored);
        Harness h;
        if (stored.isValid())
            h.preferences.values.insert("setting_chinese", stored);
        auto settings = h.load();
        QTEST(settings->state().chineseScript, "script");
        settings->updateChineseScript(ChineseScript::Traditional);
        QCOMPARE(h.preferences.values.value("setting_chinese").toString(), "hant");
        settings->updateChineseScript(ChineseScript::Simplified);
        QCOMPARE(h.preferences.values.value("setting_chinese").toString(), "hans");
    }

    void realPreferenceFileSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.ini");
        MemorySecretStore secrets;
        NotificationService reminders(std::make_unique<RecordingScheduler>());
        {
            SettingsPreferenceStore preferences(file);
            SettingsManager settings(preferences, secrets, reminders);
            QVERIFY(QTest::qWaitFor([&] { return settings.isLoaded(); }));
            settings.updateTheme(ThemeMode::Dark);
            settings.updateDailyLimits(8, 2);
            settings.updateNotificationSettings(false, 7, 45);
            settings.updateChineseScript(ChineseScript::Traditional);
            settings.lastScheduleRun().waitForFinished();
        }
        SettingsPreferenceStore preferences(file);
        SettingsManager again(preferences, secrets, reminders);
        QVERIFY(QTest::qWaitFor([&] { return again.isLoaded(); }));
        QCOMPARE(again.state().themeMode, ThemeMode::Dark);
        QCOMPARE(again.state().dailyNewLimit, 8);
        QCOMPARE(again.state().dailyReviewLimit, 2);
        QCOMPARE(again.state().notificationEnabled, false);
        QCOMPARE(again.state().reminderMinute, 45);
        QCOMPARE(again.state().chineseScript, ChineseScript::Traditional);
        QCOMPARE(preferences.getString("setting_chinese"), "hant"); // the file keeps the stored name
        again.lastScheduleRun().waitForFinished();
    }

    void preferenceFileIsTheOwnersOnly()
    {
        constexpr QFile::Permissions kModeBits = QFile::Permissions(0x7077); // owner, group, others
        QTemporaryDir dir;
        const QString folder = dir.filePath("config/lumora");
        const QString file = folder + "/preferences.ini";
        {
            SettingsPreferenceStore preferences(file);
            preferences.setString("setting_user_name", "小红");
        }
        QCOMPARE(QFileInfo(file).permissions() & kModeBits, QFile::ReadOwner | QFile::WriteOwner);
        for (const QString &created : {folder, dir.filePath("config")})
            QCOMPARE(QFileInfo(created).permissions() & kModeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // A file an older build left open to others is closed at the next start, and stays so.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        SettingsPreferenceStore preferences(file);
        preferences.setInt("setting_new_limit", 8);
        QCOMPARE(QFileInfo(file).permissions() & kModeBits, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(preferences.getString("setting_user_name"), "小红");
    }

    void typedLimitsAreClamped_data()
    {
        QTest::addColumn<qint64>("typed");
        QTest::addColumn<qint64>("kept");
        QTest::newRow("negative") << qint64(-5) << qint64(0);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << qint64(200);
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << qint64(0);
        QTest::newRow("at the bound") << qint64(200) << qint64(200);
        QTest::newRow("inside") << qint64(100) << qint64(100);
    }
    void typedLimitsAreClamped()
    {
        QFETCH(qint64, typed);
        QFETCH(qint64, kept);
        Harness h;
        auto settings = h.load();
        settings->updateDailyLimits(typed, typed);
        QCOMPARE(settings->state().dailyNewLimit, kept);
        QCOMPARE(settings->state().dailyReviewLimit, kept);
        QCOMPARE(h.preferences.values.value("setting_new_limit").toLongLong(), kept);
        QCOMPARE(h.preferences.values.value("setting_review_limit").toLongLong(), kept);
    }

    void updatesPublishBeforePersisting()
    {
        Harness h;
        auto settings = h.load();
        QSignalSpy changes(settings.get(), &SettingsManager::stateChanged);
        settings->updateDailyLimits(10, 4);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(settings->state().dailyNewLimit, 10);
        QCOMPARE(h.preferences.values.value("setting_review_limit").toLongLong(), 4);
        settings->updateTheme(ThemeMode::Dark);
        QCOMPARE(h.preferences.values.value("setting_theme").toString(), "dark");
        QCOMPARE(settings->state().dailyNewLimit, 10); // an update never loses an earlier one
    }

    void reminderFollowsNameAndSwitch()
    {
        Harness h;
        auto settings = h.load();
        settings->updateUserName("小红");
        settings->lastScheduleRun().waitForFinished();
        QCOMPARE(h.scheduler->pending.size(), 7);
        QVERIFY(h.scheduler->pending.first().body.startsWith("小红，"));

        settings->updateNotificationSettings(false, 18, 0);
        settings->lastScheduleRun().waitForFinished();
        QCOMPARE(h.scheduler->pending.size(), 0);
        settings->updateUserName("小刚"); // reminders off: cancelled again, none scheduled
        settings->lastScheduleRun().waitForFinished();
        QCOMPARE(h.scheduler->pending.size(), 0);

        settings->updateNotificationSettings(true, 20, 15);
        settings->lastScheduleRun().waitForFinished();
        QCOMPARE(h.scheduler->pending.first().instant.toTimeZone(QTimeZone("Asia/Shanghai")).time(), QTime(20, 15));
    }

    void providerSwitch_data()
    {
        QTest::addColumn<QString>("fromProvider");
        QTest::addColumn<QString>("fromBase");
        QTest::addColumn<QString>("fromModel");
        QTest::addColumn<QString>("toProvider");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("baseWritten");
        const QString deepseek = AiDefaults::kDeepSeekBaseUrl;
        const QString gemini = AiDefaults::kGeminiBaseUrl;
        QTest::newRow("defaults follow to gemini") << "openai" << deepseek << "deepseek-chat" << "gemini" << gemini
                                                   << "gemini-1.5-flash" << true;
        QTest::newRow("defaults follow back") << "gemini" << gemini << "gemini-1.5-flash" << "openai" << deepseek
                                              << "deepseek-chat" << true;
        QTest::newRow("hand-set address stays") << "openai" << "https://my.proxy/v1" << "deepseek-chat" << "gemini"
                                                << "https://my.proxy/v1" << "gemini-1.5-flash" << false;
        QTest::newRow("empty model filled") << "gemini" << "" << "" << "openai" << deepseek << "deepseek-chat" << true;
        QTest::newRow("same provider changes nothing") << "openai" << deepseek << "my-model" << "openai" << deepseek
                                                       << "my-model" << false;
        QTest::newRow("trailing slash is hand-set") << "openai" << deepseek + "/" << "deepseek-chat" << "gemini"
                                                    << deepseek + "/" << "gemini-1.5-flash" << false;
        QTest::newRow("unknown provider") << "openai" << deepseek << "deepseek-chat" << "claude" << deepseek
                                          << "deepseek-chat" << false;
    }
    void providerSwitch()
    {
        QFETCH(QString, fromProvider);
        QFETCH(QString, fromBase);
        QFETCH(QString, fromModel);
        QFETCH(QString, toProvider);
        QFETCH(bool, baseWritten);
        Harness h;
        h.preferences.values.insert("setting_ai_provider", fromProvider);
        h.preferences.values.insert("setting_ai_baseurl", fromBase);
        h.preferences.values.insert("setting_ai_model", fromModel);
        auto settings = h.load();
        h.preferences.values.remove("setting_ai_baseurl");

        settings->updateAiSettings({.provider = toProvider});
        QCOMPARE(settings->state().aiProvider, toProvider);
        QTEST(settings->state().baseUrl, "base");
        QTEST(settings->state().model, "model");
        QCOMPARE(h.preferences.values.value("setting_ai_provider").toString(), toProvider);
        QCOMPARE(h.preferences.values.contains("setting_ai_baseurl"), baseWritten);
    }

    void apiKeyLivesInTheProtectedStore()
    {
        Harness h;
        h.preferences.values.insert("setting_ai_apikey", "sk-left-in-plain-file");
        auto settings = h.load();
        QCOMPARE(settings->state().apiKey, "sk-left-in-plain-file");
        QVERIFY(awaitFuture(settings->loadApiKey()));
        QVERIFY(QTest::qWaitFor([&] { return !h.preferences.values.contains("setting_ai_apikey"); }));
        QCOMPARE(h.secrets.values.value("setting_ai_apikey"), "sk-left-in-plain-file");

        QVERIFY(awaitFuture(settings->updateAiSettings({.enabled = true, .apiKey = "sk-new"})));
        QCOMPARE(h.secrets.values.value("setting_ai_apikey"), "sk-new");
        QVERIFY(!h.preferences.values.contains("setting_ai_apikey"));
        QCOMPARE(h.preferences.values.value("setting_ai_enabled").toBool(), true);

        Harness next;
        next.secrets.values = h.secrets.values;
        auto again = next.load();
        auto key = again->loadApiKey();
        QVERIFY(awaitFuture(key));
        QCOMPARE(key.result(), "sk-new");
        QCOMPARE(again->state().apiKey, "sk-new");
    }

    // Asking the keychain may bring up the desktop's keyring prompt, so the
    // start leaves it alone; the key is read once, when first asked for.
    void keyIsReadOnlyWhenAskedFor()
    {
        Harness h;
        h.preferences.values.insert("setting_ai_enabled", true);
        h.secrets.values.insert("setting_ai_apikey", "sk-in-keychain");
        h.secrets.slowReads = true;
        auto settings = h.load();
        QCoreApplication::processEvents();
        QCOMPARE(h.secrets.reads + h.secrets.writes, 0);
        QCOMPARE(settings->state().apiKey, QString());
        QVERIFY(!settings->isApiKeyLoaded());

        QSignalSpy loaded(settings.get(), &SettingsManager::apiKeyLoadedChanged);
        auto key = settings->loadApiKey();
        QVERIFY(awaitFuture(key));
        QCOMPARE(key.result(), "sk-in-keychain");
        QCOMPARE(settings->state().apiKey, "sk-in-keychain");
        QVERIFY(settings->isApiKeyLoaded());
        QCOMPARE(loaded.size(), 1);
        QVERIFY(awaitFuture(settings->loadApiKey()));
        QCOMPARE(h.secrets.reads, 1);
    }

    // A key typed while the stored one is still on its way is the one that stays.
    void typedKeyWinsOverALateRead()
    {
        Harness h;
        h.secrets.values.insert("setting_ai_apikey", "sk-old");
        h.secrets.slowReads = true;
        auto settings = h.load();
        auto key = settings->loadApiKey();
        settings->updateAiSettings({.apiKey = "sk-typed"});
        QVERIFY(awaitFuture(key));
        QCOMPARE(key.result(), "sk-typed");
        QCOMPARE(settings->state().apiKey, "sk-typed");
        QCOMPARE(h.secrets.values.value("setting_ai_apikey"), "sk-typed");
    }

    // The plain copy an older build left goes only once the keychain holds the
    // key; without a keychain it stays, and the settings say so.
    void plainKeyLeavesOnlyForTheKeychain_data()
    {
        QTest::addColumn<SecretStore::Storage>("storage");
        QTest::addColumn<bool>("plainKept");
        QTest::addColumn<SettingsManager::KeyStorage>("where");
        QTest::addColumn<QString>("warning");
        QTest::newRow("keychain") << SecretStore::Storage::Protected << false << SettingsManager::KeyStorage::Protected
                                  << "";
        QTest::newRow("no keychain") << SecretStore::Storage::ThisRunOnly << true
                                     << SettingsManager::KeyStorage::PlainFile
                                     << "系统钥匙串不可用，API Key 仍以明文保存在旧版本的设置文件中。";
    }

    void plainKeyLeavesOnlyForTheKeychain()
    {
        QFETCH(SecretStore::Storage, storage);
        QFETCH(bool, plainKept);
        QFETCH(SettingsManager::KeyStorage, where);
        QFETCH(QString, warning);
        Harness h;
        h.secrets.storage = storage;
        h.preferences.values.insert("setting_ai_apikey", "sk-plain");
        auto settings = h.load();
        QCOMPARE(h.secrets.writes, 0);
        QVERIFY(h.preferences.values.contains("setting_ai_apikey"));

        QVERIFY(awaitFuture(settings->loadApiKey()));
        QTRY_COMPARE(settings->apiKeyStorage(), where);
        QCOMPARE(h.secrets.writes, 1);
        QCOMPARE(h.preferences.values.value("setting_ai_apikey").toString(), plainKept ? "sk-plain" : "");
        QCOMPARE(settings->state().apiKey, "sk-plain");
        QCOMPARE(settings->apiKeyStorageWarning(), warning);
    }

    // A key saved where no keychain answers lasts this run only: the save says
    // so, and the settings carry the words for the screen.
    void keyKeptForThisRunOnlyIsReported_data()
    {
        QTest::addColumn<SecretStore::Storage>("storage");
        QTest::addColumn<SettingsManager::KeyStorage>("where");
        QTest::addColumn<QString>("warning");
        QTest::newRow("keychain") << SecretStore::Storage::Protected << SettingsManager::KeyStorage::Protected << "";
        QTest::newRow("memory only") << SecretStore::Storage::ThisRunOnly << SettingsManager::KeyStorage::ThisRunOnly
                                     << "系统钥匙串不可用，API Key 未能安全保存，关闭应用后将被遗忘。";
    }

    void keyKeptForThisRunOnlyIsReported()
    {
        QFETCH(SecretStore::Storage, storage);
        QFETCH(SettingsManager::KeyStorage, where);
        QFETCH(QString, warning);
        Harness h;
        h.secrets.storage = storage;
        h.preferences.values.insert("setting_ai_apikey", "sk-plain");
        auto settings = h.load();
        QCOMPARE(settings->apiKeyStorage(), SettingsManager::KeyStorage::Unknown);
        QCOMPARE(settings->apiKeyStorageWarning(), QString());

        auto saved = settings->updateAiSettings({.apiKey = "sk-typed"});
        QVERIFY(awaitFuture(saved));
        QCOMPARE(saved.result(), where);
        QCOMPARE(settings->apiKeyStorage(), where);
        QCOMPARE(settings->apiKeyStorageWarning(), warning);
        // The old plain copy is of no use once the learner typed a new key.
        QVERIFY(!h.preferences.values.contains("setting_ai_apikey"));

        auto unchanged = settings->updateAiSettings({.enabled = true});
        QVERIFY(awaitFuture(unchanged));
        QCOMPARE(unchanged.result(), SettingsManager::KeyStorage::Unknown);
        QCOMPARE(settings->apiKeyStorage(), where);
    }

    // Where the desktop cannot start a reminder with the app closed, the
    // reminder row is told so; the reminders are still scheduled in-app.
    void reminderLimitNoteFollowsTheScheduler_data()
    {
        QTest::addColumn<bool>("whileClosed");
        QTest::addColumn<bool>("noted");
        QTest::newRow("systemd timers") << true << false;
        QTest::newRow("in-app timers only") << false << true;
    }
    void reminderLimitNoteFollowsTheScheduler()
    {
        QFETCH(bool, whileClosed);
        QFETCH(bool, noted);
        Harness h;
        h.scheduler->whileClosed = whileClosed;
        auto settings = h.load();
        QVERIFY(settings);
        QCOMPARE(!settings->reminderLimitNote().isEmpty(), noted);
        if (noted)
            QVERIFY(settings->reminderLimitNote().contains("打开时"));
        QCOMPARE(h.scheduler->pending.size(), 7);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
