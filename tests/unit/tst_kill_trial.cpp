// Kills a child that writes through the real store (SIGKILL, at random moments)
// and checks what the file kept: SQLite's integrity check passes, every write the
// child acknowledged is there, and nothing is there by halves. The seed is
// printed; LUMORA_KILL_SEED repeats a run.

#include "helpers/answer_plan.h"
#include "unit/store_fixture.h"

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace {

const QString kChild = QStringLiteral(LUMORA_STORE_CHILD);

quint32 trialSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("LUMORA_KILL_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::global()->generate();
}

// Reads the child's output until `enough` says so; false when the child ended first.
bool readUntil(QProcess &child, QByteArray &output, const std::function<bool(const QByteArray &)> &enough)
{
    while (!enough(output)) {
        if (!child.waitForReadyRead(20000))
            return false;
        output += child.readAllStandardOutput();
    }
    return true;
}

void killNow(QProcess &child, QByteArray &output)
{
    child.kill(); // SIGKILL
    child.waitForFinished();
    output += child.readAllStandardOutput();
}

QString integrity(DatabaseHelper &db)
{
    return db.database().select(QStringLiteral("PRAGMA integrity_check")).first().first().toString();
}

using ItemKind = QPair<QString, int>;

// How often each answer was acknowledged (low) and how often it may have been
// stored (high: the answer in flight at a kill may or may not have landed).
struct Expected
{
    QHash<ItemKind, int> low;
    QHash<ItemKind, int> high;

    void add(int index, bool acknowledged)
    {
        const ItemKind key{AnswerPlan::kindOf(index) == AnswerPlan::DayDone ? QString() : AnswerPlan::itemOf(index),
                           AnswerPlan::kindOf(index)};
        if (acknowledged)
            ++low[key];
        ++high[key];
    }
    bool holds(const QString &item, int kind, qint64 stored) const
    {
        return stored >= low.value({item, kind}) && stored <= high.value({item, kind});
    }
};

} // namespace

class TestKillTrial : public QObject
{
    Q_OBJECT

private:
    quint32 m_seed = 0;

