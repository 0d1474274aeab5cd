/*
 * Checks that backing up, restoring and resetting the learner's data loses no rows, using real
 * SQLite files. Most tests follow one path: add rows under a tag, take a snapshot with
 * learnerTables(), run the operation, then compare snapshots of the database, the chosen file or
 * the safety copy. Refusals are expected as a DatabaseError of a given kind, with the live data
 * unchanged. Tests of queued work and of the view-model go through a DatabaseExecutor, and the
 * others call DatabaseHelper directly.
 */
#include "core/database/database_error.h"
#include "core/database/database_executor.h"
#include "fakes/fake_platform.h"
#include "unit/store_fixture.h"
#include "views/data_safety_view.h"

#include <QSignalSpy>
#include <QTest>

// Makes the enum a metatype, so that it can be the type of a test data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(DatabaseError::Kind)

namespace {

// A few rows in each of the learner's tables; `tag` keeps two sets apart.
void addLearnerRows(DatabaseHelper &db, const QString &tag, int words = 3)
{
    // All rows go in as one transaction, so a backup queued among such calls sees a whole set or
    // none of it. One call gives `words` progress rows, one mistake and one session.
    db.transaction([&] {
        // Item ids run from tag0 upwards. An existing row is found rather than added again, so
        // calls have to use different tags for their counts to add up.
        for (int i = 0; i < words; ++i)
            db.getOrCreateProgress(QStringLiteral("ogden_850"), QStringLiteral("word"), tag + QString::number(i));
        Mistake mistake;
        mistake.packId = QStringLiteral("ogden_850");
        mistake.itemId = tag + QStringLiteral("0");
        mistake.mistakeType = QStringLiteral("spelling");
        mistake.userAnswer = tag;
        mistake.correctAnswer = tag + QStringLiteral("0");
        mistake.lastMistakeAt = QStringLiteral("2026-12-14T09:00:00.000");
        db.addMistake(mistake);
        db.addStudySession({.packId = QStringLiteral("ogden_850"),
                            .startedAt = QStringLiteral("2026-12-14T09:00:00.000"),
                            .endedAt = QStringLiteral("2026-12-14T09:05:00.000"),
                            .durationSeconds = 300,
                            .correctCount = words});
    });
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as a file of no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList safetyCopies(DatabaseHelper &db)
{
    // Looks beside the database itself, so the files that tests put in m_files are not counted.
    return QFileInfo(db.path()).absoluteDir().entryList({DatabaseHelper::kSafetyCopyPrefix + "*"}, QDir::Files);
}

// The learner's tables of a database file, read through a helper of its own.
QStringList learnerTablesOf(const QString &path)
{
    DatabaseHelper other(path);
    return learnerTables(other);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files; // chosen files live outside the database folder

    // One folder serves the whole class, so files outlive the test or data row that made them.
    // Tests that use a name again remove the old file first.
    QString chosen(const QString &name) const { return m_files.filePath(name); }

private slots:
    // A write that another connection has begun and not committed is not in
    // the copy, does not stop it, and still lands in the database afterwards.
    void backupDuringAnOpenWriteIsConsistent()
    {
        StoreFixture store;
        addLearnerRows(store.db(), "a");
        DatabaseExecutor executor(store.db());
        // Has the executor use the database once before the outside writer takes its lock, so that
        // any first-use work is not left waiting for that lock.
        QVERIFY(awaitFuture(executor.run([](DatabaseHelper &db) { db.isDatabaseInitialized(); })));

        sqlite::Connection writer = sqlite::Connection::open(store.db().path());
        // IMMEDIATE takes the write lock here rather than at the first INSERT. The 200 rows stay
        // uncommitted until the COMMIT further down.
        writer.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < 200; ++i)
            writer.execute("INSERT INTO item_progress (pack_id, item_type, item_id) VALUES ('ogden_850', 'word', ?)",
                           {QStringLiteral("late%1").arg(i)});
        const QString target = chosen("during-write.db");
        // The backup has to finish while the writer's transaction is still open; committing first
        // would take away the case being tested.
        QVERIFY(awaitFuture(executor.run([target](DatabaseHelper &db) { db.backupTo(target); })));
        writer.exec("COMMIT");

        const QStringList copied = learnerTablesOf(target);
        QVERIFY(!copied.join('\n').contains("item_id=late"));
        QCOMPARE(copied.filter("item_id=a").size(), 4); // three progress rows and a mistake
        auto counted = executor.run([](DatabaseHelper &db) {
            return db.database().select("SELECT COUNT(*) AS n FROM item_progress").first().value("n").toLongLong();
        });
        QVERIFY(awaitFuture(counted));
        // Three rows tagged a and the 200 late ones, which count now that the writer has
        // committed.
        QCOMPARE(counted.result(), 203);
        executor.shutdown();
    }

    // Study writes queued around a backup each land whole in the copy or not at all.
    void backupBetweenStudyWritesHoldsWholeAnswers()
    {
        StoreFixture store;
        DatabaseExecutor executor(store.db());
        QList<QFuture<void>> writes;
        const QString target = chosen("between.db");
        // The queue holds batches 0, 1 and 2, then the backup, then batches 3, 4 and 5. The copy
        // therefore has 3 x 50 = 150 progress rows and 3 sessions, while the database ends with 6
        // x 50 = 300.
        for (int batch = 0; batch < 6; ++batch) {
            writes.append(executor.run([batch](DatabaseHelper &db) {
                addLearnerRows(db, QStringLiteral("b%1_").arg(batch), 50);
            }));
            if (batch == 2)
                writes.append(executor.run([target](DatabaseHelper &db) { db.backupTo(target); }));
        }
        for (const auto &write : writes)
            QVERIFY(awaitFuture(write));
        // The queued jobs have been awaited and no more will run, so the test thread can read
        // store.db() directly below.
        executor.shutdown();
        // The copy is one file that stands alone: no log beside it, none expected (rollback journal mode).
        QVERIFY(!QFileInfo::exists(target + "-wal"));
        QVERIFY(!QFileInfo::exists(target + ".part"));
        // Byte 18 of an SQLite header is the write version of the file format: 1 stands for a
        // rollback journal, 2 for a write-ahead log.
        QCOMPARE(int(readAll(target).at(18)), 1);

        DatabaseHelper copy(target);
        // integrity_check answers with the single row "ok" when it finds nothing wrong.
        QCOMPARE(copy.database().select("PRAGMA integrity_check").first().first().toString(), "ok");
        QCOMPARE(dumpRows(copy, "SELECT COUNT(*) FROM item_progress"), QStringList{"COUNT(*)=150"});
        QCOMPARE(dumpRows(copy, "SELECT COUNT(*) FROM study_sessions"), QStringList{"COUNT(*)=3"});
        QCOMPARE(dumpRows(store.db(), "SELECT COUNT(*) FROM item_progress"), QStringList{"COUNT(*)=300"});
    }

    void restoreBringsBackTheFileAndKeepsTheCurrentData()
    {
        StoreFixture store;
        addLearnerRows(store.db(), "kept", 4);
        // Taken before the "newer" rows are added, so it describes exactly what the backup file
        // holds.
        const QStringList backedUp = learnerTables(store.db());
        const QString file = chosen("good.db");
        store.db().backupTo(file);

        addLearnerRows(store.db(), "newer", 2);
        const QStringList current = learnerTables(store.db());
        const DatabaseHelper::RestoreSummary summary = store.db().restoreFrom(file);

        QCOMPARE(learnerTables(store.db()), backedUp);
        // The summary counts what came from the file: 4 progress rows, not the 4 + 2 = 6 that were
        // there just before the restore.
        QCOMPARE(summary.progressRows, 4);
        QCOMPARE(summary.mistakes, 1);
        QCOMPARE(summary.sessions, 1);
        // Nothing lost: what was there before the restore is in the safety copy.
        QVERIFY(summary.safetyCopy.startsWith(QFileInfo(store.db().path()).absolutePath()));
        // `current` holds both the "kept" and the "newer" rows, so the safety copy has to be made
        // before the restore replaces them.
        QCOMPARE(learnerTablesOf(summary.safetyCopy), current);
        // The restored data takes new writes as before.
        addLearnerRows(store.db(), "after", 1);
        // Four restored rows and one new one; the two "newer" rows are gone from the live
        // database.
        QCOMPARE(store.count("SELECT COUNT(*) FROM item_progress"), 5);
        QCOMPARE(store.db().database().userVersion(), DatabaseHelper::kSchemaVersion);
    }

    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<DatabaseError::Kind>("expected");
        QTest::newRow("not SQLite") << "text" << DatabaseError::Kind::NotADatabase;
        // SQLite opens a file of no bytes as a new, empty database, so opening it without an error
        // does not prove that it is a backup.
        QTest::newRow("empty file") << "empty" << DatabaseError::Kind::NotADatabase;
        QTest::newRow("damaged pages") << "damaged" << DatabaseError::Kind::Damaged;
        QTest::newRow("cut short") << "truncated" << DatabaseError::Kind::Damaged;
        QTest::newRow("newer schema") << "newer" << DatabaseError::Kind::NewerVersion;
        // The schema number alone does not make a file ours: this case carries the current number
        // with a strange table, and the next one has the right tables but for mistake_items.
        QTest::newRow("another program's database") << "foreign" << DatabaseError::Kind::Foreign;
        QTest::newRow("a table missing") << "missing table" << DatabaseError::Kind::Foreign;
        QTest::newRow("the live database") << "self" << DatabaseError::Kind::SameFile;
    }
    void refusedFileChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(DatabaseError::Kind, expected);
        StoreFixture store;
        addLearnerRows(store.db(), "mine");

