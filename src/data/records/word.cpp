/*
 * Turns one row of `words` into a Word value, reading through a RowReader that is given the
 * table's schema. The synonyms arrive as one text column and leave as a list.
 */
#include "data/records/word.h"

#include "data/records/tables.h"

Word Word::fromMap(const RowMap &row)
{
    const RowReader read(row, "Word", Tables::words());
    // C++ requires these initialisers to follow the order in which Word declares its members.
    return Word{
        .packId = read.text("pack_id"),
        .rawId = read.text("raw_id"),
        .word = read.requiredText("word"),
        .categoryId = read.text("category_id"),
        .meaningZhCn = read.text({"meaning_zh_cn", "meaning_zh"}),
        .meaningZhTw = read.text("meaning_zh_tw"),
        .phoneticUs = read.text({"phonetic_us", "phonetic"}),
        .phoneticUk = read.text("phonetic_uk"),
        .en = read.text("en"),
        .exampleEn = read.text("example_en"),
        .exampleZhCn = read.text({"example_zh_cn", "example_zh"}),
        .exampleZhTw = read.text("example_zh_tw"),
        .coreSense = read.text("core_sense"),
        .synonyms = splitListColumn(read.text("synonyms")),
    };
}
