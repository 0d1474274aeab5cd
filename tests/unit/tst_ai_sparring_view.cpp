// The tutor chat against the HTTP stand-in (real HTTP on 127.0.0.1), with the
// learner's words in a throw-away database and speech recorded.

#include "core/ai_service/ai_service.h"
#include "core/database/database_executor.h"
#include "core/notification_service/notification_service.h"
#include "core/platform/speech_recognizer.h"
#include "fakes/fake_platform.h"
#include "fakes/stand_in_http.h"
#include "helpers/ai_test_support.h"
#include "state/settings_manager.h"
#include "store_fixture.h"
#include "views/ai_sparring_view.h"

#include <QJsonArray>
#include <QTest>
#include <QTranslator>

namespace {

// A recognizer that is never available (no microphone here).
class NoMicrophone : public SpeechRecognizer
{
public:
    int initializations = 0;
    // The error callback runs before the false return, so a caller hears of the failure while it
    // is still inside initialize().
    bool initialize(ErrorCallback onError, StatusCallback) override
    {
        ++initializations;
        onError("no microphone");
        return false;
    }
    void setSentences(const QStringList &) override {}
    void listen(const QString &, ResultCallback) override {}
    void stop() override {}
};

// The view-model is given pointers to the executor and to microphone, so both have to outlive it.
// Members are destroyed in reverse order and the base part last, which is why microphone stands
// ahead of vm.
struct Chat : AiScreenWorld
{
    NoMicrophone microphone;
    std::unique_ptr<AiSparringViewModel> vm;
    // Texts handed to the speak service, in the order of the calls; nothing is played.
    QStringList spoken;
    QStringList warnings;
    QStringList failures;

    // The words go into pack p1, the pack that start() selects, numbered from 1. learnedWords()
    // calls this ahead of start(), so the rows are there when the view-model loads.
    void addStudiedWords(const QStringList &words)
    {
        for (int i = 0; i < words.size(); ++i)
            addWord(store.db(), "p1", i + 1, words.at(i), true);
    }

    // Signals are connected and services set before vm->start(), so a greeting, warning or failure
    // raised during start-up is already recorded. Returns false if the settings do not load or one
    // of the waits runs out.
    bool start(bool aiOn = true, bool autoSpeak = true)
    {
        if (!loadSettings(aiOn, "k"))
            return false;
        vm = std::make_unique<AiSparringViewModel>();
        AiSparringViewModel::Services services;
        // The real service function is plugged in here; only the HTTP end is replaced, so the
        // tests see the request bodies it builds.
        services.chat = [](const AiService::ChatHistory &history, const AppSettings &s, const QString &name,
                           const QString &learned) { return AiService::chatWithAiTutor(history, s, name, learned); };
        services.speak = [this](const QString &text, const QString &) { spoken.append(text); };
        services.stopSpeech = [] {};
        services.executor = &executor;
        services.recognizer = &microphone;
        vm->setServices(services);
        QObject::connect(vm.get(), &AiSparringViewModel::warning, [this](const QString &t) { warnings.append(t); });
        QObject::connect(vm.get(), &AiSparringViewModel::failure, [this](const QString &t) { failures.append(t); });
        vm->setManager(settings.get());
        vm->setPackId("p1");
        vm->setAutoSpeak(autoSpeak);
        vm->start();
        // The API key becomes ready separately from the view-model, so with AI on both are awaited
        // and a test may send at once. With AI off the key is left out of the wait.
        return QTest::qWaitFor([&] { return !vm->loading(); }) &&
               (!aiOn || QTest::qWaitFor([&] { return settings->isApiKeyLoaded(); }));
    }

    // value() gives a default entry for an index out of range, so a request that never came reads
    // as an empty object and fails the comparison instead of the access.
    QJsonObject request(int index) const { return QJsonDocument::fromJson(ai.requests.value(index).body).object(); }
};

} // namespace

class TestAiSparringView : public QObject
{
    Q_OBJECT

private slots:
    void firstRequestCarriesTheWelcome();
    void learnedWords_data();
    void learnedWords();
    void glossesAreNotRead_data();
    void glossesAreNotRead();
    void autoSpeakOff();
    void sendingWhileAReplyIsPending();
    void failuresAndLockedAi();
    void traditionalGreeting();
};

