#pragma once

#include <QList>
#include <QString>

enum class ColumnKind { Integer, Text };

struct Column
{
    QString name;
    ColumnKind kind;
    QString defaultValue; // SQL literal, empty for none
    bool unique = false;
};

// One table of the store: the columns after the implicit `id` key, in order,
// and an optional table constraint. The records check row kinds against it and
// the database creates the table from it.
class TableSchema
{
public:
    TableSchema(QString name, QList<Column> columns, QString constraint = {});

    const QString &name() const { return m_name; }
    const QList<Column> &columns() const { return m_columns; }
    QString createStatement() const;

private:
    QString m_name;
    QList<Column> m_columns;
    QString m_constraint;
};

namespace Tables {
const TableSchema &learningPacks();
const TableSchema &words();
const TableSchema &phrases();
const TableSchema &sentences();
const TableSchema &itemProgress();
const TableSchema &mistakeItems();
const TableSchema &studySessions();
const TableSchema &rewards();

// The eight tables in the order they are created.
const QList<const TableSchema *> &all();
} // namespace Tables
