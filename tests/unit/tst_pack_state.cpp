/*
 * Checks how the current learning pack is loaded, repaired, chosen and remembered, using real
 * database files in temporary directories. The first tests start a PackManager on a fixture, wait
 * for its initialisation and read its state; starting a second one on the same fixture plays the
 * next start of the app. The last two go through AppContext, which hands out the study engine
 * belonging to the current pack. Work runs through a DatabaseExecutor and finishes later, so
 * results are read only after its future or a polled condition is done.
 */
#include "core/database/database_executor.h"
#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"
#include "state/app_context.h"
#include "unit/store_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The members depend on their order: the directory gives the database its path and the executor
// works on that database. Destruction runs in reverse, so the directory is removed last.
struct Fixture
{
    QTemporaryDir dir;
    DatabaseHelper db{dir.filePath("lumora.db")};
    DatabaseExecutor executor{db};
    MemoryPreferenceStore preferences;

    // Can be called more than once on one fixture; file and preferences stay, as between two runs
    // of the app. The manager uses the fixture's executor and preferences, so it must be destroyed
    // before the fixture.
    std::unique_ptr<PackManager> start()
    {
        auto packs = std::make_unique<PackManager>(executor, preferences);
        awaitFuture(packs->initialized());
        return packs;
    }
};

// The placeholder avoids reading an empty optional and gives a readable failure when no pack is
// current.
QString current(const PackManager &packs)
{
    return packs.state().currentPack ? packs.state().currentPack->packId : QStringLiteral("<none>");
}

} // namespace

class TestPackState : public QObject
{
    Q_OBJECT

private slots:
    // With no stored choice, the first start must import all seven packs and make the Ogden list
    // current without being asked.
    void firstStartImportsAndChoosesOgden()
    {
        Fixture f;
        auto packs = f.start();
        QCOMPARE(packs->state().allPacks.size(), 7);
        QCOMPARE(current(*packs), "ogden_850");
        QCOMPARE(packs->state().currentPack->wordCount, 850);
        QVERIFY(!packs->state().isLoading);
    }

    void interruptedFirstStartIsFinishedAtTheNextStart()
    {
        Fixture f;
        f.start();
        // Counts after an undisturbed import, kept as the target that the repaired database has to
        // reach again.
        const QStringList complete = contentCounts(f.db);
        // What a first start killed during the import left behind: the catalogue
        // without counts, one term with only its words, another and part of Ogden empty.
        f.db.database().exec(
            "UPDATE learning_packs SET word_count = 0, phrase_count = 0, sentence_count = 0 "
            "  WHERE pack_id IN ('ogden_850', 'fltrp_grade8a', 'fltrp_grade9b');"
            "DELETE FROM phrases WHERE pack_id = 'fltrp_grade8a';"
            "DELETE FROM sentences WHERE pack_id = 'fltrp_grade8a';"
            "DELETE FROM words WHERE pack_id = 'fltrp_grade9b' OR (pack_id = 'ogden_850' AND id % 3 = 0)");
        // The child studied in between.
        const QString word = f.db.getWordsByPack("fltrp_grade8a").first().rawId;
        // One record of each kind follows: progress, mistake, session and reward. A repair that
        // emptied or rewrote any of these tables would then change the snapshot taken below.
        f.db.updateProgress(f.db.getOrCreateProgress("fltrp_grade8a", "word", word)
                                .copyWith({.status = "familiar", .recognitionScore = 3, .reviewCount = 4}));
        f.db.addMistake({.packId = "ogden_850", .itemType = "word", .itemId = "go", .mistakeType = "card",
                         .userAnswer = "x", .correctAnswer = "go", .lastMistakeAt = "2026-12-14T10:00:00.000"});
        f.db.addStudySession({.packId = "fltrp_grade8a", .startedAt = "2026-12-14T10:00:00.000",
                              .endedAt = "2026-12-14T10:05:00.000", .durationSeconds = 300});
        f.db.addReward({.rewardType = "star", .rewardName = "每日打卡星", .rewardValue = 1,
                        .unlockedAt = "2026-12-14T10:05:00.000"});
        // Taken after the studying and before the restart, so both comparisons below show only
        // what the restart did.
        const QStringList learner = learnerTables(f.db);
        // Makes sure the deletions took effect; without a real gap the repair check below would
        // pass with nothing repaired.
        QVERIFY(contentCounts(f.db) != complete);

        auto packs = f.start();
        QCOMPARE(contentCounts(f.db), complete);
        QCOMPARE(learnerTables(f.db), learner);
        QCOMPARE(packs->state().currentPack->wordCount, 850);
    }

