#pragma once

#include "core/database/sqlite.h"
#include "core/database/statistics.h"
#include "core/time_stamp.h"
#include "data/records/item_progress.h"
#include "data/records/learning_pack.h"
#include "data/records/mistake.h"
#include "data/records/phrase.h"
#include "data/records/reward.h"
#include "data/records/sentence.h"
#include "data/records/study_session.h"
#include "data/records/tables.h"
#include "data/records/word.h"

#include <QMutex>
#include <QString>

#include <optional>
#include <type_traits>

// Part of a pack's words: a textbook unit by number, or, in a pack without
// units, one word category.
struct WordUnit
{
    std::optional<int> unitNo;
    QString categoryId;

    bool isWholePack() const { return !unitNo && categoryId.isEmpty(); }
};

// The single gateway to the learner's database file. Its API is synchronous and
// runs on the database worker thread; the app reaches it through
// DatabaseExecutor, never on the UI thread.
class DatabaseHelper
{
public:
    static constexpr int kSchemaVersion = 3;

    // The process-wide helper over <AppDataLocation>/databases/lumora.db.
    static DatabaseHelper &instance();

    explicit DatabaseHelper(QString path, const Clock &clock = Clock::system());
    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    const QString &path() const { return m_path; }
    const Clock &clock() const { return m_clock; }

    // The open database, opened (created or migrated) on first use. A failed
    // open throws DatabaseError and is tried again on the next call.
    sqlite::Connection &database();

    // True once the file holds at least one learning pack.
    bool isDatabaseInitialized();

    // Runs fn as one transaction, on the database thread: committed when fn
    // returns, rolled back when it throws (the error goes on to the caller).
    // Inside another transaction it is a savepoint of that one. One answer or
    // one day's completion is written through here, so a kill leaves all of it
    // or none.
    template<typename Fn>
    auto transaction(Fn &&fn) -> std::invoke_result_t<Fn &>
    {
        sqlite::Transaction transaction(database());
        if constexpr (std::is_void_v<std::invoke_result_t<Fn &>>) {
            fn();
            transaction.commit();
        } else {
            auto result = fn();
            transaction.commit();
            return result;
        }
    }

    // ---- Built-in packs ----

    // Where the asset files are read from: "<root>/assets/words.json" and so on.
    // The app reads its Qt resources (":/"); tests point it at small fixtures.
    void setAssetRoot(const QString &root) { m_assetRoot = root; }
    const QString &assetRoot() const { return m_assetRoot; }

    // Writes the pack catalogue and the content of every built-in pack that is
    // not complete yet, in one transaction: each pack with its counts, so a pack
    // left empty by an interrupted import is filled by the next call, and a
    // complete one is not read again. The learner's own tables are never
    // touched. A pack whose files are missing or damaged is logged and left with
    // fewer items; only a failure of the catalogue itself throws. Runs at every
    // start; with every pack complete it is one query. With `only`, the catalogue
    // and that one pack: a first start shows the learner's pack before the rest.
    void loadBuiltinLearningPacks(const std::optional<QString> &only = std::nullopt);

    // ---- Progress, mistakes and rewards ----

    ItemProgress getOrCreateProgress(const QString &packId, const QString &itemType, const QString &itemId);
    void updateProgress(const ItemProgress &progress);
    void addMistake(const Mistake &mistake);
    void resolveMistake(const QString &packId, const QString &itemId, const QString &mistakeType,
                        const QString &itemType = QStringLiteral("word"));
    // Where a page of the open mistakes continues: after this row of the
    // newest-first order.
    struct MistakeCursor
    {
        QString lastMistakeAt;
        qint64 id = 0;
    };
    // A pack's open mistakes, newest first, with their item's texts; `limit`
    // rows (all when negative) that come after `after`.
    QList<Mistake> getActiveMistakes(const QString &packId, int limit = -1,
                                     const std::optional<MistakeCursor> &after = std::nullopt);
    int countActiveMistakes(const QString &packId);
    // The ids of a pack's items of one type that the learner marked as favourite.
    QStringList getFavoriteItemIds(const QString &packId, const QString &itemType);
    void addReward(const Reward &reward);
    QList<Reward> getRewards();
    void addStudySession(const StudySession &session);
    // True when the pack has a study session that ended on the date ("yyyy-MM-dd").
    bool hasStudySessionOn(const QString &packId, const QString &date);

    // ---- Cloud sync ----

    enum class SyncedTable { Progress, Mistakes, Sessions };
    static const TableSchema &syncedTable(SyncedTable table);

