// The AI quiz against the HTTP stand-in (real HTTP on 127.0.0.1), with the
// learner's words in a throw-away database and speech recorded.

#include "core/ai_service/ai_service.h"
#include "core/database/database_executor.h"
#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"
#include "fakes/stand_in_http.h"
#include "helpers/ai_test_support.h"
#include "state/settings_manager.h"
#include "store_fixture.h"
#include "views/ai_practice_view.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

// The quiz expects its JSON as text inside a chat answer, so the object is serialised first and
// then wrapped as the message.
QByteArray asJson(const QJsonObject &object)
{
    return openAiAnswer(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// The well-formed question. Tests that need a damaged one copy it and change single fields.
const QJsonObject kSpelling{{"word", "apple"},
                            {"type", "spelling"},
                            {"question", "苹果 a_ _le"},
                            {"choices", QJsonArray{}},
                            {"correctAnswer", "apple"}};

// The quiz over a stand-in AI, a small pack and recorded speech.
struct Quiz : AiScreenWorld
{
    // Null until start(). It uses the executor and settings of the base class, which are destroyed
    // after this member and so outlive it.
    std::unique_ptr<AiPracticeViewModel> vm;
    QStringList spoken;
    QStringList spokenChinese;
    QStringList failures; // the red messages
    int stops = 0;

    // Words of pack "p1"; the first `studied` of them have progress.
    void addWords(int count, int studied)
    {
        // addWords(10, 4) makes word0 to word9 and gives word0 to word3 progress. The tests rely
        // on this numbering to tell studied words from the rest.
        for (int i = 0; i < count; ++i)
            addWord(store.db(), "p1", i, QStringLiteral("word%1").arg(i), i < studied);
    }

    // Builds the model and waits for the first question. True means just that loading has ended,
    // which is also the case for a locked screen or a failed request, so callers check
    // hasQuestion(), locked() or the failures themselves. Words and server replies must be in
    // place before the call.
    bool start(bool aiOn = true, const QString &key = "k", const QString &preference = "visual")
    {
        // Written before the settings are loaded, so that loading picks it up.
        preferences.setString("setting_learning_preference", preference);
        if (!loadSettings(aiOn, key))
            return false;
        vm = std::make_unique<AiPracticeViewModel>();
        AiPracticeViewModel::Services services;
        // Asking and grading go through the real AiService, so prompts, HTTP and the reading of
        // replies are tested too; speech is merely recorded.
        services.ask = [](const AppSettings &s, const QString &name, const QStringList &words) {
            return AiService::generateAiPracticeQuestion(s, name, words);
        };
        services.grade = [](const AppSettings &s, const QString &correct, const QString &question,
                            const QString &answer, const QString &name, const QString &word) {
            return AiService::evaluateAiPracticeAnswer(s, correct, question, answer, name, word);
        };
        services.speak = [this](const QString &text, const QString &) { spoken.append(text); };
        services.speakChinese = [this](const QString &text) { spokenChinese.append(text); };
        services.stopSpeech = [this] { ++stops; };
        services.executor = &executor;
        // No pause before the follow-up is spoken, so the tests need not sit through one.
        services.followUpDelayMs = 0;
        vm->setServices(services);
        // Connected before start(), or a failure of the very first question would go unrecorded.
        QObject::connect(vm.get(), &AiPracticeViewModel::failure, [this](const QString &text) { failures.append(text); });
        vm->setManager(settings.get());
        vm->setPackId("p1");
        vm->start();
        return QTest::qWaitFor([&] { return !vm->loading(); });
    }

    // The word list the AI was sent in the first request's prompt.
    QString firstPrompt() const
    {
        return QJsonDocument::fromJson(ai.requests.value(0).body)["messages"][0]["content"].toString();
    }

    // Reads the table directly. The model writes through the executor, so a row may appear a
    // little after evaluated() turns true and tests poll for it.
    QList<RowMap> mistakes()
    {
        return store.db().database().select("SELECT * FROM mistake_items ORDER BY id");
    }
};

} // namespace

// Most tests here follow one path: script the AI's replies, start the quiz, submit an answer and
// compare the model with what the server received, what was spoken and what the mistakes table
// holds. The "untrusted" tests send replies with missing, oversized or wrongly typed fields, which
// the model must turn into something it can show.
class TestAiPracticeView : public QObject
{
    Q_OBJECT

private slots:
    void lockedWithoutAiOrKey_data();
    void lockedWithoutAiOrKey();
    void wordsOfferedToTheAi_data();
    void wordsOfferedToTheAi();
    void untrustedQuestions_data();
    void untrustedQuestions();
    void untrustedEvaluations_data();
    void untrustedEvaluations();
    void blankAnswersAreNotSent();
    void wrongAnswersGoToTheMistakesBookOnce();
    void auditoryLearnersHearEachQuestion_data();
    void auditoryLearnersHearEachQuestion();
    void failuresKeepWhatIsOnScreen();
};

void TestAiPracticeView::lockedWithoutAiOrKey_data()
{
    QTest::addColumn<bool>("aiOn");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("locked");
    // The screen opens just when the AI is on and a key is set; either one missing locks it.
    QTest::newRow("on with a key") << true << "k" << false;
    QTest::newRow("off") << false << "k" << true;
    QTest::newRow("no key") << true << "" << true;
}

void TestAiPracticeView::lockedWithoutAiOrKey()
{
    QFETCH(bool, aiOn);
    QFETCH(QString, key);
    QFETCH(bool, locked);
    Quiz quiz;
    quiz.ai.fallback = {.body = asJson(kSpelling)};
    QVERIFY(quiz.start(aiOn, key));
    QCOMPARE(quiz.vm->locked(), locked);
    // A locked quiz must not contact the AI at all, not merely hide the question.
    QCOMPARE(quiz.ai.requests.size(), locked ? 0 : 1);
    QCOMPARE(quiz.vm->hasQuestion(), !locked);

    // Switching the AI off mid-quiz locks the screen.
    if (!locked) {
        // Attached before the switch: the view learns of the lock through this signal, so a
        // changed locked() without it would not be enough.
        QSignalSpy changed(quiz.vm.get(), &AiPracticeViewModel::stateChanged);
        quiz.settings->updateAiSettings({.enabled = false});
        QVERIFY(quiz.vm->locked());
        QVERIFY(changed.count() > 0);
    }
}

void TestAiPracticeView::wordsOfferedToTheAi_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("studied");
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("fallback");
    // Studied words come first: of 10 words with 4 studied, those 4 are offered. With none studied
    // the pack's words are used, with an empty pack the built-in list, and 22 studied words are
    // cut to 15.
    QTest::newRow("studied words") << 10 << 4 << 4 << false;
    QTest::newRow("nothing studied: the pack's words") << 6 << 0 << 6 << false;
    QTest::newRow("empty pack: five fallback words") << 0 << 0 << 5 << true;
    QTest::newRow("more than 15 studied") << 30 << 22 << 15 << false;
}

