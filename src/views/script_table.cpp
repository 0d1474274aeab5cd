/*
 * Looks up a screen's texts in a simplified-to-traditional table and builds the map QML reads for
 * the chosen script.
 */
#include "views/script_table.h"

ScriptTable::ScriptTable(std::initializer_list<std::pair<QString, QString>> traditional, QStringList sameInBoth)
    : m_sameInBoth(std::move(sameInBoth))
{
    for (const auto &[simplified, traditionalText] : traditional)
        m_traditional.insert(simplified, traditionalText);
}

QString ScriptTable::translate(const QString &text, ChineseScript script) const
{
    if (script != ChineseScript::Traditional)
        return text;
    // The text doubles as the lookup's default, so one missing from the table comes back unchanged
    // instead of empty.
    return m_traditional.value(text, text);
}

QVariantMap ScriptTable::texts(ChineseScript script) const
{
    QVariantMap map;
    for (auto it = m_traditional.cbegin(); it != m_traditional.cend(); ++it)
        map.insert(it.key(), translate(it.key(), script));
    for (const QString &text : m_sameInBoth)
        map.insert(text, text);
    return map;
}
