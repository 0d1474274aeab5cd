/*
 * Checks the settings screen's view-model by driving it as the screen would and reading back its
 * texts, its signals and the stored settings. The settings tests share one fixture, which loads a
 * real manager over in-memory stores and attaches the view-model to it, so a choice can be
 * followed from the view-model through the manager to the state. The update tests need no manager:
 * they point a bare view-model at a local HTTP server or a dead port and wait for checking to end.
 * A slot whose name ends in _data fills the rows for the slot of the same name, which then runs
 * once per row.
 */
#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"
#include "fakes/stand_in_http.h"
#include "state/settings_manager.h"
#include "views/settings_view.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTranslator>

namespace {

// A settings store over in-memory platform stand-ins, loaded and ready.
struct Harness
{
    // Members are built from top to bottom and destroyed in reverse, so the view-model goes first,
    // then the manager, then the stores and the reminder service the manager was given. Keep this
    // order when adding members.
    MemoryPreferenceStore preferences;
    MemorySecretStore secrets;
    // A fixed time keeps the reminder scheduling independent of the day and hour the tests run. It
    // has to stand above the reminder service, whose initializer already uses it.
    Clock clock = Clock::fixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    NotificationService reminders{std::unique_ptr<ReminderScheduler>(new RecordingScheduler), clock};
    // Left empty until start(), so a test can fill the preferences and secrets before the manager
    // loads them.
    std::unique_ptr<SettingsManager> settings;
    SettingsViewModel vm;
    // Counts the calls to the study refresher, which lets tests tell a change that rebuilds the
    // study from one that does not.
    int refreshes = 0;

    // Must be called, and must return true, before a test touches the settings or the view-model.
    // False means the manager did not finish loading within the default wait of qWaitFor; callers
    // wrap the call in QVERIFY, which ends the test there.
    bool start()
    {
        settings = std::make_unique<SettingsManager>(preferences, secrets, reminders);
        // Waiting with qWaitFor keeps the event loop running, so loading that finishes through
        // queued events can complete.
        if (!QTest::qWaitFor([&] { return settings->isLoaded(); }))
            return false;
        // Lets the schedule run begun by loading end before the test changes anything, so that it
        // cannot overlap with the test's own changes.
        settings->lastScheduleRun().waitForFinished();
        // Installed before the manager is attached, so a refresh caused by attaching would be
        // counted too. Tests that expect exactly one refresh rely on attaching causing none.
        vm.setStudyRefresher([this] { ++refreshes; });
        vm.setManager(settings.get());
        return true;
    }
};

// Reduces the choice maps to their numbers so that a whole list can be compared at once. An entry
// without a "value" turns into 0 and makes the comparison fail instead of being dropped.
QList<qint64> numbers(const QVariantList &values)
{
    QList<qint64> out;
    for (const QVariant &v : values)
        out.append(v.toMap().value("value").toLongLong());
    return out;
}

// The one text shown for an unusable reply, a timeout and a refused connection alike.
const QString kFailed = QStringLiteral("检查更新失败，请检查网络或服务器配置");

// Stands in for the traditional translation: marks every text of the view-model's
// context, so a test sees which texts pass through tr() when they are read.
class MarkingTranslator : public QTranslator
{
public:
    // QTranslator calls itself empty when no translation file is loaded, and installTranslator()
    // then returns false. This override lets a translator that lives only in code be installed.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string means "no translation here", so texts of other contexts fall through to
        // their source and stay unmarked.
        if (qstrcmp(context, "SettingsViewModel") != 0)
            return {};
        return QStringLiteral("«%1»").arg(QString::fromUtf8(source));
    }
};

} // namespace

