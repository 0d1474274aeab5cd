// Read-only content queries: the day's queues, packs, words, units and the
// phrase and sentence that go with a word.

#include "core/database/database_helper.h"

namespace {

// The content table of an item type, with the alias the queue queries use.
struct ContentTable
{
    const char *table;
    const char *alias;
    const char *itemType;
};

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
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QStringLiteral("%,") + escaped + QStringLiteral(",%");
}

} // namespace

QList<RowMap> DatabaseHelper::getTodayReviewItems(const QString &packId, const QString &itemType, int limit)
{
    const ContentTable content = contentTableFor(itemType);
    // Words stay due while they are barely recognised, whatever their status.
    const bool isWord = itemType == QLatin1String("word");
    const QString sql =
        QStringLiteral("SELECT %2.*, p.status FROM %1 %2 JOIN item_progress p ON %2.raw_id = p.item_id "
                       "AND p.pack_id = ? AND p.item_type = '%3' WHERE %2.pack_id = ? AND ( p.status = 'learning' "
                       "OR p.status = 'familiar' OR (p.next_review_at != '' AND p.next_review_at <= ?)%4 ) "
                       "ORDER BY p.next_review_at ASC, %5p.wrong_count DESC LIMIT ?")
            .arg(QLatin1String(content.table), QLatin1String(content.alias), QLatin1String(content.itemType),
                 isWord ? QStringLiteral(" OR p.recognition_score < 3") : QString(),
                 isWord ? QStringLiteral("p.recognition_score ASC, ") : QString());
    // SQLite reads a negative LIMIT as none at all: that would be the whole pack.
    return database().select(sql, {packId, packId, m_clock.nowStamp(), qMax(0, limit)});
}

QList<RowMap> DatabaseHelper::getTodayNewItems(const QString &packId, const QString &itemType, int limit)
{
    const ContentTable content = contentTableFor(itemType);
    const QString sql =
        QStringLiteral("SELECT %2.*, IFNULL(p.status, 'new') as status FROM %1 %2 LEFT JOIN item_progress p "
                       "ON %2.raw_id = p.item_id AND p.pack_id = ? AND p.item_type = '%3' WHERE %2.pack_id = ? "
                       "AND (p.item_id IS NULL OR p.status = 'new') ORDER BY %2.id ASC LIMIT ?")
            .arg(QLatin1String(content.table), QLatin1String(content.alias), QLatin1String(content.itemType));
    return database().select(sql, {packId, packId, qMax(0, limit)});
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

QList<RowMap> DatabaseHelper::getPackUnits(const QString &packId)
{
    return database().select(QStringLiteral("SELECT unit_no, unit_title, COUNT(id) as word_count FROM words "
                                            "WHERE pack_id = ? GROUP BY unit_no, unit_title ORDER BY unit_no ASC"),
                             {packId});
}

QList<Word> DatabaseHelper::getStudiedWords(const QString &packId)
{
    return parseRecords<Word>(database().select(
        QStringLiteral("SELECT w.* FROM words w JOIN item_progress p ON w.raw_id = p.item_id AND "
                       "p.pack_id = w.pack_id AND p.item_type = 'word' WHERE w.pack_id = ? AND p.status != 'new'"),
        {packId}));
}

std::optional<Phrase> DatabaseHelper::getRelatedPhraseForWord(const QString &packId, const QString &word,
                                                              const QString &rawId)
{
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
    const auto rows = database().select(
        QStringLiteral("SELECT * FROM sentences WHERE pack_id = ? AND ((',' || related_words || ',') LIKE ? ESCAPE '\\' "
                       "OR (',' || related_word_ids || ',') LIKE ? ESCAPE '\\') LIMIT 1"),
        {packId, wholeItemPattern(word), wholeItemPattern(rawId)});
    if (rows.isEmpty())
        return std::nullopt;
    return Sentence::fromMap(rows.first());
}