void TestAiPracticeView::wordsOfferedToTheAi()
{
    QFETCH(int, words);
    QFETCH(int, studied);
    QFETCH(int, offered);
    QFETCH(bool, fallback);
    Quiz quiz;
    quiz.addWords(words, studied);
    quiz.ai.fallback = {.body = asJson(kSpelling)};
    QVERIFY(quiz.start());
    const QStringList list = quiz.vm->wordList();
    QCOMPARE(list.size(), offered);
    // A set drops duplicates, so equal sizes mean that no word was offered twice.
    QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), offered);
    for (const QString &word : list) {
        // mid(4) cuts off "word" and leaves the number. With 4 studied, word3 passes and word4
        // fails; with none studied, the pack's size is the bound.
        QVERIFY2(fallback ? AiPracticeViewModel::kFallbackWords.contains(word)
                          : word.startsWith("word") && word.mid(4).toInt() < (studied ? studied : words),
                 qPrintable(word));
        QVERIFY(quiz.firstPrompt().contains(word));
    }
}

void TestAiPracticeView::untrustedQuestions_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("questionLength");

    QJsonObject choice = kSpelling;
    choice["type"] = "choice";
    // Five items leave three choices: the number 42 becomes text, the object is dropped and the
    // second "apple" is removed as a duplicate. The 9 below is the length of the unchanged
    // question, its two blanks included.
    choice["choices"] = QJsonArray{"apple", "<b>pear</b>", 42, QJsonObject{{"x", 1}}, "apple"};
    QTest::newRow("choice: texts kept as text, odd items dropped")
        << asJson(choice) << "多项选择" << QStringList{"apple", "<b>pear</b>", "42"} << "请输入您的翻译..." << 9;
    QJsonObject emptyChoice = kSpelling;
    emptyChoice["type"] = "choice";
    QTest::newRow("choice with no options: the text field") << asJson(emptyChoice) << "多项选择" << QStringList{}
                                                             << "请输入您的翻译..." << 9;
    QJsonObject notAList = kSpelling;
    notAList["type"] = "choice";
    // A string where a list belongs gives no choices; it is not split at the comma.
    notAList["choices"] = "apple, pear";
    QTest::newRow("choices not a list") << asJson(notAList) << "多项选择" << QStringList{} << "请输入您的翻译..." << 9;
    QJsonObject longOne = kSpelling;
    // The 5000 characters are cut, and the expected length is the limit plus one, so one character
    // is added to the shortened text. The unknown type gets the general label.
    longOne["question"] = QString(5000, u'长');
    longOne["type"] = "riddle";
    QTest::newRow("very long question, unknown type")
        << asJson(longOne) << "趣味测试" << QStringList{} << "请输入您的翻译..."
        << int(AiPracticeViewModel::kMaxQuestionChars + 1);
    // Nothing usable remains: a list as the question gives empty text, hence length 0, yet it
    // still counts as a question.
    QJsonObject wrongKinds{{"question", QJsonArray{"x"}}, {"type", 3}, {"word", QJsonValue::Null}};
    QTest::newRow("fields of the wrong kind") << asJson(wrongKinds) << "趣味测试" << QStringList{}
                                              << "请输入您的翻译..." << 0;
    // The -1 skips the length check, as this reply leads to a built-in question. That one is a
    // spelling question, so its label and hint differ from the rows above.
    QTest::newRow("not JSON: the default question")
        << openAiAnswer("抱歉，我不会出题") << "拼写填空" << QStringList{} << "请输入英文单词..." << -1;
}

