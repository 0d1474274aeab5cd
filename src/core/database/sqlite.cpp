/*
 * Wraps SQLite handles in movable objects that own them and turns result codes into DatabaseError.
 * A Connection opens the database and produces Statements; these are bound, stepped and read row
 * by row, and give up their handle when destroyed. select(), execute() and insert() borrow
 * statements from a cache keyed by SQL text, and its mutex guards both the stored handles and the
 * marks for those in use. Transaction drives a Connection through plain SQL and rolls back unless
 * commit() succeeded.
 */
#include "core/database/sqlite.h"

#include "core/database/database_error.h"

#include <sqlite3.h>

namespace sqlite {

namespace {

// With a connection, the text is SQLite's message for its latest failed call, so call this before
// anything else uses that handle. Without one, only the generic text for the code is available.
[[noreturn]] void throwError(sqlite3 *db, int code, const QString &doing)
{
    const char *text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw DatabaseError(QStringLiteral("%1: %2").arg(doing, QString::fromUtf8(text)), code);
}

} // namespace

// ---- Statement ----


Statement::Statement(Statement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_cache(std::exchange(other.m_cache, nullptr)),
      m_columnNames(std::move(other.m_columnNames))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The statement held so far must be given up before its pointer is overwritten, or it
        // would leak or stay marked as in use.
        release();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_cache = std::exchange(other.m_cache, nullptr);
        m_columnNames = std::move(other.m_columnNames);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

// Does nothing for an empty or moved-from statement, so the destructor and move assignment can
// call it freely.
void Statement::release()
{
    if (!m_stmt)
        return;
    if (!m_cache) {
        sqlite3_finalize(m_stmt);
    } else {
        // Reset and clear come before the in-use mark is removed: once it is gone, another thread
        // may pick up this handle at once. Resetting also ends the read a half-stepped query still
        // holds open.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        QMutexLocker lock(&m_cache->mutex);
        m_cache->inUse.remove(m_stmt);
    }
    m_stmt = nullptr;
    m_cache = nullptr;
}

// Adds the SQL to the message, with whitespace collapsed and cut to 120 characters. The mutable
// text a caller sees is built here; the code is passed on unchanged.
void Statement::fail(int code, const char *doing) const
{
    const char *sql = m_stmt ? sqlite3_sql(m_stmt) : nullptr;
    QString context = QString::fromUtf8(doing);
    if (sql)
        context += QStringLiteral(" \"%1\"").arg(QString::fromUtf8(sql).simplified().left(120));
    throwError(m_db, code, context);
}

// Picks the SQLite type from the type held by the variant: integers and bool go in as 64-bit
// integers, so true is stored as 1. A type without a case of its own is bound as the text QVariant
// converts it to.
Statement &Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because the local buffer is
            // gone before the statement runs.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind a parameter of");
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

Statement &Statement::bindText(int index, const char *utf8, qsizetype size)
{
    // SQLite binds NULL for a null pointer, so a literal stands in to keep the value text; size
    // must then be 0. SQLITE_STATIC means no copy is made.
    const int rc = sqlite3_bind_text64(m_stmt, index, utf8 ? utf8 : "", sqlite3_uint64(size), SQLITE_STATIC,
                                       SQLITE_UTF8);
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind a parameter of");
    return *this;
}

Statement &Statement::bindInteger(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind a parameter of");
    return *this;
}

Statement &Statement::bindReal(int index, double value)
{
    const int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind a parameter of");
    return *this;
}

Statement &Statement::bindNull(int index)
{
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind a parameter of");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Leave the statement usable for the next reset/bind before reporting.
    sqlite3_reset(m_stmt);
    // Does not return: fail() always throws, so step() needs no value here.
    fail(rc, "Cannot run");
}

void Statement::run()
{
    // Rows are discarded, but stepping on to the end matters: a statement is complete only once
    // SQLite reports it done.
    while (step()) {
    }
}

void Statement::reset()
{
    // The result is ignored because it only repeats an error of the last step, which step() has
    // already thrown.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

// Goes by the type of the stored value, not the declared column type, so one column can yield
// different types from row to row. The result is a copy, since SQLite's buffers last only until
// the next step or reset.
QVariant Statement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        // The byte count is asked for after the text pointer, because fetching the text may
        // convert the value and change its length.
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, index));
    }
    default:
        return QVariant();
    }
}

RowMap Statement::row() const
{
    if (m_columnNames.isEmpty()) {
        const int count = columnCount();
        for (int i = 0; i < count; ++i)
            m_columnNames.append(columnName(i));
    }
    RowMap map;
    for (int i = 0; i < m_columnNames.size(); ++i)
        map.insert(m_columnNames.at(i), column(i));
    return map;
}

// ---- Connection ----

Connection Connection::open(const QString &path)
{
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Connection Connection::openReadOnly(const QString &path)
{
    return openWith(path, SQLITE_OPEN_READONLY);
}

Connection Connection::openWith(const QString &path, int flags)
{
    Connection connection;
    connection.m_path = path;
    // SQLite usually hands out a handle even when opening fails. Storing it straight in the
    // connection gives it an owner on the error path too.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &connection.m_db, flags | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QStringLiteral("Cannot open %1: %2")
                                    .arg(path, QString::fromUtf8(connection.m_db ? sqlite3_errmsg(connection.m_db)
                                                                                 : sqlite3_errstr(rc)));
        throw DatabaseError(message, rc); // the destructor closes the half-open handle
    }
    // Keeps result codes to the primary ones: a broken UNIQUE constraint arrives as 19
    // (SQLITE_CONSTRAINT), not as 2067.
    sqlite3_extended_result_codes(connection.m_db, 0);
    // A locked database is retried for up to 5000 ms before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(connection.m_db, 5000);
    connection.m_cache = std::make_unique<StatementCache>();
    return connection;
}

