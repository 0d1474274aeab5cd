#pragma once

#include "core/i18n/chinese_converter.h"
#include "data/records/columns.h"
#include "data/records/enums.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One phrase of a textbook pack (table `phrases`).
struct Phrase
{
    Q_GADGET
    QML_VALUE_TYPE(phrase)
    Q_PROPERTY(QString packId MEMBER packId)
    Q_PROPERTY(QString rawId MEMBER rawId)
    Q_PROPERTY(QString phrase MEMBER phrase)
    Q_PROPERTY(QString meaningZh MEMBER meaningZh)
    Q_PROPERTY(QString phonetic MEMBER phonetic)
    Q_PROPERTY(QString exampleEn MEMBER exampleEn)
    Q_PROPERTY(QString exampleZh MEMBER exampleZh)
    Q_PROPERTY(QString usageNoteZh MEMBER usageNoteZh)
    Q_PROPERTY(QString relatedWords MEMBER relatedWords)
    Q_PROPERTY(QString grammarPoints MEMBER grammarPoints)

public:
    std::optional<qint64> id;
    QString packId;
    QString rawId;
    QString phrase;
    QString meaningZh;
    QString phonetic;
    QString exampleEn;
    QString exampleZh;
    QString usageNoteZh;
    QString relatedWords;  // comma-joined, as stored
    QString grammarPoints; // comma-joined, as stored

    static Phrase fromMap(const RowMap &row);

    QString meaningIn(ChineseScript script) const { return ChineseConverter::inScript(meaningZh, script); }
    QString exampleZhIn(ChineseScript script) const { return ChineseConverter::inScript(exampleZh, script); }
    QString usageNoteIn(ChineseScript script) const { return ChineseConverter::inScript(usageNoteZh, script); }

    friend bool operator==(const Phrase &, const Phrase &) = default;
};

// The raw id of a phrase or sentence row: its own `raw_id`, else the row id's text.
QString rawIdOrRowId(const RowReader &read, std::optional<qint64> rowId);
