/*
 * Tests the view model behind the AI explanation sheet over real HTTP to a local test server. Each
 * test builds a Sheet, sets the server's reply, calls start() and waits with settled() until the
 * model is Done or Failed. The tests then compare status, answer or failure text with what the
 * server received and with what was handed to speech. The request timeout is shared by the whole
 * process, so a test that shortens it relies on cleanup() to restore it.
 */
#include "core/ai_service/ai_service.h"
#include "fakes/stand_in_http.h"
#include "helpers/ai_test_support.h"
#include "views/ai_explanation_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTest>

namespace {

// A sheet wired to a stand-in server, with speech recorded instead of spoken.
struct Sheet
{
    StandInHttpServer server;
    std::unique_ptr<AiExplanationViewModel> vm = std::make_unique<AiExplanationViewModel>();
    QStringList spoken;
    int stops = 0;

    // Sets up everything but does not call start(), so a test can still change the server's reply
    // or the settings first.
    explicit Sheet(const QString &mode)
    {
        Word item;
        item.word = QStringLiteral("bridge");
        vm->setItem(item);
        vm->setSettings(standInAiSettings(server));
        vm->setMode(mode);
        // Both callbacks hold `this`, so a Sheet has to stay where it was built.
        vm->setSpeech([this](const QString &text) { spoken.append(text); }, [this] { ++stops; });
    }

    bool settled()
    {
        // Failure ends the wait too, so callers check status() afterwards. False means that
        // neither state came before qWaitFor's own timeout.
        return QTest::qWaitFor([this] { return vm->status() == AiExplanationViewModel::Done
                                               || vm->status() == AiExplanationViewModel::Failed; });
    }

    QString sentPrompt() const
    {
        // With no request received, value(0) gives an empty one and the result is an empty string,
        // so a comparison fails instead of the test crashing.
        return QJsonDocument::fromJson(server.requests.value(0).body)["messages"][0]["content"].toString();
    }
};

// Holds a heading, a list and bold text, so any stripping or rendering of the Markdown would show
// in the comparisons.
const QString kMarkdown = QStringLiteral("## Bridge\n\n- 桥\n- **过河**用的");

} // namespace

