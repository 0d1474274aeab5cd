/*
 * Gives a test its own database and asset folder, and turns table contents into text that can be
 * compared. StoreFixture keeps the database file and the assets under one temporary directory and
 * runs the database on a fixed clock. A test fills the asset folder, works on the database through
 * db(), then checks it with count() or with the free dump functions, whose string lists from
 * before and after a step can be compared directly.
 */
#pragma once

#include "core/database/database_helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// Every row of a query, one line each, for comparing tables before and after.
inline QStringList dumpRows(DatabaseHelper &db, const QString &sql)
{
    QStringList lines;
    for (const RowMap &row : db.database().select(sql)) {
        QStringList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            values.append(it.key() + QLatin1Char('=') + it.value().toString());
        lines.append(values.join(QLatin1Char('|')));
    }
    return lines;
}

// The learner's own tables, row by row.
inline QStringList learnerTables(DatabaseHelper &db)
{
    QStringList all;
    // Table names cannot be bound as SQL parameters, so they are pasted in from this fixed list.
    // Ordering by id keeps two dumps of unchanged tables equal.
    for (const char *table : {"item_progress", "mistake_items", "study_sessions", "rewards"})
        all += dumpRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
    return all;
}

// Per pack: the catalogue's counts and the rows the content tables hold.
inline QStringList contentCounts(DatabaseHelper &db)
{
    // Subqueries count each table by itself. Joining the three would multiply rows, 2 words and 3
    // phrases giving 6, and an inner join would lose packs without content, which show 0 here.
    return dumpRows(db, QStringLiteral("SELECT p.pack_id, p.word_count, p.phrase_count, p.sentence_count, "
                                       "(SELECT COUNT(*) FROM words w WHERE w.pack_id = p.pack_id) AS words, "
                                       "(SELECT COUNT(*) FROM phrases h WHERE h.pack_id = p.pack_id) AS phrases, "
                                       "(SELECT COUNT(*) FROM sentences s WHERE s.pack_id = p.pack_id) AS sentences "
                                       "FROM learning_packs p ORDER BY p.id"));
}

// A throw-away database with a fixed clock and an asset folder the test fills.
class StoreFixture
{
public:
    explicit StoreFixture(const QDateTime &now = QDateTime(QDate(2026, 12, 15), QTime(10, 0)))
        : m_clock(Clock::fixed(now)), m_helper(m_dir.filePath(QStringLiteral("db/lumora.db")), m_clock)
    {
        m_helper.setAssetRoot(m_dir.filePath(QStringLiteral("root")));
    }

    DatabaseHelper &db() { return m_helper; }
    const Clock &clock() const { return m_clock; }

    // Writes root/assets/<relativePath>.
    void writeAsset(const QString &relativePath, const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("root/assets/") + relativePath);
        // Opening a file for writing does not create its folders, so nested paths need this first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    void writeAsset(const QString &relativePath, const QJsonValue &value)
    {
        // A JSON document holds an array or an object at its top; a plain string or number passed
        // here is written as an empty object.
        writeAsset(relativePath, value.isArray() ? QJsonDocument(value.toArray()).toJson()
                                                 : QJsonDocument(value.toObject()).toJson());
    }

    static QString textbookPath(const QString &key, const QString &kind)
    {
        // The kind also names the folder: key "a" and kind "words" give
        // words/fltrp_a_words_structured/fltrp_a_words.json.
        return QStringLiteral("%2/fltrp_%1_%2_structured/fltrp_%1_%2.json").arg(key, kind);
    }

    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        // Reads one value from the first row, so the query should select a single column, such as
        // COUNT(*). No row counts as 0.
        const auto rows = m_helper.database().select(sql, params);
        return rows.isEmpty() ? 0 : rows.first().first().toLongLong();
    }

private:
    // Declaration order matters: the directory must exist before the helper is given a path inside
    // it, and it is removed last, after the helper is gone.
    QTemporaryDir m_dir;
    Clock m_clock;
    DatabaseHelper m_helper;
};