void TestAiSparringView::firstRequestCarriesTheWelcome()
{
    Chat chat;
    chat.ai.fallback = {.body = openAiAnswer("Great! (太好了)")};
    QVERIFY(chat.start());
    QCOMPARE(chat.vm->messages()->rowCount(), 1);
    QVERIFY(chat.vm->welcome().startsWith("Hi 小明! I'm your AI English Tutor."));
    QCOMPARE(chat.spoken.size(), 1); // the welcome, glosses removed
    QVERIFY(!chat.spoken.first().contains("你好呀"));

    chat.vm->sendMessage("I'm fine, thank you! 😊");
    // typing() is already true when sendMessage() returns; otherwise the wait below could end
    // before the reply had come.
    QVERIFY(chat.vm->typing());
    QVERIFY(QTest::qWaitFor([&] { return !chat.vm->typing(); }));
    const QJsonArray messages = chat.request(0)["messages"].toArray();
    // The system prompt, then the whole conversation from the welcome on.
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages[1]["role"].toString(), QStringLiteral("assistant"));
    QCOMPARE(messages[1]["content"].toString(), chat.vm->welcome());
    QCOMPARE(messages[2]["role"].toString(), QStringLiteral("user"));
    QCOMPARE(messages[2]["content"].toString(), QStringLiteral("I'm fine, thank you! 😊"));
    // The welcome, the learner's message and the reply make three rows.
    QCOMPARE(chat.vm->messages()->rowCount(), 3);
    // Only the bracketed part goes: "Great! (太好了)" is spoken as "Great! ", with the blank before
    // the bracket kept.
    QCOMPARE(chat.spoken.last(), QStringLiteral("Great! "));
}

void TestAiSparringView::learnedWords_data()
{
    QTest::addColumn<int>("studied");
    QTest::addColumn<QString>("expected");
    // With nothing studied the prompt falls back to these four words. None of them looks like w1,
    // so the count at the end of the test is 0.
    QTest::newRow("none") << 0 << "apple, banana, cat, dog";
    QTest::newRow("two") << 2 << "w1, w2";
    // This does not fix which 30 of the 40 are picked: w30 belongs to the first 30 and to the last
    // 30 alike.
    QTest::newRow("more than 30") << 40 << "w30";
}

void TestAiSparringView::learnedWords()
{
    QFETCH(int, studied);
    QFETCH(QString, expected);
    Chat chat;
    QStringList words;
    for (int i = 1; i <= studied; ++i)
        words.append(QStringLiteral("w%1").arg(i));
    chat.addStudiedWords(words);
    chat.ai.fallback = {.body = openAiAnswer("OK")};
    QVERIFY(chat.start());
    QCOMPARE(chat.vm->noStudiedWords(), studied == 0);
    chat.vm->sendMessage("Hello");
    QVERIFY(QTest::qWaitFor([&] { return !chat.vm->typing(); }));
    const QString prompt = chat.request(0)["messages"][0]["content"].toString();
    QVERIFY2(prompt.contains(expected), qPrintable(prompt));
    // At most 30 of them go to the tutor.
    static const QRegularExpression word(QStringLiteral("\\bw\\d+\\b"));
    // Each listed word matches once, so two studied words give min(2, 30) = 2 and forty give
    // min(40, 30) = 30.
    QCOMPARE(prompt.count(word), std::min(studied, 30));
}

void TestAiSparringView::glossesAreNotRead_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("spoken");
    // The blanks on both sides of a gloss stay, which leaves two spaces after "cats". Full-width
    // brackets are removed like the ASCII ones.
    QTest::newRow("ASCII and full-width") << "I like cats (我喜欢猫) and dogs （狗）!" << "I like cats  and dogs !";
    // A greedy match would run from the first opening bracket to the last closing one and swallow
    // b, leaving "A  c".
    QTest::newRow("the shortest run") << "A (x) b (y) c" << "A  b  c";
    QTest::newRow("not across a line break") << "Hi (there\nfriend) ok" << "Hi (there\nfriend) ok";
    QTest::newRow("no glosses") << "Well done!" << "Well done!";
}

void TestAiSparringView::glossesAreNotRead()
{
    QFETCH(QString, reply);
    QFETCH(QString, spoken);
    QCOMPARE(AiSparringViewModel::withoutGlosses(reply), spoken);
}

