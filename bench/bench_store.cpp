// The two costs a learner waits for: the first-start import of the built-in
// packs, and what the screens wait for whenever a day is reloaded (at start
// and after every answer).

#include "core/database/database_executor.h"
#include "core/database/database_helper.h"
#include "core/platform/preference_store.h"
#include "state/study_engine.h"
#include "views/mistake_book_model.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace {

// Adds the three table counts inside one SELECT, which yields a single row even when the tables
// are empty, so first() has a row to read.
qint64 contentRows(DatabaseHelper &db)
{
    const auto rows = db.database().select(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM words) + (SELECT COUNT(*) FROM phrases) + (SELECT COUNT(*) FROM sentences) AS n"));
    return rows.first().value(QStringLiteral("n")).toLongLong();
}

// Each round imports into a file of its own, so no round meets rows left by the one before.
// Opening the file and counting the rows happen with the clock stopped. The helper is destroyed
// after timing has resumed, so closing it counts here, as it does in BM_PlainInsertSameRows, and
// the two figures stay comparable.
void BM_ImportShippedPacks(benchmark::State &state)
{
    QTemporaryDir dir;
    int round = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseHelper db(dir.filePath(QStringLiteral("import%1.db").arg(round++)));
        // Asks for the connection while the clock is stopped, so that opening the file and
        // creating the schema stay out of the import time.
        db.database();
        state.ResumeTiming();
        db.loadBuiltinLearningPacks();
        state.PauseTiming();
        rows = contentRows(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    // An iteration-invariant rate multiplies the value by the iterations and divides by the
    // elapsed time: 8000 rows over 4 rounds in 2 seconds give 16000 rows per second. The count
    // must therefore be that of one round, not a running total.
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportShippedPacks)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

// The floor the import is measured against: the same rows into the same
// three tables, already in memory as UTF-8 and numbers, bound without copies
// through one prepared statement per table in one transaction. No JSON.
struct PlainTable
{
    QString insertSql;
    // The values of a row stand in the order of the column list in insertSql, and monostate stands
    // for NULL. Text is kept as std::string so that the insert loop can bind its bytes without
    // converting them.
    std::vector<std::vector<std::variant<std::monostate, qint64, double, std::string>>> rows;
};

// Runs the real import once into a throwaway database and reads the three tables back. The
// returned vectors own their values, so they stay valid after the database and its directory are
// gone.
std::vector<PlainTable> shippedContent()
{
    QTemporaryDir dir;
    DatabaseHelper db(dir.filePath(QStringLiteral("content.db")));
    db.loadBuiltinLearningPacks();
    std::vector<PlainTable> tables;
    for (const char *table : {"words", "phrases", "sentences"}) {
        // A table name cannot be a bound parameter in SQL, so it is put into the text; it comes
        // from the fixed list in the loop above.
        sqlite::Statement read = db.database().prepare(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        PlainTable plain;
        QStringList columns;
        while (read.step()) {
            if (columns.isEmpty()) {
                // Column 0 is skipped here and in the value loop below, and both must start at the
                // same index or names and values would shift against each other. Without an id in
                // the insert, the target table assigns its own.
                for (int i = 1; i < read.columnCount(); ++i) // not the id
                    columns.append(read.columnName(i));
            }
            auto &row = plain.rows.emplace_back();
            for (int i = 1; i < read.columnCount(); ++i) {
                const QVariant value = read.column(i);
                // NULL is tested before the types. Otherwise it would reach the last branch and
                // come back as an empty string, and the plain insert would write different data
                // from the import.
                if (value.isNull())
                    row.emplace_back(std::monostate());
                else if (value.typeId() == QMetaType::LongLong)
                    row.emplace_back(value.toLongLong());
                else if (value.typeId() == QMetaType::Double)
                    row.emplace_back(value.toDouble());
                else
                    row.emplace_back(value.toString().toStdString());
            }
        }
        // Builds one placeholder per column: for columns a and b the text ends in (a,b) VALUES
        // (?,?).
        plain.insertSql = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                              .arg(QLatin1String(table), columns.join(QLatin1Char(',')),
                                   QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        tables.push_back(std::move(plain));
    }
    return tables;
}

void BM_PlainInsertSameRows(benchmark::State &state)
{
    // Read back once before the loop and kept unchanged through every round. The inserts bind
    // pointers into these strings, so the vectors must outlive each statement that uses them.
    const std::vector<PlainTable> tables = shippedContent();
    qint64 rows = 0;
    for (const PlainTable &table : tables)
        rows += qint64(table.rows.size());
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseHelper db(dir.filePath(QStringLiteral("plain%1.db").arg(round++)));
        sqlite::Connection &connection = db.database();
        state.ResumeTiming();
        // One transaction spans all three tables, so a round pays for a single commit, and that
        // commit falls inside the measured time.
        sqlite::Transaction transaction(connection);
        for (const PlainTable &table : tables) {
            sqlite::Statement insert = connection.prepare(table.insertSql);
            for (const auto &row : table.rows) {
                // SQLite refuses new bindings on a statement that has been run until it is reset.
                // On the first row the reset changes nothing.
                insert.reset();
                for (size_t i = 0; i < row.size(); ++i) {
                    // SQLite numbers parameters from 1 while the row vector counts from 0, so
                    // row[0] goes to parameter 1.
                    const int index = int(i) + 1;
                    // get_if gives null for each type the variant does not hold, so exactly one
                    // branch runs; what is left for the last one is monostate, bound as NULL.
                    if (const auto *text = std::get_if<std::string>(&row[i]))
                        insert.bindText(index, text->data(), qsizetype(text->size()));
                    else if (const auto *whole = std::get_if<qint64>(&row[i]))
                        insert.bindInteger(index, *whole);
                    else if (const auto *real = std::get_if<double>(&row[i]))
                        insert.bindReal(index, *real);
                    else
                        insert.bindNull(index);
                }
                insert.run();
            }
        }
        transaction.commit();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainInsertSameRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

// Every store call of one day reload, called directly: what the study
// engine reads (with the queues parsed into records), the first page and count
// of the mistakes book, the pack's units and the pack list.
void reloadDay(DatabaseHelper &db, const QString &packId)
{
    benchmark::DoNotOptimize(db.getStudyStatistics(packId));
    benchmark::DoNotOptimize(db.getMasteryByCategories(packId));
    benchmark::DoNotOptimize(db.countActiveMistakes(packId));
    benchmark::DoNotOptimize(db.getRewards());
    benchmark::DoNotOptimize(db.getGlobalConsecutiveDays());
    // The sessions that the fill functions here insert end on 2026-12-14, so this asks about a day
    // on which none of them starts.
    benchmark::DoNotOptimize(db.hasStudySessionOn(packId, QStringLiteral("2026-12-15")));
    // For each of the three item kinds, up to five new and three review items are asked for.
    // Parsing is timed along with the query because the rows are of no use to the engine until
    // they are records.
    benchmark::DoNotOptimize(parseRecords<Word>(db.getTodayNewItems(packId, QStringLiteral("word"), 5)));
    benchmark::DoNotOptimize(parseRecords<Word>(db.getTodayReviewItems(packId, QStringLiteral("word"), 3)));
    benchmark::DoNotOptimize(parseRecords<Phrase>(db.getTodayNewItems(packId, QStringLiteral("phrase"), 5)));
    benchmark::DoNotOptimize(parseRecords<Phrase>(db.getTodayReviewItems(packId, QStringLiteral("phrase"), 3)));
    benchmark::DoNotOptimize(parseRecords<Sentence>(db.getTodayNewItems(packId, QStringLiteral("sentence"), 5)));
    benchmark::DoNotOptimize(parseRecords<Sentence>(db.getTodayReviewItems(packId, QStringLiteral("sentence"), 3)));
    benchmark::DoNotOptimize(db.getActiveMistakes(packId, MistakeBookModel::kPageSize));
    benchmark::DoNotOptimize(db.getPackUnits(packId));
    benchmark::DoNotOptimize(db.getAllLearningPacks());
}

// Preferences the engine reads (the day's mark); none are set.
class NoPreferences : public PreferenceStore
{
public:
    // Every getter reports an unset value and every setter drops what it is given, so nothing the
    // engine stores in one round can change what it reads in the next.
    std::optional<QString> getString(const QString &) const override { return std::nullopt; }
    std::optional<qint64> getInt(const QString &) const override { return std::nullopt; }
    std::optional<bool> getBool(const QString &) const override { return std::nullopt; }
    void setString(const QString &, const QString &) override {}
    void setInt(const QString &, qint64) override {}
    void setBool(const QString &, bool) override {}
    void remove(const QString &) override {}
};

// Waits on this (the UI) thread, running its events, as the screens do.
template<typename T>
void await(const QFuture<T> &future)
{
    // Sleeps until an event arrives instead of spinning, which keeps waiting out of the process
    // CPU time that the round-trip benchmarks report. The future is looked at again only after
    // this thread has handled events.
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The whole round trip the screens wait for: the study engine's reload through
// the database thread, the mistakes book reloading when the new day is
// published, the pack's units and the pack list, each result back on this thread.
struct DayScreens
{
    // The order of these members matters. They are built from top to bottom, and the engine's
    // constructor takes the executor and the preferences; they are destroyed from bottom to top,
    // so the book and the engine go before what they were given.
    DatabaseExecutor executor;
    NoPreferences preferences;
    StudyEngine engine;
    MistakeBookModel book;

    // Waits for the engine's first load and then for the book's, so a benchmark that builds this
    // object before its loop measures reloads only. The book receives its executor and its pack
    // before reload() is called.
    DayScreens(DatabaseHelper &db, const QString &packId)
        : executor(db), engine(packId, executor, preferences, nullptr, nullptr)
    {
        await(engine.initialLoad());
        book.setExecutor(&executor);
        book.setPack(packId);
        await(book.reload());
    }
    void refresh()
    {
        // Held by value and copied into the lambda, which runs on the database thread and so must
        // not reach into the engine from there.
        const QString pack = engine.packId();
        auto units = executor.run([pack](DatabaseHelper &db) { return db.getPackUnits(pack); });
        auto packs = executor.run([](DatabaseHelper &db) { return db.getAllLearningPacks(); });
        // The units and the pack list are already queued when the engine's reload starts, so the
        // requests overlap as they do at a real refresh. The book is reloaded only after the
        // engine has finished, and the round ends when all four results are in.
        await(engine.refreshAllData());
        await(book.reload());
        await(units);
        await(packs);
        benchmark::DoNotOptimize(units.result());
        benchmark::DoNotOptimize(packs.result());
    }
};

// A pack of `words` words, half of them studied and a fifth with an open mistake.
void fillSyntheticPack(DatabaseHelper &db, int words)
{
    sqlite::Connection &c = db.database();
    sqlite::Transaction transaction(c);
    // A recursive counter from 1 to the bound word count produces the whole pack in one statement.
    // The words spread over 20 units by i % 20, so word 25 has the raw id w25 and lies in unit 5.
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "INSERT INTO words (pack_id, raw_id, word, category_id, part_of_speech, meaning_zh_cn, meaning_zh_tw, "
                  "phonetic_us, phonetic_uk, en, example_en, example_zh_cn, example_zh_tw, audio_us_url, audio_uk_url, "
                  "core_sense, synonyms, book_version, publisher, grade, semester, book_name, unit_no, unit_title, "
                  "unit_order, word_order, source_note) SELECT 'big', 'w' || i, 'word' || i, 'u' || (i % 20), 'n.', "
                  "'意思', '', 'p', 'p', 'def', 'An example.', '例句。', '', '', '', '核心', 'a,b', '', '', 7, '上册', '', "
                  "i % 20, 'Unit', i % 20, i, '' FROM n"),
              {words});
    // Spreads the four states evenly by i % 4. A quarter of the rows are 'new' even though they
    // have a progress row, so a missing row and the state 'new' both occur in the data.
    const char *const statuses = "CASE i % 4 WHEN 0 THEN 'learning' WHEN 1 THEN 'familiar' WHEN 2 THEN 'mastered' "
                                 "ELSE 'new' END";
    // Takes every second word: for 1000 words, i runs to 500 and the ids go from w2 to w1000,
    // which all exist. The space after each modulo sign matters, since arg() reads a percent sign
    // directly followed by a digit as a place marker. Dates are assembled from text, so i = 7 was
    // last studied on 2026-12-11 and is next due on 2026-12-17.
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO item_progress (pack_id, item_type, item_id, status, recognition_score, "
                             "review_count, last_studied_at, next_review_at) SELECT 'big', 'word', 'w' || (i * 2), %1, "
                             "i % 8, 1 + i % 3, '2026-12-1' || (i % 6) || 'T08:00:00.000', "
                             "'2026-12-' || (10 + i % 15) || 'T08:00:00.000' FROM n")
                  .arg(QLatin1String(statuses)),
              {words / 2});
    // Takes every fifth word, from w5 on. Only the even ones, such as w10, also have a progress
    // row, so mistakes with and without progress both occur.
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO mistake_items (pack_id, item_type, item_id, mistake_type, user_answer, "
                             "correct_answer, last_mistake_at) SELECT 'big', 'word', 'w' || (i * 5), 'spelling', "
                             "'x', 'y', '2026-12-1' || (i % 6) || 'T08:00:00.000' FROM n"),
              {words / 5});
    // One session a day without a gap for 60 days, from 2026-12-14 back to 2026-10-16.
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                             "INSERT INTO study_sessions (pack_id, session_type, started_at, ended_at, "
                             "duration_seconds, correct_count, wrong_count) SELECT 'big', 'daily', "
                             "date('2026-12-15', '-' || i || ' days') || 'T08:00:00.000', '', 60, 5, 1 FROM n"));
    transaction.commit();
}

