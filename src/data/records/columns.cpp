/*
 * Keeps the columns a record writes as an ordered list, and reads typed fields out of a query row.
 * Columns answers lookups by walking its list. RowReader checks the kinds of the row's values once
 * on construction, and its field readers check again what they return; a missing required value or
 * one of the wrong kind throws RecordError. The readers treat an absent value and a null one
 * alike.
 */
#include "data/records/columns.h"

#include "data/records/tables.h"

#include <algorithm>

bool Columns::contains(const QString &name) const
{
    for (const auto &[key, value] : m_values) {
        if (key == name)
            return true;
    }
    return false;
}

QVariant Columns::value(const QString &name) const
{
    // append() accepts a repeated name; the first entry answers here, whereas toRowMap() keeps the
    // last.
    for (const auto &[key, value] : m_values) {
        if (key == name)
            return value;
    }
    // An unknown name gives an invalid QVariant; contains() tells it apart from a column stored
    // without a value.
    return {};
}

QStringList Columns::names() const
{
    QStringList result;
    result.reserve(m_values.size());
    for (const auto &entry : m_values)
        result.append(entry.first);
    return result;
}

// Same order as names(), so the two lists can be paired by position.
QVariantList Columns::values() const
{
    QVariantList result;
    result.reserve(m_values.size());
    for (const auto &entry : m_values)
        result.append(entry.second);
    return result;
}

// The map sorts by column name, so the table order is lost here.
RowMap Columns::toRowMap() const
{
    RowMap map;
    for (const auto &[key, value] : m_values)
        map.insert(key, value);
    return map;
}

// The row is kept by reference and the record name as a bare pointer, so both must outlive the
// reader. A column that is absent or null passes this check; whether it is required is decided by
// the field that reads it.
RowReader::RowReader(const RowMap &row, const char *recordName, const TableSchema &table,
                     std::initializer_list<const char *> ownRules)
    : m_row(row), m_recordName(recordName)
{
    // Every table starts with its integer row id.
    if (const QVariant *id = find({"id"}); id && !isInteger(*id))
        wrongKind("id", "an integer");
    for (const Column &column : table.columns()) {
        if (std::any_of(ownRules.begin(), ownRules.end(),
                        [&](const char *name) { return column.name == QLatin1String(name); }))
            continue;
        const auto it = m_row.constFind(column.name);
        if (it == m_row.constEnd() || !isPresent(*it))
            continue;
        if (column.kind == ColumnKind::Integer && !isInteger(*it))
            wrongKind(column.name.toUtf8().constData(), "an integer");
        if (column.kind == ColumnKind::Text && !isText(*it))
            wrongKind(column.name.toUtf8().constData(), "text");
    }
}

// Only true integer types count: a bool, a double or the text "5" is refused rather than
// converted.
bool RowReader::isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool RowReader::isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// The pointer leads into the caller's row and holds only while that row is unchanged.
const QVariant *RowReader::find(std::initializer_list<const char *> keys) const
{
    for (const char *key : keys) {
        const auto it = m_row.constFind(QLatin1String(key));
        if (it != m_row.constEnd() && isPresent(*it))
            return &*it;
    }
    return nullptr;
}

void RowReader::wrongKind(const char *key, const char *expected) const
{
    // For a record named Item whose id is text, the message reads: Item: "id" must be an integer,
    // got QString.
    throw RecordError(QStringLiteral("%1: \"%2\" must be %3, got %4")
                          .arg(QLatin1String(m_recordName), QLatin1String(key), QLatin1String(expected),
                               QLatin1String(m_row.value(QLatin1String(key)).typeName())));
}

QString RowReader::text(const char *key, const QString &fallback) const
{
    return text({key}, fallback);
}

QString RowReader::text(std::initializer_list<const char *> keys, const QString &fallback) const
{
    // Walks the keys itself instead of calling find(), because the error has to name the key whose
    // value was wrong.
    for (const char *key : keys) {
        const auto it = m_row.constFind(QLatin1String(key));
        if (it == m_row.constEnd() || !isPresent(*it))
            continue;
        if (!isText(*it))
            wrongKind(key, "text");
        return it->toString();
    }
    return fallback;
}

QString RowReader::requiredText(const char *key) const
{
    const QVariant *value = find({key});
    if (!value)
        throw RecordError(QStringLiteral("%1: \"%2\" is missing").arg(QLatin1String(m_recordName), QLatin1String(key)));
    if (!isText(*value))
        wrongKind(key, "text");
    return value->toString();
}

qint64 RowReader::integer(const char *key, qint64 fallback) const
{
    return optionalInteger(key).value_or(fallback);
}

qint64 RowReader::requiredInteger(const char *key) const
{
    const auto value = optionalInteger(key);
    if (!value)
        throw RecordError(QStringLiteral("%1: \"%2\" is missing").arg(QLatin1String(m_recordName), QLatin1String(key)));
    return *value;
}

std::optional<qint64> RowReader::optionalInteger(const char *key) const
{
    const QVariant *value = find({key});
    if (!value)
        return std::nullopt;
    if (!isInteger(*value))
        wrongKind(key, "an integer");
    return value->toLongLong();
}

std::optional<QString> RowReader::optionalText(std::initializer_list<const char *> keys) const
{
    // Asking find() first keeps absent and empty apart: a stored empty text comes back as an empty
    // string, not as nullopt.
    if (!find(keys))
        return std::nullopt;
    return text(keys);
}

QString RowReader::textOrInteger(const char *key) const
{
    const QVariant *value = find({key});
    if (!value)
        return {};
    // The integer 42 becomes "42"; an absent or null value has already given the empty text.
    if (isInteger(*value))
        return QString::number(value->toLongLong());
    if (!isText(*value))
        wrongKind(key, "text or an integer");
    return value->toString();
}

QStringList splitListColumn(const QString &text)
{
    // Blanks around the commas stay, so "a, b" gives "a" and " b"; an empty text gives an empty
    // list.
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}
