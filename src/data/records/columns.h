#pragma once

#include <QException>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <optional>
#include <utility>

// One query row: column name to value (qint64, QString or null).
using RowMap = QVariantMap;

// The column values a record writes, in table order.
class Columns
{
public:
    Columns() = default;
    Columns(std::initializer_list<std::pair<QString, QVariant>> values) : m_values(values) {}

    void append(const QString &name, const QVariant &value) { m_values.append({name, value}); }

    bool contains(const QString &name) const;
    QVariant value(const QString &name) const;
    QStringList names() const;
    QVariantList values() const;
    qsizetype size() const { return m_values.size(); }
    RowMap toRowMap() const;

    auto begin() const { return m_values.begin(); }
    auto end() const { return m_values.end(); }

private:
    QList<std::pair<QString, QVariant>> m_values;
};

// A row map that cannot become the record asked for: a required key is missing
// or a value has the wrong kind.
class RecordError : public QException
{
public:
    explicit RecordError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    RecordError *clone() const override { return new RecordError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class TableSchema;

// Reads typed fields from a row map for one record type, applying the house
// rules: absent or null takes the default, a fallback key is read only when the
// first key is absent or null, a value of the wrong kind fails.
class RowReader
{
public:
    // Checks every column of the record's table that the row carries for its kind;
    // the columns named in `ownRules` are checked by the field that reads them.
    RowReader(const RowMap &row, const char *recordName, const TableSchema &table,
              std::initializer_list<const char *> ownRules = {});

    QString text(const char *key, const QString &fallback = {}) const;
    QString text(std::initializer_list<const char *> keys, const QString &fallback = {}) const;
    QString requiredText(const char *key) const;
    qint64 integer(const char *key, qint64 fallback) const;
    qint64 requiredInteger(const char *key) const;
    std::optional<qint64> optionalInteger(const char *key) const;
    std::optional<QString> optionalText(std::initializer_list<const char *> keys) const;
    // Text, or an integer turned into its decimal text (item ids).
    QString textOrInteger(const char *key) const;

    static bool isPresent(const QVariant &value) { return value.isValid() && !value.isNull(); }
    static bool isInteger(const QVariant &value);
    static bool isText(const QVariant &value);

private:
    const QVariant *find(std::initializer_list<const char *> keys) const;
    [[noreturn]] void wrongKind(const char *key, const char *expected) const;

    const RowMap &m_row;
    const char *m_recordName;
};

// Every row parsed by the record's fromMap.
template<typename Record>
QList<Record> parseRecords(const QList<RowMap> &rows)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const RowMap &row : rows)
        records.append(Record::fromMap(row));
    return records;
}

// Splits a stored list ("a,b,,c") into its non-empty pieces, untrimmed.
QStringList splitListColumn(const QString &text);