        // A good backup of other rows, then spoilt the way the row says.
        StoreFixture other;
        addLearnerRows(other.db(), "theirs", 8);
        QString file = chosen(kind + ".db");
        QFile::remove(file);
        other.db().backupTo(file);
        if (kind == "text" || kind == "empty") {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (kind == "text")
                out.write("word,meaning\napple,苹果\n" + QByteArray(200, 'x'));
        } else if (kind == "damaged" || kind == "truncated") {
            // The page size and the root page are read while the file is still whole, since the
            // raw write below needs both.
            sqlite::Connection spoil = sqlite::Connection::open(file);
            const qint64 pageSize = spoil.select("PRAGMA page_size").first().first().toLongLong();
            const qint64 progressRoot =
                spoil.select("SELECT rootpage FROM sqlite_master WHERE name = 'item_progress'").first().first().toLongLong();
            // Assigning an empty connection closes the open one before the bytes are changed
            // through QFile.
            spoil = sqlite::Connection();
            QFile out(file);
            QVERIFY(out.open(QIODevice::ReadWrite));
            if (kind == "damaged") {
                // SQLite counts pages from 1. With 4096-byte pages and root page 5, the write
                // would start at 4 x 4096 = 16384. The header and the schema on page 1 stay
                // readable, so only a check of the further pages shows the damage.
                out.seek((progressRoot - 1) * pageSize);
                out.write(QByteArray(int(pageSize), char(0x5a)));
            } else {
                // The front half keeps a valid header, while the pages behind the cut are gone.
                QVERIFY(out.resize(out.size() / 2));
            }
        } else if (kind == "newer") {
            // The connection is a temporary that ends with this statement, so the file is closed
            // again before it is read below.
            sqlite::Connection(sqlite::Connection::open(file)).setUserVersion(DatabaseHelper::kSchemaVersion + 1);
        } else if (kind == "foreign") {
            QFile::remove(file);
            sqlite::Connection foreign = sqlite::Connection::open(file);
            foreign.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)");
            // The same number as our own schema, so the refusal has to come from the tables and
            // not from the version.
            foreign.setUserVersion(DatabaseHelper::kSchemaVersion);
        } else if (kind == "missing table") {
            sqlite::Connection(sqlite::Connection::open(file)).exec("DROP TABLE mistake_items");
        } else if (kind == "self") {
            // The store's own file takes the place of the copy made above.
            file = store.db().path();
        }
        const QByteArray fileBefore = readAll(file);
        const QStringList before = learnerTables(store.db());

        try {
            store.db().restoreFrom(file);
            // Reached only if restoreFrom() returns without throwing; QFAIL then ends this data
            // row.
            QFAIL("the file was restored");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.kind(), expected);
        }
        QCOMPARE(learnerTables(store.db()), before);
        QVERIFY(safetyCopies(store.db()).isEmpty()); // refused before anything was written
        // For "self" the file is the live database, whose rows have just been compared.
        if (kind != "self")
            QCOMPARE(readAll(file), fileBefore);
        addLearnerRows(store.db(), "still", 1); // the database goes on working
        // Three rows tagged "mine" and the new one. Had any of the eight "theirs" rows got in, the
        // count would be higher.
        QCOMPARE(store.count("SELECT COUNT(*) FROM item_progress"), 4);
    }

    // A backup of an older build's layout is migrated as that build's file would be at start.
    void restoreOfAnOlderLayoutIsMigrated()
    {
        StoreFixture store;
        const QString file = chosen("older.db");
        QFile::remove(file);
        {
            // The old layout keeps the word's text in one table and refers to it by word_id in the
            // other. The inner block closes this connection before restoreFrom() opens the file.
            sqlite::Connection old = sqlite::Connection::open(file);
            old.exec("CREATE TABLE words (id INTEGER PRIMARY KEY, word TEXT)");
            old.exec("INSERT INTO words VALUES (5, 'apple')");
            old.exec("CREATE TABLE user_word_progress (id INTEGER PRIMARY KEY, word_id INTEGER, mastery_status TEXT)");
            old.exec("INSERT INTO user_word_progress VALUES (1, 5, 'mastered')");
            old.setUserVersion(1);
        }
        const auto summary = store.db().restoreFrom(file);
        QCOMPARE(summary.progressRows, 1);
        // The progress row knows only word_id 5, so the migration has to look up "apple" in the
        // old words table to get the item_id.
        QCOMPARE(dumpRows(store.db(), "SELECT item_id, status FROM item_progress"),
                 QStringList{"item_id=apple|status=mastered"});
        QCOMPARE(store.db().database().userVersion(), DatabaseHelper::kSchemaVersion);
    }

    void resetEmptiesProgressAndKeepsACopy()
    {
        StoreFixture store;
        addLearnerRows(store.db(), "r", 5);
        Reward star;
        star.rewardType = "star";
        star.rewardName = "day";
        star.rewardValue = 1;
        star.unlockedAt = "2026-12-14T09:05:00.000";
        // addLearnerRows() writes no reward, so one is added here to be part of the data that is
        // reset.
        store.db().addReward(star);
        // A pack is content and not progress: it has to outlast the reset, hence the count of 1
        // afterwards.
        store.db().database().exec("INSERT INTO learning_packs (pack_id, title, subtitle, source_type, book_version,"
                                   " publisher, grade, semester, created_at, updated_at)"
                                   " VALUES ('p', 't', '', 'builtin', '', '', 1, '', '', '')");
        const QStringList before = learnerTables(store.db());

        const QString copy = store.db().resetProgress();
        QVERIFY(learnerTables(store.db()).isEmpty());
        QCOMPARE(store.count("SELECT COUNT(*) FROM learning_packs"), 1);
        // The copy matches the state before the reset, so it has to be written before the tables
        // are emptied.
        QCOMPARE(learnerTablesOf(copy), before);
    }

    void safetyCopiesAreCapped()
    {
        StoreFixture store;
        addLearnerRows(store.db(), "c");
        QStringList made;
        // Two more than the cap are written, so the first two names must be gone and mid(2) must
        // be what is left. Copies made in quick succession also need names of their own: a shared
        // name would leave fewer files than mid(2) has entries.
        for (int i = 0; i < DatabaseHelper::kKeptSafetyCopies + 2; ++i)
            made.append(QFileInfo(store.db().writeSafetyCopy()).fileName());
        QStringList left = safetyCopies(store.db());
        // Both lists are sorted because the directory listing need not follow the order in which
        // the copies were made.
        left.sort();
        QStringList newest = made.mid(2);
        newest.sort();
        QCOMPARE(left, newest);
    }

    void backupOverTheDatabaseIsRefused()
    {
        StoreFixture store;
        addLearnerRows(store.db(), "s");
        const QStringList before = learnerTables(store.db());
        // The -wal file beside a database can hold commits that are not yet in the main file, so
        // writing over it would lose data just as well.
        for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
            try {
                store.db().backupTo(store.db().path() + suffix);
                QFAIL("the database was overwritten");
            } catch (const DatabaseError &error) {
                QCOMPARE(error.kind(), DatabaseError::Kind::SameFile);
            }
        }
        QCOMPARE(learnerTables(store.db()), before);
    }

    // The rows' view-model: the outcome is told, and the app reloads only after a change.
    void viewModelTellsTheOutcome_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("reloads");
        QTest::newRow("backup") << "backup" << true << "已备份到 vm-good.db" << 0;
        // The numbers in the text are those of one addLearnerRows() call with its default of three
        // words.
        QTest::newRow("restore") << "restore" << true << "已恢复：3 条学习进度、1 条错题、1 次学习记录" << 1;
        QTest::newRow("restore of a text file") << "restore text" << false << "不是澜朵英语的备份文件" << 0;
        QTest::newRow("reset") << "reset" << true << "学习进度已重置" << 1;
    }
    void viewModelTellsTheOutcome()
    {
        QFETCH(QString, action);
        QFETCH(bool, ok);
        QFETCH(QString, says);
        QFETCH(int, reloads);
        StoreFixture store;
        addLearnerRows(store.db(), "v");
        const QString good = chosen("vm-good.db");
        QFile::remove(good);
        // For the plain backup the file does not exist yet, and the view-model has to create it.
        if (action.startsWith("restore"))
            store.db().backupTo(good);
        const QString text = chosen("vm-text.db");
        {
            QFile out(text);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write("not a database at all, only words and more words to fill a header of a hundred bytes..");
        }
        DatabaseExecutor executor(store.db());
        DataSafetyViewModel vm;
        vm.setExecutor(&executor);
        int reloaded = 0;
        vm.setReloader([&] { ++reloaded; });
        // The spy is connected before the action starts, so the signal cannot be missed.
        QSignalSpy finished(&vm, &DataSafetyViewModel::finished);

        if (action == "backup")
            vm.backupTo(QUrl::fromLocalFile(good));
        else if (action == "restore")
            vm.restoreFrom(QUrl::fromLocalFile(good));
        else if (action == "restore text")
            vm.restoreFrom(QUrl::fromLocalFile(text));
        else
            vm.resetProgress();
        // The action returns while its work is still under way on the executor. The outcome
        // reaches the view-model once wait() runs the event loop, so busy has to be true here and
        // false afterwards.
        QVERIFY(vm.isBusy());
        QVERIFY(finished.wait(20000));
        QVERIFY(!vm.isBusy());
        // The signal carries the message as its first argument and success as its second.
        QCOMPARE(finished.first().at(1).toBool(), ok);
        QVERIFY2(finished.first().at(0).toString().contains(says), qPrintable(finished.first().at(0).toString()));
        QCOMPARE(reloaded, reloads);
        executor.shutdown();
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
