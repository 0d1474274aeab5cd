// The two-way merge against a real PocketBase server (started by the test fixture).

#include "core/database/database_executor.h"
#include "core/sync_service/cloud_sync.h"
#include "helpers/pocketbase_account.h"
#include "store_fixture.h"

#include <QtTest>

namespace {

using Table = CloudSync::Table;

// One installation: its own database file and store thread.
class Device
{
public:
    // Takes the helper from m_store, which is declared first and so already exists when the
    // executor is built.
    Device() : m_executor(m_store.db()) {}

    DatabaseHelper &db() { return m_store.db(); }
    DatabaseExecutor &executor() { return m_executor; }

    // Writes the row straight through the connection, so a test can set any study time and count
    // without the helper's own progress methods. One number feeds three columns: 3 reviews give
    // mastery_score 30, review_count 3 and correct_count 3. The user is 'default' unless given, as
    // for rows not yet tied to an account.
    void addProgress(const QString &item, const QString &studiedAt, int reviews, const QString &user = "default")
    {
        db().database().insert(QStringLiteral("item_progress"),
                               {{"user_id", user}, {"pack_id", "p1"}, {"item_type", "word"}, {"item_id", item},
                                {"status", "learning"}, {"mastery_score", reviews * 10}, {"review_count", reviews},
                                {"correct_count", reviews}, {"last_studied_at", studiedAt},
                                {"next_review_at", "2026-12-20T10:00:00.000"}});
    }
    // Leaves user_id out, so the column's own default, 'default', applies. Calling it twice for
    // one item gives two rows, since mistake_items has no UNIQUE key; the test on mistakes and
    // sessions relies on that.
    void addMistake(const QString &item, const QString &at, int count, const QString &resolvedAt = {})
    {
        db().database().insert(QStringLiteral("mistake_items"),
                               {{"pack_id", "p1"}, {"item_type", "word"}, {"item_id", item},
                                {"mistake_type", "spelling"}, {"question", "q"}, {"user_answer", "x"},
                                {"correct_answer", item}, {"mistake_count", count}, {"last_mistake_at", at},
                                {"resolved_at", resolvedAt}});
    }
    // Uses the start time as the end time too, and the one word count for both studied and correct
    // words.
    void addSession(const QString &startedAt, int words)
    {
        db().database().insert(QStringLiteral("study_sessions"),
                               {{"pack_id", "p1"}, {"session_type", "daily"}, {"started_at", startedAt},
                                {"ended_at", startedAt}, {"duration_seconds", 60}, {"studied_words_count", words},
                                {"correct_count", words}, {"wrong_count", 0}});
    }

    // Builds a new client and a new CloudSync on each call, so two runs share nothing but the
    // local database and the server. A second run that reports zeros therefore got there from
    // stored data and not from something remembered in memory.
    SyncSummary sync(const TestAccount &account, int batchSize = CloudSync::kDefaultBatchSize)
    {
        PocketBaseClient client(testServerUrl(), account.token);
        CloudSync cloud(client, m_executor, account.id);
        cloud.setBatchSize(batchSize);
        return cloud.run();
    }

    // A table's rows without their local ids, sorted, for comparing two devices.
    QStringList rows(const QString &table)
    {
        QStringList lines = dumpRows(db(), QStringLiteral("SELECT * FROM %1").arg(table));
        // The pattern matches id= only at the start of a line or after a '|'. In "id=3|user_id=ab"
        // it takes out "id=3" and leaves user_id, pack_id and item_id alone, because their "id"
        // follows an underscore.
        for (QString &line : lines)
            line.remove(QRegularExpression(QStringLiteral("(^|\\|)id=\\d+")));
        // Two devices insert the same rows in a different order, so the order they are read in
        // says nothing and is evened out here.
        lines.sort();
        return lines;
    }

