/*
 * Tests TtsService against a fake engine that records each call as text, such as "rate 0.45", and
 * can be told to refuse an operation. The service starts building its engine in its constructor,
 * so switches on the Shared object that affect creation are set before makeService(). The tests
 * then speak or stop and compare the recorded calls with the captured log. The last test uses the
 * platform's real engine instead.
 */
#include "core/tts_service/tts_service.h"
#include "fakes/fake_speech_engine.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTest>

namespace {

// Collects the speech service's diagnostics while a test runs.
class LogCapture
{
public:
    // A Qt message handler is a plain function without an object, so the captured lines are
    // static. They are cleared here so that one test does not see what an earlier capture left
    // behind.
    LogCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Restores the handler found at construction, so captures that overlap would have to end in
    // reverse order.
    ~LogCapture() { qInstallMessageHandler(m_previous); }

    // Returns a copy made under the lock, so the caller can go through it while another thread is
    // still logging.
    static QStringList taken()
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    static bool contains(const QString &part)
    {
        const QStringList all = taken();
        return std::any_of(all.begin(), all.end(), [&](const QString &line) { return line.contains(part); });
    }

private:
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Messages of other categories are dropped and not passed on to the previous handler. This
        // lets the tests compare the whole list exactly.
        if (QByteArrayView(context.category) != "lumora.tts")
            return;
        QMutexLocker lock(&mutex());
        lines() << message;
    }

    QtMessageHandler m_previous = nullptr;
};

using Shared = FakeSpeechEngineFactory::Shared;

// The service owns the factory, while the test keeps its share of the Shared object and uses it to
// steer the fake and to read the calls afterwards.
std::unique_ptr<TtsService> makeService(const std::shared_ptr<Shared> &shared)
{
    return std::make_unique<TtsService>(std::make_unique<FakeSpeechEngineFactory>(shared));
}

} // namespace

class TstTtsService : public QObject
{
    Q_OBJECT

private slots:
    void setUpSetsVolumeThenRateOnce();
    void speakSetsLanguageAndRate_data();
    void speakSetsLanguageAndRate();
    void speakChineseUsesChineseAtTheDefaultRate();
    void callsDuringSetUpWaitForIt();
    void failedStartIsRetriedBySpeaking();
    void refusedCallIsLoggedAndEndsTheUtterance_data();
    void refusedCallIsLoggedAndEndsTheUtterance();
    void failureIsToldToTheCaller_data();
    void failureIsToldToTheCaller();
    void stopOnlyAfterSetUp();
    void realEngineSettlesHeadless();
};

void TstTtsService::setUpSetsVolumeThenRateOnce()
{
    auto shared = std::make_shared<Shared>();
    auto service = makeService(shared);

    QVERIFY(service->isInitialized());
    QCOMPARE(shared->requests, 1);
    // The order counts: volume first, then the default rate. Other tests here expect this same
    // pair at the head of a new engine's calls.
    QCOMPARE(shared->last()->calls, QStringList({"volume 1", "rate 0.45"}));

    // Once set up, speaking does not build the engine again.
    service->speak(QStringLiteral("apple"), QStringLiteral("uk"));
    QCOMPARE(shared->requests, 1);
}

void TstTtsService::speakSetsLanguageAndRate_data()
{
    QTest::addColumn<QString>("accent");
    QTest::addColumn<double>("rate"); // < 0: left at the default
    QTest::addColumn<QStringList>("calls");

    // Builds the three calls of one utterance: expect("en-US", "0.45") gives "language en-US",
    // "rate 0.45", "speak look after".
    const auto expect = [](const char *tag, const char *rate) {
        return QStringList({QStringLiteral("language ") + tag, QStringLiteral("rate ") + rate,
                            QStringLiteral("speak look after")});
    };
    QTest::newRow("us") << "us" << -1.0 << expect("en-US", "0.45");
    QTest::newRow("uk") << "uk" << -1.0 << expect("en-GB", "0.45");
    QTest::newRow("empty") << "" << -1.0 << expect("en-GB", "0.45");
    // Only the exact text "us" selects en-US. Any other accent in this table, the empty one
    // included, falls back to en-GB.
    QTest::newRow("upper-case US is not us") << "US" << -1.0 << expect("en-GB", "0.45");
    QTest::newRow("other") << "au" << -1.0 << expect("en-GB", "0.45");
    QTest::newRow("us at 0.5") << "us" << 0.5 << expect("en-US", "0.5");
    QTest::newRow("uk at 0.45 given") << "uk" << 0.45 << expect("en-GB", "0.45");
}