    // One local write of a sync: an insert (no `seen`), or an overwrite of the
    // row `seen` that is skipped when that row changed since it was read.
    struct SyncedRowWrite
    {
        std::optional<RowMap> seen;
        Columns values;
    };

    // Every row of the table, whoever owns it, oldest first.
    QList<RowMap> getSyncRows(SyncedTable table);
    // Applies the writes in one transaction; returns how many took effect. An
    // overwritten row replaces another row of the same item; an insert never
    // replaces a row.
    int applySyncedRows(SyncedTable table, const QList<SyncedRowWrite> &writes);
    // Hands every progress, mistake and session row to the account (a row of the
    // same item that the account already has is replaced).
    void assignRowsToAccount(const QString &userId);
    // Logging out keeps the learner's rows on the device as the anonymous user's.
    void releaseRowsOfAccount(const QString &userId);

    // ---- Daily queues and content ----

    // Item type "word", "phrase", anything else means sentences. Rows carry every
    // content column plus `status`. A unit narrows words to that unit.
    QList<RowMap> getTodayReviewItems(const QString &packId, const QString &itemType, int limit,
                                      const WordUnit &unit = {});
    QList<RowMap> getTodayNewItems(const QString &packId, const QString &itemType, int limit,
                                   const WordUnit &unit = {});
    QList<LearningPack> getAllLearningPacks();
    QList<Word> getWordsByPack(const QString &packId);
    // The English texts of a pack's items of one type, in pack order: what a
    // choice between items of that type offers.
    QStringList getItemTexts(const QString &packId, const QString &itemType);
    // One row per unit: `unit_no`, `unit_title`, `word_count`, and `category_id`
    // when the pack has no units and its word categories stand in for them.
    QList<RowMap> getPackUnits(const QString &packId);
    QList<Word> getStudiedWords(const QString &packId);
    // The English texts of the pack's phrases and sentences, in pack order.
    QStringList getPackSpokenTexts(const QString &packId);
    std::optional<Phrase> getRelatedPhraseForWord(const QString &packId, const QString &word, const QString &rawId);
    std::optional<Sentence> getRelatedSentenceForWord(const QString &packId, const QString &word,
                                                      const QString &rawId);

    // ---- Statistics ----

    StudyStatistics getStudyStatistics(const QString &packId);
    QList<CategoryMastery> getMasteryByCategories(const QString &packId);
    WeeklyStats getWeeklyStats(const QString &packId);
    int getGlobalConsecutiveDays();

    // ---- Backup, restore, start over ----

    // What a restore brought in, counted in the restored file.
    struct RestoreSummary
    {
        qint64 progressRows = 0;
        qint64 mistakes = 0;
        qint64 sessions = 0;
        QString safetyCopy; // where the data replaced was kept
    };
    // Automatic copies kept next to the database; older ones are removed.
    static constexpr int kKeptSafetyCopies = 5;
    static inline const QString kSafetyCopyPrefix = QStringLiteral("lumora-auto-");

    // Writes a consistent copy of the whole database to target (replaced only
    // once the copy is complete). Throws DatabaseError; SameFile for the
    // database itself.
    void backupTo(const QString &target);
    // Checks the file (an SQLite database that passes its integrity check, with
    // this app's tables, a schema no newer than this build's) before anything
    // changes, keeps the current data as a safety copy, then copies the file's
    // content in; an older schema is migrated. A refused file throws
    // DatabaseError (NotADatabase, Damaged, Foreign, NewerVersion, SameFile)
    // and leaves everything as it was.
    RestoreSummary restoreFrom(const QString &source);
    // Keeps a safety copy, then deletes every progress, mistake, session and
    // reward row in one transaction; the packs stay. Returns the copy's path.
    QString resetProgress();
    // A timestamped copy next to the database; returns its path.
    QString writeSafetyCopy();

    // How many times the file was opened (once, unless an open failed).
    int openCount() const { return m_openCount; }

private:
    sqlite::Connection initDB();
    void createDB(sqlite::Connection &db, int version);
    void upgradeDB(sqlite::Connection &db, int oldVersion, int newVersion);
    void createIndexes(sqlite::Connection &db);
    void loadOgden(sqlite::Connection &db);
    void loadTextbookPack(sqlite::Connection &db, const QString &key);
    qint64 count(const QString &sql, const QVariantList &params);
    void checkRestorable(sqlite::Connection &file, int version);
    void pruneSafetyCopies();

    QString m_path;
    QString m_assetRoot = QStringLiteral(":/");
    const Clock &m_clock;
    QMutex m_openMutex;
    std::optional<sqlite::Connection> m_db;
    int m_openCount = 0;
};
