// The learner's figures. All read-only; none of them filters by user id.

#include "core/database/database_helper.h"

#include <QDate>
#include <QSet>

qint64 DatabaseHelper::count(const QString &sql, const QVariantList &params)
{
    const auto rows = database().select(sql, params);
    if (rows.isEmpty() || rows.first().isEmpty())
        return 0;
    return rows.first().first().toLongLong(); // null counts as 0
}

StudyStatistics DatabaseHelper::getStudyStatistics(const QString &packId)
{
    const auto contentCount = [&](const char *table) {
        return int(count(QStringLiteral("SELECT COUNT(*) as count FROM %1 WHERE pack_id = ?").arg(QLatin1String(table)),
                          {packId}));
    };

    StudyStatistics stats;
    stats.total = contentCount("words");
    stats.phraseTotal = contentCount("phrases");
    stats.sentenceTotal = contentCount("sentences");

    // Every progress figure in one pass over the pack's rows (a large pack has
    // tens of thousands); the averages cover studied words only and are null
    // when there is none.
    const auto rows = database().select(
        QStringLiteral("SELECT "
                       "SUM(item_type = 'word' AND status != 'new') as studied, "
                       "SUM(item_type = 'word' AND status = 'mastered') as mastered, "
                       "SUM(item_type = 'word' AND status = 'learning') as reviewing, "
                       "SUM(item_type = 'word' AND is_favorite = 1) as favorites, "
                       "SUM(item_type = 'phrase' AND status != 'new') as phrase_studied, "
                       "SUM(item_type = 'sentence' AND status != 'new') as sentence_studied, "
                       "AVG(CASE WHEN item_type = 'word' AND status != 'new' THEN recognition_score END) as recognition, "
                       "AVG(CASE WHEN item_type = 'word' AND status != 'new' THEN listening_score END) as listening, "
                       "AVG(CASE WHEN item_type = 'word' AND status != 'new' THEN meaning_score END) as meaning, "
                       "AVG(CASE WHEN item_type = 'word' AND status != 'new' THEN spelling_score END) as spelling "
                       "FROM item_progress WHERE pack_id = ?"),
        {packId});
    if (rows.isEmpty())
        return stats;
    const RowMap &row = rows.first();
    const auto number = [&row](const char *key) { return row.value(QLatin1String(key)).toLongLong(); };
    stats.studied = int(number("studied"));
    stats.mastered = int(number("mastered"));
    stats.reviewing = int(number("reviewing"));
    stats.favorites = int(number("favorites"));
    stats.phraseStudied = int(number("phrase_studied"));
    stats.sentenceStudied = int(number("sentence_studied"));
    if (row.value(QStringLiteral("recognition")).isValid()) {
        stats.recognitionAvg = row.value(QStringLiteral("recognition")).toDouble();
        stats.listeningAvg = row.value(QStringLiteral("listening")).toDouble();
        stats.meaningAvg = row.value(QStringLiteral("meaning")).toDouble();
        stats.spellingAvg = row.value(QStringLiteral("spelling")).toDouble();
    }
    return stats;
}

QList<CategoryMastery> DatabaseHelper::getMasteryByCategories(const QString &packId)
{
    const auto rows = database().select(
        QStringLiteral("SELECT w.category_id, COUNT(w.id) as total, SUM(CASE WHEN p.status = 'mastered' THEN 1 "
                       "ELSE 0 END) as mastered FROM words w LEFT JOIN item_progress p ON w.raw_id = p.item_id "
                       "AND p.pack_id = w.pack_id AND p.item_type = 'word' WHERE w.pack_id = ? "
                       "GROUP BY w.category_id"),
        {packId});
    QList<CategoryMastery> result;
    for (const RowMap &row : rows) {
        const QVariant category = row.value(QStringLiteral("category_id"));
        const qint64 total = row.value(QStringLiteral("total")).toLongLong();
        const qint64 mastered = row.value(QStringLiteral("mastered")).toLongLong();
        result.append({category.isValid() ? category.toString() : QStringLiteral("default"),
                       total < 1 ? 0.0 : double(mastered) / double(total)});
    }
    return result;
}

WeeklyStats DatabaseHelper::getWeeklyStats(const QString &packId)
{
    const QString since = TimeStamp::format(m_clock.now() - std::chrono::seconds(604800));
    const QVariantList params{packId, since};

    WeeklyStats week;
    week.daysStudied = int(count(QStringLiteral("SELECT COUNT(DISTINCT SUBSTR(started_at, 1, 10)) as count FROM "
                                                 "study_sessions WHERE pack_id = ? AND started_at >= ?"),
                                  params));
    week.newWordsCount = int(count(QStringLiteral("SELECT COUNT(*) as count FROM item_progress WHERE pack_id = ? "
                                                   "AND item_type = 'word' AND last_studied_at >= ? AND "
                                                   "review_count = 1"),
                                    params));
    week.reviewCount = int(count(QStringLiteral("SELECT SUM(studied_words_count) as count FROM study_sessions "
                                                 "WHERE pack_id = ? AND started_at >= ? AND session_type != 'card'"),
                                  params));

    const auto answers = database().select(QStringLiteral("SELECT SUM(correct_count) as correct, SUM(correct_count + "
                                                          "wrong_count) as total FROM study_sessions WHERE "
                                                          "pack_id = ? AND started_at >= ?"),
                                           params);
    const qint64 total = answers.isEmpty() ? 0 : answers.first().value(QStringLiteral("total")).toLongLong();
    const qint64 correct = answers.isEmpty() ? 0 : answers.first().value(QStringLiteral("correct")).toLongLong();
    week.accuracy = total < 1 ? 100.0 : double(correct) / double(total) * 100.0;

    QStringList words;
    for (const RowMap &row : database().select(
             QStringLiteral("SELECT w.word, COUNT(m.id) as count FROM mistake_items m JOIN words w ON "
                            "m.item_id = w.raw_id AND w.pack_id = m.pack_id AND m.item_type = 'word' WHERE "
                            "m.pack_id = ? AND m.last_mistake_at >= ? GROUP BY w.id ORDER BY count DESC LIMIT 3"),
             params))
        words.append(row.value(QStringLiteral("word")).toString());
    week.commonMistakes = words.isEmpty() ? QStringLiteral("无") : words.join(QStringLiteral(", "));
    return week;
}

int DatabaseHelper::getGlobalConsecutiveDays()
{
    QSet<QDate> days;
    for (const RowMap &row : database().select(QStringLiteral(
             "SELECT DISTINCT SUBSTR(started_at, 1, 10) as date FROM study_sessions ORDER BY date DESC"))) {
        // A start that is not a date (an empty one from an old file) has no day to count.
        const QDate day = QDate::fromString(row.value(QStringLiteral("date")).toString(), Qt::ISODate);
        if (day.isValid())
            days.insert(day);
    }
    // Count back by calendar days in local time; a streak lives on through the
    // day after the last study day.
    QDate day = m_clock.nowLocal().date();
    if (!days.contains(day))
        day = day.addDays(-1);
    int streak = 0;
    while (days.contains(day)) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}
