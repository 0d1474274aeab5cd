/*
 * Reads mistakes either from plain mistake_items rows or from rows joined with the word's texts,
 * and writes back only the mistake's own columns. The joined texts are therefore read-only extras:
 * a record passed through toMap and fromMap comes back without them.
 */
#include "data/records/mistake.h"

#include "data/records/tables.h"

Mistake Mistake::fromMap(const RowMap &row)
{
    const RowReader read(row, "Mistake", Tables::mistakeItems(), {"item_id"});
    // Some fields accept two column names. Of these, mistake_type and user_answer are the ones in
    // the schema and the ones toMap writes; mode and wrong_answer are only read. The joined texts
    // use optionalText, so a missing column stays distinct from an empty text.
    return Mistake{
        .id = read.optionalInteger("id"),
        .userId = read.text("user_id", QStringLiteral("default")),
        .packId = read.text("pack_id"),
        .itemType = read.text("item_type", QStringLiteral("word")),
        .itemId = read.textOrInteger("item_id"),
        .mistakeType = read.text({"mistake_type", "mode"}),
        .question = read.text("question"),
        .userAnswer = read.text({"user_answer", "wrong_answer"}),
        .correctAnswer = read.text("correct_answer"),
        .mistakeCount = int(read.integer("mistake_count", 1)),
        .lastMistakeAt = read.text("last_mistake_at"),
        .resolvedAt = read.text("resolved_at"),
        .word = read.optionalText({"word"}),
        .meaning = read.optionalText({"meaning_zh", "meaning_zh_cn"}),
        .phonetic = read.optionalText({"phonetic_us", "phonetic"}),
        .example = read.optionalText({"example_en"}),
        .exampleTranslation = read.optionalText({"example_zh_cn", "example_zh"}),
        .meaningTw = read.optionalText({"meaning_zh_tw"}),
        .exampleTranslationTw = read.optionalText({"example_zh_tw"}),
    };
}

Columns Mistake::toMap() const
{
    Columns columns;
    // Written only for a record that already has a row id.
    if (id)
        columns.append(QStringLiteral("id"), *id);
    columns.append(QStringLiteral("user_id"), userId);
    columns.append(QStringLiteral("pack_id"), packId);
    columns.append(QStringLiteral("item_type"), itemType);
    columns.append(QStringLiteral("item_id"), itemId);
    columns.append(QStringLiteral("mistake_type"), mistakeType);
    columns.append(QStringLiteral("question"), question);
    columns.append(QStringLiteral("user_answer"), userAnswer);
    columns.append(QStringLiteral("correct_answer"), correctAnswer);
    columns.append(QStringLiteral("mistake_count"), mistakeCount);
    columns.append(QStringLiteral("last_mistake_at"), lastMistakeAt);
    // Stops at the table's last column; the joined word texts belong to words and have no place in
    // mistake_items.
    columns.append(QStringLiteral("resolved_at"), resolvedAt);
    return columns;
}
