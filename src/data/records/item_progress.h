/*
 * Holds one learner's progress on one item as a plain value that C++ and QML can both read. Its
 * initialisers describe an item not yet studied, fromMap and toMap connect it to the database, and
 * copyWith produces an updated record from a sparse set of changes.
 */
#pragma once

#include "data/records/columns.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One learner's progress on one item (table `item_progress`).
struct ItemProgress
{
    // Q_GADGET leaves the access level private, so the public label before the fields is needed
    // for access and for the designated initialisers in fromMap. The row id, userId, masteryScore
    // and usageScore have no property and stay invisible to QML.
    Q_GADGET
    QML_VALUE_TYPE(itemProgress)
    Q_PROPERTY(QString packId MEMBER packId)
    Q_PROPERTY(QString itemType MEMBER itemType)
    Q_PROPERTY(QString itemId MEMBER itemId)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(int recognitionScore MEMBER recognitionScore)
    Q_PROPERTY(int meaningScore MEMBER meaningScore)
    Q_PROPERTY(int listeningScore MEMBER listeningScore)
    Q_PROPERTY(int spellingScore MEMBER spellingScore)
    Q_PROPERTY(int reviewCount MEMBER reviewCount)
    Q_PROPERTY(int correctCount MEMBER correctCount)
    Q_PROPERTY(int wrongCount MEMBER wrongCount)
    Q_PROPERTY(QString lastStudiedAt MEMBER lastStudiedAt)
    Q_PROPERTY(QString nextReviewAt MEMBER nextReviewAt)
    Q_PROPERTY(int isFavorite MEMBER isFavorite)

public:
    // Empty until the record comes from a row that has an id; toMap then omits the column.
    std::optional<qint64> id;
    QString userId = QStringLiteral("default");
    QString packId;
    QString itemType;
    QString itemId;
    QString status = QStringLiteral("new");
    int masteryScore = 0;
    int recognitionScore = 0; // 0..7, kept in range by the study engine
    int meaningScore = 0;     // 0..5
    int listeningScore = 0;   // 0..5
    int spellingScore = 0;    // 0..5
    int usageScore = 0;
    int reviewCount = 0;
    int correctCount = 0;
    int wrongCount = 0;
    QString lastStudiedAt;
    QString nextReviewAt;
    int isFavorite = 0;

    // The fields copyWith may replace; row id, owner, item and the two sync-only
    // scores always carry over.
    struct Changes
    {
        // Unset means keep the current value, which is different from set to an empty string or
        // zero.
        std::optional<QString> status;
        std::optional<int> recognitionScore;
        std::optional<int> meaningScore;
        std::optional<int> listeningScore;
        std::optional<int> spellingScore;
        std::optional<int> reviewCount;
        std::optional<int> correctCount;
        std::optional<int> wrongCount;
        std::optional<QString> lastStudiedAt;
        std::optional<QString> nextReviewAt;
        std::optional<int> isFavorite;
    };

    static ItemProgress fromMap(const RowMap &row);
    Columns toMap() const;
    ItemProgress copyWith(const Changes &changes) const;

    // Compares each field, the row id included, so a new record and the same record read back with
    // its id are not equal.
    friend bool operator==(const ItemProgress &, const ItemProgress &) = default;
};
