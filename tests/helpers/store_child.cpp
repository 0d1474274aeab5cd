// A child process for the kill trial. It works on the learner's file through
// the real store and prints a line for each write that was acknowledged, so the
// parent can kill it at any moment and check what the file kept.
//
//   lumora_store_child answer <database> <first answer number>
//       gives the answers of AnswerPlan from that number on, forever; prints
//       "ack <number>" once each is stored.
//   lumora_store_child import <database>
//       opens the file, prints "importing", starts the pack state as the app
//       does (which fills the built-in packs), prints "imported".

#include "core/database/database_executor.h"
#include "core/platform/preference_store.h"
#include "helpers/answer_plan.h"
#include "state/pack_manager.h"
#include "state/study_engine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QHash>

#include <cstdio>
#include <unistd.h>

namespace {

// One write() per line: a kill never leaves half a line in the pipe.
void say(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, text.constData(), size_t(text.size()));
}

void await(QFuture<void> future)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    future.waitForFinished(); // rethrows a failure
}

class NoPreferences : public PreferenceStore
{
public:
    std::optional<QString> getString(const QString &key) const override
    {
        return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    }
    std::optional<qint64> getInt(const QString &) const override { return std::nullopt; }
    std::optional<bool> getBool(const QString &) const override { return std::nullopt; }
    void setString(const QString &key, const QString &value) override { values.insert(key, value); }
    void setInt(const QString &, qint64) override {}
    void setBool(const QString &, bool) override {}
    void remove(const QString &key) override { values.remove(key); }

private:
    QHash<QString, QString> values;
};

int answer(const QString &path, int first)
{
    DatabaseHelper db(path);
    DatabaseExecutor executor(db);
    NoPreferences preferences;
    StudyEngine study(AnswerPlan::kPack, executor, preferences, nullptr, nullptr);
    await(study.initialLoad());
    for (int index = first;; ++index) {
        const QString item = AnswerPlan::itemOf(index);
        QFuture<void> written;
        switch (AnswerPlan::kindOf(index)) {
        case AnswerPlan::Know:
            written = study.submitFeedback(CardVerdict::Know, item, ItemType::Word, item);
            break;
        case AnswerPlan::DontKnow:
            written = study.submitFeedback(CardVerdict::DontKnow, item, ItemType::Word, item);
            break;
        case AnswerPlan::QuizLogWrong:
            written = study.recordQuizAnswer(QuizMode::Spelling, false, item, item, QStringLiteral("x"));
            break;
        case AnswerPlan::QuizWrong:
            written = study.updateDimensionScore(QuizMode::Meaning, false, item, item);
            break;
        case AnswerPlan::Blurry:
            written = study.submitFeedback(CardVerdict::Blurry, item, ItemType::Word, item);
            break;
        default:
            written = study.completeTodaySession(1, 1, 60);
            break;
        }
        await(written);
        say("ack " + QByteArray::number(index));
    }
}

int import(const QString &path)
{
    DatabaseHelper db(path);
    DatabaseExecutor executor(db);
    NoPreferences preferences;
    await(executor.run([](DatabaseHelper &helper) { helper.database(); }));
    say("importing");
    // The way the app starts: the pack state fills whatever the file lacks.
    PackManager packs(executor, preferences);
    await(packs.initialized());
    if (packs.state().allPacks.isEmpty())
        return 1;
    say("imported");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("answer"))
        return answer(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("import"))
        return import(args[2]);
    std::fprintf(stderr, "usage: %s answer <database> <first> | import <database>\n", argv[0]);
    return 2;
}
