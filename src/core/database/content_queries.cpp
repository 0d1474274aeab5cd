// Read-only content queries: the day's queues, packs, words, units and the
// phrase and sentence that go with a word.

#include "core/database/database_helper.h"

namespace {

// The content table of an item type, with the alias the queue queries use.
struct ContentTable
{
    // All three point at string literals, so they stay valid for the whole run. They are put
    // straight into the SQL text, where a ? cannot stand for a table name, and so must never be
    // filled from a caller's string.
    const char *table;
    const char *alias;
    const char *itemType;
};

// An item type that is neither "word" nor "phrase" falls through to sentences; there is no error
// for an unknown one.
ContentTable contentTableFor(const QString &itemType)
{
    if (itemType == QLatin1String("word"))
        return {"words", "w", "word"};
    if (itemType == QLatin1String("phrase"))
        return {"phrases", "ph", "phrase"};
    return {"sentences", "s", "sentence"};
}

// "%,art,%" matches "art" as a whole item of the comma-joined list. LIKE's own
// wildcards in the item are escaped, so "g7a_w001" does not also match "g7aXw001".
QString wholeItemPattern(const QString &item)
{
    QString escaped = item;
    // The backslash has to be doubled first. Done last, it would also double the ones just put
    // before % and _, and "a_b" would end as a\\_b, with the underscore a wildcard again.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    // The item must not be empty: it would give "%,,%", which matches an empty list once the
    // queries have put a comma on each side of it.
    return QStringLiteral("%,") + escaped + QStringLiteral(",%");
}

// The condition and its value that keep the words of one unit.
std::pair<QString, QVariantList> unitCondition(const QString &alias, const QString &itemType, const WordUnit &unit)
{
    // Empty text and no values go together: each ? added to the SQL needs exactly one value, or
    // the later values would bind to the wrong places.
    if (itemType != QLatin1String("word") || unit.isWholePack())
        return {};
    // This tests whether a unit number is given, not whether it is above zero, so unit 0 can be
    // asked for. A given number wins over the category.
    if (unit.unitNo)
        return {QStringLiteral(" AND %1.unit_no = ?").arg(alias), {*unit.unitNo}};
    return {QStringLiteral(" AND %1.category_id = ?").arg(alias), {unit.categoryId}};
}

} // namespace

QList<RowMap> DatabaseHelper::getTodayReviewItems(const QString &packId, const QString &itemType, int limit,
                                                  const WordUnit &unit)
{
    const ContentTable content = contentTableFor(itemType);
    // Words stay due while they are barely recognised, whatever their status.
    const bool isWord = itemType == QLatin1String("word");
    // The unit's value is bound between the pack ids and the time stamp, because %6 stands between
    // those placeholders in the SQL.
    const auto [inUnit, unitValues] = unitCondition(QLatin1String(content.alias), itemType, unit);
    // The brackets around the OR conditions keep the pack and unit limits in force for all of
    // them. Due dates are compared as text, so stored dates must have the same sortable form as
    // nowStamp(). Items with an empty date sort before the dated ones.
    const QString sql =
        QStringLiteral("SELECT %2.*, p.status FROM %1 %2 JOIN item_progress p ON %2.raw_id = p.item_id "
                       "AND p.pack_id = ? AND p.item_type = '%3' WHERE %2.pack_id = ?%6 AND ( p.status = 'learning' "
                       "OR p.status = 'familiar' OR (p.next_review_at != '' AND p.next_review_at <= ?)%4 ) "
                       "ORDER BY p.next_review_at ASC, %5p.wrong_count DESC LIMIT ?")
            .arg(QLatin1String(content.table), QLatin1String(content.alias), QLatin1String(content.itemType),
                 isWord ? QStringLiteral(" OR p.recognition_score < 3") : QString(),
                 isWord ? QStringLiteral("p.recognition_score ASC, ") : QString(), inUnit);
    // SQLite reads a negative LIMIT as none at all: that would be the whole pack.
    return database().select(sql, QVariantList{packId, packId} + unitValues
                                      + QVariantList{m_clock.nowStamp(), qMax(0, limit)});
}

QList<RowMap> DatabaseHelper::getTodayNewItems(const QString &packId, const QString &itemType, int limit,
                                               const WordUnit &unit)
{
    const ContentTable content = contentTableFor(itemType);
    const auto [inUnit, unitValues] = unitCondition(QLatin1String(content.alias), itemType, unit);
    // The pack and type tests on p belong in the ON part: in WHERE they would drop the items
    // without a progress row, which are the ones IFNULL reports as 'new'.
    const QString sql =
        QStringLiteral("SELECT %2.*, IFNULL(p.status, 'new') as status FROM %1 %2 LEFT JOIN item_progress p "
                       "ON %2.raw_id = p.item_id AND p.pack_id = ? AND p.item_type = '%3' WHERE %2.pack_id = ?%4 "
                       "AND (p.item_id IS NULL OR p.status = 'new') ORDER BY %2.id ASC LIMIT ?")
            .arg(QLatin1String(content.table), QLatin1String(content.alias), QLatin1String(content.itemType),
                 inUnit);
    return database().select(sql, QVariantList{packId, packId} + unitValues + QVariantList{qMax(0, limit)});
}

QList<LearningPack> DatabaseHelper::getAllLearningPacks()
{
    return parseRecords<LearningPack>(
        database().select(QStringLiteral("SELECT * FROM learning_packs ORDER BY sort_order ASC, id ASC")));
}

