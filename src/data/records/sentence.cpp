/*
 * Builds sentences from database rows, borrowing the raw id fallback declared in phrase.h.
 */
#include "data/records/sentence.h"

#include "data/records/phrase.h"
#include "data/records/tables.h"

Sentence Sentence::fromMap(const RowMap &row)
{
    const RowReader read(row, "Sentence", Tables::sentences());
    const auto id = read.optionalInteger("id");
    // No column is read as required here, unlike the phrase text in Phrase::fromMap, so a caller
    // may receive empty texts.
    return Sentence{
        .id = id,
        .packId = read.text("pack_id"),
        .rawId = rawIdOrRowId(read, id),
        .sentenceEn = read.text("sentence_en"),
        .sentenceZh = read.text("sentence_zh"),
        .relatedWords = read.text("related_words"),
        .relatedPhrases = read.text("related_phrases"),
        .grammarPoints = read.text("grammar_points"),
        .sentenceType = read.text("sentence_type"),
    };
}
