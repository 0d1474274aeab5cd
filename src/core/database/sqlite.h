#pragma once

#include "data/records/columns.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII layer over the SQLite C API. Values cross it as QVariant holding
// exactly qint64, double, QString, QByteArray or null: no guessing of types.
namespace sqlite {

// The prepared statements of select() and execute(), kept for the life of the
// connection: preparing costs more than running most of the app's queries.
struct StatementCache
{
    QMutex mutex;
    QHash<QString, sqlite3_stmt *> bySql;
    QSet<sqlite3_stmt *> inUse; // one user at a time; another one prepares its own
    static constexpr int kMaxStatements = 256; // beyond it, texts are prepared and dropped
};

class Statement
{
public:
    Statement() = default;
    Statement(sqlite3 *db, sqlite3_stmt *stmt, StatementCache *cache = nullptr)
        : m_db(db), m_stmt(stmt), m_cache(cache)
    {
    }
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // Parameters count from 1, as in SQLite.
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    // Bulk writes skip the QVariant and the copy: the bytes (UTF-8) must stay
    // valid until the statement has run.
    Statement &bindText(int index, const char *utf8, qsizetype size);
    Statement &bindInteger(int index, qint64 value);
    Statement &bindReal(int index, double value);
    Statement &bindNull(int index);

    // Advances to the next row; false when the statement is done.
    bool step();
    // Runs a statement that yields no rows we need.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int index) const;
    QVariant column(int index) const;
    RowMap row() const;

private:
    friend class Connection;
    [[noreturn]] void fail(int code, const char *doing) const;
    // Finalizes an own statement, hands a cached one back reset.
    void release();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    StatementCache *m_cache = nullptr; // set when the statement belongs to the cache
    mutable QStringList m_columnNames; // filled on the first row
};

class Connection
{
public:
    // Opens (creating when missing) the file at path. Throws DatabaseError.
    static Connection open(const QString &path);
    // Opens an existing file for reading only; nothing is created or written.
    static Connection openReadOnly(const QString &path);

    Connection() = default;
    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    bool isOpen() const { return m_db != nullptr; }
    // SQLite opened the file for reading only (the file or its folder is write-protected).
    bool isReadOnly() const;
    const QString &path() const { return m_path; }

    // Runs one or more statements without parameters.
    void exec(const QString &sql);
    Statement prepare(const QString &sql);

    // Convenience for small queries: every row as a map.
    QList<RowMap> select(const QString &sql, const QVariantList &params = {});
    // Runs one statement with parameters; returns the number of changed rows.
    int execute(const QString &sql, const QVariantList &params = {});

    // Inserts one row (`verb` may add a conflict clause: "INSERT OR REPLACE").
    // Table and column names come from our own code, never from input.
    qint64 insert(const QString &table, const Columns &columns, const QString &verb = QStringLiteral("INSERT"));

    int userVersion();
    void setUserVersion(int version);
    qint64 lastInsertRowId() const;

    // True while a transaction is open on this connection.
    bool inTransaction() const;
    // Closing then leaves a write-ahead log as it is instead of copying it into
    // the file: for a file we must not change.
    void keepLogOnClose();

    // Replaces the whole content of `destination` by a consistent copy of this
    // database (SQLite's online backup), in one step: on a failure the
    // destination keeps what it had.
    void copyTo(Connection &destination);

private:
    static Connection openWith(const QString &path, int flags);
    Statement cached(const QString &sql);
    void close();

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::unique_ptr<StatementCache> m_cache;
};

// Commits when commit() is called; rolls back when left otherwise (an exception).
// Inside an open transaction it is a savepoint: leaving it undoes only its own
// part, and the outer transaction decides about the rest.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    void commit();

private:
    Connection &m_connection;
    bool m_nested = false;
    bool m_done = false;
};

} // namespace sqlite