    // Used for COUNT(*) and also to read one number from a single row, such as a review_count.
    qint64 count(const QString &sql) { return m_store.count(sql); }

private:
    // The order of these two members matters: the executor works on the store's helper, so it has
    // to be built after the store and destroyed before it.
    StoreFixture m_store;
    DatabaseExecutor m_executor;
};

// Flattens a summary into pairs of sent and received: progress, then mistakes, then sessions. {7,
// 0, 2, 0, 1, 0} reads as 7 progress rows, 2 mistakes and 1 session sent, and nothing received.
QList<int> counts(const SyncSummary &s)
{
    return {s.uploadedProgress, s.downloadedProgress, s.uploadedMistakes, s.downloadedMistakes, s.uploadedSessions,
            s.downloadedSessions};
}

// A progress record in the server's shape. Its status, its mastery score of 77 and its favourite
// mark differ from what addProgress writes, so a test can tell by them whether the server's values
// reached the local row.
QJsonObject progressRecord(const QString &item, const QString &studiedAt, int reviews)
{
    return {{"pack_id", "p1"}, {"item_type", "word"}, {"item_id", item}, {"status", "review"},
            {"review_count", reviews}, {"mastery_score", 77}, {"last_studied_at", studiedAt}, {"is_favorite", true}};
}

// How many server records share a match key; 1 everywhere means nothing was sent twice.
QMap<QString, int> keysOnServer(const TestAccount &account, Table table)
{
    // The size of the map is the number of different keys; a record sent twice shows up as a value
    // of 2, not as a larger map.
    QMap<QString, int> keys;
    for (const QJsonObject &record : account.records(CloudSync::collectionName(table)))
        ++keys[CloudSync::matchKey(table, record.toVariantMap())];
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test, and one with a _data twin once per row of that table.
// Tests that sync create their own accounts and local databases, so they don't depend on each
// other's order. Two need no server data at all: the one on a card answered during a sync calls
// the helper directly, and the one on server values calls only localColumns.
class CloudSyncTest : public QObject
{
    Q_OBJECT

private slots:
    void firstSyncUploadsEverythingAndHandsRowsToTheAccount_data();
    void firstSyncUploadsEverythingAndHandsRowsToTheAccount();
    void progressComparison_data();
    void progressComparison();
    void mistakesAndSessionsFollowTheirOwnRules();
    void twoDevicesOneAccountEndAlike();
    void studyingAfterASyncKeepsOneRowPerItem();
    void aCardAnsweredDuringASyncIsNotOverwritten();
    void accountsNeverSeeEachOther();
    void serverValuesBecomeLocalColumns_data();
    void serverValuesBecomeLocalColumns();
};

// Runs the same upload with and without batching. The test has 7 progress rows, which 3 does not
// divide, so batches of 3 leave a remainder of one row.
void CloudSyncTest::firstSyncUploadsEverythingAndHandsRowsToTheAccount_data()
{
    QTest::addColumn<int>("batchSize");
    QTest::newRow("one request per record") << 0;
    QTest::newRow("batches of 3") << 3;
}

// The first run must send all rows and move them from 'default' to the account; the second, with
// the same batch size, must find nothing to do.
void CloudSyncTest::firstSyncUploadsEverythingAndHandsRowsToTheAccount()
{
    QFETCH(int, batchSize);
    const TestAccount account = TestAccount::create();
    Device device;
    // Makes w0 to w6, studied on 10 to 16 December with 1 to 7 reviews. So w3 has the 13th and 4
    // reviews, the values looked up on the server below.
    for (int i = 0; i < 7; ++i)
        device.addProgress(QStringLiteral("w%1").arg(i), QStringLiteral("2026-12-1%1T08:00:00.000").arg(i), i + 1);
    device.addMistake("w1", "2026-12-14T09:00:00.000", 2);
    device.addMistake("w2", "2026-12-14T09:05:00.000", 1);
    device.addSession("2026-12-14T08:00:00.000", 5);

    QCOMPARE(counts(device.sync(account, batchSize)), (QList<int>{7, 0, 2, 0, 1, 0}));
    QCOMPARE(keysOnServer(account, Table::Progress).size(), 7);
    QCOMPARE(account.records("mistake_items").size(), 2);
    QCOMPARE(account.records("study_sessions").size(), 1);
    // Gives an empty object if w3 is absent, so the comparisons below fail with readable values.
    const QJsonObject w3 = [&] {
        for (const QJsonObject &record : account.records("item_progress"))
            if (record.value("item_id") == "w3")
                return record;
        return QJsonObject();
    }();
    QCOMPARE(w3.value("review_count").toInt(), 4);
    QCOMPARE(w3.value("last_studied_at").toString(), QStringLiteral("2026-12-13T08:00:00.000"));
    QCOMPARE(w3.value("user").toString(), account.id);

    for (const char *table : {"item_progress", "mistake_items", "study_sessions"}) {
        // The rows must change owner and not be copied: none may stay under 'default', and the
        // next check wants them under the account's id.
        QCOMPARE(device.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE user_id = 'default'").arg(table)), 0);
        QVERIFY(device.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE user_id = '%2'").arg(table, account.id)) > 0);
    }
    // Nothing changed: nothing is sent or written.
    const QStringList before = device.rows("item_progress");
    QCOMPARE(counts(device.sync(account, batchSize)), (QList<int>{0, 0, 0, 0, 0, 0}));
    // The dump holds every column but the local id, so a needless rewrite with other values would
    // show here even if the summary said zero.
    QCOMPARE(device.rows("item_progress"), before);
    QCOMPARE(keysOnServer(account, Table::Progress).size(), 7);
}

// Taken together the rows say that more reviews win even against a later study time (9 against 4
// in the second row), and that with equal counts the later time wins. If both are equal nothing
// moves. The times are text of one fixed format.
void CloudSyncTest::progressComparison_data()
{
    QTest::addColumn<QString>("localTime");
    QTest::addColumn<int>("localCount");
    QTest::addColumn<QString>("serverTime");
    QTest::addColumn<int>("serverCount");
    QTest::addColumn<QString>("expected"); // up, down or none

    QTest::newRow("local later") << "2026-12-15T09:00:00.000" << 3 << "2026-12-14T09:00:00.000" << 3 << "up";
    QTest::newRow("older but more reviews here") << "2026-12-13T09:00:00.000" << 9 << "2026-12-14T09:00:00.000" << 4
                                                 << "up";
    QTest::newRow("server later") << "2026-12-13T09:00:00.000" << 3 << "2026-12-14T09:00:00.000" << 3 << "down";
    QTest::newRow("same time, more reviews there") << "2026-12-14T09:00:00.000" << 3 << "2026-12-14T09:00:00.000"
                                                   << 5 << "down";
    QTest::newRow("equal") << "2026-12-14T09:00:00.000" << 3 << "2026-12-14T09:00:00.000" << 3 << "none";
    // An empty time stands for never studied and has to lose to any real one.
    QTest::newRow("never studied here") << "" << 0 << "2026-12-14T09:00:00.000" << 1 << "down";
}

// Puts one version of "apple" on the server and another on the device, syncs once and checks that
// both sides hold the winner's values in a single row each.
void CloudSyncTest::progressComparison()
{
    QFETCH(QString, localTime);
    QFETCH(int, localCount);
    QFETCH(QString, serverTime);
    QFETCH(int, serverCount);
    QFETCH(QString, expected);
    const TestAccount account = TestAccount::create();
    // The record has to be there before the device syncs, or the run would be a plain first
    // upload.
    account.create("item_progress", progressRecord("apple", serverTime, serverCount));
    Device device;
    device.addProgress("apple", localTime, localCount);

    const SyncSummary summary = device.sync(account);
    QCOMPARE(summary.uploadedProgress, expected == "up" ? 1 : 0);
    QCOMPARE(summary.downloadedProgress, expected == "down" ? 1 : 0);

    const QList<QJsonObject> records = account.records("item_progress");
    // Still one record: the local row was matched with it by key and not added beside it. The
    // local size below checks the same for a download.
    QCOMPARE(records.size(), 1);
    const auto local = device.db().database().select("SELECT * FROM item_progress");
    QCOMPARE(local.size(), 1);
    // For "none" these two hold the server's values, but they are not used then.
    const QString winnerTime = expected == "up" ? localTime : serverTime;
    const int winnerCount = expected == "up" ? localCount : serverCount;
    if (expected != "none") {
        QCOMPARE(records.first().value("last_studied_at").toString(), winnerTime);
        QCOMPARE(records.first().value("review_count").toInt(), winnerCount);
        QCOMPARE(local.first().value("last_studied_at").toString(), winnerTime);
        QCOMPARE(local.first().value("review_count").toInt(), winnerCount);
    }
    // Holds in all the cases, "none" included: a row that equals the server's still has to pass
    // from 'default' to the account.
    QCOMPARE(local.first().value("user_id").toString(), account.id);
    // Only the server's record is marked as favourite, so 1 here proves the whole record came
    // down, and 0 that the local row was left or sent.
    QCOMPARE(local.first().value("is_favorite").toInt(), expected == "down" ? 1 : 0);
}

// One account and one device go through a chain of syncs, and each step builds on the rows the
// previous one left. Mistakes are sent or fetched by their last_mistake_at; a session already on
// the server is not sent again.
void CloudSyncTest::mistakesAndSessionsFollowTheirOwnRules()
{
    const TestAccount account = TestAccount::create();
    Device device;
    device.addMistake("cat", "2026-12-14T09:00:00.000", 1);
    device.addMistake("dog", "2026-12-14T09:00:00.000", 1);
    device.addSession("2026-12-14T08:00:00.000", 5);
    QCOMPARE(counts(device.sync(account)), (QList<int>{0, 0, 2, 0, 1, 0}));

    // Cleared here without a new mistake time, and a session whose counts differ:
    // neither goes up again.
    device.db().database().execute("UPDATE mistake_items SET resolved_at = '2026-12-15T08:00:00.000', "
                                   "mistake_count = 9 WHERE item_id = 'cat'");
    device.db().database().execute("UPDATE study_sessions SET studied_words_count = 50");
    QCOMPARE(counts(device.sync(account)), (QList<int>{0, 0, 0, 0, 0, 0}));

    // The same mistake made again after it was cleared is a second row with the
    // same key: it goes up once, and stays once.
    device.addMistake("cat", "2026-12-15T10:00:00.000", 1);
    QCOMPARE(counts(device.sync(account)), (QList<int>{0, 0, 1, 0, 0, 0}));
    QCOMPARE(counts(device.sync(account)), (QList<int>{0, 0, 0, 0, 0, 0}));
    // The two first mistakes, cat and dog, and the second cat.
    QCOMPARE(account.records("mistake_items").size(), 3);

    // A later mistake on the server comes down over the local row.
    const QString dogId = [&] {
        for (const QJsonObject &record : account.records("mistake_items"))
            if (record.value("item_id") == "dog")
                return record.value("id").toString();
        return QString();
    }();
    PocketBaseClient api(testServerUrl(), account.token);
    // Changes the record as another device would. The new time, 15 December 11:00, is later than
    // the local row's 14 December 09:00, and that makes it come down.
    api.patch("/api/collections/mistake_items/records/" + dogId,
              {{"last_mistake_at", "2026-12-15T11:00:00.000"}, {"mistake_count", 4}});
    QCOMPARE(counts(device.sync(account)), (QList<int>{0, 0, 0, 1, 0, 0}));
    QCOMPARE(device.count("SELECT mistake_count FROM mistake_items WHERE item_id = 'dog'"), 4);
}

// Both devices start with rows of their own and one shared item, "both", where school has the
// later time and 3 reviews against 2. After enough syncs they must be equal.
void CloudSyncTest::twoDevicesOneAccountEndAlike()
{
    const TestAccount account = TestAccount::create();
    Device home, school;
    home.addProgress("apple", "2026-12-14T08:00:00.000", 2);
    home.addProgress("both", "2026-12-14T08:00:00.000", 2);
    home.addMistake("apple", "2026-12-14T08:01:00.000", 1);
    home.addSession("2026-12-14T08:00:00.000", 2);
    school.addProgress("banana", "2026-12-15T08:00:00.000", 1);
    school.addProgress("both", "2026-12-15T08:00:00.000", 3);
    school.addMistake("banana", "2026-12-15T08:01:00.000", 1);
    school.addSession("2026-12-15T08:00:00.000", 1);

    // Home has to run twice: school's rows reach the server only after home's first run. School's
    // second run then finds nothing left to exchange in either direction.
    home.sync(account);
    school.sync(account);
    home.sync(account);
    QCOMPARE(counts(school.sync(account)), (QList<int>{0, 0, 0, 0, 0, 0}));

    for (const char *table : {"item_progress", "mistake_items", "study_sessions"}) {
        QCOMPARE(home.rows(table), school.rows(table));
        QCOMPARE(home.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE user_id = 'default'").arg(table)), 0);
    }
    // The three items are apple, banana and both; the shared one counts once.
    QCOMPARE(home.rows("item_progress").size(), 3);
    QCOMPARE(home.rows("mistake_items").size(), 2);
    QCOMPARE(home.rows("study_sessions").size(), 2);
    // School's 3 reviews win over home's 2. As the rows were compared above, this holds for both
    // devices.
    QCOMPARE(home.count("SELECT review_count FROM item_progress WHERE item_id = 'both'"), 3);
    for (Table table : {Table::Progress, Table::Mistakes, Table::Sessions}) {
        const auto keys = keysOnServer(account, table);
        QVERIFY2(std::all_of(keys.begin(), keys.end(), [](int n) { return n == 1; }),
                 qPrintable(CloudSync::collectionName(table)));
    }
}

// Follows one learner across a sync and a restart, using the helper's own progress methods in
// place of raw inserts. Those methods must go on with the row the sync gave to the account.
void CloudSyncTest::studyingAfterASyncKeepsOneRowPerItem()
{
    const TestAccount account = TestAccount::create();
    QTemporaryDir dir;
    const QString file = dir.filePath("lumora.db");
    {
        // The helper and executor live in this inner scope so that the file is closed before it is
        // opened again below.
        DatabaseHelper db(file);
        DatabaseExecutor executor(db);
        ItemProgress progress = db.getOrCreateProgress("p1", "word", "apple");
        progress.reviewCount = 1;
        progress.lastStudiedAt = "2026-12-14T08:00:00.000";
        db.updateProgress(progress);

        PocketBaseClient client(testServerUrl(), account.token);
        CloudSync(client, executor, account.id).run();

        // The learner goes on with the same word: the account's row changes, no second row appears.
        progress = db.getOrCreateProgress("p1", "word", "apple");
        // The lookup names no user, yet must return the account's row. A new row would come back
        // with no reviews, which the next check would catch.
        QCOMPARE(progress.userId, account.id);
        QCOMPARE(progress.reviewCount, 1);
        progress.reviewCount = 2;
        progress.lastStudiedAt = "2026-12-15T08:00:00.000";
        db.updateProgress(progress);
        db.getOrCreateProgress("p1", "word", "pear"); // a new word meanwhile
        // Two uploads: apple, which changed, and pear, which is new.
        QCOMPARE(counts(CloudSync(client, executor, account.id).run()), (QList<int>{2, 0, 0, 0, 0, 0}));
    }
    DatabaseHelper reopened(file); // the next start
    const auto rows = reopened.database().select("SELECT * FROM item_progress ORDER BY item_id");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("review_count").toInt(), 2);
    QCOMPARE(rows.at(0).value("user_id").toString(), account.id);
    QCOMPARE(rows.at(1).value("user_id").toString(), account.id);
    // This call creates a row if it finds none, so the count of 2 proves that the existing one was
    // found after the restart.
    QCOMPARE(reopened.getOrCreateProgress("p1", "word", "apple").reviewCount, 2);
    QCOMPARE(account.records("item_progress").size(), 2);
}

// Plays the race by hand, without a server: read a row, change it as the learner would, then try
// to write the server's values over it.
void CloudSyncTest::aCardAnsweredDuringASyncIsNotOverwritten()
{
    Device device;
    device.addProgress("apple", "2026-12-14T08:00:00.000", 2);
    // The row as the sync saw it. applySyncedRows gets it together with the new values, and writes
    // only if the stored row still matches.
    const RowMap seen = device.db().getSyncRows(Table::Progress).first();
    // The learner answers after the sync read the row, before it writes the server's values.
    device.db().database().execute("UPDATE item_progress SET review_count = 3, "
                                   "last_studied_at = '2026-12-15T09:00:00.000'");
    // The server has 5 reviews against 3, so it isn't the lower count that keeps these values out,
    // but the change since the row was read.
    const Columns server =
        CloudSync::localColumns(Table::Progress, progressRecord("apple", "2026-12-15T08:00:00.000", 5), "u1");
    // The return value is the number of rows written: 0 here, 1 for the fresh read below.
    QCOMPARE(device.db().applySyncedRows(Table::Progress, {{seen, server}}), 0);
    QCOMPARE(device.count("SELECT review_count FROM item_progress"), 3);

    // Unchanged since it was read: the server's values are written.
    const RowMap fresh = device.db().getSyncRows(Table::Progress).first();
    QCOMPARE(device.db().applySyncedRows(Table::Progress, {{fresh, server}}), 1);
    QCOMPARE(device.count("SELECT review_count FROM item_progress"), 5);
}

// Checks the separation from both ends: a sync as Ben brings down nothing of Anna's, and direct
// requests with Ben's token can neither change her record nor create one in her name.
void CloudSyncTest::accountsNeverSeeEachOther()
{
    const TestAccount anna = TestAccount::create();
    const TestAccount ben = TestAccount::create();
    Device annasDevice;
    annasDevice.addProgress("apple", "2026-12-14T08:00:00.000", 2);
    annasDevice.sync(anna);

    Device bensDevice;
    QCOMPARE(counts(bensDevice.sync(ben)), (QList<int>{0, 0, 0, 0, 0, 0}));
    QCOMPARE(bensDevice.count("SELECT COUNT(*) FROM item_progress"), 0);

    const QString annasRecord = anna.records("item_progress").first().value("id").toString();
    PocketBaseClient asBen(testServerUrl(), ben.token);
    // Turns a call into a status that can be compared: the error's own, or 200 if nothing was
    // thrown. Other exception types pass through and fail the test.
    const auto refusedStatus = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const SyncError &error) {
            return error.status();
        }
        return 200;
    };
    // PocketBase answers 404 and not 403 when the update rule keeps a record from the caller, and
    // 400 when a create is refused by its rule. So the two codes expected here differ.
    QCOMPARE(refusedStatus([&] {
                 asBen.patch("/api/collections/item_progress/records/" + annasRecord, {{"review_count", 99}});
             }),
             404);
    QCOMPARE(refusedStatus([&] {
                 asBen.post("/api/collections/item_progress/records",
                            QJsonObject{{"user", anna.id}, {"pack_id", "p1"}, {"item_id", "x"}});
             }),
             400);
    // Anna's 2 reviews are still there, not the 99 from Ben's request.
    QCOMPARE(anna.records("item_progress").first().value("review_count").toInt(), 2);
}

// Pairs each JSON value with the integer the local column must hold. As flags, true, "TRUE", "1"
// and non-zero numbers give 1, while "yes" gives 0. Numbers lose their fraction towards zero, so
// 4.9 gives 4 and -2.5 gives -2; text that is no number gives 0.
void CloudSyncTest::serverValuesBecomeLocalColumns_data()
{
    QTest::addColumn<QJsonValue>("favorite");
    QTest::addColumn<QJsonValue>("reviews");
    QTest::addColumn<int>("expectedFavorite");
    QTest::addColumn<int>("expectedReviews");

    QTest::newRow("true, integer") << QJsonValue(true) << QJsonValue(4) << 1 << 4;
    QTest::newRow("TRUE as text, real") << QJsonValue("TRUE") << QJsonValue(4.9) << 1 << 4;
    QTest::newRow("\"1\", numeric text") << QJsonValue("1") << QJsonValue("7") << 1 << 7;
    QTest::newRow("non-zero number") << QJsonValue(3) << QJsonValue(-2.5) << 1 << -2;
    QTest::newRow("false, bad text") << QJsonValue(false) << QJsonValue("abc") << 0 << 0;
    QTest::newRow("other text, absent") << QJsonValue("yes") << QJsonValue(QJsonValue::Undefined) << 0 << 0;
    QTest::newRow("zero, null") << QJsonValue(0) << QJsonValue(QJsonValue::Null) << 0 << 0;
}

void CloudSyncTest::serverValuesBecomeLocalColumns()
{
    QFETCH(QJsonValue, favorite);
    QFETCH(QJsonValue, reviews);
    QFETCH(int, expectedFavorite);
    QFETCH(int, expectedReviews);
    QJsonObject record = progressRecord("apple", "2026-12-14T08:00:00.000", 0);
    record.insert("is_favorite", favorite);
    // An undefined value stands for a field the record does not have, so the key itself is
    // removed.
    if (reviews.isUndefined())
        record.remove("review_count");
    else
        record.insert("review_count", reviews);
    const Columns columns = CloudSync::localColumns(Table::Progress, record, "u1");
    QCOMPARE(columns.value("is_favorite").toInt(), expectedFavorite);
    QCOMPARE(columns.value("review_count").toLongLong(), expectedReviews);
    QCOMPARE(columns.value("user_id").toString(), QStringLiteral("u1"));
    // An empty record must yield the same columns as a full one, so a field missing on the server
    // is still written, with its fallback value.
    QCOMPARE(columns.names(), CloudSync::localColumns(Table::Progress, {}, "u1").names());
}

// The tests need an application object for their network requests but no window, so they also run
// without a display.
QTEST_GUILESS_MAIN(CloudSyncTest)
#include "tst_cloud_sync.moc"
