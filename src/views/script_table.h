#pragma once

#include "data/records/enums.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// One screen's texts in the two scripts: the simplified → traditional table
// plus the texts that read the same in both. Texts in neither pass through.
class ScriptTable
{
public:
    ScriptTable(std::initializer_list<std::pair<QString, QString>> traditional, QStringList sameInBoth = {});

    // The traditional script looks the text up; the simplified one keeps it.
    QString translate(const QString &text, ChineseScript script) const;
    // Every text of the screen in the chosen script, keyed by its simplified form (what QML reads).
    QVariantMap texts(ChineseScript script) const;

private:
    QHash<QString, QString> m_traditional;
    QStringList m_sameInBoth;
};
