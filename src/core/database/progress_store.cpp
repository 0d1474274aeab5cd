// The learner's own rows: progress per item, the mistakes book, rewards and
// completed study days.

#include "core/database/database_helper.h"

namespace {

// addMistake and resolveMistake bind this value, while the list and count queries spell it as ''
// in their SQL; a change to one needs the other.
const QString kOpen; // resolved_at of an open mistake

} // namespace

// Returns the stored row, or inserts one with default values and returns that. The caller always
// gets a record that has a row behind it, which updateProgress relies on.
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

        // Only the key is given; every other field keeps the default that ItemProgress declares.
        ItemProgress fresh{.packId = packId, .itemType = itemType, .itemId = itemId};
        // The new row's id is put into the record, so the caller holds the same identity a later
        // read would give.
        fresh.id = db.insert(QStringLiteral("item_progress"), fresh.toMap());
        return fresh;
    });
}

// Writes every column of the record except the owner, so the caller should pass a complete record,
// as read from getOrCreateProgress. The row is found by pack, type and item; if there is none,
// nothing is written and no row is created.
void DatabaseHelper::updateProgress(const ItemProgress &progress)
{
    // The row keeps its owner: a sync may have handed it to the account since it was read.
    const Columns columns = progress.toMap();
    QStringList assignments;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        if (name == QLatin1String("user_id"))
            continue;
        // Column names become part of the SQL text, so they must come from toMap and not from
        // input; the values are bound. Columns status and review_count, for example, give "status
        // = ?, review_count = ?".
        assignments.append(name + QStringLiteral(" = ?"));
        values.append(value);
    }
    // The placeholders of SET come before those of WHERE, so the three key values must follow the
    // column values.
    database().execute(QStringLiteral("UPDATE item_progress SET %1 WHERE pack_id = ? AND item_type = ? AND item_id = ?")
                           .arg(assignments.join(QStringLiteral(", "))),
                       values + QVariantList{progress.packId, progress.itemType, progress.itemId});
}

// Keeps one open row per item and mistake type: a repeat raises its count, and a mistake made
// after the earlier one was resolved goes in as a new row. Look-up and write share a transaction,
// so the count is raised from the value just read.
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
        // A stored count of 2 becomes 3, whatever count the passed mistake carries. Only the
        // count, the time and the learner's latest answer change; the other columns stay as first
        // recorded.
        db.execute(QStringLiteral("UPDATE mistake_items SET mistake_count = ?, last_mistake_at = ?, user_answer = ? "
                                  "WHERE id = ?"),
                   {existing.mistakeCount + 1, mistake.lastMistakeAt, mistake.userAnswer, *existing.id});
    });
}

// Stamps the open row with the current time and keeps it in the table. Because only open rows
// match, a second call finds nothing and leaves the first stamp alone.
void DatabaseHelper::resolveMistake(const QString &packId, const QString &itemId, const QString &mistakeType,
                                    const QString &itemType)
{
    database().execute(QStringLiteral("UPDATE mistake_items SET resolved_at = ? WHERE pack_id = ? AND item_type = ? "
                                      "AND item_id = ? AND mistake_type = ? AND resolved_at = ?"),
                       {m_clock.nowStamp(), packId, itemType, itemId, mistakeType, kOpen});
}