class TestAiExplanationSheet : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every data row, failed ones included. Otherwise the 200 ms of the timed-out row
    // would carry over and cut off the reply delayed by 300 ms in the closing test.
    void cleanup() { AiService::setTimeoutMs(AiService::kTimeoutMs); }

    void answerArrivesAndIsReadRaw_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("promptPart");
        // The mode picks both the title and the wording of the prompt.
        QTest::newRow("explain") << "explain" << "AI 老师讲解" << "生动地解释单词'bridge'";
        QTest::newRow("scenarios") << "scenarios" << "AI 老师造句" << "请为单词'bridge'创造两个";
    }

    void answerArrivesAndIsReadRaw()
    {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(QString, promptPart);
        Sheet sheet(mode);
        sheet.server.fallback.body = openAiAnswer(kMarkdown);
        QCOMPARE(sheet.vm->title(), title);

        sheet.vm->start();
        // Waiting is set before start() returns, so the second start() below meets a request
        // already under way.
        QCOMPARE(sheet.vm->status(), AiExplanationViewModel::Waiting);
        sheet.vm->start(); // one request per opening
        QVERIFY(sheet.settled());
        QCOMPARE(sheet.vm->status(), AiExplanationViewModel::Done);
        QCOMPARE(sheet.vm->answer(), kMarkdown);
        QCOMPARE(sheet.server.requests.size(), 1);
        QVERIFY(sheet.sentPrompt().contains("叫小明的小朋友"));
        QVERIFY(sheet.sentPrompt().contains(promptPart));

        sheet.vm->speakAnswer();
        QCOMPARE(sheet.spoken, QStringList{kMarkdown});
    }

    // A failure says what failed, and "重试" asks again.
    void failureSaysWhatFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("baseUrl"); // empty: the stand-in; "closed": a port nobody listens on
        QTest::addColumn<bool>("silent");     // the server never answers
        QTest::addColumn<QString>("message");
        const QString rejected = "API Key 无效或没有权限，请在设置中检查密钥";
        const QString badAddress = "接口地址无效，请在设置中填写以 http:// 或 https:// 开头的地址";
        QTest::newRow("key rejected") << 401 << "" << false << rejected;
        QTest::newRow("key forbidden") << 403 << "" << false << rejected;
        QTest::newRow("server error") << 500 << "" << false << "AI 服务器出错 (状态码 500)，请稍后再试";
        QTest::newRow("server unavailable") << 503 << "" << false << "AI 服务器出错 (状态码 503)，请稍后再试";
        QTest::newRow("no such model") << 404 << "" << false
                                       << "AI 服务器拒绝了请求 (状态码 404)，请检查接口地址和模型名称";
        // The 200 is not reached in this row: the connection fails before any reply.
        QTest::newRow("nothing listening") << 200 << "closed" << false << "无法连接到 AI 服务器，请检查网络和接口地址";
        QTest::newRow("timed out") << 200 << "" << true << "AI 老师 15 秒内没有回答，请稍后再试";
        // A single blank, because an empty string already means that the test server's address is
        // kept.
        QTest::newRow("no base address") << 200 << " " << false << badAddress;
        QTest::newRow("not a web address") << 200 << "ftp://llm.local/v1" << false << badAddress;
        // Status 200 with the body "boom", which is not the JSON a chat answer should be.
        QTest::newRow("unreadable answer") << 200 << "" << false << "AI 的回答无法读取，请稍后再试";
    }

    void failureSaysWhatFailed()
    {
        QFETCH(int, status);
        QFETCH(QString, baseUrl);
        QFETCH(bool, silent);
        Sheet sheet("explain");
        sheet.server.fallback = {status, "boom"};
        sheet.server.fallback.never = silent;
        if (silent)
            AiService::setTimeoutMs(200); // stands for the 15 seconds
        QTcpServer probe;
        if (baseUrl == "closed") {
            // Listening without a port number lets the system pick a free one. Closing the probe
            // leaves a port where a connection is refused.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            baseUrl = QStringLiteral("http://127.0.0.1:%1/v1").arg(probe.serverPort());
            probe.close();
        }
        if (!baseUrl.isEmpty()) {
            // Starts from the current settings so that just the address differs and the rest stays
            // valid.
            AppSettings settings = sheet.vm->settings();
            settings.baseUrl = baseUrl;
            sheet.vm->setSettings(settings);
        }
        sheet.vm->start();
        QVERIFY(sheet.settled());
        QCOMPARE(sheet.vm->status(), AiExplanationViewModel::Failed);
        QTEST(sheet.vm->failureMessage(), "message");
        QVERIFY(!sheet.vm->failureMessage().contains("boom")); // the server's own words stay out
        // After a failure there is no answer, so nothing may reach speech.
        sheet.vm->speakAnswer();
        QVERIFY(sheet.spoken.isEmpty());

        // Mended meanwhile: the retry asks again and shows the answer.
        AppSettings settings = sheet.vm->settings();
        settings.baseUrl = sheet.server.endpoint().toString() + QStringLiteral("/v1");
        sheet.vm->setSettings(settings);
        // Replacing the whole reply also clears the `never` flag set for the timed-out row.
        sheet.server.fallback = {200, openAiAnswer(kMarkdown)};
        // Differs by row: 0 where the address kept the request from reaching this server, 1 where
        // it answered with an error. Hence the comparison with before + 1.
        const qsizetype before = sheet.server.requests.size();
        sheet.vm->retry();
        QVERIFY(sheet.settled());
        QCOMPARE(sheet.vm->status(), AiExplanationViewModel::Done);
        QCOMPARE(sheet.vm->failureMessage(), QString());
        QCOMPARE(sheet.server.requests.size(), before + 1);
        sheet.vm->retry(); // only after a failure
        QCOMPARE(sheet.server.requests.size(), before + 1);
    }

    // Closing destroys the sheet: speech stops, and the answer that arrives
    // afterwards reaches nobody.
    void closingStopsSpeechAndDropsALateAnswer()
    {
        Sheet sheet("explain");
        // The last value holds the reply back for 300 ms, long enough for the sheet to be gone
        // when it arrives.
        sheet.server.fallback = {200, openAiAnswer("late"), "application/json", 300};
        sheet.vm->start();
        // A QPointer turns null once its object is destroyed, so the check below proves that
        // nothing else kept the model alive.
        QPointer<AiExplanationViewModel> watched = sheet.vm.get();
        sheet.vm.reset();
        QVERIFY(!watched);
        QCOMPARE(sheet.stops, 1);
        // The request still goes out although the model is gone; it reaches the server through the
        // event loop, so it has to be polled for.
        QTRY_COMPARE(sheet.server.requests.size(), 1);
        QTest::qWait(600); // past the answer's arrival: nothing may touch the gone sheet
        QCOMPARE(sheet.stops, 1);
    }
};

QTEST_GUILESS_MAIN(TestAiExplanationSheet)
#include "tst_ai_explanation_sheet.moc"