bool Connection::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

Connection::Connection(Connection &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path)), m_cache(std::move(other.m_cache))
{
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        // The cache lives on the heap, so statements borrowed from it keep a valid pointer to it
        // across the move.
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

Connection::~Connection()
{
    close();
}

// Borrowed statements must be gone by now, since their release() uses the cache. Those from
// prepare() may outlive this: sqlite3_close_v2 defers the real close until they are finalized. It
// also accepts null, so closing twice is harmless.
void Connection::close()
{
    if (m_cache) {
        for (sqlite3_stmt *stmt : std::as_const(m_cache->bySql))
            sqlite3_finalize(stmt);
        m_cache.reset();
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Stops at the first failing statement; the effects of earlier ones stay unless a surrounding
// transaction is rolled back.
void Connection::exec(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString text = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        // The message was allocated by SQLite and must be freed with its own function, after the
        // copy into text and before the throw.
        sqlite3_free(error);
        throw DatabaseError(QStringLiteral("%1 (in \"%2\")").arg(text, sql.simplified().left(120)), rc);
    }
}

Statement Connection::prepare(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Compiles only the first statement of the text; the null last argument drops the position of
    // whatever follows it.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwError(m_db, rc, QStringLiteral("Cannot prepare \"%1\"").arg(sql.simplified().left(120)));
    return Statement(m_db, stmt);
}

Statement Connection::cached(const QString &sql)
{
    if (!m_cache)
        return prepare(sql);
    {
        QMutexLocker lock(&m_cache->mutex);
        if (sqlite3_stmt *stmt = m_cache->bySql.value(sql)) {
            if (m_cache->inUse.contains(stmt))
                return prepare(sql); // in use further up (or on another thread): a statement of its own
            m_cache->inUse.insert(stmt);
            return Statement(m_db, stmt, m_cache.get());
        }
    }
    // Prepared without holding the mutex, so other threads can use the cache meanwhile. That is
    // why the text is looked up again below.
    Statement fresh = prepare(sql);
    QMutexLocker lock(&m_cache->mutex);
    if (m_cache->bySql.contains(sql) || m_cache->bySql.size() >= StatementCache::kMaxStatements)
        return fresh; // cached by another thread meanwhile, or the cache is full
    // Ownership passes to the cache: with its handle taken, fresh finalizes nothing when it is
    // destroyed.
    sqlite3_stmt *stmt = std::exchange(fresh.m_stmt, nullptr);
    m_cache->bySql.insert(sql, stmt);
    m_cache->inUse.insert(stmt);
    return Statement(m_db, stmt, m_cache.get());
}

QList<RowMap> Connection::select(const QString &sql, const QVariantList &params)
{
    Statement statement = cached(sql);
    statement.bindAll(params);
    QList<RowMap> rows;
    while (statement.step())
        rows.append(statement.row());
    return rows;
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    Statement statement = cached(sql);
    statement.bindAll(params);
    statement.run();
    // Counts rows of the latest INSERT, UPDATE or DELETE; other statements leave the earlier
    // number in place.
    return sqlite3_changes(m_db);
}

qint64 Connection::insert(const QString &table, const Columns &columns, const QString &verb)
{
    const QStringList names = columns.names();
    const QString placeholders = QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','));
    // Columns a and b of table t give "INSERT INTO t (a,b) VALUES (?,?)", so names() and values()
    // must agree in order and length.
    execute(QStringLiteral("%1 INTO %2 (%3) VALUES (%4)").arg(verb, table, names.join(QLatin1Char(',')), placeholders),
            columns.values());
    return lastInsertRowId();
}

int Connection::userVersion()
{
    Statement statement = prepare(QStringLiteral("PRAGMA user_version"));
    return statement.step() ? int(statement.column(0).toLongLong()) : 0;
}

void Connection::setUserVersion(int version)
{
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Connection::inTransaction() const
{
    // SQLite switches autocommit off from BEGIN or an outer SAVEPOINT until the transaction ends.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void Connection::keepLogOnClose()
{
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void Connection::copyTo(Connection &destination)
{
    sqlite3_backup *backup = sqlite3_backup_init(destination.m_db, "main", m_db, "main");
    if (!backup)
        throwError(destination.m_db, sqlite3_errcode(destination.m_db), QStringLiteral("Cannot start the copy"));
    // All pages in one step: the destination is written in one transaction.
    const int rc = sqlite3_backup_step(backup, -1);
    // Finishing frees the backup object and must happen before the throw. The step's own code is
    // then reported, where success is SQLITE_DONE rather than SQLITE_OK.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throwError(nullptr, rc, QStringLiteral("Cannot copy the database to %1").arg(destination.m_path));
}

// ---- Transaction ----

// Savepoints of nested transactions share one name: they are strictly nested,
// and SQLite always addresses the innermost one of a name.
Transaction::Transaction(Connection &connection)
    : m_connection(connection), m_nested(connection.inTransaction())
{
    // IMMEDIATE takes the write lock at once, so a transaction that reads before
    // it writes never meets another writer in between.
    m_connection.exec(m_nested ? QStringLiteral("SAVEPOINT nested") : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to remove
        // it.
        if (m_nested)
            m_connection.exec(QStringLiteral("ROLLBACK TO nested; RELEASE nested"));
        else
            m_connection.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
        // SQLite may already have rolled back on its own; nothing is left to undo.
    }
}

void Transaction::commit()
{
    m_connection.exec(m_nested ? QStringLiteral("RELEASE nested") : QStringLiteral("COMMIT"));
    // Set only after exec() succeeded: if COMMIT throws, for example on a busy database, the
    // destructor still rolls back.
    m_done = true;
}

} // namespace sqlite
