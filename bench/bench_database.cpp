// How long the first start waits for the database file: open, create the
// schema and mark the version, on a fresh file each round.

#include "core/database/database_helper.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_OpenAndCreateSchema(benchmark::State &state)
{
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        DatabaseHelper helper(dir.filePath(QStringLiteral("round%1/lumora.db").arg(round++)));
        benchmark::DoNotOptimize(&helper.database());
    }
}
BENCHMARK(BM_OpenAndCreateSchema)->Unit(benchmark::kMillisecond);

static void BM_ReopenExisting(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lumora.db"));
    { DatabaseHelper(path).database(); }
    for (auto _ : state) {
        DatabaseHelper helper(path);
        benchmark::DoNotOptimize(&helper.database());
    }
}
BENCHMARK(BM_ReopenExisting)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