class TestSettingsView : public QObject
{
    Q_OBJECT

private slots:
    void limitChoices_data()
    {
        // The drop-down offers a standard list plus the current limit if that list lacks it,
        // placed in numeric order: 12 lands between 10 and 15, 100 goes last, and 5 is not
        // repeated.
        QTest::addColumn<bool>("review");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("new, default 5") << false << qint64(5) << QList<qint64>{3, 5, 8, 10, 15};
        QTest::newRow("new, 12 set by hand") << false << qint64(12) << QList<qint64>{3, 5, 8, 10, 12, 15};
        QTest::newRow("new, 100 past the end") << false << qint64(100) << QList<qint64>{3, 5, 8, 10, 15, 100};
        QTest::newRow("review, default 3") << true << qint64(3) << QList<qint64>{2, 3, 5, 8, 10};
        QTest::newRow("review, 1 before the start") << true << qint64(1) << QList<qint64>{1, 2, 3, 5, 8, 10};
    }

    void limitChoices()
    {
        QFETCH(bool, review);
        QFETCH(qint64, current);
        QFETCH(QList<qint64>, expected);
        Harness h;
        QVERIFY(h.start());
        // Only the limit under test takes the row's value and the other gets its default. The row
        // "review, 1 before the start" calls updateDailyLimits(5, 1).
        h.settings->updateDailyLimits(review ? 5 : current, review ? current : 3);
        QCOMPARE(numbers(review ? h.vm.reviewLimitChoices() : h.vm.newLimitChoices()), expected);
    }

    void limitDialog_data()
    {
        // Each row holds for both limits. Zero can mark a refusal because it is itself outside the
        // accepted range of 1 to 200.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("applied"); // 0: ignored
        QTest::newRow("hundred") << "100" << qint64(100);
        QTest::newRow("one") << "1" << qint64(1);
        QTest::newRow("the largest") << "200" << qint64(200);
        QTest::newRow("one past the largest") << "201" << qint64(0);
        QTest::newRow("hundred thousand") << "100000" << qint64(0);
        QTest::newRow("padded") << "  7 " << qint64(7);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-4" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(0);
        QTest::newRow("digits and letters") << "12a" << qint64(0);
        QTest::newRow("fraction") << "2.5" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }

    void limitDialog()
    {
        QFETCH(QString, text);
        QFETCH(qint64, applied);
        // A new harness for each pass restores the defaults 5 and 3 and a refresh count of 0,
        // which the checks below depend on.
        for (bool review : {false, true}) {
            Harness h;
            QVERIFY(h.start());
            const bool ok = review ? h.vm.applyReviewLimitText(text) : h.vm.applyNewLimitText(text);
            // The return value tells whether the text was accepted: "  7 " gives true and "201"
            // gives false. Text past the range is refused, not cut down to 200.
            QCOMPARE(ok, applied > 0);
            const AppSettings &s = h.settings->state();
            // The other limit is kept; the study engine rebuilds only when something changed.
            QCOMPARE(s.dailyNewLimit, !review && applied ? applied : 5);
            // For "100" the first pass expects 100 new and 3 review, the second 5 new and 100
            // review. For "abc" both passes expect 5 and 3.
            QCOMPARE(s.dailyReviewLimit, review && applied ? applied : 3);
            QCOMPARE(h.refreshes, applied ? 1 : 0);
            // An accepted limit must also have reached the preference store under its own key, not
            // just the state in memory.
            if (applied)
                QCOMPARE(h.preferences.values.value(review ? "setting_review_limit" : "setting_new_limit").toLongLong(),
                         applied);
        }
    }

    // The drop-down writes every limit as a whole number.
    void limitLabelsAreWholeNumbers()
    {
        Harness h;
        QVERIFY(h.start());
        // 150 is not in the standard list, so the labels cover an added value as well as the fixed
        // ones.
        h.settings->updateDailyLimits(150, 3);
        QStringList labels;
        for (const QVariant &choice : h.vm.newLimitChoices())
            labels.append(choice.toMap().value("label").toString());
        QCOMPARE(labels, (QStringList{"3", "5", "8", "10", "15", "150"}));
        // The hint has to name the same bounds the dialog enforces; change it together with the
        // rows of limitDialog_data.
        QCOMPARE(h.vm.limitRangeText(), "请输入 1 到 200 之间的整数");
    }

