/*
 * Exercises the local database layer on real files: creating the schema, moving old files to it,
 * refusing files it cannot use, transactions and the store thread. Each test and data row works on
 * a path of its own, set in init, and the file is opened by the first call of
 * DatabaseHelper::database(), which is also where open errors are thrown. Many tests prepare or
 * inspect the file through a plain sqlite::Connection, which neither migrates nor checks the
 * version. The schema is pinned column by column, so a change to it has to be made here as well.
 */
#include "core/database/database_error.h"
#include "core/database/database_executor.h"
#include "core/database/database_helper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>
#include <thread>

namespace {

// Used before and after an attempt to open a file, to show that not one byte changed. A file that
// cannot be read gives an empty array, which differs from the 32-byte digest of an empty file.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// One line per column as PRAGMA table_info shows it: name, type, NOT NULL, default, key.
QStringList describeColumns(sqlite::Connection &db, const QString &table)
{
    // Turns a column into a line such as "user_id TEXT NN ='default'". Whole lists of these are
    // compared, so the order of the columns counts too.
    QStringList lines;
    for (const RowMap &column : db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        QString line = column.value("name").toString() + ' ' + column.value("type").toString();
        if (column.value("pk").toInt())
            line += " PK";
        if (column.value("notnull").toInt())
            line += " NN";
        // SQLite returns the default as the SQL text it was declared with, quotes included, and
        // null if there is none. So a default of '' shows as ='' and differs from no default at
        // all.
        if (column.value("dflt_value").isValid())
            line += " =" + column.value("dflt_value").toString();
        lines.append(line);
    }
    return lines;
}

// The column sets of the table's UNIQUE constraints.
QStringList uniqueConstraints(sqlite::Connection &db, const QString &table)
{
    // Gives one entry per unique index, its columns joined in index order, such as
    // "pack_id,raw_id". The integer primary key does not appear, as SQLite keeps no separate index
    // for it.
    QStringList result;
    for (const RowMap &index : db.select(QStringLiteral("PRAGMA index_list(%1)").arg(table))) {
        if (!index.value("unique").toInt())
            continue;
        QStringList columns;
        for (const RowMap &column :
             db.select(QStringLiteral("PRAGMA index_info(%1)").arg(index.value("name").toString())))
            columns.append(column.value("name").toString());
        result.append(columns.join(','));
    }
    return result;
}

// Shortens the expected lists for the common case of NOT NULL without a default: nn("TEXT",
// {"title"}) gives "title TEXT NN". The pieces are joined in the table's column order.
QStringList nn(const QString &type, const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines.append(name + ' ' + type + " NN");
    return lines;
}

const QString kId = QStringLiteral("id INTEGER PK");

// Writes an old single-list file. `withTables` picks which old tables exist.
void writeOldFile(const QString &path, int version, const QStringList &withTables)
{
    // The helper has not run yet, so the folder has to be made here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite::Connection db = sqlite::Connection::open(path);
    if (withTables.contains("words")) {
        db.exec("CREATE TABLE words (id INTEGER PRIMARY KEY, word TEXT, meaning TEXT)");
        // Word 7 has no text. The new layout identifies items by the word and not by number, so
        // progress on it has nothing to attach to.
        db.exec("INSERT INTO words (id, word, meaning) VALUES (5, 'apple', '苹果'), (6, 'go', '去'),"
                " (7, NULL, '?'), (8, 'come', '来'), (9, 'cat', '猫')");
    }
    if (withTables.contains("user_word_progress")) {
        // word_id has no declared type, so SQLite stores '6' and 'x' as the text they are. With
        // INTEGER it would turn '6' into a number, and the test of text ids would be lost.
        db.exec("CREATE TABLE user_word_progress (id INTEGER PRIMARY KEY, word_id, mastery_status TEXT,"
                " recognition_score INTEGER, listening_score INTEGER, meaning_score INTEGER, spelling_score INTEGER,"
                " usage_score INTEGER, study_count INTEGER, correct_count INTEGER, wrong_count INTEGER,"
                " last_studied_at TEXT, next_review_at TEXT, is_favorite INTEGER)");
        // Seven rows, of which four can be carried over: words 5, '6', 8 and 9. The other three
        // point to a missing word (99), to the word without text (7) and to something that is no
        // id ('x'). Row 3 has nulls in all its figures.
        db.exec("INSERT INTO user_word_progress VALUES"
                " (1, 5, 'reviewing', 4, 1, 2, 3, 1, 6, 5, 1, '2024-03-01T10:00:00.000', '2024-03-05T10:00:00.000', 1),"
                " (2, '6', 'mastered', 7, 5, 5, 5, 0, 9, 9, 0, NULL, NULL, NULL),"
                " (3, 8, 'learning', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                " (4, 9, 'new', 1, 0, 0, 0, 0, 1, 1, 0, '', '', 0),"
                " (5, 99, 'mastered', 7, 5, 5, 5, 0, 9, 9, 0, '', '', 0),"
                " (6, 7, 'mastered', 7, 5, 5, 5, 0, 9, 9, 0, '', '', 0),"
                " (7, 'x', 'mastered', 7, 5, 5, 5, 0, 9, 9, 0, '', '', 0)");
    }
    if (withTables.contains("mistakes")) {
        db.exec("CREATE TABLE mistakes (id INTEGER PRIMARY KEY, word_id INTEGER, mode TEXT, wrong_answer TEXT,"
                " correct_answer TEXT, mistake_count INTEGER, last_mistake_at TEXT, resolved_at TEXT)");
        // The second row has nulls wherever a fallback is needed, and the third belongs to word
        // 42, which does not exist.
        db.exec("INSERT INTO mistakes VALUES (1, 5, 'listening', 'aple', 'apple', 3, '2024-03-02T09:00:00.000', ''),"
                " (2, 6, NULL, NULL, NULL, NULL, NULL, NULL), (3, 42, 'meaning', 'x', 'y', 1, '', '')");
    }
    if (withTables.contains("study_sessions")) {
        db.exec("CREATE TABLE study_sessions (id INTEGER PRIMARY KEY, mode TEXT, started_at TEXT, ended_at TEXT,"
                " duration_seconds INTEGER, completed_count INTEGER, correct_count INTEGER, wrong_count INTEGER)");
        // One complete session and one that is null in everything but its id.
        db.exec("INSERT INTO study_sessions VALUES (1, 'review', '2024-03-01T10:00:00.000',"
                " '2024-03-01T10:05:00.000', 300, 12, 10, 2), (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    }
    // The version is what tells the helper that this is an old file to migrate.
    db.setUserVersion(version);
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // Deleted with everything in it when the test object goes.
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    // Qt Test calls this before every test function and every data row, so no file is shared. The
    // second row of migratesOldLayout gets "migratesOldLayoutversion_2/databases/lumora.db";
    // without a data row the tag is empty. The folders are not created here: a helper on a new
    // path has to make them itself.
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
        m_path = m_dir.filePath(QStringLiteral("%1%2/databases/lumora.db").arg(QTest::currentTestFunction(), tag));
    }

    // Describes the complete schema of a new file: tables, columns, unique keys, lookup indexes
    // and ids. Anything added, dropped or reordered shows up as a difference.
    void freshFileHasTheSchema()
    {
        DatabaseHelper helper(m_path);
        sqlite::Connection &db = helper.database();
        QVERIFY(QFile::exists(m_path));
        QCOMPARE(db.userVersion(), 3);
        // The tables exist, but there is no content yet; reopenKeepsData shows the answer turn to
        // true once a pack is stored.
        QCOMPARE(helper.isDatabaseInitialized(), false);

        QStringList tables;
        // The rowid order is the order of creation. sqlite_sequence is left out because SQLite
        // adds it by itself for AUTOINCREMENT.
        for (const RowMap &row :
             db.select("SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'sqlite_sequence' ORDER BY rowid"))
            tables.append(row.value("name").toString());
        QCOMPARE(tables, (QStringList{"learning_packs", "words", "phrases", "sentences", "item_progress",
                                      "mistake_items", "study_sessions", "rewards"}));

        // The block of book columns that words, phrases and sentences have in common, each
        // followed or surrounded by its own columns.
        const QStringList book = nn("TEXT", {"book_version", "publisher"}) + nn("INTEGER", {"grade"}) +
                                 nn("TEXT", {"semester", "book_name"}) + nn("INTEGER", {"unit_no"}) +
                                 nn("TEXT", {"unit_title"}) + nn("INTEGER", {"unit_order"});
        QCOMPARE(describeColumns(db, "learning_packs"),
                 (QStringList{kId} + nn("TEXT", {"pack_id", "title", "subtitle", "source_type", "book_version", "publisher"}) +
                     nn("INTEGER", {"grade"}) + nn("TEXT", {"semester"}) +
                     QStringList{"description TEXT NN =''", "cover_icon TEXT NN ='📚'", "word_count INTEGER NN =0",
                                 "phrase_count INTEGER NN =0", "sentence_count INTEGER NN =0",
                                 "is_builtin INTEGER NN =1", "is_enabled INTEGER NN =1", "sort_order INTEGER NN =0"} +
                     nn("TEXT", {"created_at", "updated_at"})));
        QCOMPARE(describeColumns(db, "words"),
                 (QStringList{kId} +
                     nn("TEXT", {"pack_id", "raw_id", "word", "category_id", "part_of_speech", "meaning_zh_cn",
                                 "meaning_zh_tw", "phonetic_us", "phonetic_uk", "en", "example_en", "example_zh_cn",
                                 "example_zh_tw", "audio_us_url", "audio_uk_url", "core_sense", "synonyms"}) +
                     book + nn("INTEGER", {"word_order"}) + nn("TEXT", {"source_note"})));
        QCOMPARE(describeColumns(db, "phrases"),
                 (QStringList{kId} +
                     nn("TEXT", {"pack_id", "raw_id", "phrase", "normalized_phrase", "meaning_zh", "phonetic",
                                 "example_en", "example_zh", "usage_note_zh", "related_words", "related_word_ids",
                                 "grammar_points", "tags"}) +
                     nn("INTEGER", {"difficulty_level"}) + nn("TEXT", {"source_type"}) + book +
                     nn("INTEGER", {"phrase_order"})));
        QCOMPARE(describeColumns(db, "sentences"),
                 (QStringList{kId} +
                     nn("TEXT", {"pack_id", "raw_id", "sentence_en", "sentence_zh", "normalized_sentence",
                                 "category_code", "category_en", "category_zh"}) +
                     book + nn("INTEGER", {"sentence_order"}) +
                     nn("TEXT", {"related_words", "related_word_ids", "related_phrases", "related_phrase_ids",
                                 "grammar_points", "sentence_type"}) +
                     nn("INTEGER", {"difficulty_level"}) + nn("TEXT", {"tags", "source_type", "source_note"}) +
                     QStringList{"needs_english_alignment INTEGER NN =0"} +
                     nn("TEXT", {"ai_generated_sentence_en", "ai_generation_note"})));
        QCOMPARE(describeColumns(db, "item_progress"),
                 (QStringList{kId, "user_id TEXT NN ='default'", "pack_id TEXT NN", "item_type TEXT NN",
                              "item_id TEXT NN", "status TEXT NN ='new'", "mastery_score INTEGER NN =0",
                              "recognition_score INTEGER NN =0", "meaning_score INTEGER NN =0",
                              "listening_score INTEGER NN =0", "spelling_score INTEGER NN =0",
                              "usage_score INTEGER NN =0", "review_count INTEGER NN =0",
                              "correct_count INTEGER NN =0", "wrong_count INTEGER NN =0",
                              "last_studied_at TEXT NN =''", "next_review_at TEXT NN =''",
                              "is_favorite INTEGER NN =0"}));
        QCOMPARE(describeColumns(db, "mistake_items"),
                 (QStringList{kId, "user_id TEXT NN ='default'", "pack_id TEXT NN", "item_type TEXT NN",
                              "item_id TEXT NN", "mistake_type TEXT NN", "question TEXT NN =''",
                              "user_answer TEXT NN", "correct_answer TEXT NN", "mistake_count INTEGER NN =1",
                              "last_mistake_at TEXT NN", "resolved_at TEXT NN =''"}));
        QCOMPARE(describeColumns(db, "study_sessions"),
                 (QStringList{kId, "user_id TEXT NN ='default'", "pack_id TEXT NN", "session_type TEXT NN",
                              "started_at TEXT NN", "ended_at TEXT NN", "duration_seconds INTEGER NN",
                              "studied_words_count INTEGER NN =0", "studied_phrases_count INTEGER NN =0",
                              "studied_sentences_count INTEGER NN =0", "correct_count INTEGER NN",
                              "wrong_count INTEGER NN"}));
        QCOMPARE(describeColumns(db, "rewards"),
                 (QStringList{kId, "reward_type TEXT NN", "reward_name TEXT NN", "reward_value INTEGER NN",
                              "unlocked_at TEXT NN"}));

        // These keys decide what counts as the same row: a pack by its id, content by pack and raw
        // id, progress by user, pack, type and item.
        QCOMPARE(uniqueConstraints(db, "learning_packs"), QStringList{"pack_id"});
        for (const char *content : {"words", "phrases", "sentences"})
            QCOMPARE(uniqueConstraints(db, content), QStringList{"pack_id,raw_id"});
        QCOMPARE(uniqueConstraints(db, "item_progress"), QStringList{"user_id,pack_id,item_type,item_id"});
        // No unique key here, so the same mistake or session may be stored more than once; the
        // sync tests add a second "cat" mistake on that ground.
        for (const char *table : {"mistake_items", "study_sessions", "rewards"})
            QCOMPARE(uniqueConstraints(db, table), QStringList{});
        // Beside the UNIQUE keys only the lookup indexes of the daily queries and figures.
        QStringList indexes;
        // SQLite stores no SQL text for the indexes it creates behind UNIQUE constraints, so this
        // condition leaves only those made by CREATE INDEX.
        for (const RowMap &row : db.select("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"))
            indexes.append(row.value("name").toString());
        QCOMPARE(indexes, (QStringList{"item_progress_by_item", "item_progress_by_review", "item_progress_by_status",
                                       "open_mistakes", "phrases_by_pack", "sentences_by_pack", "words_by_category",
                                       "words_by_item", "words_by_pack", "words_by_unit"}));
        // One for each of the eight tables. With AUTOINCREMENT an id is not given out again after
        // its row was deleted.
        QCOMPARE(db.select("SELECT name FROM sqlite_master WHERE sql LIKE '%AUTOINCREMENT%'").size(), 8);
    }

    // In the first case the helper creates folders and files itself; in the second it finds files
    // that others may read.
    void filesAreTheOwnersOnly_data()
    {
        QTest::addColumn<bool>("olderBuildsFile");
        QTest::newRow("first start") << false;
        QTest::newRow("file and log of an older build") << true;
    }
    // The database and its two log files must end up readable and writable by the owner alone,
    // whether they are new or were there before.
    void filesAreTheOwnersOnly()
    {
        QFETCH(bool, olderBuildsFile);
        // Qt also reports a set of "user" bits for the current user, which repeat the owner's
        // here. The mask 0x7077 drops them, so that the result can be compared with plain owner
        // flags.
        constexpr QFile::Permissions kModeBits = QFile::Permissions(0x7077); // owner, group, others
        const QString folder = QFileInfo(m_path).absolutePath();
        const QString above = QFileInfo(folder).absolutePath();
        if (olderBuildsFile) {
            QVERIFY(QDir().mkpath(folder));
            sqlite::Connection old = sqlite::Connection::open(m_path); // the default mode, 0644 under umask 022
            // Write-ahead logging makes SQLite keep the -wal and -shm files beside the database.
            old.exec("PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)");
            // SQLite normally removes the log when the last connection closes. It has to outlive
            // this scope, so that the helper meets old log files as well.
            old.keepLogOnClose();
            // Mode 0644, set outright so that the test does not depend on the umask it runs under.
            const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
            for (const char *suffix : {"", "-wal", "-shm"})
                QVERIFY(QFile::setPermissions(m_path + suffix, open));
        }

        DatabaseHelper helper(m_path);
        // A write makes sure that the log files exist and are in use when their permissions are
        // read.
        helper.database().exec("CREATE TABLE IF NOT EXISTS notes (x); INSERT INTO notes VALUES ('written')");
        for (const char *suffix : {"", "-wal", "-shm"}) {
            QVERIFY2(QFileInfo::exists(m_path + suffix), suffix);
            QCOMPARE(QFileInfo(m_path + suffix).permissions() & kModeBits, QFile::ReadOwner | QFile::WriteOwner);
        }
        // Folder permissions are checked only where the helper made the folders; in the other case
        // the test created them with the default mode. Both levels, the databases folder and the
        // one above, must be 0700.
        if (!olderBuildsFile) {
            for (const QString &created : {folder, above})
                QCOMPARE(QFileInfo(created).permissions() & kModeBits,
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    // The first helper is closed at the end of its scope, so the second one reads from the file
    // and not from a shared connection. The single pack inserted is what makes the database count
    // as initialized.
    void reopenKeepsData()
    {
        {
            DatabaseHelper helper(m_path);
            helper.database().exec("INSERT INTO learning_packs (pack_id, title, subtitle, source_type, book_version,"
                                   " publisher, grade, semester, created_at, updated_at)"
                                   " VALUES ('ogden_850', 't', 's', 'builtin', '', '', 0, '', '', '')");
        }
        DatabaseHelper again(m_path);
        QCOMPARE(again.isDatabaseInitialized(), true);
        QCOMPARE(again.database().userVersion(), 3);
    }

    // The tables are the same in both rows; only the version number differs, and both must lead to
    // version 3.
    void migratesOldLayout_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
    }
    // Migrates a file with all four old tables and follows each kind of row: complete, full of
    // nulls, and pointing to a word that cannot be found.
    void migratesOldLayout()
    {
        QFETCH(int, version);
        writeOldFile(m_path, version, {"words", "user_word_progress", "mistakes", "study_sessions"});

        DatabaseHelper helper(m_path);
        sqlite::Connection &db = helper.database();
        QCOMPARE(db.userVersion(), 3);
        QCOMPARE(helper.isDatabaseInitialized(), false); // content is imported on the next start

        QCOMPARE(db.select("SELECT name FROM sqlite_master WHERE name IN ('user_word_progress', 'mistakes')").size(), 0);
        // The name "words" exists in both layouts. The old five words do not stay; the table is
        // the new, empty one.
        QCOMPARE(db.select("SELECT COUNT(*) AS n FROM words").first().value("n").toInt(), 0);

        const auto progress = db.select("SELECT * FROM item_progress ORDER BY id");
        QStringList summary;
        for (const RowMap &row : progress) {
            summary.append(QStringList{row.value("user_id").toString(), row.value("pack_id").toString(),
                                       row.value("item_type").toString(), row.value("item_id").toString(),
                                       row.value("status").toString()}
                               .join('|'));
        }
        // Word ids have become the words themselves: 5 is now apple and the text '6' is go. All
        // rows belong to 'default' and the pack ogden_850. The status is translated: 'reviewing'
        // becomes 'familiar', and cat, which was 'new' but had been studied once, becomes
        // 'learning'.
        QCOMPARE(summary, (QStringList{"default|ogden_850|word|apple|familiar", "default|ogden_850|word|go|mastered",
                                       "default|ogden_850|word|come|learning", "default|ogden_850|word|cat|learning"}));

        // The old table lists its scores as recognition, listening, meaning, spelling, usage (4,
        // 1, 2, 3, 1), while the new one has another order. Reading them by name shows that none
        // was swapped on the way.
        const RowMap apple = progress.at(0);
        QCOMPARE(apple.value("recognition_score").toInt(), 4);
        QCOMPARE(apple.value("listening_score").toInt(), 1);
        QCOMPARE(apple.value("meaning_score").toInt(), 2);
        QCOMPARE(apple.value("spelling_score").toInt(), 3);
        QCOMPARE(apple.value("usage_score").toInt(), 1);
        // The old table had no such score, so it starts at the default.
        QCOMPARE(apple.value("mastery_score").toInt(), 0);
        // The old study_count is now called review_count.
        QCOMPARE(apple.value("review_count").toInt(), 6);
        QCOMPARE(apple.value("correct_count").toInt(), 5);
        QCOMPARE(apple.value("wrong_count").toInt(), 1);
        QCOMPARE(apple.value("last_studied_at").toString(), "2024-03-01T10:00:00.000");
        QCOMPARE(apple.value("next_review_at").toString(), "2024-03-05T10:00:00.000");
        QCOMPARE(apple.value("is_favorite").toInt(), 1);

        const RowMap come = progress.at(2); // every old value was null
        // The new columns are NOT NULL, so an old null has to be replaced before the insert, by 0
        // for figures and by empty text for times.
        for (const char *column : {"recognition_score", "review_count", "wrong_count", "is_favorite"})
            QCOMPARE(come.value(column).toInt(), 0);
        QCOMPARE(come.value("last_studied_at").toString(), "");

        const auto mistakes = db.select("SELECT * FROM mistake_items ORDER BY id");
        QCOMPARE(mistakes.size(), 2); // the mistake on a missing word is dropped
        QCOMPARE(mistakes[0].value("item_id").toString(), "apple");
        QCOMPARE(mistakes[0].value("mistake_type").toString(), "listening");
        QCOMPARE(mistakes[0].value("user_answer").toString(), "aple");
        QCOMPARE(mistakes[0].value("correct_answer").toString(), "apple");
        QCOMPARE(mistakes[0].value("mistake_count").toInt(), 3);
        QCOMPARE(mistakes[0].value("question").toString(), "");
        QCOMPARE(mistakes[1].value("item_id").toString(), "go");
        // The fallbacks for the row of nulls: the kind becomes spelling and the count 1, since a
        // stored mistake was made at least once.
        QCOMPARE(mistakes[1].value("mistake_type").toString(), "spelling");
        QCOMPARE(mistakes[1].value("mistake_count").toInt(), 1);
        QCOMPARE(mistakes[1].value("user_answer").toString(), "");

        const auto sessions = db.select("SELECT * FROM study_sessions ORDER BY id");
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions[0].value("session_type").toString(), "review");
        // The old completed_count is taken as the number of words studied.
        QCOMPARE(sessions[0].value("studied_words_count").toInt(), 12);
        QCOMPARE(sessions[0].value("duration_seconds").toInt(), 300);
        QCOMPARE(sessions[0].value("pack_id").toString(), "ogden_850");
        // A session without a mode becomes a daily_task; its times turn into empty text and its
        // figures into 0.
        QCOMPARE(sessions[1].value("session_type").toString(), "daily_task");
        QCOMPARE(sessions[1].value("started_at").toString(), "");
        QCOMPARE(sessions[1].value("correct_count").toInt(), 0);
    }

    // A file may lack the old mistakes and sessions. The migration must then warn and go on, and
    // still carry the progress over.
    void migratesWithMissingOldTables()
    {
        writeOldFile(m_path, 2, {"words", "user_word_progress"});
        // Qt Test fails the test if an announced message does not come, so these lines also check
        // that both warnings are logged. They have to stand before the call that causes them.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No old mistakes found: .*no such table: mistakes"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No old sessions found: .*no such table: study_sessions"));

        DatabaseHelper helper(m_path);
        sqlite::Connection &db = helper.database();
        QCOMPARE(db.userVersion(), 3);
        QCOMPARE(db.select("SELECT * FROM item_progress").size(), 4);
        QCOMPARE(db.select("SELECT * FROM mistake_items").size(), 0);
    }

    // Breaks the migration on purpose and checks that the old file is as it was: version, tables
    // and rows.
    void failedMigrationKeepsOldData()
    {
        writeOldFile(m_path, 2, {"words", "user_word_progress", "mistakes", "study_sessions"});
        {
            // An index that takes the name of a new table makes its CREATE fail.
            sqlite::Connection db = sqlite::Connection::open(m_path);
            // Tables and indexes share one set of names in SQLite, so CREATE TABLE rewards fails.
            // In a new file rewards is the last table created, which suggests this name for a
            // failure after much of the work is done.
            db.exec("CREATE TABLE notes (body TEXT); CREATE INDEX rewards ON notes(body)");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot open database"));

        DatabaseHelper helper(m_path);
        try {
            helper.database();
            QFAIL("the open succeeded");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains("rewards"), qPrintable(error.message()));
        }

        // Opened without the helper, which would try the migration again.
        sqlite::Connection db = sqlite::Connection::open(m_path);
        // The version is part of the transaction in SQLite, so it goes back together with the
        // tables. Still 2, it makes the next start try again.
        QCOMPARE(db.userVersion(), 2);
        QCOMPARE(db.select("SELECT * FROM user_word_progress").size(), 7);
        QCOMPARE(db.select("SELECT * FROM words").size(), 5);
        // A table that the failed attempt may already have created must be gone as well.
        QCOMPARE(db.select("SELECT name FROM sqlite_master WHERE name = 'item_progress'").size(), 0);
    }

    // Version 4 is the first one above the current 3. The case with a write-ahead log is the
    // harder one, as opening such a file normally creates -wal and -shm beside it.
    void newerFileIsRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<int>("version");
        QTest::newRow("next version, rollback journal") << "DELETE" << 4;
        QTest::newRow("far newer, write-ahead log") << "WAL" << 99;
    }
    // A file from a newer version must be recognised without writing to it or to its folder.
    void newerFileIsRefusedAndLeftUntouched()
    {
        QFETCH(QString, journal);
        QFETCH(int, version);
        {
            QDir().mkpath(QFileInfo(m_path).absolutePath());
            sqlite::Connection db = sqlite::Connection::open(m_path);
            db.exec("PRAGMA journal_mode = " + journal);
            db.exec("CREATE TABLE future (x TEXT); INSERT INTO future VALUES ('kept')");
            db.setUserVersion(version);
        }
        // Taken after the scope above closed its connection, when the log has been folded back
        // into the file. The listing below confirms that the database is alone in its folder.
        const QByteArray before = fileDigest(m_path);
        const QStringList filesBefore = QFileInfo(m_path).dir().entryList(QDir::Files);
        QCOMPARE(filesBefore, QStringList{"lumora.db"});

        DatabaseHelper helper(m_path);
        // A second attempt must fail in the same way: the helper may not hand out a connection
        // left from the first one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // One registration covers one message, so it is repeated for each attempt.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot open database.*newer"));
            try {
                helper.database();
                QFAIL("a newer file was opened");
            } catch (const DatabaseError &error) {
                // This kind lets the caller tell a newer file from other failures. It also brings
                // its own text for the user, unlike the plain Failure in unreadablePathFails.
                QCOMPARE(error.kind(), DatabaseError::Kind::NewerVersion);
                QCOMPARE(error.userMessage(),
                         "学习记录文件来自更新版本的澜朵英语，本版本无法打开。文件未作任何改动。");
            }
        }
        QCOMPARE(fileDigest(m_path), before);
        QCOMPARE(QFileInfo(m_path).dir().entryList(QDir::Files), filesBefore); // no -wal, -shm or journal
        // Counts successful opens only, so two refused attempts leave it at 0.
        QCOMPARE(helper.openCount(), 0);
    }

    // The first file has no SQLite header at all. The second starts with the correct 16 bytes, the
    // closing zero included, and goes on with 4080 bytes of 0xff, 4096 in all, so a look at the
    // opening text alone would accept it.
    void damagedFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << QByteArray("Lumora notes\n").repeated(400) << "file is not a database";
        QTest::newRow("broken header")
            << QByteArray("SQLite format 3", 16) + QByteArray(4080, '\xff') << "file is not a database";
    }
    // A file that cannot be read as a database may still be of use to its owner, so it must be
    // neither replaced by a new one nor renamed.
    void damagedFileIsKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray before = fileDigest(m_path);
        const QStringList filesBefore = QFileInfo(m_path).dir().entryList(QDir::Files);