QList<Mistake> DatabaseHelper::getActiveMistakes(const QString &packId, int limit,
                                                 const std::optional<MistakeCursor> &after)
{
    // Newest first with the id breaking ties, so a page can continue exactly
    // where the last one ended even while new mistakes arrive at the top.
    QVariantList params{packId};
    QString continuation;
    if (after) {
        // Takes up strictly after the cursor in the ORDER BY below, so both must change together.
        // With rows (10:05, id 9), (10:05, id 7) and (10:01, id 8) and a limit of 2, the first
        // page ends at id 7; the next admits only id 8, since 9 is not below 7.
        continuation = QStringLiteral(" AND (m.last_mistake_at < ? OR (m.last_mistake_at = ? AND m.id < ?))");
        params += QVariantList{after->lastMistakeAt, after->lastMistakeAt, after->id};
    }
    // SQLite reads a negative LIMIT as no limit. The limit is appended last because its
    // placeholder follows those of the pack and the cursor.
    params.append(limit < 0 ? -1 : limit);
    // Each join also tests the item type, so a row takes texts from one content table only. They
    // are left joins so that a mistake whose item is no longer in the pack's content is still
    // listed, with null texts.
    const auto rows = database().select(
        // The item's own texts, whatever its type: a phrase or a sentence shows
        // its English and Chinese like a word. A sentence without English shows its Chinese.
        QStringLiteral(
            "SELECT m.*, "
            "CASE m.item_type WHEN 'word' THEN w.word WHEN 'phrase' THEN ph.phrase "
            "WHEN 'sentence' THEN IIF(s.sentence_en = '', s.sentence_zh, s.sentence_en) END AS word, "
            "CASE m.item_type WHEN 'word' THEN w.meaning_zh_cn WHEN 'phrase' THEN ph.meaning_zh "
            "WHEN 'sentence' THEN s.sentence_zh END AS meaning_zh_cn, "
            "CASE m.item_type WHEN 'word' THEN w.phonetic_us WHEN 'phrase' THEN ph.phonetic END AS phonetic_us, "
            "CASE m.item_type WHEN 'word' THEN w.example_en WHEN 'phrase' THEN ph.example_en END AS example_en, "
            "CASE m.item_type WHEN 'word' THEN w.example_zh_cn WHEN 'phrase' THEN ph.example_zh END AS example_zh_cn, "
            "w.meaning_zh_tw, w.example_zh_tw "
            "FROM mistake_items m "
            "LEFT JOIN words w ON m.item_type = 'word' AND w.pack_id = m.pack_id AND w.raw_id = m.item_id "
            "LEFT JOIN phrases ph ON m.item_type = 'phrase' AND ph.pack_id = m.pack_id AND ph.raw_id = m.item_id "
            "LEFT JOIN sentences s ON m.item_type = 'sentence' AND s.pack_id = m.pack_id AND s.raw_id = m.item_id "
            "WHERE m.pack_id = ? AND m.resolved_at = ''%1 ORDER BY m.last_mistake_at DESC, m.id DESC LIMIT ?")
            .arg(continuation),
        params);
    QList<Mistake> mistakes;
    mistakes.reserve(rows.size());
    for (const RowMap &row : rows)
        mistakes.append(Mistake::fromMap(row));
    return mistakes;
}

// Uses the same pack and open conditions as getActiveMistakes, but needs no item texts and so
// skips the joins.
int DatabaseHelper::countActiveMistakes(const QString &packId)
{
    return int(count(QStringLiteral("SELECT COUNT(*) FROM mistake_items WHERE pack_id = ? AND resolved_at = ''"),
                     {packId}));
}

QStringList DatabaseHelper::getFavoriteItemIds(const QString &packId, const QString &itemType)
{
    QStringList ids;
    for (const RowMap &row : database().select(QStringLiteral("SELECT item_id FROM item_progress WHERE user_id = ? "
                                                              "AND pack_id = ? AND item_type = ? AND is_favorite = 1"),
                                               {QStringLiteral("default"), packId, itemType}))
        ids.append(row.value(QStringLiteral("item_id")).toString());
    // The query has no ORDER BY, so callers must not rely on the order of the ids.
    return ids;
}

// Makes no look-up for a reward already stored; a caller that wants each reward once has to check,
// or leave it to the table's constraints.
void DatabaseHelper::addReward(const Reward &reward)
{
    database().insert(QStringLiteral("rewards"), reward.toMap());
}

QList<Reward> DatabaseHelper::getRewards()
{
    QList<Reward> rewards;
    // Sorts by the stored stamp, so newest first holds as long as the stamps compare in time
    // order.
    for (const RowMap &row : database().select(QStringLiteral("SELECT * FROM rewards ORDER BY unlocked_at DESC")))
        rewards.append(Reward::fromMap(row));
    return rewards;
}

// The ended_at stored here is what hasStudySessionOn later matches.
void DatabaseHelper::addStudySession(const StudySession &session)
{
    database().insert(QStringLiteral("study_sessions"), session.toMap());
}

bool DatabaseHelper::hasStudySessionOn(const QString &packId, const QString &date)
{
    // The first ten characters of a stamp "yyyy-MM-ddTHH:mm:ss" are its date, so a session that
    // runs past midnight counts for the day it ended. One matching row is enough, hence the LIMIT.
    return !database()
                .select(QStringLiteral("SELECT 1 FROM study_sessions WHERE pack_id = ? AND SUBSTR(ended_at, 1, 10) = ? "
                                       "LIMIT 1"),
                        {packId, date})
                .isEmpty();
}
