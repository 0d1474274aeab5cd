// The learner's figures. All read-only; none of them filters by user id.

#include "core/database/database_helper.h"

#include <QDate>
#include <QHash>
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

    // Every progress figure from one pass over the status index (it holds the
    // scores too, so no row of the table is read): a few sums per type and
    // status, added up here. The averages cover studied words only and stay 0
    // when there is none.
    sqlite::Statement groups = database().prepare(QStringLiteral(
        "SELECT item_type, status, COUNT(*), SUM(is_favorite = 1), SUM(recognition_score), SUM(listening_score), "
        "SUM(meaning_score), SUM(spelling_score) FROM item_progress WHERE pack_id = ? GROUP BY item_type, status"));
    groups.bind(1, packId);
    qint64 scoreSums[4] = {0, 0, 0, 0};
    while (groups.step()) {
        const QString type = groups.column(0).toString();
        const QString status = groups.column(1).toString();
        const bool studied = status != QLatin1String("new");
        const int rows = int(groups.column(2).toLongLong());
        if (type == QLatin1String("word")) {
            stats.favorites += int(groups.column(3).toLongLong());
            if (!studied)
                continue;
            stats.studied += rows;
            if (status == QLatin1String("mastered"))
                stats.mastered += rows;
            else if (status == QLatin1String("learning"))
                stats.reviewing += rows;
            for (int i = 0; i < 4; ++i)
                scoreSums[i] += groups.column(4 + i).toLongLong();
        } else if (studied && type == QLatin1String("phrase")) {
            stats.phraseStudied += rows;
        } else if (studied && type == QLatin1String("sentence")) {
            stats.sentenceStudied += rows;
        }
    }
    if (stats.studied > 0) {
        stats.recognitionAvg = double(scoreSums[0]) / stats.studied;
        stats.listeningAvg = double(scoreSums[1]) / stats.studied;
        stats.meaningAvg = double(scoreSums[2]) / stats.studied;
        stats.spellingAvg = double(scoreSums[3]) / stats.studied;
    }
    return stats;
}

QList<CategoryMastery> DatabaseHelper::getMasteryByCategories(const QString &packId)
{
    // Two aggregates instead of a look-up per word: the totals from the
    // category index alone, the mastered words from the progress rows that are
    // mastered (a fraction of a large pack).
    QHash<QString, qint64> mastered;
    for (const RowMap &row : database().select(
             // CROSS JOIN keeps the mastered rows outside: the planner would
             // otherwise walk every word of the pack and look each one up.
             QStringLiteral("SELECT w.category_id, COUNT(*) AS mastered FROM item_progress p "
                            "CROSS JOIN words w INDEXED BY words_by_item ON w.pack_id = p.pack_id "
                            "AND w.raw_id = p.item_id "
                            "WHERE p.pack_id = ? AND p.item_type = 'word' AND p.status = 'mastered' "
                            "GROUP BY w.category_id"),
             {packId}))
        mastered.insert(row.value(QStringLiteral("category_id")).toString(),
                        row.value(QStringLiteral("mastered")).toLongLong());
    QList<CategoryMastery> result;
    for (const RowMap &row : database().select(QStringLiteral("SELECT category_id, COUNT(*) AS total FROM words "
                                                              "WHERE pack_id = ? GROUP BY category_id"),
                                               {packId})) {
        const QVariant category = row.value(QStringLiteral("category_id"));
        const qint64 total = row.value(QStringLiteral("total")).toLongLong();
        // Two owners' rows of one word (a sync half done) count it once at most.
        const qint64 done = qMin(total, mastered.value(category.toString()));
        result.append({category.isValid() ? category.toString() : QStringLiteral("default"),
                       total < 1 ? 0.0 : double(done) / double(total)});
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
