// Moves a file of the older single-list layout (tables words, user_word_progress,
// mistakes, study_sessions) to the pack layout. Runs inside the open's transaction,
// so a failure of a DROP or CREATE leaves the old data in place.

#include "core/database/database_error.h"
#include "core/database/database_helper.h"
#include "core/log.h"

#include <QHash>

#include <optional>

namespace {

// Every migrated row is filed under this one pack, since the old rows are read without any pack of
// their own.
const QString kOgdenPack = QStringLiteral("ogden_850");

// Loads a whole old table into memory. A failed select, for example because the file lacks that
// table, is logged and gives an empty list, so the migration carries on with the other tables.
QList<RowMap> readOldTable(sqlite::Connection &db, const QString &table, const char *missingLine)
{
    try {
        return db.select(QStringLiteral("SELECT * FROM %1").arg(table));
    } catch (const DatabaseError &error) {
        qCWarning(lcDb).noquote() << missingLine + error.message();
        return {};
    }
}

// An old word id: the value's text as an integer, else the value itself when it is one.
std::optional<qint64> oldWordId(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    // Going through the text lets an id stored as 12 and one stored as "12" both give 12, so they
    // meet under the same hash key.
    const qint64 parsed = value.toString().toLongLong(&ok);
    if (ok)
        return parsed;
    if (RowReader::isInteger(value))
        return value.toLongLong();
    return std::nullopt;
}

// Reads an old column by name and puts the fallback in place of a value that RowReader does not
// count as present, so the inserts can name every column whatever the old row holds.
QVariant orDefault(const RowMap &row, const char *column, const QVariant &fallback)
{
    const QVariant value = row.value(QLatin1String(column));
    return RowReader::isPresent(value) ? value : fallback;
}

// Only "mastered" keeps its name and "reviewing" becomes "familiar"; every other value, a missing
// one included, becomes "learning", so no row is lost over an unknown status.
QString mappedStatus(const QVariant &oldStatus)
{
    const QString status = oldStatus.toString();
    if (status == QLatin1String("mastered"))
        return QStringLiteral("mastered");
    if (status == QLatin1String("reviewing"))
        return QStringLiteral("familiar");
    return QStringLiteral("learning");
}

// Runs one row's insert; a failing row is logged and skipped.
template<typename Insert>
void migrateRow(const char *failureLine, Insert &&insert)
{
    // Only a DatabaseError is swallowed here. Anything else thrown leaves upgradeDB and ends the
    // open's transaction without a commit.
    try {
        insert();
    } catch (const DatabaseError &error) {
        qCWarning(lcDb).noquote() << QLatin1String(failureLine) + error.message();
    }
}

} // namespace

