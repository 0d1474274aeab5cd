#include "core/database/database_helper.h"

#include "core/database/database_error.h"
#include "core/log.h"
#include "core/platform/app_paths.h"
#include "data/records/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtEndian>

namespace {

// The schema version in the header of an existing database file, read as plain
// bytes: opening a file through SQLite may create its side files or copy a log
// into it, which a file we refuse must not see.
std::optional<int> storedSchemaVersion(const QString &path)
{
    static const QByteArray kMagic("SQLite format 3", 16); // with its closing NUL
    constexpr int kVersionOffset = 60;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(kVersionOffset + 4);
    if (header.size() < kVersionOffset + 4 || !header.startsWith(kMagic))
        return std::nullopt;
    return qFromBigEndian<qint32>(header.constData() + kVersionOffset);
}

DatabaseError newerFile(int version)
{
    return DatabaseError(QStringLiteral("the file has schema version %1, newer than this build's %2; "
                                        "it was left unchanged")
                             .arg(version)
                             .arg(DatabaseHelper::kSchemaVersion),
                         0, DatabaseError::Kind::NewerVersion);
}

} // namespace

DatabaseHelper &DatabaseHelper::instance()
{
    static DatabaseHelper helper(AppPaths::databaseFile());
    return helper;
}

DatabaseHelper::DatabaseHelper(QString path, const Clock &clock) : m_path(std::move(path)), m_clock(clock)
{
}

sqlite::Connection &DatabaseHelper::database()
{
    QMutexLocker lock(&m_openMutex);
    if (!m_db)
        m_db.emplace(initDB());
    return *m_db;
}

sqlite::Connection DatabaseHelper::initDB()
{
    const QString absolutePath = QFileInfo(m_path).absoluteFilePath();
    AppPaths::makePrivateFolder(QFileInfo(absolutePath).absolutePath());
    // A new file starts private; SQLite gives its journal, log and index files
    // the mode of the file itself.
    if (!QFileInfo::exists(absolutePath))
        AppPaths::makePrivateFile(absolutePath);

    try {
        // A newer build's file is refused before SQLite touches it.
        if (const auto stored = storedSchemaVersion(absolutePath); stored && *stored > kSchemaVersion)
            throw newerFile(*stored);
        sqlite::Connection db = sqlite::Connection::open(absolutePath);
        // The first read fails on a file that is not a database, before anything is written.
        const int version = db.userVersion();
        if (version > kSchemaVersion) {
            // Only a log the newer build left behind can get here: it stays unapplied.
            db.keepLogOnClose();
            throw newerFile(version);
        }
        // Answers would fail one by one without a word: refuse the file as a whole instead.
        if (db.isReadOnly())
            throw DatabaseError(QStringLiteral("%1 is write-protected").arg(absolutePath), 0,
                                DatabaseError::Kind::ReadOnly);
        // A file of an older build, and side files it left, become private too:
        // only now that the file is known to be ours.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            if (QFileInfo::exists(absolutePath + QLatin1String(suffix)))
                AppPaths::makePrivateFile(absolutePath + QLatin1String(suffix));
        }
        if (version == 0) {
            sqlite::Transaction transaction(db);
            createDB(db, kSchemaVersion);
            db.setUserVersion(kSchemaVersion);
            transaction.commit();
        } else if (version < kSchemaVersion) {
            sqlite::Transaction transaction(db);
            upgradeDB(db, version, kSchemaVersion);
            db.setUserVersion(kSchemaVersion);
            transaction.commit();
        }
        createIndexes(db);
        db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        ++m_openCount;
        qCDebug(lcDb).noquote() << "Opened database" << absolutePath << "from schema version" << version;
        return db;
    } catch (const DatabaseError &error) {
        qCWarning(lcDb).noquote() << "Cannot open database" << absolutePath << ":" << error.message();
        throw DatabaseError(QStringLiteral("Cannot open the learning database %1: %2").arg(absolutePath, error.message()),
                            error.code(), error.kind());
    }
}

void DatabaseHelper::createDB(sqlite::Connection &db, int /*version*/)
{
    for (const TableSchema *table : Tables::all())
        db.exec(table->createStatement());
}

void DatabaseHelper::createIndexes(sqlite::Connection &db)
{
    // Measured on a 100 000-word pack: without these the day's queues and the
    // statistics scan every progress row once per word (minutes instead of
    // milliseconds). The progress key starts with user_id, which those joins
    // never name; the pack indexes keep import order so "new" queues stop early.
    // The statistics, category mastery and unit list count from the status,
    // category, unit and item indexes alone (the status index carries the scores
    // the averages need and the item ids mastery joins on; the item index the
    // category of each).
    db.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS item_progress_by_item ON item_progress (pack_id, item_type, item_id, status);"
        "CREATE INDEX IF NOT EXISTS item_progress_by_review ON item_progress "
        "(pack_id, item_type, next_review_at, recognition_score);"
        "CREATE INDEX IF NOT EXISTS item_progress_by_status ON item_progress (pack_id, item_type, status, "
        "is_favorite, recognition_score, listening_score, meaning_score, spelling_score, item_id);"
        "CREATE INDEX IF NOT EXISTS words_by_pack ON words (pack_id);"
        "CREATE INDEX IF NOT EXISTS words_by_category ON words (pack_id, category_id);"
        "CREATE INDEX IF NOT EXISTS words_by_unit ON words (pack_id, unit_no, unit_title);"
        "CREATE INDEX IF NOT EXISTS words_by_item ON words (pack_id, raw_id, category_id);"
        "CREATE INDEX IF NOT EXISTS phrases_by_pack ON phrases (pack_id);"
        "CREATE INDEX IF NOT EXISTS sentences_by_pack ON sentences (pack_id);"
        "CREATE INDEX IF NOT EXISTS open_mistakes ON mistake_items (pack_id, resolved_at, last_mistake_at)"));
}

bool DatabaseHelper::isDatabaseInitialized()
{
    const auto rows = database().select(QStringLiteral("SELECT COUNT(*) as count FROM learning_packs"));
    const qint64 count = rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("count")).toLongLong();
    return count > 0;
}
