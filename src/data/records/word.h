#pragma once

#include "core/i18n/chinese_converter.h"
#include "data/records/columns.h"
#include "data/records/enums.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One word of a pack (table `words`). Screens also build Word values directly to
// show a phrase, a sentence or a mistake as a card.
struct Word
{
    Q_GADGET
    QML_VALUE_TYPE(word)
    Q_PROPERTY(QString packId MEMBER packId)
    Q_PROPERTY(QString rawId MEMBER rawId)
    Q_PROPERTY(QString word MEMBER word)
    Q_PROPERTY(QString categoryId MEMBER categoryId)
    Q_PROPERTY(QString meaningZhCn MEMBER meaningZhCn)
    Q_PROPERTY(QString meaningZhTw MEMBER meaningZhTw)
    Q_PROPERTY(QString phoneticUs MEMBER phoneticUs)
    Q_PROPERTY(QString phoneticUk MEMBER phoneticUk)
    Q_PROPERTY(QString en MEMBER en)
    Q_PROPERTY(QString exampleEn MEMBER exampleEn)
    Q_PROPERTY(QString exampleZhCn MEMBER exampleZhCn)
    Q_PROPERTY(QString exampleZhTw MEMBER exampleZhTw)
    Q_PROPERTY(QString coreSense MEMBER coreSense)
    Q_PROPERTY(QStringList synonyms MEMBER synonyms)

public:
    QString packId;
    QString rawId;
    QString word;
    QString categoryId;
    QString meaningZhCn;
    QString meaningZhTw;
    QString phoneticUs;
    QString phoneticUk;
    QString en;
    QString exampleEn;
    QString exampleZhCn;
    QString exampleZhTw;
    QString coreSense;
    QStringList synonyms;

    static Word fromMap(const RowMap &row);

    friend bool operator==(const Word &, const Word &) = default;

    // The texts to show in a script: a traditional field of the record's own wins over conversion.
    QString meaningIn(ChineseScript script) const
    {
        return ChineseConverter::inScript(meaningZhCn, meaningZhTw, script);
    }
    QString exampleZhIn(ChineseScript script) const
    {
        return ChineseConverter::inScript(exampleZhCn, exampleZhTw, script);
    }
    QString coreSenseIn(ChineseScript script) const { return ChineseConverter::inScript(coreSense, script); }
};