    void storedChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a known pack") << "fltrp_grade8a" << "fltrp_grade8a";
        QTest::newRow("a pack that no longer exists") << "fltrp_grade12" << "ogden_850";
    }
    // A stored id that matches no pack must not leave the child without one; the choice falls back
    // to ogden_850.
    void storedChoice()
    {
        QFETCH(QString, stored);
        Fixture f;
        // Has to be stored before start(), because the manager picks the current pack while it
        // initialises.
        f.preferences.values.insert("active_learning_pack_id", stored);
        QTEST(current(*f.start()), "expected");
    }

    void selectPack()
    {
        Fixture f;
        auto packs = f.start();
        // Records the loading flag at each state change. Exactly two entries are expected, true
        // then false, so an extra announcement or one left loading would fail.
        QList<bool> loadingFlags;
        connect(packs.get(), &PackManager::stateChanged, this, [&] { loadingFlags.append(packs->state().isLoading); });
        QVERIFY(awaitFuture(packs->selectPack("fltrp_grade7b")));
        QCOMPARE(current(*packs), "fltrp_grade7b");
        QCOMPARE(loadingFlags, (QList<bool>{true, false}));

        // An unknown id is remembered but the current pack stays.
        QVERIFY(awaitFuture(packs->selectPack("nope")));
        QCOMPARE(current(*packs), "fltrp_grade7b");
        // The preference now holds an id without a pack. The next start copes with that through
        // the fallback tested in storedChoice().
        QCOMPARE(f.preferences.values.value("active_learning_pack_id").toString(), "nope");
    }

    void refreshTakesFreshCounts()
    {
        Fixture f;
        auto packs = f.start();
        // Changes the table directly, so the manager knows nothing of it until it is asked to
        // refresh. The new count must reach the current pack, not just the list.
        f.db.database().execute("UPDATE learning_packs SET word_count = 851 WHERE pack_id = 'ogden_850'");
        QVERIFY(awaitFuture(packs->refreshPacks()));
        QCOMPARE(packs->state().currentPack->wordCount, 851);
    }

    void damagedDatabaseGivesAnEmptyPicker()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lumora.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes 1400 bytes of text. An empty file would not do, since SQLite accepts that as a
        // new database.
        file.write(QByteArray("not a database").repeated(100));
        file.close();
        DatabaseHelper db(path);
        DatabaseExecutor executor(db);
        MemoryPreferenceStore preferences;
        // Both expectations are registered before the manager exists, because its constructor
        // starts the work that logs them. Qt Test also fails the test if an expected message never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot open database"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error initializing PackManager"));
        PackManager packs(executor, preferences);
        QVERIFY(QTest::qWaitFor([&] { return packs.initialized().isFinished(); }));
        QVERIFY(packs.state().allPacks.isEmpty());
        QVERIFY(!packs.state().currentPack);
        QVERIFY(!packs.state().isLoading);
        // The home screen says what happened, where the file is, and that nothing changed.
        const QString said = packs.state().storeError;
        QVERIFY2(said.contains("学习记录文件无法打开") && said.contains("文件未作任何改动"), qPrintable(said));
        QVERIFY2(said.contains(QDir::toNativeSeparators(path)), qPrintable(said));
    }

    // After a restore or a reset the file changed under the running engine: the
    // reload reads its day again, though the pack (and so the engine) stays.
    void reloadAfterAChangedFileReadsTheDayAgain()
    {
        Fixture f;
        MemorySecretStore secrets;
        // The scheduler only records, so no real reminder reaches the platform.
        NotificationService reminders(std::make_unique<RecordingScheduler>());
        AppContext context({.executor = &f.executor, .preferences = &f.preferences, .secrets = &secrets,
                             .reminders = &reminders});
        QPointer<StudyEngine> engine = context.study();
        QVERIFY(awaitFuture(context.pack()->initialized()));
        QVERIFY(awaitFuture(engine->initialLoad()));
        QCOMPARE(engine->state().activeMistakeCount, 0);

        // Writes the mistake through the executor, without telling the engine. Its count can go
        // from 0 to 1 only if the engine reads the store again.
        QVERIFY(awaitFuture(f.executor.run([](DatabaseHelper &db) {
            Mistake mistake;
            mistake.packId = QStringLiteral("ogden_850");
            mistake.itemId = QStringLiteral("come");
            mistake.mistakeType = QStringLiteral("spelling");
            mistake.lastMistakeAt = QStringLiteral("2026-12-14T09:00:00.000");
            db.addMistake(mistake);
        })));
        context.reloadFromStore();
        // reloadFromStore() returns no future to wait for here, so the engine's state is polled
        // for up to 20 seconds.
        QVERIFY(QTest::qWaitFor([&] { return engine->state().activeMistakeCount == 1; }, 20000));
        // The same object must survive: the reload refreshes the engine and does not replace it.
        QCOMPARE(context.study(), engine.data());
        // Lets the last schedule run end before the local objects it may use are destroyed.
        context.settings()->lastScheduleRun().waitForFinished();
    }

    // One engine per pack: loading the packs keeps it, choosing another replaces it.
    void containerReplacesTheEngineForAnotherPack()
    {
        Fixture f;
        MemorySecretStore secrets;
        NotificationService reminders(std::make_unique<RecordingScheduler>());
        AppContext context({.executor = &f.executor, .preferences = &f.preferences, .secrets = &secrets,
                             .reminders = &reminders});
        QCOMPARE(context.settings(), context.settings());
        // A QPointer turns null when its object is deleted, so the old engine can still be asked
        // about after it has been replaced.
        QPointer<StudyEngine> first = context.study();
        QCOMPARE(first->packId(), "ogden_850"); // before the pack state loads
        QVERIFY(awaitFuture(context.pack()->initialized()));
        // Loading confirms the pack that was assumed at the start, so the same engine is kept.
        QCOMPARE(context.study(), first.data());
        QVERIFY(awaitFuture(context.pack()->selectPack("fltrp_grade9a")));
        StudyEngine *engine = context.study();
        QCOMPARE(engine->packId(), "fltrp_grade9a");
        // The old engine may already be deleted or may still exist for a while; in the second case
        // it must be marked as retired.
        QVERIFY(first.isNull() || first->isRetired());
        QVERIFY(awaitFuture(engine->initialLoad()));
        QVERIFY(engine->state().isInitialized);

        context.setActiveTab(1);
        context.setReviewTab(1);
        QCOMPARE(context.activeTab(), 1);
        QCOMPARE(context.reviewTab(), 1);
        context.settings()->lastScheduleRun().waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestPackState)
#include "tst_pack_state.moc"
