#include "core/ai_service/ai_service.h"
#include "fakes/stand_in_http.h"
#include "views/ai_explanation_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

namespace {

QByteArray openAiAnswer(const QString &text)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", text}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// A sheet wired to a stand-in server, with speech recorded instead of spoken.
struct Sheet
{
    StandInHttpServer server;
    std::unique_ptr<AiExplanationViewModel> vm = std::make_unique<AiExplanationViewModel>();
    QStringList spoken;
    int stops = 0;

    explicit Sheet(const QString &mode)
    {
        AppSettings settings;
        settings.aiEnabled = true;
        settings.apiKey = QStringLiteral("k");
        settings.userName = QStringLiteral("小明");
        settings.baseUrl = server.endpoint().toString() + QStringLiteral("/v1");
        Word item;
        item.word = QStringLiteral("bridge");
        vm->setItem(item);
        vm->setSettings(settings);
        vm->setMode(mode);
        vm->setSpeech([this](const QString &text) { spoken.append(text); }, [this] { ++stops; });
    }

    bool settled()
    {
        return QTest::qWaitFor([this] { return vm->status() == AiExplanationViewModel::Done
                                               || vm->status() == AiExplanationViewModel::Failed; });
    }

    QString sentPrompt() const
    {
        return QJsonDocument::fromJson(server.requests.value(0).body)["messages"][0]["content"].toString();
    }
};

const QString kMarkdown = QStringLiteral("## Bridge\n\n- 桥\n- **过河**用的");

} // namespace

class TestAiExplanationSheet : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AiService::setTimeoutMs(AiService::kTimeoutMs); }

    void answerArrivesAndIsReadRaw_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("promptPart");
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

    void failureShowsTheLineOnly_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("baseUrl");
        QTest::newRow("server error") << 500 << "";
        QTest::newRow("no base address") << 200 << " ";
    }

    void failureShowsTheLineOnly()
    {
        QFETCH(int, status);
        QFETCH(QString, baseUrl);
        Sheet sheet("explain");
        sheet.server.fallback = {status, "boom"};
        if (!baseUrl.isEmpty()) {
            AppSettings settings = sheet.vm->settings();
            settings.baseUrl = baseUrl;
            sheet.vm->setSettings(settings);
        }
        sheet.vm->start();
        QVERIFY(sheet.settled());
        QCOMPARE(sheet.vm->status(), AiExplanationViewModel::Failed);
        sheet.vm->speakAnswer();
        QVERIFY(sheet.spoken.isEmpty());
    }

    // Closing destroys the sheet: speech stops, and the answer that arrives
    // afterwards reaches nobody.
    void closingStopsSpeechAndDropsALateAnswer()
    {
        Sheet sheet("explain");
        sheet.server.fallback = {200, openAiAnswer("late"), "application/json", 300};
        sheet.vm->start();
        QPointer<AiExplanationViewModel> watched = sheet.vm.get();
        sheet.vm.reset();
        QVERIFY(!watched);
        QCOMPARE(sheet.stops, 1);
        QTRY_COMPARE(sheet.server.requests.size(), 1);
        QTest::qWait(600); // past the answer's arrival: nothing may touch the gone sheet
        QCOMPARE(sheet.stops, 1);
    }
};

QTEST_GUILESS_MAIN(TestAiExplanationSheet)
#include "tst_ai_explanation_sheet.moc"
