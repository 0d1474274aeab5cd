/*
 * Holds one sentence with its translation and related terms as a value for C++ and QML. It is
 * filled from a row by fromMap and has no way back to columns; the translation is kept as stored
 * and converted to a script on request.
 */
#pragma once

#include "core/i18n/chinese_converter.h"
#include "data/records/columns.h"
#include "data/records/enums.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One example sentence of a textbook pack (table `sentences`).
struct Sentence
{
    // The row id has no property, so QML identifies a sentence by packId and rawId.
    Q_GADGET
    QML_VALUE_TYPE(sentence)
    Q_PROPERTY(QString packId MEMBER packId)
    Q_PROPERTY(QString rawId MEMBER rawId)
    Q_PROPERTY(QString sentenceEn MEMBER sentenceEn)
    Q_PROPERTY(QString sentenceZh MEMBER sentenceZh)
    Q_PROPERTY(QString relatedWords MEMBER relatedWords)
    Q_PROPERTY(QString relatedPhrases MEMBER relatedPhrases)
    Q_PROPERTY(QString grammarPoints MEMBER grammarPoints)
    Q_PROPERTY(QString sentenceType MEMBER sentenceType)

public:
    std::optional<qint64> id;
    QString packId;
    QString rawId;
    QString sentenceEn;
    QString sentenceZh;
    QString relatedWords;   // comma-joined, as stored
    QString relatedPhrases; // comma-joined, as stored
    QString grammarPoints;  // comma-joined, as stored
    QString sentenceType;

    static Sentence fromMap(const RowMap &row);

    // Converts on each call and leaves sentenceZh unchanged.
    QString translationIn(ChineseScript script) const { return ChineseConverter::inScript(sentenceZh, script); }

    // Also compares the row id, so equal texts from two rows are not equal records.
    friend bool operator==(const Sentence &, const Sentence &) = default;
};
