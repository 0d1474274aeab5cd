// The two costs a learner waits for: the first-start import of the built-in
// packs, and the query set the study engine runs whenever it reloads a day.

#include "core/database/database_helper.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

qint64 contentRows(DatabaseHelper &db)
{
    const auto rows = db.database().select(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM words) + (SELECT COUNT(*) FROM phrases) + (SELECT COUNT(*) FROM sentences) AS n"));
    return rows.first().value(QStringLiteral("n")).toLongLong();
}

// Rows the shipped assets hold, measured once by a real import.
qint64 shippedRows()
{
    static const qint64 rows = [] {
        QTemporaryDir dir;
        DatabaseHelper db(dir.filePath(QStringLiteral("count.db")));
        db.loadBuiltinLearningPacks();
        return contentRows(db);
    }();
    return rows;
}

void BM_ImportShippedPacks(benchmark::State &state)
{
    QTemporaryDir dir;
    int round = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseHelper db(dir.filePath(QStringLiteral("import%1.db").arg(round++)));
        db.database();
        state.ResumeTiming();
        db.loadBuiltinLearningPacks();
        state.PauseTiming();
        rows = contentRows(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportShippedPacks)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor the import is measured against: the same number of rows into the
// same table shape with one prepared statement and one transaction, no JSON.
void BM_PlainInsertSameRows(benchmark::State &state)
{
    const qint64 rows = shippedRows();
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseHelper db(dir.filePath(QStringLiteral("plain%1.db").arg(round++)));
        sqlite::Connection &connection = db.database();
        state.ResumeTiming();
        sqlite::Transaction transaction(connection);
        sqlite::Statement insert = connection.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO words (pack_id, raw_id, word, category_id, part_of_speech, meaning_zh_cn, "
            "meaning_zh_tw, phonetic_us, phonetic_uk, en, example_en, example_zh_cn, example_zh_tw, audio_us_url, "
            "audio_uk_url, core_sense, synonyms, book_version, publisher, grade, semester, book_name, unit_no, "
            "unit_title, unit_order, word_order, source_note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (qint64 i = 0; i < rows; ++i) {
            insert.reset();
            insert
                .bindAll({QStringLiteral("bench"), QString::number(i), QStringLiteral("word"), QStringLiteral("u1"),
                          QStringLiteral("n."), QStringLiteral("n. 单词，词语"), QString(), QStringLiteral("wɝːd"),
                          QStringLiteral("wɜːd"), QStringLiteral("a unit of language"),
                          QStringLiteral("Say the word slowly."), QStringLiteral("慢慢地说这个词。"), QString(),
                          QString(), QString(), QStringLiteral("说出的词"), QStringLiteral("term,name"),
                          QStringLiteral("新外研版英语"), QStringLiteral("外语教学与研究出版社"), 7,
                          QStringLiteral("上册"), QStringLiteral("英语 七年级 上册"), 1, QStringLiteral("Unit"), 1,
                          int(i), QStringLiteral("note")})
                .run();
        }
        transaction.commit();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainInsertSameRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Everything one reload of the study engine asks the store.
void reloadDay(DatabaseHelper &db, const QString &packId)
{
    benchmark::DoNotOptimize(db.getStudyStatistics(packId));
    benchmark::DoNotOptimize(db.getMasteryByCategories(packId));
    benchmark::DoNotOptimize(db.getActiveMistakes(packId));
    benchmark::DoNotOptimize(db.getRewards());
    benchmark::DoNotOptimize(db.getGlobalConsecutiveDays());
    for (const char *type : {"word", "phrase", "sentence"}) {
        benchmark::DoNotOptimize(db.getTodayNewItems(packId, QLatin1String(type), 5));
        benchmark::DoNotOptimize(db.getTodayReviewItems(packId, QLatin1String(type), 3));
    }
}

// A pack of `words` words, half of them studied and a fifth with an open mistake.
void fillSyntheticPack(DatabaseHelper &db, int words)
{
    sqlite::Connection &c = db.database();
    sqlite::Transaction transaction(c);
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "INSERT INTO words (pack_id, raw_id, word, category_id, part_of_speech, meaning_zh_cn, meaning_zh_tw, "
                  "phonetic_us, phonetic_uk, en, example_en, example_zh_cn, example_zh_tw, audio_us_url, audio_uk_url, "
                  "core_sense, synonyms, book_version, publisher, grade, semester, book_name, unit_no, unit_title, "
                  "unit_order, word_order, source_note) SELECT 'big', 'w' || i, 'word' || i, 'u' || (i % 20), 'n.', "
                  "'意思', '', 'p', 'p', 'def', 'An example.', '例句。', '', '', '', '核心', 'a,b', '', '', 7, '上册', '', "
                  "i % 20, 'Unit', i % 20, i, '' FROM n"),
              {words});
    const char *const statuses = "CASE i % 4 WHEN 0 THEN 'learning' WHEN 1 THEN 'familiar' WHEN 2 THEN 'mastered' "
                                 "ELSE 'new' END";
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO item_progress (pack_id, item_type, item_id, status, recognition_score, "
                             "review_count, last_studied_at, next_review_at) SELECT 'big', 'word', 'w' || (i * 2), %1, "
                             "i % 8, 1 + i % 3, '2026-12-1' || (i % 6) || 'T08:00:00.000', "
                             "'2026-12-' || (10 + i % 15) || 'T08:00:00.000' FROM n")
                  .arg(QLatin1String(statuses)),
              {words / 2});
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO mistake_items (pack_id, item_type, item_id, mistake_type, user_answer, "
                             "correct_answer, last_mistake_at) SELECT 'big', 'word', 'w' || (i * 5), 'spelling', "
                             "'x', 'y', '2026-12-1' || (i % 6) || 'T08:00:00.000' FROM n"),
              {words / 5});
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
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DayRefreshSynthetic)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Each query of the reload alone, to see where a large pack's time goes.
void BM_DayRefreshPart(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseHelper db(dir.filePath(QStringLiteral("part.db")));
    fillSyntheticPack(db, 100000);
    const QString pack = QStringLiteral("big");
    const std::function<void()> parts[] = {
        [&] { benchmark::DoNotOptimize(db.getStudyStatistics(pack)); },
        [&] { benchmark::DoNotOptimize(db.getMasteryByCategories(pack)); },
        [&] { benchmark::DoNotOptimize(db.getActiveMistakes(pack)); },
        [&] { benchmark::DoNotOptimize(db.getGlobalConsecutiveDays()); },
        [&] { benchmark::DoNotOptimize(db.getTodayNewItems(pack, QStringLiteral("word"), 5)); },
        [&] { benchmark::DoNotOptimize(db.getTodayReviewItems(pack, QStringLiteral("word"), 3)); },
    };
    for (auto _ : state)
        parts[state.range(0)]();
}
BENCHMARK(BM_DayRefreshPart)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_DayRefreshShippedPacks(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseHelper db(dir.filePath(QStringLiteral("shipped.db")));
    db.loadBuiltinLearningPacks();
    for (auto _ : state)
        reloadDay(db, QStringLiteral("ogden_850"));
}
BENCHMARK(BM_DayRefreshShippedPacks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // resources and time zones want an application object
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