void TestAiPracticeView::untrustedQuestions()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, label);
    QFETCH(QStringList, choices);
    QFETCH(QString, hint);
    QFETCH(int, questionLength);
    Quiz quiz;
    quiz.ai.fallback = {.body = answer};
    QVERIFY(quiz.start());
    QVERIFY(quiz.vm->hasQuestion());
    QCOMPARE(quiz.vm->typeLabel(), label);
    QCOMPARE(quiz.vm->choices(), choices);
    QCOMPARE(quiz.vm->inputHint(), hint);
    if (questionLength >= 0)
        QCOMPARE(quiz.vm->questionText().size(), questionLength);
}

void TestAiPracticeView::untrustedEvaluations_data()
{
    QTest::addColumn<QJsonValue>("isCorrect");
    QTest::addColumn<QJsonValue>("followUp");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<QString>("expectedFollowUp");
    // Just a JSON true or the word in text counts as correct; a number, a list or a missing field
    // counts as wrong. Doubt goes against the answer, which then lands in the mistakes book.
    QTest::newRow("true") << QJsonValue(true) << QJsonValue("Say apple!") << true << "Say apple!";
    QTest::newRow("the word true") << QJsonValue("TRUE") << QJsonValue("") << true << "";
    // The follow-up is read more loosely: the number 7 becomes the text "7", while the object in
    // the next row becomes empty.
    QTest::newRow("the number 1 is not a yes") << QJsonValue(1) << QJsonValue(7) << false << "7";
    QTest::newRow("a list") << QJsonValue(QJsonArray{true}) << QJsonValue(QJsonObject{}) << false << "";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined) << false << "";
}