        DatabaseHelper helper(m_path);
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot open database"));
            try {
                helper.database();
                QFAIL("a damaged file was opened");
            } catch (const DatabaseError &error) {
                QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
                // The message has to name the file, so that the log tells which one is damaged.
                QVERIFY2(error.message().contains(m_path), qPrintable(error.message()));
            }
        }
        QCOMPARE(fileDigest(m_path), before);
        // No copy, log or journal may appear beside it either.
        QCOMPARE(QFileInfo(m_path).dir().entryList(QDir::Files), filesBefore);
        QCOMPARE(helper.openCount(), 0);
    }

    // A folder in the file's place makes the open fail for a reason that has nothing to do with
    // the content.
    void unreadablePathFails()
    {
        QVERIFY(QDir().mkpath(m_path)); // a folder where the file should be
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot open database"));
        DatabaseHelper helper(m_path);
        try {
            helper.database();
            QFAIL("a folder was opened as a database");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.kind(), DatabaseError::Kind::Failure); // the screen words it itself
            QVERIFY(error.userMessage().isEmpty());
        }
        // The obstacle is reported, not cleared away.
        QVERIFY(QFileInfo(m_path).isDir());
    }

    // Two threads ask for the database at the same time, and the helper must open it once and give
    // both the same connection.
    void concurrentFirstCallsOpenOnce()
    {
        DatabaseHelper helper(m_path);
        // Each thread writes only its own slot, and both are read after the joins, so the array
        // needs no lock.
        sqlite::Connection *seen[2] = {};
        std::thread first([&] { seen[0] = &helper.database(); });
        std::thread second([&] { seen[1] = &helper.database(); });
        first.join();
        second.join();
        QCOMPARE(seen[0], seen[1]);
        QCOMPARE(helper.openCount(), 1);
    }

    // Covers the return value, the rollback of a failed block and both directions of nesting. The
    // table gathers the results, so each step shows what the earlier ones left behind.
    void transactionCommitsOrTakesEverythingBack()
    {
        DatabaseHelper helper(m_path);
        sqlite::Connection &db = helper.database();
        db.exec("CREATE TABLE t (n INTEGER)");
        // Gives the stored numbers in order of insertion, such as "1,4,6".
        const auto rows = [&] {
            QStringList values;
            for (const RowMap &row : db.select("SELECT n FROM t ORDER BY rowid"))
                values.append(row.value("n").toString());
            return values.join(',');
        };

        // transaction() passes on what the callback returns, here 7.
        QCOMPARE(helper.transaction([&] {
            db.execute("INSERT INTO t VALUES (1)");
            return 7;
        }),
                 7);
        // The first insert works and the second one fails, so the 2 must disappear with it. The
        // error itself still reaches the caller.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, helper.transaction([&] {
            db.execute("INSERT INTO t VALUES (2)");
            db.execute("INSERT INTO missing VALUES (3)");
        }));
        QCOMPARE(rows(), "1");
        // A transaction left open would swallow the next statements or make the next begin fail.
        QVERIFY(!db.inTransaction());

        // Nested: a failing inner part is taken back on its own, the outer decides the rest.
        helper.transaction([&] {
            db.execute("INSERT INTO t VALUES (4)");
            // The error is caught inside the outer block, so that block goes on. Only the 5 is
            // taken back; the 4 before it and the 6 after it are committed.
            try {
                helper.transaction([&] {
                    db.execute("INSERT INTO t VALUES (5)");
                    throw DatabaseError("inner failure", 0);
                });
            } catch (const DatabaseError &) {
            }
            helper.transaction([&] { db.execute("INSERT INTO t VALUES (6)"); });
        });
        QCOMPARE(rows(), "1,4,6");
        // The other direction: the inner block ends well, but its 8 is not final until the outer
        // one commits, and that one throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, helper.transaction([&] {
            helper.transaction([&] { db.execute("INSERT INTO t VALUES (8)"); });
            throw DatabaseError("outer failure", 0);
        }));
        QCOMPARE(rows(), "1,4,6");
        QVERIFY(!db.inTransaction());
    }

    // Queues 20 jobs at once and checks that they ran one after another, in the order given, on
    // one thread that is not the caller's.
    void executorRunsJobsInOrderOffTheCallingThread()
    {
        DatabaseHelper helper(m_path);
        DatabaseExecutor executor(helper);
        QList<int> order;
        QList<QFuture<Qt::HANDLE>> futures;
        for (int i = 0; i < 20; ++i) {
            // The list is filled on the store thread without a lock. That works because the jobs
            // follow one another and the test reads the list only after every future has finished.
            futures.append(executor.run([&order, i](DatabaseHelper &db) {
                db.database().execute("CREATE TABLE IF NOT EXISTS t (n INTEGER)");
                db.database().execute("INSERT INTO t VALUES (?)", {i});
                order.append(i);
                return QThread::currentThreadId();
            }));
        }
        for (auto &future : futures) {
            // result() waits for the job, so this loop also ensures that all 20 are done before
            // the order is compared.
            QVERIFY(future.result() != QThread::currentThreadId());
            QCOMPARE(future.result(), futures.first().result());
        }
        QList<int> expected(20);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(order, expected);
        // All jobs shared one connection, opened by the first that needed it.
        QCOMPARE(helper.openCount(), 1);
    }

    // An exception thrown in a job on the store thread must arrive in the future with its type
    // intact, or the handler for DatabaseError would not be chosen.
    void executorCarriesErrorsToTheCaller()
    {
        DatabaseHelper helper(m_path);
        DatabaseExecutor executor(helper);
        QString failure;
        auto future = executor
                          .run([](DatabaseHelper &db) {
                              db.database().execute("INSERT INTO no_such_table VALUES (1)");
                              return 1;
                          })
                          .onFailed([&](const DatabaseError &error) {
                              // Written before result() returns, because the future asked for is
                              // the one that onFailed yields. Its value is then the handler's -1
                              // and not the job's 1.
                              failure = error.message();
                              return -1;
                          });
        QCOMPARE(future.result(), -1);
        QVERIFY2(failure.contains("no such table: no_such_table"), qPrintable(failure));
    }
};

// Futures and threads are used here but no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
