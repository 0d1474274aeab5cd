/*
 * Builds phrases from database rows and supplies the raw id fallback that sentences use too.
 */
#include "data/records/phrase.h"

#include "data/records/tables.h"

QString rawIdOrRowId(const RowReader &read, std::optional<qint64> rowId)
{
    // Tests whether the row id is present, not its value: id 12 offers "12" as the fallback, id 0
    // offers "0", and no id offers an empty text.
    return read.text("raw_id", rowId ? QString::number(*rowId) : QString());
}

Phrase Phrase::fromMap(const RowMap &row)
{
    const RowReader read(row, "Phrase", Tables::phrases());
    // Read before the initialiser because both .id and .rawId need it.
    const auto id = read.optionalInteger("id");
    return Phrase{
        .id = id,
        .packId = read.text("pack_id"),
        .rawId = rawIdOrRowId(read, id),
        .phrase = read.requiredText("phrase"),
        .meaningZh = read.text("meaning_zh"),
        .phonetic = read.text("phonetic"),
        .exampleEn = read.text("example_en"),
        .exampleZh = read.text("example_zh"),
        .usageNoteZh = read.text("usage_note_zh"),
        .relatedWords = read.text("related_words"),
        .grammarPoints = read.text("grammar_points"),
    };
}