void TestAiSparringView::autoSpeakOff()
{
    Chat chat;
    chat.ai.fallback = {.body = openAiAnswer("Nice!")};
    QVERIFY(chat.start(true, false));
    chat.vm->sendMessage("Hello");
    QVERIFY(QTest::qWaitFor([&] { return !chat.vm->typing(); }));
    // Both the welcome and the reply have been added by now, so the empty list covers the two of
    // them.
    QCOMPARE(chat.spoken, QStringList());
    chat.vm->speak("Nice! (好)"); // the bubble's speaker still reads
    QCOMPARE(chat.spoken, QStringList{"Nice! "});
}

void TestAiSparringView::sendingWhileAReplyIsPending()
{
    Chat chat;
    // The 400 ms delay keeps a reply outstanding while both messages are sent.
    chat.ai.script = {{.body = openAiAnswer("First"), .delayMs = 400}, {.body = openAiAnswer("Second")}};
    QVERIFY(chat.start());
    chat.vm->sendMessage("one");
    chat.vm->sendMessage("two"); // the send button works while the tutor is typing
    // The welcome and two learner messages: each send adds its row at once, without waiting for an
    // answer.
    QCOMPARE(chat.vm->messages()->rowCount(), 3);
    // One request holds the system prompt, the welcome and "one", which is 3 messages; the other
    // also holds "two", which makes 4. Comparing them as a set leaves the order of arrival open.
    QVERIFY(QTest::qWaitFor([&] { return chat.ai.requests.size() == 2; }));
    // Each request has its own copy of the conversation (they may arrive in either order).
    QCOMPARE(QSet<qsizetype>({chat.request(0)["messages"].toArray().size(),
                              chat.request(1)["messages"].toArray().size()}),
             QSet<qsizetype>({3, 4}));
    // Two replies on top of three rows make five. typing() is checked only now, when neither reply
    // is pending.
    QVERIFY(QTest::qWaitFor([&] { return chat.vm->messages()->rowCount() == 5; }));
    QVERIFY(!chat.vm->typing());
    chat.vm->sendMessage("   "); // blanks are not sent
    QCOMPARE(chat.vm->messages()->rowCount(), 5);
}

void TestAiSparringView::failuresAndLockedAi()
{
    Chat chat;
    chat.ai.fallback = {.status = 500, .body = "down"};
    QVERIFY(chat.start());
    chat.vm->sendMessage("Hello");
    QVERIFY(QTest::qWaitFor([&] { return !chat.vm->typing(); }));
    // A failed request is told through failure() and adds no tutor message, so the rows stay at
    // the welcome and "Hello".
    QCOMPARE(chat.failures.size(), 1);
    QVERIFY(chat.failures.first().startsWith("Error: "));
    QCOMPARE(chat.vm->messages()->rowCount(), 2); // the learner's message stays

    // No microphone: the orange message, typing still works.
    chat.vm->toggleListening();
    QCOMPARE(chat.warnings, QStringList{"麦克风或语音识别不可用，请检查权限设置"});
    QVERIFY(!chat.vm->listening());

    Chat locked;
    QVERIFY(locked.start(false));
    locked.vm->sendMessage("Hello");
    // Checked without waiting: with AI off, sendMessage() turns the text down before typing begins
    // or a request goes out.
    QVERIFY(!locked.vm->typing());
    QCOMPARE(locked.warnings, QStringList{"请先在设置页中开启 AI 助手并配置 API Key"});
    QCOMPARE(locked.ai.requests.size(), 0);
}

void TestAiSparringView::traditionalGreeting()
{
    QTranslator translator;
    // Installed before the chat is built, so the translation is in place when the welcome is made.
    QVERIFY(translator.load(":/i18n/lumora_zh_Hant.qm"));
    QCoreApplication::installTranslator(&translator);
    Chat chat;
    chat.ai.fallback = {.body = openAiAnswer("OK")};
    QVERIFY(chat.start());
    QVERIFY2(chat.vm->welcome().startsWith("嗨 小明!"), qPrintable(chat.vm->welcome()));
    // A translator acts on the whole process. Its destructor uninstalls it too, so an early return
    // from a failed check leaves nothing behind.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_GUILESS_MAIN(TestAiSparringView)
#include "tst_ai_sparring_view.moc"