void BM_DayRefreshSynthetic(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseHelper db(dir.filePath(QStringLiteral("big.db")));
    fillSyntheticPack(db, int(state.range(0)));
    for (auto _ : state)
        reloadDay(db, QStringLiteral("big"));
    // Hands the word count to the library as N, from which Complexity() fits a growth curve over
    // the three sizes registered below.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DayRefreshSynthetic)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The same large pack through the engine, the database thread and back.
void BM_DayRefreshRoundTrip(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseHelper db(dir.filePath(QStringLiteral("round.db")));
    fillSyntheticPack(db, int(state.range(0)));
    // Built after the fill, so its first load sees the finished data, and declared after db, so it
    // is destroyed before the database it uses.
    DayScreens screens(db, QStringLiteral("big"));
    for (auto _ : state)
        screens.refresh();
}
// The queries run on the database thread. Process CPU time includes that thread, which the default
// of the calling thread's CPU time would leave out.
BENCHMARK(BM_DayRefreshRoundTrip)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Each query of the reload alone, to see where a large pack's time goes.
void BM_DayRefreshPart(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseHelper db(dir.filePath(QStringLiteral("part.db")));
    fillSyntheticPack(db, 100000);
    const QString pack = QStringLiteral("big");
    // The benchmark argument is an index into this array. The two item queries stop at the raw
    // rows here, without the parsing that reloadDay adds, so the parts do not sum to its time.
    const std::function<void()> parts[] = {
        [&] { benchmark::DoNotOptimize(db.getStudyStatistics(pack)); },
        [&] { benchmark::DoNotOptimize(db.getMasteryByCategories(pack)); },
        [&] { benchmark::DoNotOptimize(db.countActiveMistakes(pack)); },
        [&] { benchmark::DoNotOptimize(db.getGlobalConsecutiveDays()); },
        [&] { benchmark::DoNotOptimize(db.getTodayNewItems(pack, QStringLiteral("word"), 5)); },
        [&] { benchmark::DoNotOptimize(db.getTodayReviewItems(pack, QStringLiteral("word"), 3)); },
        [&] { benchmark::DoNotOptimize(db.getActiveMistakes(pack, MistakeBookModel::kPageSize)); },
        [&] { benchmark::DoNotOptimize(db.getPackUnits(pack)); },
        [&] { benchmark::DoNotOptimize(db.getWeeklyStats(pack)); }, // the parent report, when opened
    };
    for (auto _ : state)
        parts[state.range(0)]();
}
// The range covers the indexes 0 to 8 of the nine entries in parts, and both must change together.
BENCHMARK(BM_DayRefreshPart)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// Seven ids, picked by the benchmark argument. The two shipped-pack benchmarks register the range
// 0 to 6, which has to follow the length of this list.
const char *const kShippedPacks[] = {"ogden_850",     "fltrp_grade7a", "fltrp_grade7b", "fltrp_grade8a",
                                      "fltrp_grade8b", "fltrp_grade9a", "fltrp_grade9b"};

// The shipped packs with a learner's rows in each: a third of every pack's
// items studied, every fifth studied one with an open mistake, two weeks of days.
DatabaseHelper &shippedWithProgress(const QString &path)
{
    // These statics are set up on the first call and shared by all later ones, so the path counts
    // only that first time. The directory is declared before the database, hence the database is
    // destroyed first and its files are still there when it closes.
    static QTemporaryDir dir;
    static DatabaseHelper db(dir.filePath(path));
    // A static initializer runs once, so the import and the fill are not repeated each time the
    // library calls a benchmark again to settle its iteration count.
    static const bool filled = [] {
        db.loadBuiltinLearningPacks();
        sqlite::Connection &c = db.database();
        sqlite::Transaction transaction(c);
        for (const auto &[table, type] : {std::pair{"words", "word"}, {"phrases", "phrase"}, {"sentences", "sentence"}}) {
            // The pack id comes from the content row, so each pack gets progress for its own
            // items. An item with id 21 becomes 'familiar' with score 5 and one review, last
            // studied on 2026-12-13 and next due on 2026-12-16.
            c.execute(QStringLiteral("INSERT INTO item_progress (pack_id, item_type, item_id, status, recognition_score, "
                                     "review_count, last_studied_at, next_review_at) SELECT pack_id, '%2', raw_id, "
                                     "CASE id % 4 WHEN 0 THEN 'learning' WHEN 1 THEN 'familiar' WHEN 2 THEN 'mastered' "
                                     "ELSE 'new' END, id % 8, 1 + id % 3, '2026-12-1' || (id % 6) || 'T08:00:00.000', "
                                     "'2026-12-' || (10 + id % 15) || 'T08:00:00.000' FROM %1 WHERE id % 3 = 0")
                          .arg(QLatin1String(table), QLatin1String(type)));
            // Ids divisible by 15 are also divisible by 3, so every mistake here belongs to an
            // item that has a progress row.
            c.execute(QStringLiteral("INSERT INTO mistake_items (pack_id, item_type, item_id, mistake_type, user_answer, "
                                     "correct_answer, last_mistake_at) SELECT pack_id, '%2', raw_id, 'spelling', 'x', "
                                     "'y', '2026-12-1' || (id % 6) || 'T08:00:00.000' FROM %1 WHERE id % 15 = 0")
                          .arg(QLatin1String(table), QLatin1String(type)));
        }
        // Only ogden_850 gets sessions, one a day from 2026-12-01 to 2026-12-14; the other packs
        // are measured with none.
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 14) "
                                 "INSERT INTO study_sessions (pack_id, session_type, started_at, ended_at, "
                                 "duration_seconds, correct_count, wrong_count) SELECT 'ogden_850', 'daily', "
                                 "date('2026-12-15', '-' || i || ' days') || 'T08:00:00.000', '', 60, 5, 1 FROM n"));
        transaction.commit();
        return true;
    }();
    Q_UNUSED(filled);
    return db;
}

void BM_DayRefreshShippedPacks(benchmark::State &state)
{
    DatabaseHelper &db = shippedWithProgress(QStringLiteral("shipped.db"));
    const QString pack = QLatin1String(kShippedPacks[state.range(0)]);
    for (auto _ : state)
        reloadDay(db, pack);
    // The argument shows only as an index in the report, so the label adds which pack it stands
    // for.
    state.SetLabel(pack.toStdString());
}
BENCHMARK(BM_DayRefreshShippedPacks)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_DayRefreshShippedRoundTrip(benchmark::State &state)
{
    DatabaseHelper &db = shippedWithProgress(QStringLiteral("shipped.db"));
    const QString pack = QLatin1String(kShippedPacks[state.range(0)]);
    // Constructed anew each time the library calls this function, over the shared database, with
    // its first load finished before the loop starts.
    DayScreens screens(db, pack);
    for (auto _ : state)
        screens.refresh();
    state.SetLabel(pack.toStdString());
}
BENCHMARK(BM_DayRefreshShippedRoundTrip)
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

// The BENCHMARK lines register themselves during static initialization, so all of them are known
// before main() runs the selected ones.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // resources and time zones want an application object
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