void TstTtsService::speakSetsLanguageAndRate()
{
    QFETCH(QString, accent);
    QFETCH(double, rate);
    QFETCH(QStringList, calls);

    auto shared = std::make_shared<Shared>();
    auto service = makeService(shared);
    FakeSpeechEngine *engine = shared->last();
    // Drops the volume and rate calls of the set-up, so that only those made by speak() are
    // compared.
    engine->calls.clear();

    LogCapture log;
    // A negative rate is never passed on. It selects the call without a rate, which is the one
    // that tests the default.
    if (rate < 0)
        service->speak(QStringLiteral("look after"), accent);
    else
        service->speak(QStringLiteral("look after"), accent, rate);

    QCOMPARE(engine->calls, calls);
    QVERIFY(log.taken().isEmpty());

    // The next call sets language and rate again instead of relying on the last one.
    engine->calls.clear();
    service->speak(QStringLiteral("look after"), accent);
    // In the row "us at 0.5" the first call left 0.5 on the engine, and this one has to bring back
    // 0.45. Only language and rate are compared, since the text spoken is the same.
    QCOMPARE(engine->calls.mid(0, 2), QStringList({calls.at(0), QStringLiteral("rate 0.45")}));
}

void TstTtsService::speakChineseUsesChineseAtTheDefaultRate()
{
    auto shared = std::make_shared<Shared>();
    auto service = makeService(shared);
    FakeSpeechEngine *engine = shared->last();
    service->speak(QStringLiteral("fast"), QStringLiteral("us"), 0.5); // leaves 0.5 on the engine
    engine->calls.clear();

    service->speakChinese(QStringLiteral("真棒！"));
    QCOMPARE(engine->calls, QStringList({"language zh-CN", "rate 0.45", "speak 真棒！"}));
}

void TstTtsService::callsDuringSetUpWaitForIt()
{
    auto shared = std::make_shared<Shared>();
    // Set before the service exists, because the constructor already asks for an engine. The
    // request then stays open until release().
    shared->holdCreation = true;
    auto service = makeService(shared);

    service->speak(QStringLiteral("one"), QStringLiteral("us"));
    service->speakChinese(QStringLiteral("二"));
    service->stop(); // not set up yet: nothing to stop
    QVERIFY(!service->isInitialized());
    QCOMPARE(shared->requests, 1); // both wait for the attempt the constructor started

    shared->release();
    QVERIFY(service->isInitialized());
    QCOMPARE(shared->engines.size(), std::size_t(1));
    // The set-up pair comes first, then both utterances in the order they were asked for, each
    // with its own language and rate. No "stop" appears, so the early stop() was not kept for
    // later.
    QCOMPARE(shared->last()->calls,
             QStringList({"volume 1", "rate 0.45", "language en-US", "rate 0.45", "speak one", "language zh-CN",
                          "rate 0.45", "speak 二"}));
}

void TstTtsService::failedStartIsRetriedBySpeaking()
{
    LogCapture log;
    auto shared = std::make_shared<Shared>();
    // The constructor uses up the first failure and the first speak() the second, so the second
    // speak() gets an engine.
    shared->failuresLeft = 2;
    auto service = makeService(shared);

    QVERIFY(!service->isInitialized());
    QVERIFY(log.contains(QStringLiteral("failed to initialise: no audio service")));

    // The second attempt fails too: the failure is logged and nothing is spoken.
    service->speak(QStringLiteral("tree"), QStringLiteral("uk"));
    QCOMPARE(shared->requests, 2);
    QVERIFY(!service->isInitialized());
    QVERIFY(log.contains(QStringLiteral("Native TTS failed: ")));

    // The third attempt builds an engine and the word is spoken.
    service->speak(QStringLiteral("tree"), QStringLiteral("uk"));
    QCOMPARE(shared->requests, 3);
    QVERIFY(service->isInitialized());
    // "speak tree" appears once: the word from the failed attempt was not kept and spoken later.
    QCOMPARE(shared->last()->calls,
             QStringList({"volume 1", "rate 0.45", "language en-GB", "rate 0.45", "speak tree"}));
}

void TstTtsService::refusedCallIsLoggedAndEndsTheUtterance_data()
{
    QTest::addColumn<QString>("failingOperation");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expectedLog");

    QTest::newRow("speak refused")
        << "speak" << false << "good morning" << QStringList({"Native TTS failed: speak refused"});
    QTest::newRow("language refused")
        << "language" << false << "rock & roll? 100%" << QStringList({"Native TTS failed: language refused"});
    // The Chinese path has its own prefix in the log. In each row the message names the refused
    // operation and leaves out the text to be spoken.
    QTest::newRow("Chinese, rate refused")
        << "rate" << true << "再接再厉！" << QStringList({"Native Chinese TTS failed: rate refused"});
}