// Works in a fixed order: read the old tables into memory, drop them, create the new ones, then
// insert the converted rows. initDB calls this inside its transaction and writes the new schema
// version afterwards, so both are committed together.
void DatabaseHelper::upgradeDB(sqlite::Connection &db, int oldVersion, int newVersion)
{
    if (oldVersion >= kSchemaVersion)
        return;
    Q_UNUSED(newVersion);

    // All four reads must come before the drops: from there on these lists are the only copy the
    // code works from, and words and study_sessions are also table names of the new layout.
    const auto oldWords = readOldTable(db, QStringLiteral("words"), "No old words found during migration: ");
    const auto oldProgress =
        readOldTable(db, QStringLiteral("user_word_progress"), "No old progress found during migration: ");
    const auto oldMistakes = readOldTable(db, QStringLiteral("mistakes"), "No old mistakes found: ");
    const auto oldSessions = readOldTable(db, QStringLiteral("study_sessions"), "No old sessions found: ");

    db.exec(QStringLiteral("DROP TABLE IF EXISTS words"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS user_word_progress"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS mistakes"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS study_sessions"));
    // The new tables must exist before the inserts below are prepared, because SQLite resolves
    // table and column names when it prepares a statement. The old words themselves are not copied
    // over; they only serve to translate ids.
    createDB(db, newVersion);

    // Old rows point to a word by number, new ones name it by its text: with id 7 stored for
    // "apple", a progress row with word_id 7 is written with item_id "apple". If an id occurs
    // twice, the later row wins.
    QHash<qint64, QString> wordById;
    for (const RowMap &row : oldWords) {
        const auto id = oldWordId(row.value(QStringLiteral("id")));
        const QVariant word = row.value(QStringLiteral("word"));
        if (id && RowReader::isText(word))
            wordById.insert(*id, word.toString());
    }
    // Gives nothing when the id is unusable or its word was not read; the progress and mistake
    // loops then skip the row, as there is no item_id to file it under.
    const auto wordOf = [&](const RowMap &row) -> std::optional<QString> {
        const auto id = oldWordId(row.value(QStringLiteral("word_id")));
        if (!id || !wordById.contains(*id))
            return std::nullopt;
        return wordById.value(*id);
    };

    // The owner and item type are fixed in the SQL, so bindAll supplies the other fourteen columns
    // in the order listed. The old study_count goes into review_count. Where a row collides with a
    // unique key, the later one replaces the earlier.
    sqlite::Statement insertProgress = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO item_progress (user_id, pack_id, item_type, item_id, status, "
        "recognition_score, listening_score, meaning_score, spelling_score, usage_score, review_count, "
        "correct_count, wrong_count, last_studied_at, next_review_at, is_favorite) "
        "VALUES ('default', ?, 'word', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const RowMap &row : oldProgress) {
        const auto word = wordOf(row);
        if (!word)
            continue;
        migrateRow("Failed to migrate progress item: ", [&] {
            // One prepared statement serves all rows. SQLite refuses new bindings on a statement
            // that has run until it is reset, and resetting first also clears up after a row that
            // failed.
            insertProgress.reset();
            insertProgress
                .bindAll({kOgdenPack, *word, mappedStatus(row.value(QStringLiteral("mastery_status"))),
                          orDefault(row, "recognition_score", 0), orDefault(row, "listening_score", 0),
                          orDefault(row, "meaning_score", 0), orDefault(row, "spelling_score", 0),
                          orDefault(row, "usage_score", 0), orDefault(row, "study_count", 0),
                          orDefault(row, "correct_count", 0), orDefault(row, "wrong_count", 0),
                          orDefault(row, "last_studied_at", QString()), orDefault(row, "next_review_at", QString()),
                          orDefault(row, "is_favorite", 0)})
                .run();
        });
    }

    sqlite::Statement insertMistake = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO mistake_items (user_id, pack_id, item_type, item_id, mistake_type, user_answer, "
        "correct_answer, mistake_count, last_mistake_at, resolved_at) "
        "VALUES ('default', ?, 'word', ?, ?, ?, ?, ?, ?, ?)"));
    // Mistakes go through the same id translation as progress. A row without a count is taken as
    // one mistake, and one without a mode as a spelling mistake.
    for (const RowMap &row : oldMistakes) {
        const auto word = wordOf(row);
        if (!word)
            continue;
        migrateRow("Failed to migrate mistake item: ", [&] {
            insertMistake.reset();
            insertMistake
                .bindAll({kOgdenPack, *word, orDefault(row, "mode", QStringLiteral("spelling")),
                          orDefault(row, "wrong_answer", QString()), orDefault(row, "correct_answer", QString()),
                          orDefault(row, "mistake_count", 1), orDefault(row, "last_mistake_at", QString()),
                          orDefault(row, "resolved_at", QString())})
                .run();
        });
    }

    sqlite::Statement insertSession = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO study_sessions (user_id, pack_id, session_type, started_at, ended_at, "
        "duration_seconds, studied_words_count, studied_phrases_count, studied_sentences_count, correct_count, "
        "wrong_count) VALUES ('default', ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"));
    // Sessions refer to no word, so none is skipped for an unknown id. The old completed_count
    // becomes the count of studied words, while phrases and sentences are set to 0 in the SQL.
    for (const RowMap &row : oldSessions) {
        migrateRow("Failed to migrate session: ", [&] {
            insertSession.reset();
            insertSession
                .bindAll({kOgdenPack, orDefault(row, "mode", QStringLiteral("daily_task")),
                          orDefault(row, "started_at", QString()), orDefault(row, "ended_at", QString()),
                          orDefault(row, "duration_seconds", 0), orDefault(row, "completed_count", 0),
                          orDefault(row, "correct_count", 0), orDefault(row, "wrong_count", 0)})
                .run();
        });
    }
    // The sizes are those of the lists read, so rows skipped or failed above are counted too.
    qCDebug(lcDb) << "Migrated" << oldProgress.size() << "progress rows," << oldMistakes.size() << "mistakes and"
                  << oldSessions.size() << "sessions from schema version" << oldVersion;
}
