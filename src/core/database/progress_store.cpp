// The learner's own rows: progress per item, the mistakes book, rewards and
// completed study days.

#include "core/database/database_helper.h"

namespace {

const QString kOpen; // resolved_at of an open mistake

} // namespace

ItemProgress DatabaseHelper::getOrCreateProgress(const QString &packId, const QString &itemType,
                                                 const QString &itemId)
{
    // The look-up and the insert are one step: nothing can add the row in between.
    return transaction([&] {
        sqlite::Connection &db = database();
        // Whoever owns the row (anonymous or the synced account), it is the learner's one row.
        const auto rows = db.select(QStringLiteral("SELECT * FROM item_progress WHERE pack_id = ? AND item_type = ? "
                                                   "AND item_id = ? LIMIT 1"),
                                    {packId, itemType, itemId});
        if (!rows.isEmpty())
            return ItemProgress::fromMap(rows.first());

        ItemProgress fresh{.packId = packId, .itemType = itemType, .itemId = itemId};
        fresh.id = db.insert(QStringLiteral("item_progress"), fresh.toMap());
        return fresh;
    });
}

void DatabaseHelper::updateProgress(const ItemProgress &progress)
{
    // The row keeps its owner: a sync may have handed it to the account since it was read.
    const Columns columns = progress.toMap();
    QStringList assignments;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        if (name == QLatin1String("user_id"))
            continue;
        assignments.append(name + QStringLiteral(" = ?"));
        values.append(value);
    }
    database().execute(QStringLiteral("UPDATE item_progress SET %1 WHERE pack_id = ? AND item_type = ? AND item_id = ?")
                           .arg(assignments.join(QStringLiteral(", "))),
                       values + QVariantList{progress.packId, progress.itemType, progress.itemId});
}

void DatabaseHelper::addMistake(const Mistake &mistake)
{
    transaction([&] {
        sqlite::Connection &db = database();
        const auto open = db.select(QStringLiteral("SELECT * FROM mistake_items WHERE pack_id = ? AND item_type = ? "
                                                   "AND item_id = ? AND mistake_type = ? AND resolved_at = ? LIMIT 1"),
                                    {mistake.packId, mistake.itemType, mistake.itemId, mistake.mistakeType, kOpen});
        if (open.isEmpty()) {
            db.insert(QStringLiteral("mistake_items"), mistake.toMap());
            return;
        }
        const Mistake existing = Mistake::fromMap(open.first());
        db.execute(QStringLiteral("UPDATE mistake_items SET mistake_count = ?, last_mistake_at = ?, user_answer = ? "
                                  "WHERE id = ?"),
                   {existing.mistakeCount + 1, mistake.lastMistakeAt, mistake.userAnswer, *existing.id});
    });
}

void DatabaseHelper::resolveMistake(const QString &packId, const QString &itemId, const QString &mistakeType)
{
    database().execute(QStringLiteral("UPDATE mistake_items SET resolved_at = ? WHERE pack_id = ? AND item_type = ? "
                                      "AND item_id = ? AND mistake_type = ? AND resolved_at = ?"),
                       {m_clock.nowStamp(), packId, QStringLiteral("word"), itemId, mistakeType, kOpen});
}

QList<Mistake> DatabaseHelper::getActiveMistakes(const QString &packId)
{
    const auto rows = database().select(
        QStringLiteral("SELECT m.*, w.word, w.meaning_zh_cn, w.phonetic_us, w.example_en, w.example_zh_cn, "
                       "w.meaning_zh_tw, w.example_zh_tw "
                       "FROM mistake_items m LEFT JOIN words w ON m.item_id = w.raw_id AND w.pack_id = m.pack_id "
                       "AND m.item_type = 'word' WHERE m.pack_id = ? AND m.resolved_at = '' "
                       "ORDER BY m.last_mistake_at DESC"),
        {packId});
    QList<Mistake> mistakes;
    mistakes.reserve(rows.size());
    for (const RowMap &row : rows)
        mistakes.append(Mistake::fromMap(row));
    return mistakes;
}

void DatabaseHelper::addReward(const Reward &reward)
{
    database().insert(QStringLiteral("rewards"), reward.toMap());
}

QList<Reward> DatabaseHelper::getRewards()
{
    QList<Reward> rewards;
    for (const RowMap &row : database().select(QStringLiteral("SELECT * FROM rewards ORDER BY unlocked_at DESC")))
        rewards.append(Reward::fromMap(row));
    return rewards;
}

void DatabaseHelper::addStudySession(const StudySession &session)
{
    database().insert(QStringLiteral("study_sessions"), session.toMap());
}

bool DatabaseHelper::hasStudySessionOn(const QString &packId, const QString &date)
{
    return !database()
                .select(QStringLiteral("SELECT 1 FROM study_sessions WHERE pack_id = ? AND SUBSTR(ended_at, 1, 10) = ? "
                                       "LIMIT 1"),
                        {packId, date})
                .isEmpty();
}
