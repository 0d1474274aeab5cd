// The first sync of a well-used installation to an empty account, and the sync
// right after it that finds nothing to do, against a real local PocketBase
// server that this program starts (tools/pocketbase/pb_server.py) and stops.

#include "core/database/database_executor.h"
#include "core/sync_service/cloud_sync.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

// fill() writes this many rows of each kind, and BM_FirstSync compares the upload counts with the
// same constants. Together they make the 12300 records behind both rates.
constexpr int kProgress = 10000;
constexpr int kMistakes = 2000;
constexpr int kSessions = 300;

// Created on first use and the same for the whole run: the start command, the url file and the
// stop command must all refer to one directory.
QTemporaryDir &serverDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Set once in main() before any benchmark runs; every client is built from it.
QUrl g_server;

// Blocks until the script exits and succeeds only on exit code 0 within 60 seconds. A script that
// cannot be started also counts as failure.
bool runServerScript(const QString &command)
{
    QProcess script;
    script.start(QStringLiteral("python3"), {QStringLiteral(LUMORA_SOURCE_DIR "/tools/pocketbase/pb_server.py"),
                                             command, serverDir().path()});
    return script.waitForFinished(60000) && script.exitCode() == 0;
}

struct Account
{
    QString id;
    QString token;
};

// Registers a user under a random name and logs in as that user, so the account starts without
// records from another round. The id and token come from the login answer; a field missing there
// ends up as an empty string.
Account newAccount()
{
    const QString email = QStringLiteral("b%1@lumora.test").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString password = QStringLiteral("bench-password");
    PocketBaseClient client(g_server);
    client.post(QStringLiteral("/api/collections/users/records"),
                QJsonObject{{QStringLiteral("email"), email},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("passwordConfirm"), password}});
    const QJsonObject login = client
                                  .post(QStringLiteral("/api/collections/users/auth-with-password"),
                                        QJsonObject{{QStringLiteral("identity"), email},
                                                    {QStringLiteral("password"), password}})
                                  .toObject();
    return {login.value(QStringLiteral("record")).toObject().value(QStringLiteral("id")).toString(),
            login.value(QStringLiteral("token")).toString()};
}

// A year of study: every row a sync moves.
void fill(DatabaseHelper &db)
{
    // One transaction around all the inserts avoids a commit per row. Row 30, for instance,
    // becomes w30 with 4 reviews, 2 of them correct, last studied on 2026-11-03.
    db.transaction([&] {
        for (int i = 0; i < kProgress; ++i)
            db.database().execute(
                QStringLiteral("INSERT INTO item_progress (pack_id, item_type, item_id, status, mastery_score, "
                               "review_count, correct_count, last_studied_at, next_review_at) "
                               "VALUES ('ogden_850', 'word', ?, 'review', 60, ?, ?, ?, '2026-12-20T08:00:00.000')"),
                {QStringLiteral("w%1").arg(i), i % 9 + 1, i % 7, QStringLiteral("2026-11-%1T08:00:00.000")
                                                                      .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))});
        for (int i = 0; i < kMistakes; ++i)
            db.database().execute(
                QStringLiteral("INSERT INTO mistake_items (pack_id, item_type, item_id, mistake_type, question, "
                               "user_answer, correct_answer, mistake_count, last_mistake_at) "
                               "VALUES ('ogden_850', 'word', ?, 'spelling', 'q', 'a', 'b', 1, ?)"),
                {QStringLiteral("w%1").arg(i), QStringLiteral("2026-11-20T08:%1:00.000").arg(i % 60, 2, 10,
                                                                                             QLatin1Char('0'))});
        // Sessions differ only in the milliseconds of their start, from .000 to .299. The field is
        // three digits wide, so kSessions must not go above 1000 if the times are to keep their
        // form.
        for (int i = 0; i < kSessions; ++i)
            db.database().execute(
                QStringLiteral("INSERT INTO study_sessions (pack_id, session_type, started_at, ended_at, "
                               "duration_seconds, studied_words_count, correct_count, wrong_count) "
                               "VALUES ('ogden_850', 'daily', ?, ?, 600, 20, 15, 5)"),
                {QStringLiteral("2026-01-01T08:00:00.%1").arg(i, 3, 10, QLatin1Char('0')),
                 QStringLiteral("2026-01-01T08:10:00.000")});
    });
}

// Arg 0: records per batch request (0: one request per record).
void BM_FirstSync(benchmark::State &state)
{
    const int batchSize = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Every round gets a new database and a new account, because a second sync of the same
        // pair would find nothing left to upload. All of this is prepared with the clock stopped;
        // only run() is timed.
        QTemporaryDir dir;
        DatabaseHelper db(dir.filePath(QStringLiteral("lumora.db")));
        fill(db);
        DatabaseExecutor executor(db);
        const Account account = newAccount();
        PocketBaseClient client(g_server, account.token);
        CloudSync first(client, executor, account.id);
        first.setBatchSize(batchSize);
        state.ResumeTiming();
        const SyncSummary summary = first.run();
        state.PauseTiming();
        // A sync that left rows behind would look fast, so a wrong count turns the result into an
        // error.
        if (summary.uploadedProgress != kProgress || summary.uploadedMistakes != kMistakes ||
            summary.uploadedSessions != kSessions)
            state.SkipWithError("not every row went up");
        state.ResumeTiming();
    }
    state.counters["records/s"] =
        benchmark::Counter(double(kProgress + kMistakes + kSessions) * double(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_NothingChanged(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseHelper db(dir.filePath(QStringLiteral("lumora.db")));
    fill(db);
    DatabaseExecutor executor(db);
    const Account account = newAccount();
    PocketBaseClient client(g_server, account.token);
    // The sync that uploads everything happens once, before the loop. Each round then uses a new
    // CloudSync, so nothing held in an earlier object can shorten the work.
    CloudSync(client, executor, account.id).run();
    for (auto _ : state) {
        const SyncSummary summary = CloudSync(client, executor, account.id).run();
        // Compared with a default summary, so any count that differs from its initial value fails
        // the benchmark.
        if (summary.toMap() != SyncSummary().toMap())
            state.SkipWithError("a second sync moved records");
    }
    // These records were checked, not moved: the rate says how fast a sync gets through data that
    // is already equal.
    state.counters["records/s"] = benchmark::Counter(
        double(kProgress + kMistakes + kSessions) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The iteration count is fixed since each round needs a full database and an account of its own.
// The two arguments set single requests against the default batch size.
BENCHMARK(BM_FirstSync)->Arg(0)->Arg(CloudSync::kDefaultBatchSize)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_NothingChanged)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!runServerScript(QStringLiteral("start"))) {
        fprintf(stderr, "bench_sync: could not start the local PocketBase server (run ./test once first)\n");
        return 1;
    }
    // Read only after the start command has succeeded. Trimming removes a line end that would
    // otherwise become part of the address.
    QFile url(serverDir().filePath(QStringLiteral("url")));
    url.open(QIODevice::ReadOnly);
    g_server = QUrl(QString::fromUtf8(url.readAll()).trimmed());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    runServerScript(QStringLiteral("stop"));
    return 0;
}