void TestAiPracticeView::untrustedEvaluations()
{
    QFETCH(QJsonValue, isCorrect);
    QFETCH(QJsonValue, followUp);
    QFETCH(bool, correct);
    QFETCH(QString, expectedFollowUp);
    Quiz quiz;
    QJsonObject evaluation{{"feedback", "<h1>好</h1>"}};
    // Undefined stands for a field the AI left out, so the key is not added at all.
    if (!isCorrect.isUndefined())
        evaluation["isCorrect"] = isCorrect;
    if (!followUp.isUndefined())
        evaluation["followUp"] = followUp;
    // Replies are served in order, the question first and the grading second.
    quiz.ai.script = {{.body = asJson(kSpelling)}, {.body = asJson(evaluation)}};
    QVERIFY(quiz.start());
    quiz.vm->submitAnswer("apple");
    QVERIFY(QTest::qWaitFor([&] { return quiz.vm->evaluated(); }));
    QCOMPARE(quiz.vm->correct(), correct);
    QCOMPARE(quiz.vm->feedback(), QStringLiteral("<h1>好</h1>")); // shown as text, tags and all
    QCOMPARE(quiz.vm->followUp(), expectedFollowUp);
    QCOMPARE(quiz.spokenChinese, QStringList{correct ? "真棒！" : "再接再厉！"});
    // Even with a delay of 0 the follow-up may come after evaluated() turns true, so it is polled
    // for.
    if (!expectedFollowUp.isEmpty())
        QTRY_COMPARE(quiz.spoken, QStringList{expectedFollowUp});
    QTRY_COMPARE(quiz.mistakes().size(), correct ? 0 : 1);
}

void TestAiPracticeView::blankAnswersAreNotSent()
{
    Quiz quiz;
    quiz.ai.fallback = {.body = asJson(kSpelling)};
    QVERIFY(quiz.start());
    quiz.vm->submitAnswer("   ");
    quiz.vm->submitAnswer("");
    QVERIFY(!quiz.vm->submitting());
    // Gives a wrongly sent request time to arrive. The one request counted below is the question
    // itself.
    QTest::qWait(50);
    QCOMPARE(quiz.ai.requests.size(), 1);
}

void TestAiPracticeView::wrongAnswersGoToTheMistakesBookOnce()
{
    Quiz quiz;
    const QByteArray wrong = asJson({{"isCorrect", false}, {"feedback", "再想想"}, {"followUp", ""}});
    // Two full rounds of question and grading, both about "apple", so the second mistake meets the
    // open row of the first.
    quiz.ai.script = {{.body = asJson(kSpelling)}, {.body = wrong}, {.body = asJson(kSpelling)}, {.body = wrong}};
    QVERIFY(quiz.start());
    quiz.vm->submitAnswer(" aple ");
    QVERIFY(QTest::qWaitFor([&] { return quiz.vm->evaluated(); }));
    QTRY_COMPARE(quiz.mistakes().size(), 1);
    RowMap row = quiz.mistakes().first();
    QCOMPARE(row.value("mistake_type").toString(), QStringLiteral("ai_practice"));
    QCOMPARE(row.value("item_type").toString(), QStringLiteral("word"));
    QCOMPARE(row.value("item_id").toString(), QStringLiteral("apple"));
    QCOMPARE(row.value("pack_id").toString(), QStringLiteral("p1"));
    QCOMPARE(row.value("user_answer").toString(), QStringLiteral(" aple ")); // as typed
    QCOMPARE(row.value("correct_answer").toString(), QStringLiteral("apple"));
    QCOMPARE(row.value("mistake_count").toInt(), 1);

    // The same word wrong again while the first is open: one row, counted twice.
    quiz.vm->nextQuestion();
    // Waits for evaluated() to be cleared as well; a value left from the first answer would let
    // the next wait pass at once.
    QVERIFY(QTest::qWaitFor([&] { return !quiz.vm->loading() && !quiz.vm->evaluated(); }));
    quiz.vm->submitAnswer("appel");
    QVERIFY(QTest::qWaitFor([&] { return quiz.vm->evaluated(); }));
    // The row already exists, so its count is what shows that the second write has happened. The
    // newer answer replaces the older one.
    QTRY_COMPARE(quiz.mistakes().first().value("mistake_count").toInt(), 2);
    QCOMPARE(quiz.mistakes().size(), 1);
    QCOMPARE(quiz.mistakes().first().value("user_answer").toString(), QStringLiteral("appel"));
}