    void scriptChangeRefreshesStudy()
    {
        Harness h;
        QVERIFY(h.start());
        h.vm.chooseChineseScript(ChineseScript::Traditional);
        // Changing the script rebuilds the study once. Changing the accent afterwards must leave
        // the count at 1.
        QCOMPARE(h.refreshes, 1);
        QCOMPARE(h.settings->state().chineseScript, ChineseScript::Traditional);
        QCOMPARE(h.vm.chineseScript(), ChineseScript::Traditional);
        h.vm.chooseAccent(QStringLiteral("us"));
        QCOMPARE(h.refreshes, 1);
    }

    // The texts the view-model composes are simplified sources looked up on every
    // read, and the script switch re-notifies them: a translator installed before
    // the switch reaches the screen shows at once.
    void composedTextsFollowTheTranslator()
    {
        Harness h;
        QVERIFY(h.start());
        h.settings->updateLearningPreference(QStringLiteral("dictation")); // unknown: the last choice
        h.vm.setDarkTheme(true);
        // A lambda, so each call reads all eight texts afresh: before the translator is installed,
        // while it is active and after it is gone. Their order must match the sources list below.
        const auto texts = [&h] {
            return QStringList{h.vm.learningPreferenceLabel(),
                               h.vm.chineseScriptLabel(),
                               h.vm.accentLabel(),
                               h.vm.themeLabel(),
                               h.vm.learningPreferenceChoices().value(1).toMap().value("label").toString(),
                               h.vm.chineseScriptChoices().value(1).toMap().value("label").toString(),
                               SettingsViewModel::evaluateUpdate(true, 404, {}).message,
                               SettingsViewModel::evaluateUpdate(true, 200, R"({"version":"2.0"})").title};
        };
        // The third choice label here stands for the fallback: the unknown preference above shows
        // as the output-oriented one.
        const QStringList sources{QStringLiteral("输出型 (偏重造句与口语)"),
                                  QStringLiteral("简体中文"),
                                  QStringLiteral("英式发音 (UK)"),
                                  QStringLiteral("深色模式"),
                                  QStringLiteral("听觉型 (偏重语音与听写)"),
                                  QStringLiteral("繁体中文"),
                                  QStringLiteral("未在服务器找到更新文件 (Status: 404)"),
                                  QStringLiteral("发现新版本 2.0! 🚀")};
        QCOMPARE(texts(), sources);

        MarkingTranslator marker;
        QVERIFY(QCoreApplication::installTranslator(&marker));
        // Connected after the translator is installed, so the single notification counted below
        // can only come from the script switch.
        QSignalSpy changed(&h.vm, &SettingsViewModel::settingsChanged);
        h.vm.chooseChineseScript(ChineseScript::Traditional);
        QCOMPARE(changed.count(), 1);
        // The expected list is built from the sources by the same marking the translator does. An
        // entry that bypasses tr(), or keeps a text from an earlier read, would lack the «» marks.
        QStringList marked = sources;
        marked[1] = QStringLiteral("繁体中文"); // the subtitle names the new script
        for (QString &text : marked)
            text = QStringLiteral("«%1»").arg(text);
        QCOMPARE(texts(), marked);

        // The translator has to go before the last comparison, which expects plain sources.
        // Switching the script back restores entry 1, the script label, to its first value.
        QCoreApplication::removeTranslator(&marker);
        h.vm.chooseChineseScript(ChineseScript::Simplified);
        QCOMPARE(texts(), sources);
    }

