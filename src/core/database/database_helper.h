#pragma once

#include "core/database/sqlite.h"
#include "core/time_stamp.h"

#include <QMutex>
#include <QString>

#include <optional>

// The single gateway to the learner's database file. Its API is synchronous and
// runs on the database worker thread; the app reaches it through
// DatabaseExecutor, never on the UI thread.
class DatabaseHelper
{
public:
    static constexpr int kSchemaVersion = 3;

    // The process-wide helper over <AppDataLocation>/databases/lumora.db.
    static DatabaseHelper &instance();

    explicit DatabaseHelper(QString path, const Clock &clock = Clock::system());
    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    const QString &path() const { return m_path; }
    const Clock &clock() const { return m_clock; }

    // The open database, opened (created or migrated) on first use. A failed
    // open throws DatabaseError and is tried again on the next call.
    sqlite::Connection &database();

    // True once the file holds at least one learning pack.
    bool isDatabaseInitialized();

    // How many times the file was opened (once, unless an open failed).
    int openCount() const { return m_openCount; }

private:
    sqlite::Connection _initDB();
    void _createDB(sqlite::Connection &db, int version);
    void _upgradeDB(sqlite::Connection &db, int oldVersion, int newVersion);

    QString m_path;
    const Clock &m_clock;
    QMutex m_openMutex;
    std::optional<sqlite::Connection> m_db;
    int m_openCount = 0;
};