void TestAiPracticeView::auditoryLearnersHearEachQuestion_data()
{
    QTest::addColumn<QString>("preference");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("auditory") << "auditory" << QStringList{"苹果 a_ _le"};
    QTest::newRow("visual") << "visual" << QStringList{};
}

void TestAiPracticeView::auditoryLearnersHearEachQuestion()
{
    QFETCH(QString, preference);
    QFETCH(QStringList, spoken);
    Quiz quiz;
    quiz.ai.fallback = {.body = asJson(kSpelling)};
    QVERIFY(quiz.start(true, "k", preference));
    // Compared without waiting: the question must have been spoken by the time loading ends.
    QCOMPARE(quiz.spoken, spoken);
    quiz.vm->speakQuestion(); // the speaker button reads it in any case
    QCOMPARE(quiz.spoken.size(), spoken.size() + 1);
}

void TestAiPracticeView::failuresKeepWhatIsOnScreen()
{
    Quiz quiz;
    // One scripted error, after which the fallback answers: the first question fails and the next
    // one succeeds.
    quiz.ai.script = {{.status = 500, .body = "oops"}};
    quiz.ai.fallback = {.body = asJson(kSpelling)};
    QVERIFY(quiz.start());
    QCOMPARE(quiz.failures.size(), 1);
    // Just the prefix is compared, since the detail after it depends on the error.
    QVERIFY2(quiz.failures.first().startsWith("出题失败，请检查网络或配置: "), qPrintable(quiz.failures.first()));
    QVERIFY(!quiz.vm->hasQuestion());
    QCOMPARE(quiz.vm->questionText(), QStringLiteral("题目加载中..."));
    // A failed request is not a lock; the learner can go on to the next question.
    QCOMPARE(quiz.vm->locked(), false);

    // A later question arrives; the grading fails and the answer can be sent again.
    quiz.vm->nextQuestion();
    QVERIFY(QTest::qWaitFor([&] { return quiz.vm->hasQuestion() && !quiz.vm->loading(); }));
    // Set after the question has arrived, so this error meets the grading request.
    quiz.ai.script = {{.status = 502, .body = "bad gateway"}};
    quiz.vm->submitAnswer("apple");
    // The first of the two failures is the one from start().
    QVERIFY(QTest::qWaitFor([&] { return quiz.failures.size() == 2; }));
    QVERIFY(quiz.failures.last().startsWith("评估答案失败: "));
    QVERIFY(!quiz.vm->submitting());
    QVERIFY(!quiz.vm->evaluated());
    // An answer that could not be graded is not counted as wrong, so it leaves no row in the
    // mistakes book.
    QCOMPARE(quiz.mistakes().size(), 0);
}

QTEST_GUILESS_MAIN(TestAiPracticeView)
#include "tst_ai_practice_view.moc"