    void reminderRowFollowsTheSwitch()
    {
        Harness h;
        QVERIFY(h.start());
        // With nothing stored, reminders start switched on at 18:00.
        QVERIFY(h.vm.reminderTimeVisible());
        QCOMPARE(h.vm.reminderTimeText(), QStringLiteral("18:00"));

        h.vm.chooseReminderTime(7, 5);
        // Both parts are padded to two digits: 7 and 5 read "07:05".
        QCOMPARE(h.vm.reminderTimeText(), QStringLiteral("07:05"));
        h.vm.setNotificationEnabled(false);
        QVERIFY(!h.vm.reminderTimeVisible());
        // Switching reminders off hides the row but keeps the chosen time, so switching them on
        // again brings back 07:05 and not the default.
        QCOMPARE(h.settings->state().reminderHour, 7);

        h.vm.setNotificationEnabled(true);
        QVERIFY(h.vm.reminderTimeVisible());
        QCOMPARE(h.vm.reminderTimeText(), QStringLiteral("07:05"));

        // Picking a time while reminders are off turns them on.
        h.vm.setNotificationEnabled(false);
        h.vm.chooseReminderTime(21, 30);
        QVERIFY(h.vm.reminderTimeVisible());
        QCOMPARE(h.vm.reminderTimeText(), QStringLiteral("21:30"));
    }