QList<Word> DatabaseHelper::getWordsByPack(const QString &packId)
{
    return parseRecords<Word>(database().select(
        QStringLiteral("SELECT * FROM words WHERE pack_id = ? ORDER BY unit_order ASC, word_order ASC, id ASC"),
        {packId}));
}

QStringList DatabaseHelper::getItemTexts(const QString &packId, const QString &itemType)
{
    QString sql;
    // Each query names its column "text", so one loop reads all three. A sentence with an empty
    // English text gives its sentence_zh instead.
    if (itemType == QLatin1String("word"))
        sql = QStringLiteral("SELECT word AS text FROM words WHERE pack_id = ? "
                             "ORDER BY unit_order ASC, word_order ASC, id ASC");
    else if (itemType == QLatin1String("phrase"))
        sql = QStringLiteral("SELECT phrase AS text FROM phrases WHERE pack_id = ? "
                             "ORDER BY unit_order ASC, phrase_order ASC, id ASC");
    else
        sql = QStringLiteral("SELECT IIF(sentence_en = '', sentence_zh, sentence_en) AS text FROM sentences "
                             "WHERE pack_id = ? ORDER BY unit_order ASC, sentence_order ASC, id ASC");
    QStringList texts;
    for (const RowMap &row : database().select(sql, {packId}))
        texts.append(row.value(QStringLiteral("text")).toString());
    return texts;
}

QList<RowMap> DatabaseHelper::getPackUnits(const QString &packId)
{
    // A word list without units (Ogden's is all unit 0) is divided by its
    // categories, in the order the list gives them.
    const bool hasUnits = !database()
                               .select(QStringLiteral("SELECT 1 FROM words WHERE pack_id = ? AND unit_no > 0 LIMIT 1"),
                                       {packId})
                               .isEmpty();
    if (!hasUnits) {
        // The rows carry unit_no 0 and an empty title, so the category has to be read from
        // category_id. With ids 1 to 3 in category B and 4 to 5 in A, B comes first with 3 words.
        // Words without a category are not counted.
        const auto categories = database().select(
            QStringLiteral("SELECT 0 AS unit_no, '' AS unit_title, category_id, COUNT(*) AS word_count FROM words "
                           "WHERE pack_id = ? AND category_id != '' GROUP BY category_id ORDER BY MIN(id) ASC"),
            {packId});
        if (!categories.isEmpty())
            return categories;
    }
    // Also reached when there are neither units nor categories: words that share unit 0 and one
    // title then form a single row. A pack without words gives an empty list.
    return database().select(QStringLiteral("SELECT unit_no, unit_title, COUNT(*) as word_count FROM words "
                                            "WHERE pack_id = ? GROUP BY unit_no, unit_title ORDER BY unit_no ASC"),
                             {packId});
}

QList<Word> DatabaseHelper::getStudiedWords(const QString &packId)
{
    // The inner join leaves out words that have no progress row. No order is asked for, so callers
    // must not rely on one.
    return parseRecords<Word>(database().select(
        QStringLiteral("SELECT w.* FROM words w JOIN item_progress p ON w.raw_id = p.item_id AND "
                       "p.pack_id = w.pack_id AND p.item_type = 'word' WHERE w.pack_id = ? AND p.status != 'new'"),
        {packId}));
}

std::optional<Phrase> DatabaseHelper::getRelatedPhraseForWord(const QString &packId, const QString &word,
                                                              const QString &rawId)
{
    // The list gets a comma at each end so that its first and last items match too: "art,cart"
    // becomes ",art,cart,", which holds ",art," but would not match for "car". A space after a
    // comma would prevent a match. Without an ORDER BY, SQLite chooses which of several matches is
    // returned.
    const auto rows = database().select(
        QStringLiteral("SELECT * FROM phrases WHERE pack_id = ? AND ((',' || related_words || ',') LIKE ? ESCAPE '\\' "
                       "OR (',' || related_word_ids || ',') LIKE ? ESCAPE '\\') LIMIT 1"),
        {packId, wholeItemPattern(word), wholeItemPattern(rawId)});
    if (rows.isEmpty())
        return std::nullopt;
    return Phrase::fromMap(rows.first());
}

std::optional<Sentence> DatabaseHelper::getRelatedSentenceForWord(const QString &packId, const QString &word,
                                                                  const QString &rawId)
{
    // The same match as in getRelatedPhraseForWord, by the word's text or by its id; a change to
    // the list format has to be made in both.
    const auto rows = database().select(
        QStringLiteral("SELECT * FROM sentences WHERE pack_id = ? AND ((',' || related_words || ',') LIKE ? ESCAPE '\\' "
                       "OR (',' || related_word_ids || ',') LIKE ? ESCAPE '\\') LIMIT 1"),
        {packId, wholeItemPattern(word), wholeItemPattern(rawId)});
    if (rows.isEmpty())
        return std::nullopt;
    return Sentence::fromMap(rows.first());
}

QStringList DatabaseHelper::getPackSpokenTexts(const QString &packId)
{
    QStringList texts;
    // A UNION takes its column names from the first SELECT, so the sentences arrive under "text"
    // as well. UNION ALL keeps duplicates, and an empty sentence_en comes through as an empty
    // string, with no fallback as in getItemTexts.
    for (const RowMap &row : database().select(
             QStringLiteral("SELECT phrase AS text FROM phrases WHERE pack_id = ? "
                            "UNION ALL SELECT sentence_en FROM sentences WHERE pack_id = ?"),
             {packId, packId}))
        texts.append(row.value(QStringLiteral("text")).toString());
    return texts;
}