void TstTtsService::refusedCallIsLoggedAndEndsTheUtterance()
{
    QFETCH(QString, failingOperation);
    QFETCH(bool, chinese);
    QFETCH(QString, text);
    QFETCH(QStringList, expectedLog);

    auto shared = std::make_shared<Shared>();
    auto service = makeService(shared);
    FakeSpeechEngine *engine = shared->last();
    // Added only after the set-up, which sets the rate itself: a "rate" refused earlier would stop
    // the service from becoming ready at all.
    engine->failing.insert(failingOperation);
    engine->calls.clear();

    LogCapture log;
    if (chinese)
        service->speakChinese(text);
    else
        service->speak(text, QStringLiteral("uk"));

    // Comparing whole lists also proves that the failure is logged only once. The fake records a
    // refused call too, so with "language" refused the last entry is "language en-GB", with no
    // rate or speak after it.
    QCOMPARE(log.taken(), expectedLog);
    // Nothing after the refused call reaches the engine.
    QCOMPARE(engine->calls.last().section(QLatin1Char(' '), 0, 0), failingOperation);
}

// A failed utterance is told to the caller once, so the screen can say so;
// nothing is logged as an address to play instead.
void TstTtsService::failureIsToldToTheCaller_data()
{
    QTest::addColumn<QString>("failingOperation"); // empty: none
    QTest::addColumn<bool>("noEngine");
    QTest::addColumn<int>("told");
    QTest::newRow("spoken") << "" << false << 0;
    QTest::newRow("speak refused") << "speak" << false << 1;
    QTest::newRow("language refused") << "language" << false << 1;
    QTest::newRow("no engine") << "" << true << 1;
}

void TstTtsService::failureIsToldToTheCaller()
{
    QFETCH(QString, failingOperation);
    QFETCH(bool, noEngine);
    LogCapture log;
    auto shared = std::make_shared<Shared>();
    // Two failures are needed for no engine at all: one for the constructor and one for the new
    // attempt made by speak(). With only one, speak() would succeed and the callback would not
    // run.
    shared->failuresLeft = noEngine ? 2 : 0;
    auto service = makeService(shared);
    // Also keeps last() from being called in the "no engine" row, where no engine has been built
    // yet.
    if (!failingOperation.isEmpty())
        shared->last()->failing.insert(failingOperation);
    int told = 0;
    service->speak(QStringLiteral("tree"), QStringLiteral("uk"), 0.45, [&told] { ++told; });
    // Read straight after speak() without running the event loop, so with the fake the callback
    // has to come before speak() returns. A count and not a flag, so that a second report would
    // show.
    QTEST(told, "told");
    for (const QString &line : log.taken())
        QVERIFY2(!line.contains(QStringLiteral("http")), qPrintable(line));
}

void TstTtsService::stopOnlyAfterSetUp()
{
    {
        // Never set up: stop reaches no engine and logs nothing.
        auto shared = std::make_shared<Shared>();
        shared->failuresLeft = 1;
        // The one creation failure goes to the constructor. The engine that speak() then gets
        // refuses "volume", the first step of the set-up, so an engine exists but the service is
        // not ready.
        shared->failingOnNewEngines = {QStringLiteral("volume")};
        auto service = makeService(shared); // no engine
        service->speak(QStringLiteral("x"), QStringLiteral("us")); // an engine whose set-up fails
        QVERIFY(!service->isInitialized());
        QCOMPARE(shared->engines.size(), std::size_t(1));

        // Starts only now, so that the messages about the failed set-up above do not count against
        // stop().
        LogCapture log;
        service->stop();
        QVERIFY(!shared->last()->calls.contains(QStringLiteral("stop")));
        QVERIFY(log.taken().isEmpty());
    }
    {
        auto shared = std::make_shared<Shared>();
        auto service = makeService(shared);
        service->stop();
        QCOMPARE(shared->last()->calls.last(), QStringLiteral("stop"));

        LogCapture log;
        // Added after a stop() that worked, so this block covers both outcomes on one engine. The
        // refusal is logged and goes no further.
        shared->last()->failing.insert(QStringLiteral("stop"));
        service->stop();
        QCOMPARE(log.taken(), QStringList({"TTS stop failed: stop refused"}));
    }
}

void TstTtsService::realEngineSettlesHeadless()
{
    // Whatever this machine has (a voice, no audio device, no engine at all), the
    // real engine is built off the window's thread and the service ends up either
    // ready or logging why not, without an error reaching the caller.
    LogCapture log;
    TtsService service(SpeechEngineFactory::createForPlatform());
    service.speak(QStringLiteral("hello"), QStringLiteral("us"));
    // Waits with the event loop running for either outcome, as the set-up finishes on its own
    // time. The limit is a full minute because a real engine may be slow to start.
    QTRY_VERIFY_WITH_TIMEOUT(service.isInitialized() || log.contains(QStringLiteral("failed to initialise")), 60000);
    // Must be harmless in both outcomes, whether an engine is ready or not.
    service.stop();
}

QTEST_MAIN(TstTtsService)
#include "tst_tts_service.moc"
