#include "core/database/database_helper.h"

#include "core/database/database_error.h"
#include "core/log.h"
#include "core/platform/app_paths.h"
#include "data/models/tables.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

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
        m_db.emplace(_initDB());
    return *m_db;
}

sqlite::Connection DatabaseHelper::_initDB()
{
    const QString absolutePath = QFileInfo(m_path).absoluteFilePath();
    QDir().mkpath(QFileInfo(absolutePath).absolutePath());

    try {
        sqlite::Connection db = sqlite::Connection::open(absolutePath);
        // The first read fails on a file that is not a database, before anything is written.
        const int version = db.userVersion();
        if (version == 0) {
            sqlite::Transaction transaction(db);
            _createDB(db, kSchemaVersion);
            db.setUserVersion(kSchemaVersion);
            transaction.commit();
        } else if (version < kSchemaVersion) {
            sqlite::Transaction transaction(db);
            _upgradeDB(db, version, kSchemaVersion);
            db.setUserVersion(kSchemaVersion);
            transaction.commit();
        } else if (version > kSchemaVersion) {
            db.setUserVersion(kSchemaVersion);
        }
        db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        ++m_openCount;
        qCDebug(lcDb).noquote() << "Opened database" << absolutePath << "from schema version" << version;
        return db;
    } catch (const DatabaseError &error) {
        qCWarning(lcDb).noquote() << "Cannot open database" << absolutePath << ":" << error.message();
        throw DatabaseError(QStringLiteral("Cannot open the learning database %1: %2").arg(absolutePath, error.message()),
                            error.code());
    }
}

void DatabaseHelper::_createDB(sqlite::Connection &db, int /*version*/)
{
    for (const TableSchema *table : Tables::all())
        db.exec(table->createStatement());
}

bool DatabaseHelper::isDatabaseInitialized()
{
    const auto rows = database().select(QStringLiteral("SELECT COUNT(*) as count FROM learning_packs"));
    const qint64 count = rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("count")).toLongLong();
    return count > 0;
}
