#include "views/script_table.h"

ScriptTable::ScriptTable(std::initializer_list<std::pair<QString, QString>> traditional, QStringList sameInBoth)
    : m_sameInBoth(std::move(sameInBoth))
{
    for (const auto &[simplified, traditionalText] : traditional)
        m_traditional.insert(simplified, traditionalText);
}

QString ScriptTable::translate(const QString &text, const QString &chineseMode) const
{
    if (chineseMode != QLatin1String("hant"))
        return text;
    return m_traditional.value(text, text);
}

QVariantMap ScriptTable::texts(const QString &chineseMode) const
{
    QVariantMap map;
    for (auto it = m_traditional.cbegin(); it != m_traditional.cend(); ++it)
        map.insert(it.key(), translate(it.key(), chineseMode));
    for (const QString &text : m_sameInBoth)
        map.insert(text, text);
    return map;
}
