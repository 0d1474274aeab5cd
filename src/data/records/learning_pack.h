/*
 * Describes a content pack as a value for C++ and QML, filled from a database row. Title and
 * subtitle are kept as stored and converted to the wanted script on each call, so switching script
 * needs no reload.
 */
#pragma once

#include "core/i18n/chinese_converter.h"
#include "data/records/columns.h"
#include "data/records/enums.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// A pack of content (table `learning_packs`). Two packs are the same pack when
// their ids are equal.
struct LearningPack
{
    Q_GADGET
    QML_VALUE_TYPE(learningPack)
    Q_PROPERTY(QString packId MEMBER packId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString coverIcon MEMBER coverIcon)
    Q_PROPERTY(int wordCount MEMBER wordCount)
    Q_PROPERTY(int phraseCount MEMBER phraseCount)
    Q_PROPERTY(int sentenceCount MEMBER sentenceCount)

public:
    QString packId;
    QString title;
    QString subtitle;
    QString coverIcon = QStringLiteral("📚");
    int wordCount = 0;
    int phraseCount = 0;
    int sentenceCount = 0;

    static LearningPack fromMap(const RowMap &row);

    // moc records the parameter type as written, and ChineseScripts::Script is the enum registered
    // with Q_ENUM_NS; keep this spelling rather than the ChineseScript alias.
    Q_INVOKABLE QString titleIn(ChineseScripts::Script script) const
    {
        return ChineseConverter::inScript(title, script);
    }
    Q_INVOKABLE QString subtitleIn(ChineseScripts::Script script) const
    {
        return ChineseConverter::inScript(subtitle, script);
    }

    bool isSamePack(const LearningPack &other) const { return packId == other.packId; }
    // Stricter than isSamePack: if wordCount goes from 10 to 11, the two values are the same pack
    // but not equal.
    friend bool operator==(const LearningPack &, const LearningPack &) = default;
};
