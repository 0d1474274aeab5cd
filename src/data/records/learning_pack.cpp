/*
 * Builds a pack from a row of learning_packs, taking only the columns the struct holds and leaving
 * the rest of the schema unread.
 */
#include "data/records/learning_pack.h"

#include "data/records/tables.h"

LearningPack LearningPack::fromMap(const RowMap &row)
{
    const RowReader read(row, "LearningPack", Tables::learningPacks());
    // Only pack_id is required, since it identifies the pack.
    return LearningPack{
        .packId = read.requiredText("pack_id"),
        .title = read.text("title"),
        .subtitle = read.text("subtitle"),
        .coverIcon = read.text("cover_icon", QStringLiteral("📚")),
        .wordCount = int(read.integer("word_count", 0)),
        .phraseCount = int(read.integer("phrase_count", 0)),
        .sentenceCount = int(read.integer("sentence_count", 0)),
    };
}
