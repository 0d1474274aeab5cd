#pragma once

#include "core/i18n/chinese_converter.h"
#include "data/records/columns.h"
#include "data/records/enums.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One open or resolved error on one item (table `mistake_items`), optionally
// with the word's fields from the join the open-mistakes list makes.
struct Mistake
{
    Q_GADGET
    QML_VALUE_TYPE(mistake)
    Q_PROPERTY(QString packId MEMBER packId)
    Q_PROPERTY(QString itemType MEMBER itemType)
    Q_PROPERTY(QString itemId MEMBER itemId)
    Q_PROPERTY(QString mistakeType MEMBER mistakeType)
    Q_PROPERTY(QString question MEMBER question)
    Q_PROPERTY(QString userAnswer MEMBER userAnswer)
    Q_PROPERTY(QString correctAnswer MEMBER correctAnswer)
    Q_PROPERTY(int mistakeCount MEMBER mistakeCount)
    Q_PROPERTY(QString lastMistakeAt MEMBER lastMistakeAt)
    Q_PROPERTY(QString resolvedAt MEMBER resolvedAt)
    Q_PROPERTY(QString word READ wordText)
    Q_PROPERTY(QString meaning READ meaningText)
    Q_PROPERTY(QString phonetic READ phoneticText)
    Q_PROPERTY(QString example READ exampleText)
    Q_PROPERTY(QString exampleTranslation READ exampleTranslationText)

public:
    std::optional<qint64> id;
    QString userId = QStringLiteral("default");
    QString packId;
    QString itemType = QStringLiteral("word");
    QString itemId;
    QString mistakeType;
    QString question;
    QString userAnswer;
    QString correctAnswer;
    int mistakeCount = 1;
    QString lastMistakeAt;
    QString resolvedAt; // empty while open

    // From the join with `words`; absent when the row had no such column.
    std::optional<QString> word;
    std::optional<QString> meaning;
    std::optional<QString> phonetic;
    std::optional<QString> example;
    std::optional<QString> exampleTranslation;
    std::optional<QString> meaningTw;            // the word's own traditional texts
    std::optional<QString> exampleTranslationTw;

    static Mistake fromMap(const RowMap &row);
    Columns toMap() const;

    QString wordText() const { return word.value_or(QString()); }
    QString meaningText() const { return meaning.value_or(QString()); }
    QString phoneticText() const { return phonetic.value_or(QString()); }
    QString exampleText() const { return example.value_or(QString()); }
    QString exampleTranslationText() const { return exampleTranslation.value_or(QString()); }
    // The joined texts in a script, as the word's card shows them.
    QString meaningIn(ChineseScript script) const
    {
        return ChineseConverter::inScript(meaningText(), meaningTw.value_or(QString()), script);
    }
    QString exampleTranslationIn(ChineseScript script) const
    {
        return ChineseConverter::inScript(exampleTranslationText(), exampleTranslationTw.value_or(QString()), script);
    }

    friend bool operator==(const Mistake &, const Mistake &) = default;
};
