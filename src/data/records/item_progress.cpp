/*
 * Carries progress records between database rows and the ItemProgress struct, and derives changed
 * copies. A row comes in through fromMap, which fills gaps with fallbacks; copyWith lays a set of
 * changes over a record without touching the original; toMap turns the result back into named
 * columns for the item_progress table. Nothing here clamps a score, so callers pass values already
 * in range.
 */
#include "data/records/item_progress.h"

#include "data/records/tables.h"

ItemProgress ItemProgress::fromMap(const RowMap &row)
{
    // The schema tells the reader which columns belong to the table. item_id is named separately
    // and fetched with textOrInteger below, because it may arrive as a number although the schema
    // declares it as text.
    const RowReader read(row, "ItemProgress", Tables::itemProgress(), {"item_id"});
    // Designated initialisers must follow the declaration order of the fields, so reordering the
    // struct means reordering this list. The fallbacks "default", "new" and 0 match both the
    // struct's own initialisers and the DEFAULT clauses in Tables::itemProgress(); change all
    // three together.
    return ItemProgress{
        .id = read.optionalInteger("id"),
        .userId = read.text("user_id", QStringLiteral("default")),
        .packId = read.text("pack_id"),
        .itemType = read.text("item_type"),
        .itemId = read.textOrInteger("item_id"),
        .status = read.text("status", QStringLiteral("new")),
        .masteryScore = int(read.integer("mastery_score", 0)),
        .recognitionScore = int(read.integer("recognition_score", 0)),
        .meaningScore = int(read.integer("meaning_score", 0)),
        .listeningScore = int(read.integer("listening_score", 0)),
        .spellingScore = int(read.integer("spelling_score", 0)),
        .usageScore = int(read.integer("usage_score", 0)),
        .reviewCount = int(read.integer("review_count", 0)),
        .correctCount = int(read.integer("correct_count", 0)),
        .wrongCount = int(read.integer("wrong_count", 0)),
        .lastStudiedAt = read.text("last_studied_at"),
        .nextReviewAt = read.text("next_review_at"),
        .isFavorite = int(read.integer("is_favorite", 0)),
    };
}

Columns ItemProgress::toMap() const
{
    Columns columns;
    // A record that was never stored has no row id. Leaving the column out of an insert lets the
    // database number the row.
    if (id)
        columns.append(QStringLiteral("id"), *id);
    columns.append(QStringLiteral("user_id"), userId);
    columns.append(QStringLiteral("pack_id"), packId);
    columns.append(QStringLiteral("item_type"), itemType);
    columns.append(QStringLiteral("item_id"), itemId);
    columns.append(QStringLiteral("status"), status);
    columns.append(QStringLiteral("mastery_score"), masteryScore);
    columns.append(QStringLiteral("recognition_score"), recognitionScore);
    columns.append(QStringLiteral("meaning_score"), meaningScore);
    columns.append(QStringLiteral("listening_score"), listeningScore);
    columns.append(QStringLiteral("spelling_score"), spellingScore);
    columns.append(QStringLiteral("usage_score"), usageScore);
    columns.append(QStringLiteral("review_count"), reviewCount);
    columns.append(QStringLiteral("correct_count"), correctCount);
    columns.append(QStringLiteral("wrong_count"), wrongCount);
    columns.append(QStringLiteral("last_studied_at"), lastStudiedAt);
    columns.append(QStringLiteral("next_review_at"), nextReviewAt);
    columns.append(QStringLiteral("is_favorite"), isFavorite);
    return columns;
}

ItemProgress ItemProgress::copyWith(const Changes &changes) const
{
    // Starting from a full copy is what carries over the fields that Changes lacks. A new member
    // in Changes has no effect until it gets its own line below.
    ItemProgress copy = *this;
    // value_or tests presence, not content: an unset change keeps the current value, while a set
    // but empty or zero one replaces it. With isFavorite at 1, a change holding 0 clears the mark
    // and an unset change leaves it at 1.
    copy.status = changes.status.value_or(status);
    copy.recognitionScore = changes.recognitionScore.value_or(recognitionScore);
    copy.meaningScore = changes.meaningScore.value_or(meaningScore);
    copy.listeningScore = changes.listeningScore.value_or(listeningScore);
    copy.spellingScore = changes.spellingScore.value_or(spellingScore);
    copy.reviewCount = changes.reviewCount.value_or(reviewCount);
    copy.correctCount = changes.correctCount.value_or(correctCount);
    copy.wrongCount = changes.wrongCount.value_or(wrongCount);
    copy.lastStudiedAt = changes.lastStudiedAt.value_or(lastStudiedAt);
    copy.nextReviewAt = changes.nextReviewAt.value_or(nextReviewAt);
    copy.isFavorite = changes.isFavorite.value_or(isFavorite);
    return copy;
}