    // Every answer the plan can write, checked against what the file holds.
    void verifyAnswers(const QString &path, const Expected &expected)
    {
        DatabaseHelper db(path);
        QCOMPARE(integrity(db), "ok");
        sqlite::Connection &c = db.database();
        for (int n = 0; n < AnswerPlan::kItems; ++n) {
            const QString item = QStringLiteral("w%1").arg(n);
            const auto progress = c.select("SELECT review_count, correct_count, wrong_count FROM item_progress "
                                           "WHERE pack_id = ? AND item_id = ?",
                                           {AnswerPlan::kPack, item});
            QVERIFY(progress.size() <= 1);
            const RowMap p = progress.value(0);
            QHash<QString, qint64> mistakes;
            for (const RowMap &row : c.select("SELECT mistake_type, SUM(mistake_count) AS n FROM mistake_items "
                                              "WHERE pack_id = ? AND item_id = ? GROUP BY mistake_type",
                                              {AnswerPlan::kPack, item}))
                mistakes.insert(row.value("mistake_type").toString(), row.value("n").toLongLong());

            // Each kind leaves its own trace; a half answer breaks one of these sums.
            const qint64 know = p.value("correct_count").toLongLong();
            const qint64 dontKnow = mistakes.value("card");
            const qint64 spelling = mistakes.value("spelling");
            const qint64 meaning = mistakes.value("meaning");
            const qint64 quizLog = spelling;
            const qint64 blurry = p.value("review_count").toLongLong() - know - dontKnow - quizLog - meaning;
            QVERIFY2(p.value("wrong_count").toLongLong() == dontKnow + quizLog + meaning,
                     qPrintable(item + ": mistakes without their progress update, or the reverse"));
            const qint64 stored[] = {know, dontKnow, quizLog, meaning, blurry};
            for (int kind = AnswerPlan::Know; kind <= AnswerPlan::Blurry; ++kind)
                QVERIFY2(expected.holds(item, kind, stored[kind]),
                         qPrintable(QStringLiteral("%1 kind %2: stored %3, acknowledged %4, at most %5")
                                        .arg(item)
                                        .arg(kind)
                                        .arg(stored[kind])
                                        .arg(expected.low.value({item, kind}))
                                        .arg(expected.high.value({item, kind}))));
        }
        const qint64 sessions = c.select("SELECT COUNT(*) FROM study_sessions").first().first().toLongLong();
        const qint64 stars =
            c.select("SELECT COUNT(*) FROM rewards WHERE reward_type = 'star'").first().first().toLongLong();
        // One star a day, written with that day's first session.
        const qint64 days = c.select("SELECT COUNT(DISTINCT SUBSTR(ended_at, 1, 10)) FROM study_sessions")
                                .first()
                                .first()
                                .toLongLong();
        QCOMPARE(stars, days);
        QCOMPARE(c.select("SELECT COUNT(*) FROM rewards r WHERE r.reward_type = 'star' AND NOT EXISTS (SELECT 1 "
                          "FROM study_sessions s WHERE s.ended_at = r.unlocked_at)")
                     .first()
                     .first()
                     .toLongLong(),
                 0);
        QVERIFY(expected.holds(QString(), AnswerPlan::DayDone, sessions));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(kChild).isExecutable(), qPrintable(kChild));
        m_seed = trialSeed();
        qInfo("kill trial seed %u (LUMORA_KILL_SEED repeats it)", m_seed);
    }

    void answersSurviveKills()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lumora.db");
        QRandomGenerator random(m_seed);
        Expected expected;
        int next = 0;
        for (int round = 0; round < 8; ++round) {
            QProcess child;
            child.start(kChild, {"answer", path, QString::number(next)});
            QVERIFY(child.waitForStarted());
            const int acknowledgements = 1 + int(random.bounded(30));
            QByteArray output;
            QVERIFY2(readUntil(child, output, [&](const QByteArray &out) { return out.count('\n') >= acknowledgements; }),
                     child.readAllStandardError().constData());
            QThread::usleep(random.bounded(4000)); // somewhere inside one of the next answers
            killNow(child, output);

            int last = next - 1;
            for (const QByteArray &line : output.split('\n')) {
                if (!line.startsWith("ack "))
                    continue;
                const int index = line.mid(4).toInt();
                QCOMPARE(index, last + 1); // answers are acknowledged in order
                expected.add(index, true);
                last = index;
            }
            expected.add(last + 1, false); // in flight when the kill came
            next = last + 2;
            verifyAnswers(path, expected);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void killedFirstStartImportIsCompletedByTheNextStart()
    {
        QTemporaryDir dir;
        DatabaseHelper reference(dir.filePath("reference.db"));
        reference.loadBuiltinLearningPacks();
        const QStringList complete = contentCounts(reference);
        QRandomGenerator random(m_seed + 1);
        int killedDuringImport = 0;
        for (int round = 0; round < 3; ++round) {
            const QString path = dir.filePath(QStringLiteral("trial%1.db").arg(round));
            QStringList learner;
            {
                // A file moved from an older layout holds progress before its first import.
                DatabaseHelper db(path);
                db.updateProgress(db.getOrCreateProgress("ogden_850", "word", "go").copyWith({.reviewCount = 2}));
                db.addStudySession({.packId = "ogden_850", .startedAt = "2026-12-14T10:00:00.000",
                                    .endedAt = "2026-12-14T10:01:00.000", .durationSeconds = 60});
                learner = learnerTables(db);
            }
            // Killed during the first import and again during the resumed one.
            for (int kill = 0; kill < 2; ++kill) {
                QProcess child;
                child.start(kChild, {"import", path});
                QByteArray output;
                QVERIFY2(readUntil(child, output, [](const QByteArray &out) { return out.contains("importing\n"); }),
                         child.readAllStandardError().constData());
                QThread::usleep(random.bounded(120000)); // the import takes about a tenth of a second
                killNow(child, output);
                if (!output.contains("imported"))
                    ++killedDuringImport;
            }

            QProcess restart;
            restart.start(kChild, {"import", path});
            QVERIFY(restart.waitForFinished(60000));
            QCOMPARE(restart.exitStatus(), QProcess::NormalExit);
            QCOMPARE(restart.exitCode(), 0);

            DatabaseHelper db(path);
            QCOMPARE(integrity(db), "ok");
            QCOMPARE(contentCounts(db), complete);
            QCOMPARE(learnerTables(db), learner);
        }
        qInfo("%d of 6 kills struck during an import", killedDuringImport);
    }
};

QTEST_GUILESS_MAIN(TestKillTrial)
#include "tst_kill_trial.moc"