    void salutation_data()
    {
        // Names are trimmed and then cut to ten characters: the twelve-character row keeps its
        // first ten. Markup is kept letter for letter.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused, the old name stays
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("padded") << " 小明 " << "小明";
        QTest::newRow("markup stays text") << "<b>x</b>" << "<b>x</b>";
        QTest::newRow("cut at ten") << "一二三四五六七八九十十一" << "一二三四五六七八九十";
        // An emoji like this takes two UTF-16 units in a QString. Eleven of them are 22 units, and
        // ten must remain, which is 20 units; a limit counted in units would keep only five.
        QTest::newRow("ten emoji, not five") << QString("😀").repeated(11) << QString("😀").repeated(10);
    }
    void salutation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Harness h;
        QVERIFY(h.start());
        QCOMPARE(h.vm.applyUserName(typed), !stored.isEmpty());
        // A refused name leaves the one that was loaded at start, here the default.
        QCOMPARE(h.settings->state().userName, stored.isEmpty() ? QStringLiteral("澜朵") : stored);
        QCOMPARE(h.vm.userNameLimitText(), "最多 10 个字");
    }

    // An address the provider cannot use is refused when it is saved.
    void unusableBaseAddressIsRefusedOnSave_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("saved");
        QTest::newRow("https") << "openai" << " https://llm.local/v1 " << true;
        QTest::newRow("local http with port") << "openai" << "http://127.0.0.1:8080/v1" << true;
        QTest::newRow("ftp") << "openai" << "ftp://llm.local/v1" << false;
        QTest::newRow("no scheme") << "openai" << "llm.local/v1" << false;
        QTest::newRow("words") << "openai" << "my server" << false;
        QTest::newRow("empty") << "openai" << "" << false;
        QTest::newRow("empty, Gemini's own") << "gemini" << "" << true;
        QTest::newRow("Gemini, broken") << "gemini" << "https://" << false;
    }
    void unusableBaseAddressIsRefusedOnSave()
    {
        QFETCH(QString, provider);
        QFETCH(QString, address);
        QFETCH(bool, saved);
        Harness h;
        QVERIFY(h.start());
        // The provider comes first because choosing one refills the address and model fields,
        // which would overwrite text typed earlier.
        h.vm.chooseProvider(provider);
        // A copy, taken after the provider switch, of what a refused save must leave behind.
        const AppSettings before = h.settings->state();
        QSignalSpy said(&h.vm, &SettingsViewModel::aiConfigSaved);
        h.vm.setBaseUrlText(address);
        // The model and the key also differ from the stored ones, so a save that refused the
        // address but wrote the rest would be noticed.
        h.vm.setModelText("other-model");
        QCOMPARE(h.vm.saveAiConfig("sk-new"), saved);
        // The result is announced by a signal that may come through the event loop, so it is
        // waited for. Exactly one is expected whether the save succeeds or not.
        QTRY_COMPARE(said.size(), 1);
        if (saved) {
            // Spaces around the address are removed before it is stored.
            QCOMPARE(h.settings->state().baseUrl, address.trimmed());
            return;
        }
        QCOMPARE(said.first().at(0).toString(), "接口地址无效，请填写以 http:// 或 https:// 开头的地址");
        QCOMPARE(said.first().at(1).toBool(), false);
        // A refusal is all or nothing: address, model and key all keep their earlier values.
        QCOMPARE(h.settings->state().baseUrl, before.baseUrl);
        QCOMPARE(h.settings->state().model, before.model);
        QCOMPARE(h.settings->state().apiKey, before.apiKey);
    }

    // The key field says a key is stored without ever showing it.
    // The tab is built at start-up: the keychain waits until it is shown, and
    // is not asked at all while the AI is off.
    void keychainIsReadWhenTheTabIsShown_data()
    {
        QTest::addColumn<bool>("aiOn");
        QTest::newRow("AI on") << true;
        QTest::newRow("AI off") << false;
    }
    void keychainIsReadWhenTheTabIsShown()
    {
        QFETCH(bool, aiOn);
        Harness h;
        // Preferences and secrets have to be filled before start(), which creates the manager that
        // loads them.
        h.preferences.setBool("setting_ai_enabled", aiOn);
        h.secrets.values.insert("setting_ai_apikey", "sk-0123456789abcd1234");
        QVERIFY(h.start());
        // Loading the settings alone must not touch the secret store; open() is what triggers the
        // read.
        QCOMPARE(h.secrets.reads, 0);
        h.vm.open();
        // The read is counted as soon as open() returns, while the hint below may arrive later and
        // is therefore polled.
        QCOMPARE(h.secrets.reads, aiOn ? 1 : 0);
        if (aiOn)
            QTRY_COMPARE(h.vm.apiKeyHint(), QStringLiteral("已保存 •••• 1234"));
    }

    void storedKeyIsHintedNotShown_data()
    {
        // A long key shows its last four characters to tell keys apart. For "sk-12" four
        // characters would be nearly the whole key, so the hint has only dots.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hint");
        QTest::newRow("none") << "" << "";
        QTest::newRow("long key") << "sk-0123456789abcd1234" << "已保存 •••• 1234";
        QTest::newRow("short key") << "sk-12" << "已保存 ••••";
    }
    void storedKeyIsHintedNotShown()
    {
        QFETCH(QString, key);
        Harness h;
        QVERIFY(h.start());
        if (!key.isEmpty())
            QVERIFY(h.vm.saveAiConfig(key));
        QFETCH(QString, hint);
        QTRY_COMPARE(h.vm.apiKeyHint(), hint);
        // Looks for the start of the key in the hint. For a key under eight characters left(8) is
        // the whole key, so the short row checks that none of it appears complete.
        if (!key.isEmpty())
            QVERIFY(!h.vm.apiKeyHint().contains(key.left(8)));
    }

    // A build without an update address of its own says so and asks nobody.
    void placeholderUpdateAddressIsNoService_data()
    {
        // Names ending in .example and .test are reserved and belong to no real host, so they
        // count as having no service, just like an unset address.
        QTest::addColumn<QUrl>("endpoint");
        QTest::addColumn<bool>("service");
        QTest::newRow("the placeholder") << QUrl("https://updates.lumora.example") << false;
        QTest::newRow("none") << QUrl() << false;
        QTest::newRow("reserved test name") << QUrl("https://update.test") << false;
        QTest::newRow("a real address") << QUrl("https://updates.lanecloud.cn") << true;
    }
    void placeholderUpdateAddressIsNoService()
    {
        QFETCH(QUrl, endpoint);
        QFETCH(bool, service);
        SettingsViewModel vm;
        vm.setUpdateEndpoint(endpoint);
        QCOMPARE(vm.hasUpdateService(), service);
        // Leaves before checkForUpdates(), so the row with a real address never sends a request
        // from the test.
        if (service)
            return;
        QSignalSpy messages(&vm, &SettingsViewModel::message);
        vm.checkForUpdates();
        // The answer is given at once: when the call returns, nothing is being checked and the
        // message is already there.
        QVERIFY(!vm.isChecking());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), "此版本没有在线更新服务");
        // The text must not blame the server configuration, as the general failure message does,
        // because the user has nothing to configure here.
        QVERIFY(!messages.first().first().toString().contains("服务器配置"));
    }

    void providerSwitchRefreshesFields()
    {
        Harness h;
        QVERIFY(h.start());
        // The default provider, "openai", is filled in with the DeepSeek address and model;
        // switching back to it below has to give the same pair.
        QCOMPARE(h.vm.baseUrlText(), AiDefaults::kDeepSeekBaseUrl);
        QCOMPARE(h.vm.modelText(), AiDefaults::kDeepSeekModel);

        h.vm.chooseProvider(QStringLiteral("gemini"));
        QCOMPARE(h.vm.baseUrlText(), AiDefaults::kGeminiBaseUrl);
        QCOMPARE(h.vm.modelText(), QStringLiteral("gemini-1.5-flash"));

        // Typed but not saved: an unrelated change leaves the text alone.
        h.vm.setModelText(QStringLiteral("my-model"));
        h.vm.chooseAccent(QStringLiteral("us"));
        QCOMPARE(h.vm.modelText(), QStringLiteral("my-model"));

        h.vm.chooseProvider(QStringLiteral("openai"));
        // Unlike an unrelated change, a provider switch drops unsaved text: "my-model" gives way
        // to the new provider's default.
        QCOMPARE(h.vm.baseUrlText(), AiDefaults::kDeepSeekBaseUrl);
        QCOMPARE(h.vm.modelText(), AiDefaults::kDeepSeekModel);
    }

    void savingAiConfigTrimsAndKeepsTheKey()
    {
        Harness h;
        QVERIFY(h.start());
        h.vm.setBaseUrlText(QStringLiteral("  https://llm.local/v1 "));
        h.vm.setModelText(QStringLiteral(" qwen "));
        h.vm.saveAiConfig(QStringLiteral(" sk-test "));
        const AppSettings &s = h.settings->state();
        QCOMPARE(s.apiKey, QStringLiteral("sk-test"));
        QCOMPARE(s.baseUrl, QStringLiteral("https://llm.local/v1"));
        QCOMPARE(s.model, QStringLiteral("qwen"));
        // Saving a key does not switch the AI on, nor does it change the provider.
        QVERIFY(!s.aiEnabled);
        QCOMPARE(s.aiProvider, QStringLiteral("openai"));

        // The key is never put back into its field, so an empty field keeps it.
        h.vm.saveAiConfig(QString());
        QCOMPARE(h.settings->state().apiKey, QStringLiteral("sk-test"));
    }

    void versionCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // empty: the update dialog opens
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");

        // The body is compared with the running version, 1.0.0. An equal, missing or null version
        // means up to date, and a different version string opens the dialog.
        QTest::newRow("same version") << 200 << QByteArray("{\"version\":\"1.0.0\",\"url\":\"https://x/dl\"}")
                                      << "已是最新版本！" << "" << "";
        QTest::newRow("no version member") << 200 << QByteArray("{\"releaseNotes\":\"x\"}")
                                           << "已是最新版本！" << "" << "";
        QTest::newRow("null version") << 200 << QByteArray("{\"version\":null}") << "已是最新版本！" << ""
                                      << "";
        // The versions are compared for difference, not order, so 0.9 is offered too. Without
        // release notes the dialog shows a standard sentence.
        QTest::newRow("older version") << 200 << QByteArray("{\"version\":\"0.9\",\"url\":\"https://x/dl\"}") << ""
                                       << "发现新版本 0.9! 🚀" << "优化系统性能，提升稳定性。";
        QTest::newRow("newer with notes") << 200
                                          << QByteArray("{\"version\":\"1.2.0\",\"releaseNotes\":\"更快的卡片\"}")
                                          << "" << "发现新版本 1.2.0! 🚀" << "更快的卡片";
        // A value of the wrong type is a broken reply, unlike null or a missing member, which
        // count as up to date.
        QTest::newRow("number for version") << 200 << QByteArray("{\"version\":0.9}") << kFailed << "" << "";
        QTest::newRow("number for url") << 200 << QByteArray("{\"version\":\"2.0\",\"url\":5}") << kFailed << ""
                                        << "";
        // A download address that is not https spoils the whole reply: although 2.0 differs from
        // the running version, the user gets the failure text and no offer.
        QTest::newRow("plain http address")
            << 200 << QByteArray("{\"version\":\"2.0\",\"url\":\"http://x/dl\"}") << kFailed << "" << "";
        QTest::newRow("file address")
            << 200 << QByteArray("{\"version\":\"2.0\",\"url\":\"file:///etc/passwd\"}") << kFailed << "" << "";
        QTest::newRow("not json") << 200 << QByteArray("<html>hello</html>") << kFailed << "" << "";
        // A 404 has its own text with the status in it; the body is not shown.
        QTest::newRow("missing file") << 404 << QByteArray("nope") << "未在服务器找到更新文件 (Status: 404)"
                                      << "" << "";
    }

    void versionCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, notes);

        StandInHttpServer server;
        server.fallback = {status, body};

        SettingsViewModel vm;
        vm.setUpdateEndpoint(server.endpoint());
        QSignalSpy messages(&vm, &SettingsViewModel::message);
        QSignalSpy offers(&vm, &SettingsViewModel::updateAvailable);
        // Two changes are expected for a complete check, one when it starts and one when it ends.
        QSignalSpy checking(&vm, &SettingsViewModel::checkingChanged);

        vm.checkForUpdates();
        QVERIFY(vm.isChecking());
        // The limit is longer than the check's own 8 seconds, so the view-model gives up before
        // the test does.
        QVERIFY(QTest::qWaitFor([&] { return !vm.isChecking(); }, 10000));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].method, QByteArray("GET"));
        // The view-model adds the file name itself; the endpoint names only the server.
        QCOMPARE(server.requests[0].target, QByteArray("/version.json"));
        QCOMPARE(checking.count(), 2);

        // A check ends in exactly one way, with a message or with an offer, so each branch also
        // verifies that the other signal stayed silent.
        if (message.isEmpty()) {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(offers.count(), 1);
            QCOMPARE(offers.first().at(0).toString(), title);
            QCOMPARE(offers.first().at(1).toString(), notes);
            // The download address passes through as given; absent means nothing to open.
            QCOMPARE(offers.first().at(2).toString(),
                     body.contains("https://x/dl") ? QStringLiteral("https://x/dl") : QString());
        } else {
            QCOMPARE(offers.count(), 0);
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.first().first().toString(), message);
        }
    }

    void versionCheckGivesUpOnASilentServer()
    {
        StandInHttpServer server;
        // The server takes the request but never replies, so only the view-model's timeout can end
        // the check.
        server.fallback.never = true;

        SettingsViewModel vm;
        vm.setUpdateEndpoint(server.endpoint());
        vm.setUpdateTimeout(200); // stands for the 8 seconds
        QSignalSpy messages(&vm, &SettingsViewModel::message);
        vm.checkForUpdates();
        QVERIFY(QTest::qWaitFor([&] { return !vm.isChecking(); }, 10000));
        // The request did reach the server, and it was not repeated after the timeout.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), kFailed);
    }

    void versionCheckWithNoServer()
    {
        // Take a free port, then close it again: nothing listens there.
        QTcpServer probe;
        // With no port given, the system picks a free one.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // Read before close(), since a server that no longer listens reports port 0.
        const quint16 port = probe.serverPort();
        probe.close();

        SettingsViewModel vm;
        vm.setUpdateEndpoint(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        QSignalSpy messages(&vm, &SettingsViewModel::message);
        vm.checkForUpdates();
        QVERIFY(QTest::qWaitFor([&] { return !vm.isChecking(); }, 10000));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), kFailed);
    }
};

// Runs the slots under a QCoreApplication, which gives the waits an event loop and the translator
// a place to be installed without needing a display. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSettingsView)

#include "tst_settings_view.moc"
