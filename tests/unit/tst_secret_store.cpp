// Runs twice: inside a throw-away Secret Service (tests/with_keyring.sh) for the
// keychain functions, and with no session bus for the memory-only function.

#include "core/notification_service/notification_service.h"
#include "core/platform/preference_store.h"
#include "core/platform/secret_store.h"
#include "fakes/fake_platform.h"
#include "state/settings_manager.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A preference file in which an older build left the API key in plain text,
// and the settings holder of a new start over it.
struct OldInstallation
{
    QTemporaryDir dir;
    QString file = dir.filePath("preferences.ini");
    bool written = [this] {
        SettingsPreferenceStore old(file);
        old.setString("setting_ai_apikey", "sk-from-an-old-file");
        return true;
    }();
    SettingsPreferenceStore preferences{file};
    KeychainSecretStore secrets{QStringLiteral("lumora-test")};
    NotificationService reminders{std::make_unique<RecordingScheduler>()};
    SettingsManager settings{preferences, secrets, reminders};
};

} // namespace

class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void keychainRoundTrip()
    {
        KeychainSecretStore store(QStringLiteral("lumora-test"));
        auto written = store.write("setting_ai_apikey", "sk-round-trip");
        QVERIFY(awaitFuture(written));
        QCOMPARE(written.result(), SecretStore::Storage::Protected);
        auto read = store.read("setting_ai_apikey");
        QVERIFY(awaitFuture(read));
        QCOMPARE(read.result(), std::optional<QString>("sk-round-trip"));
        QVERIFY(!store.isUsingMemoryOnly());

        // A second store (the next start) finds it in the service, not in memory.
        KeychainSecretStore nextStart(QStringLiteral("lumora-test"));
        auto again = nextStart.read("setting_ai_apikey");
        QVERIFY(awaitFuture(again));
        QCOMPARE(again.result(), std::optional<QString>("sk-round-trip"));

        QVERIFY(awaitFuture(nextStart.remove("setting_ai_apikey")));
        auto gone = nextStart.read("setting_ai_apikey");
        QVERIFY(awaitFuture(gone));
        QCOMPARE(gone.result(), std::nullopt);
    }

    void plainKeyMovesIntoTheKeychain()
    {
        OldInstallation old;
        SettingsManager &settings = old.settings;
        const QString &file = old.file;
        QVERIFY(QTest::qWaitFor([&] { return settings.isLoaded(); }));
        QCOMPARE(settings.state().apiKey, "sk-from-an-old-file");
        QVERIFY(awaitFuture(settings.loadApiKey()));
        QVERIFY(QTest::qWaitFor(
            [&] { return settings.apiKeyStorage() == SettingsManager::KeyStorage::Protected; }));

        KeychainSecretStore check(QStringLiteral("lumora-test"));
        auto stored = check.read("setting_ai_apikey");
        QVERIFY(awaitFuture(stored));
        QCOMPARE(stored.result(), std::optional<QString>("sk-from-an-old-file"));
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("sk-from-an-old-file"));
        settings.lastScheduleRun().waitForFinished();
    }

    void noServiceKeepsSecretsInMemoryOnly()
    {
        QTemporaryDir dir;
        KeychainSecretStore store(QStringLiteral("lumora-test"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No secret service available"));
        auto written = store.write("setting_ai_apikey", "sk-this-run-only");
        QVERIFY(awaitFuture(written));
        QCOMPARE(written.result(), SecretStore::Storage::ThisRunOnly);
        QVERIFY(store.isUsingMemoryOnly());
        auto read = store.read("setting_ai_apikey");
        QVERIFY(awaitFuture(read));
        QCOMPARE(read.result(), std::optional<QString>("sk-this-run-only"));
    }

    // Without a keychain, the key an older build left in the plain file stays
    // there: removed, it would be gone at the next start.
    void plainKeyStaysWithoutAService()
    {
        OldInstallation old;
        SettingsManager &settings = old.settings;
        const QString &file = old.file;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No secret service available"));
        QVERIFY(awaitFuture(settings.loadApiKey()));
        QVERIFY(QTest::qWaitFor(
            [&] { return settings.apiKeyStorage() == SettingsManager::KeyStorage::PlainFile; }));
        QCOMPARE(settings.state().apiKey, "sk-from-an-old-file");
        QVERIFY(!settings.apiKeyStorageWarning().isEmpty());
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("sk-from-an-old-file"));
        settings.lastScheduleRun().waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secret_store.moc"
