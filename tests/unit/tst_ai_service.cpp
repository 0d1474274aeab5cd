#include "core/ai_service/ai_service.h"
#include "fakes/stand_in_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

namespace {

// Goes into the settings of both protocols. It needs to be text that no answer or message would
// contain by chance, because errorsNeverCarryTheKey searches error texts for it.
const QString kKey = QStringLiteral("sk-secret-4711");

// How a request ended: its answer, or the error's message.
template <typename T>
struct Outcome
{
    // Stays false when the wait ran out. The value is then a default one and the error is unset,
    // which looks like an empty success, so tests that expect an end check this first.
    bool finished = false;
    T value{};
    std::optional<AiError> error;
};

// Waits for a request and hands back how it ended, so that a test can compare errors as plain
// data. T must be default-constructible, because a failed or unfinished request leaves the value
// untouched. An exception of a type other than AiError passes through to the caller.
template <typename T>
Outcome<T> settle(QFuture<T> future, int timeoutMs = 10000)
{
    Outcome<T> outcome;
    // qWaitFor keeps processing events while it waits; a blocking wait on the future would stop
    // work that needs this thread's event loop. The default of 10 s is longer than the limits of
    // 300 and 5000 ms set below, so there the service's own timeout strikes first.
    outcome.finished = QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
    if (!outcome.finished)
        return outcome;
    // result() rethrows an exception stored in the future, which is how a failed request reaches
    // the catch below. It would block on an unfinished future, hence the early return above.
    try {
        outcome.value = future.result();
    } catch (const AiError &error) {
        outcome.error = error;
    }
    return outcome;
}

// Takes a QJsonValue rather than a string so that a row can also send content of the wrong type,
// such as the number 5 in answers_data.
QByteArray openAiBody(const QJsonValue &content)
{
    return QJsonDocument(QJsonObject{
                             {"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"role", "assistant"},
                                                                                        {"content", content}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// The Gemini counterpart of openAiBody(): the text sits in the first part of the first candidate.
QByteArray geminiBody(const QJsonValue &text)
{
    return QJsonDocument(QJsonObject{
                             {"candidates",
                              QJsonArray{QJsonObject{
                                  {"content", QJsonObject{{"role", "model"},
                                                          {"parts", QJsonArray{QJsonObject{{"text", text}}}}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// Answers in the shape of whichever protocol the request spoke.
StandInHttpServer::Reply answerFor(const StandInHttpServer::Request &request, const QString &text)
{
    StandInHttpServer::Reply reply;
    // Only Gemini targets contain ":generateContent", so one responder can serve a test that mixes
    // both protocols.
    reply.body = request.target.contains(":generateContent") ? geminiBody(text) : openAiBody(text);
    return reply;
}

// The server must be listening already, since its endpoint becomes the base address. The model
// keeps the default of AppSettings unless a test sets it.
AppSettings openAiSettings(const StandInHttpServer &server)
{
    AppSettings settings;
    settings.aiEnabled = true;
    settings.apiKey = kKey;
    settings.baseUrl = server.endpoint().toString() + QStringLiteral("/v1");
    return settings;
}

// Replaces the base without the "/v1" suffix, because the Gemini address adds its own
// "/v1beta/models/" path. The model name is set so that the request target can be predicted.
AppSettings geminiSettings(const StandInHttpServer &server)
{
    AppSettings settings = openAiSettings(server);
    settings.aiProvider = QStringLiteral("gemini");
    settings.baseUrl = server.endpoint().toString();
    settings.model = QStringLiteral("gemini-test");
    return settings;
}

// A null argument leaves its key out of the message, while an empty string would put the key in
// with an empty value. This is how turn({}, "no role") yields a message without a role.
AiService::ChatMessage turn(const QString &role, const QString &content)
{
    AiService::ChatMessage message;
    if (!role.isNull())
        message.insert(QStringLiteral("role"), role);
    if (!content.isNull())
        message.insert(QStringLiteral("content"), content);
    return message;
}

// An answer that opens like an OpenAI one and whose text never closes.
const QByteArray kOpenAiPrefix = "{\"choices\":[{\"message\":{\"role\":\"assistant\",\"content\":\"";

} // namespace

// Lets hostileServers_data use a whole Reply as a table column. The macro specialises a Qt
// template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(StandInHttpServer::Reply)

class TestAiService : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a QVERIFY has
    // returned early. Without it the 300 ms of slowAnswerTimesOut would apply to the tests that
    // follow.
    void cleanup() { AiService::setTimeoutMs(AiService::kTimeoutMs); }

    // Four spellings of one base, which must all lead to the same address.
    void openAiAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("path segment") << "https://api.example.com/v1";
        QTest::newRow("trailing slash") << "https://api.example.com/v1/";
        // The path must not be appended a second time.
        QTest::newRow("already complete") << "https://api.example.com/v1/chat/completions";
        // Blanks have to go before the slash is looked at: here the "/" is the last character only
        // once " \n" has been removed.
        QTest::newRow("blanks around") << " \t https://api.example.com/v1/ \n";
    }

    void openAiAddress()
    {
        QFETCH(QString, base);
        QCOMPARE(AiService::openAiAddress(base), QUrl("https://api.example.com/v1/chat/completions"));
    }

    void emptyOpenAiBaseFailsBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("empty") << "";
        // A base of blanks counts as empty, so it gets the same message as "".
        QTest::newRow("blank") << "  \t ";
    }

    void emptyOpenAiBaseFailsBeforeAnyRequest()
    {
        QFETCH(QString, base);
        StandInHttpServer server;
        AppSettings settings = openAiSettings(server);
        settings.baseUrl = base;
        const auto outcome = settle(AiService::explainWord(settings, "explain", "小明", "cat"));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        // message() is the bare reason, and text() puts "Exception: " in front of it. Both forms
        // are pinned.
        QCOMPARE(outcome.error->message(), QStringLiteral("API Base URL is empty"));
        QCOMPARE(outcome.error->text(), QStringLiteral("Exception: API Base URL is empty"));
        QVERIFY(server.requests.isEmpty());
    }

    // Covers when base and model are replaced by the Gemini defaults and when they are kept. The
    // "k1" in each expected address is the key that geminiAddress() sets.
    void geminiAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("expected");
        const QString google = "https://generativelanguage.googleapis.com/v1beta/models/";
        QTest::newRow("empty base, empty model") << "" << "" << google + "gemini-1.5-flash:generateContent?key=k1";
        QTest::newRow("blank base") << "   " << "gemini-pro" << google + "gemini-pro:generateContent?key=k1";
        // Settings still holding the other service's base and model must not be sent to Gemini, so
        // both are replaced: "deepseek-chat" becomes "gemini-1.5-flash".
        QTest::newRow("the other service's defaults")
            << "https://api.deepseek.com/v1" << "deepseek-chat" << google + "gemini-1.5-flash:generateContent?key=k1";
        // Blanks around an own host are trimmed but its slash stays, which gives the double slash
        // in ".org//v1beta". This differs from openAiAddress, where a trailing slash is absorbed.
        QTest::newRow("own host, trailing slash kept")
            << " https://gw.example.org/ " << "m2" << "https://gw.example.org//v1beta/models/m2:generateContent?key=k1";
    }

    void geminiAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, model);
        QFETCH(QString, expected);
        AppSettings settings;
        settings.aiProvider = "gemini";
        settings.baseUrl = base;
        settings.model = model;
        settings.apiKey = "k1";
        QCOMPARE(AiService::geminiAddress(settings).toString(), expected);
    }

    // What goes over the wire, byte for byte, for each protocol and form.
    void requestsOnTheWire()
    {
        StandInHttpServer server;
        // The blanks around the answer make each comparison with "好的" below check trimming as
        // well.
        server.responder = [](const auto &request) { return answerFor(request, "  好的  "); };

        AppSettings openAi = openAiSettings(server);
        // An empty model must be sent as "deepseek-chat", as the first expected body shows. The
        // quotes in the prompt P"1" check that JSON escaping is done.
        openAi.model = "";
        QCOMPARE(settle(AiService::callOpenAiCompatible("cat", "P\"1\"", openAi)).value, QStringLiteral("好的"));
        // One history for both protocols, with a turn for each mapping. OpenAI keeps "system" and
        // "assistant"; Gemini turns "system" into "user" and "assistant" into "model". A missing
        // role becomes "user" and missing content becomes "" in both.
        const AiService::ChatHistory history{turn("user", "hi"), turn("assistant", "Hello!"), turn("system", "s"),
                                             turn({}, "no role"), turn("user", {})};
        openAi.model = "my-model";
        QCOMPARE(settle(AiService::chatOpenAiCompatible(history, "P2", openAi)).value, QStringLiteral("好的"));

        const AppSettings gemini = geminiSettings(server);
        QCOMPARE(settle(AiService::callGemini("cat", "P3", gemini)).value, QStringLiteral("好的"));
        QCOMPARE(settle(AiService::chatGemini(history, "P4", gemini)).value, QStringLiteral("好的"));

        // The indexes 0 to 3 used below match the calls above because each one is settled before
        // the next starts.
        QCOMPARE(server.requests.size(), 4);
        for (const auto &request : server.requests) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
            // Asking for "identity" tells the server not to compress. Setting this header by hand
            // also keeps Qt from inflating an answer by itself, on which the compressed row of
            // hostileServers_data relies.
            QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
        }
        const auto &single = server.requests[0];
        QCOMPARE(single.target, QByteArray("/v1/chat/completions"));
        QCOMPARE(single.headers.value("authorization"), "Bearer " + kKey.toUtf8());
        // Compares text rather than parsed JSON, so the key order counts. The order model,
        // messages, temperature is not alphabetical, whereas QJsonObject writes its keys sorted;
        // building the body with it would fail here.
        QCOMPARE(QString::fromUtf8(single.body),
                 QStringLiteral("{\"model\":\"deepseek-chat\",\"messages\":[{\"role\":\"system\",\"content\":\"P\\\"1\\\"\"},"
                                "{\"role\":\"user\",\"content\":\"请给我讲解单词：cat\"}],\"temperature\":0.7}"));
        const auto &chat = server.requests[1];
        QCOMPARE(QString::fromUtf8(chat.body),
                 QStringLiteral("{\"model\":\"my-model\",\"messages\":[{\"role\":\"system\",\"content\":\"P2\"},"
                                "{\"role\":\"user\",\"content\":\"hi\"},{\"role\":\"assistant\",\"content\":\"Hello!\"},"
                                "{\"role\":\"system\",\"content\":\"s\"},{\"role\":\"user\",\"content\":\"no role\"},"
                                "{\"role\":\"user\",\"content\":\"\"}],\"temperature\":0.7}"));

        // Gemini takes the key in the query of the address, which is why the authorization header
        // must be absent below.
        const QByteArray geminiTarget = "/v1beta/models/gemini-test:generateContent?key=" + kKey.toUtf8();
        const auto &geminiSingle = server.requests[2];
        QCOMPARE(geminiSingle.target, geminiTarget);
        QVERIFY(!geminiSingle.headers.contains("authorization"));
        // The single form has no system instruction: prompt and question are joined by a blank
        // line into one user text.
        QCOMPARE(QString::fromUtf8(geminiSingle.body),
                 QStringLiteral("{\"contents\":[{\"role\":\"user\",\"parts\":[{\"text\":\"P3\\n\\n请给我讲解单词：cat\"}]}],"
                                "\"generationConfig\":{\"temperature\":0.7}}"));
        const auto &geminiChat = server.requests[3];
        QCOMPARE(geminiChat.target, geminiTarget);
        // The chat form keeps the prompt apart in systemInstruction, so the contents hold just the
        // five turns of the history.
        QCOMPARE(QString::fromUtf8(geminiChat.body),
                 QStringLiteral("{\"systemInstruction\":{\"parts\":[{\"text\":\"P4\"}]},\"contents\":["
                                "{\"role\":\"user\",\"parts\":[{\"text\":\"hi\"}]},{\"role\":\"model\",\"parts\":[{\"text\":\"Hello!\"}]},"
                                "{\"role\":\"user\",\"parts\":[{\"text\":\"s\"}]},{\"role\":\"user\",\"parts\":[{\"text\":\"no role\"}]},"
                                "{\"role\":\"user\",\"parts\":[{\"text\":\"\"}]}],\"generationConfig\":{\"temperature\":0.7}}"));
    }

    // Each row gives a protocol, a raw answer and the expected outcome. The whole reply body is
    // part of the expected error for a wrong status, so these bodies are kept short enough not to
    // be cut.
    void answers_data()
    {
        QTest::addColumn<bool>("gemini");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // answer text, or "!" + error message
        const QByteArray json = "application/json";
        QTest::newRow("openai text") << false << 200 << json << openAiBody(" 你好 \n") << "你好";
        // Emptiness is judged before trimming: " \n " counts as content and ends as an empty
        // answer, while "" in the next row is an error.
        QTest::newRow("openai blank text") << false << 200 << json << openAiBody(" \n ") << "";
        QTest::newRow("openai empty text") << false << 200 << json << openAiBody("") << "!No content returned from model";
        // Content that is not a string is treated as missing and is not converted to "5".
        QTest::newRow("openai number") << false << 200 << json << openAiBody(5) << "!No content returned from model";
        QTest::newRow("openai no choices") << false << 200 << json << QByteArray("{\"choices\":[]}")
                                           << "!No content returned from model";
        // Being in the 2xx range is not enough: 201 fails even with a usable body, and so does 204
        // below.
        QTest::newRow("openai 201") << false << 201 << json << openAiBody("ok")
                                    << "!Request failed with status code 201: " + QString::fromUtf8(openAiBody("ok"));
        QTest::newRow("openai 204") << false << 204 << json << QByteArray() << "!Request failed with status code 204: ";
        QTest::newRow("openai 500") << false << 500 << json << QByteArray("{\"error\":\"服务忙\"}")
                                    << "!Request failed with status code 500: {\"error\":\"服务忙\"}";
        // The declared charset is ignored and the body is read as UTF-8. Following the header
        // would garble the Chinese text.
        QTest::newRow("declared latin-1, sent UTF-8")
            << false << 200 << QByteArray("application/json; charset=iso-8859-1") << openAiBody("猫咪") << "猫咪";
        QTest::newRow("gemini text") << true << 200 << json << geminiBody("Cat 是猫") << "Cat 是猫";
        QTest::newRow("gemini empty text") << true << 200 << json << geminiBody("") << "!No text returned from Gemini model";
        QTest::newRow("gemini no candidates") << true << 200 << json << QByteArray("{}")
                                              << "!No text returned from Gemini model";
        QTest::newRow("gemini 404") << true << 404 << json << QByteArray("nope") << "!Request failed with status code 404: nope";
    }

    void answers()
    {
        QFETCH(bool, gemini);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        StandInHttpServer server;
        server.fallback = {status, body, contentType};
        const AppSettings settings = gemini ? geminiSettings(server) : openAiSettings(server);
        const auto outcome = settle(AiService::explainWord(settings, "explain", "小明", "cat"));
        QVERIFY(outcome.finished);
        // The leading "!" only marks a row that expects an error; mid(1) removes it before the
        // comparison.
        if (expected.startsWith(u'!')) {
            QVERIFY2(outcome.error, qPrintable(outcome.value));
            QCOMPARE(outcome.error->message(), expected.mid(1));
        } else {
            QVERIFY2(!outcome.error, outcome.error ? outcome.error->what() : "");
            QCOMPARE(outcome.value, expected);
        }
    }

    // These bodies arrive with a good status but cannot be read as an answer, which must give
    // BadAnswer.
    void malformedAnswersFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>");
        // The bytes FF and FE never occur in UTF-8. The JSON around them is well formed, so only
        // the encoding is at stake.
        QTest::newRow("not UTF-8") << QByteArray("{\"choices\":[{\"message\":{\"content\":\"\xff\xfe\"}}]}");
        // A wrong type for "choices" is a malformed answer, unlike the empty array in
        // answers_data, which is reported as having no content.
        QTest::newRow("choices is text") << QByteArray("{\"choices\":\"none\"}");
    }

    void malformedAnswersFail()
    {
        QFETCH(QByteArray, body);
        StandInHttpServer server;
        server.fallback.body = body;
        const auto outcome = settle(AiService::explainWord(openAiSettings(server), "explain", "小明", "cat"));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), AiError::Kind::BadAnswer);
    }

    // What a hostile or broken server may send: each ends in an error of its
    // own kind, never in an answer too big to show.
    void hostileServers_data()
    {
        QTest::addColumn<StandInHttpServer::Reply>("reply");
        // Holds an AiError::Kind as an int, so the enum itself need not be known to Qt's type
        // system as a column type.
        QTest::addColumn<int>("kind");
        using Reply = StandInHttpServer::Reply;
        const int tooLong = int(AiError::Kind::TooLong);
        const QByteArray huge = openAiBody(QString(10 * 1024 * 1024, u'a'));
        QTest::newRow("10 MB answer") << Reply{200, huge} << tooLong;
        // The prefix opens a valid answer and the repeated 16 KB blocks never close it. The client
        // must therefore count bytes as they arrive, since waiting for the end would never finish.
        QTest::newRow("endless answer") << Reply{.body = kOpenAiPrefix, .repeat = QByteArray(16 * 1024, 'a')}
                                        << tooLong;
        // The size limit applies to error answers too and wins over the status: the expected kind
        // is TooLong although the server said 500.
        QTest::newRow("endless error page")
            << Reply{.status = 500, .body = "<html>", .contentType = "text/html", .repeat = "<p>busy</p>"} << tooLong;
        // 10 MB that travel as about 10 KB: asked for none, the client does not inflate it.
        QTest::newRow("compressed 10 MB")
            << Reply{.body = qCompress(huge, 9).mid(4), .headers = {{"Content-Encoding", "deflate"}}}
            << int(AiError::Kind::BadAnswer);
        // C3 opens a two-byte sequence, but 28 is no continuation byte, and FF is not valid
        // anywhere.
        QTest::newRow("invalid UTF-8")
            << Reply{200, "{\"choices\":[{\"message\":{\"content\":\"\xc3\x28\xff\"}}]}"}
            << int(AiError::Kind::BadAnswer);
    }

    void hostileServers()
    {
        QFETCH(StandInHttpServer::Reply, reply);
        QFETCH(int, kind);
        StandInHttpServer server;
        server.fallback = reply;
        const auto outcome = settle(AiService::explainWord(openAiSettings(server), "explain", "小明", "cat"));
        QVERIFY(outcome.finished);
        // Prints the length of an unexpected answer and not its text, which could be megabytes
        // long.
        QVERIFY2(outcome.error, qPrintable(QStringLiteral("answered %1 characters").arg(outcome.value.size())));
        QCOMPARE(int(outcome.error->kind()), kind);
        if (kind == int(AiError::Kind::TooLong))
            QCOMPARE(outcome.error->message(), QStringLiteral("回答过长"));
    }

    // Within the byte limit, the text handed on is still cut to a length a
    // screen can lay out at once.
    void longAnswerTextIsCut()
    {
        StandInHttpServer server;
        // Lengths are in UTF-16 units. The emoji takes two and " tail" five, so the text is 7
        // units over the limit.
        const QString text = QString(u'猫').repeated(AiService::kMaxAnswerChars) + QStringLiteral("😀 tail");
        server.fallback.body = geminiBody(text);
        const QString answer = settle(AiService::explainWord(geminiSettings(server), "explain", "小明", "cat")).value;
        // The ellipsis U+2026 counts towards the limit: what remains is kMaxAnswerChars - 1 units
        // of the text and the ellipsis. Chopping that one unit off must leave an exact start of
        // the original.
        QCOMPARE(answer.size(), AiService::kMaxAnswerChars);
        QCOMPARE(answer.back(), QChar(0x2026));
        QVERIFY(text.startsWith(answer.chopped(1)));

        // A cut never splits a character outside the basic plane.
        server.fallback.body = geminiBody(QString(u'猫').repeated(AiService::kMaxAnswerChars - 2) + QStringLiteral("😀😀"));
        const QString emoji = settle(AiService::explainWord(geminiSettings(server), "explain", "小明", "cat")).value;
        QVERIFY(!emoji.chopped(1).back().isHighSurrogate());
        // At most, not exactly: dropping the half emoji makes the result one unit shorter than the
        // limit.
        QVERIFY(emoji.size() <= AiService::kMaxAnswerChars);
    }

    // A redirect would carry the key to an address nobody configured: it is
    // reported as the status it is, and the other address hears nothing.
    void redirectsAreNotFollowed_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("301") << 301;
        QTest::newRow("302") << 302;
        QTest::newRow("307 keeps the body") << 307;
        QTest::newRow("308") << 308;
    }

    void redirectsAreNotFollowed()
    {
        QFETCH(int, status);
        StandInHttpServer elsewhere;
        // A good answer waits at the target, so following the redirect would show up as a success
        // as well as in its recorded requests.
        elsewhere.fallback.body = openAiBody("hijacked");
        StandInHttpServer server;
        server.fallback = {.status = status,
                           .headers = {{"Location", (elsewhere.endpoint().toString() + "/v1/chat/completions").toUtf8()}}};
        const auto outcome = settle(AiService::explainWord(openAiSettings(server), "explain", "小明", "cat"));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), AiError::Kind::Status);
        QVERIFY(elsewhere.requests.isEmpty());
    }

    // A failed request quotes only the start of what the server said.
    void errorPagesAreQuotedShort()
    {
        StandInHttpServer server;
        // 100 KB is far more than may be quoted but still within the byte limit, so the kind is
        // Status and not TooLong.
        server.fallback = {.status = 503, .body = QByteArray(100 * 1024, 'x'), .contentType = "text/plain"};
        const auto outcome = settle(AiService::explainWord(openAiSettings(server), "explain", "小明", "cat"));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), AiError::Kind::Status);
        QVERIFY(outcome.error->message().startsWith("Request failed with status code 503: xxx"));
        // The 400 characters include the fixed words in front of the quoted text.
        QVERIFY(outcome.error->message().size() < 400);
    }

    void slowAnswerTimesOut()
    {
        // Must be set before the request starts. The server then never answers, so only this limit
        // can end the wait before settle() gives up; the check of finished tells the two apart.
        AiService::setTimeoutMs(300);
        StandInHttpServer server;
        server.fallback.never = true;
        const auto outcome = settle(AiService::explainWord(geminiSettings(server), "explain", "小明", "cat"));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), AiError::Kind::TimedOut);
    }

    void lateAnswerWithinTheLimitArrives()
    {
        // The counterpart of slowAnswerTimesOut: an answer that comes before the limit must be
        // delivered and not be treated as an error.
        AiService::setTimeoutMs(5000);
        StandInHttpServer server;
        server.fallback = {200, openAiBody("慢慢来"), "application/json", 400};
        QCOMPARE(settle(AiService::explainWord(openAiSettings(server), "explain", "小明", "cat")).value,
                 QStringLiteral("慢慢来"));
    }

    // Whatever fails, the text a learner might see never carries the key.
    void errorsNeverCarryTheKey_data()
    {
        QTest::addColumn<bool>("gemini");
        QTest::addColumn<bool>("listening");
        // The OpenAI form sends the key in a header. The responder returns that header in its
        // error page, which the error message would otherwise quote.
        QTest::newRow("server echoes the key") << false << true;
        // Here the key is part of the address, and a network error often names the address it
        // could not reach. There is no server text involved.
        QTest::newRow("gemini, nobody listening") << true << false;
    }

    void errorsNeverCarryTheKey()
    {
        QFETCH(bool, gemini);
        QFETCH(bool, listening);
        StandInHttpServer server;
        // Sends back both places where a key can travel, the authorization header and the request
        // target.
        server.responder = [](const StandInHttpServer::Request &request) {
            return StandInHttpServer::Reply{401, "invalid key: " + request.headers.value("authorization") + ' '
                                                     + request.target};
        };
        AppSettings settings = gemini ? geminiSettings(server) : openAiSettings(server);
        // Closing comes after the settings are built, because they take the address from the
        // listening server. The request then goes to a port where nobody answers.
        if (!listening)
            server.close();
        const auto outcome = settle(AiService::explainWord(settings, "explain", "小明", "cat"));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        QVERIFY2(!outcome.error->text().contains(kKey), qPrintable(outcome.error->text()));
        // what() is checked apart from text(), since code that catches a std::exception would log
        // that one.
        QVERIFY(!QString::fromUtf8(outcome.error->what()).contains(kKey));
    }

    // Only the exact word "scenarios" selects the two-scene prompt. An empty mode, or one that
    // differs in case, gets the explaining prompt.
    void explainPromptByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("scenes");
        QTest::newRow("scenarios") << "scenarios" << true;
        QTest::newRow("explain") << "explain" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other") << "Scenarios" << false;
    }

    void explainPromptByMode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, scenes);
        const QString prompt = AiService::explainPrompt(mode, "小明", "cat");
        QVERIFY(prompt.startsWith("你是一个温柔、有趣的英语启蒙老师，正在教一个叫小明的小朋友。"));
        // With the next line this shows that a prompt holds one of the two tasks and never both.
        QCOMPARE(prompt.contains("请为单词'cat'创造两个"), scenes);
        QCOMPARE(prompt.contains("生动地解释单词'cat'。字数控制在100字以内"), !scenes);
    }

    void promptsFillEveryValueOnce()
    {
        // The accuracy passes through the same rounding as in accuracyFormat: 87.25 appears as
        // 87.3%.
        const QString report = AiService::parentReportPrompt("apple(3次)", 4, 12, 30, "小明", 87.25, "动物");
        QVERIFY(report.contains("小朋友小明本周"));
        QVERIFY(report.contains("本周学习天数：4天- 新学单词数：12个- 复习单词数：30个- 平均答题正确率：87.3%- "
                                "相对薄弱的单词分类：动物- 易错单词：apple(3次)。要求："));
        // The report prompt is a single line, which is why its items follow each other with only
        // "- " between them.
        QVERIFY(!report.contains(u'\n'));

        // The name is itself written like a bracketed slot. It must come out unchanged while the
        // words appear as "dog, cat", so a value already put in must not be filled in again.
        const QString question = AiService::practiceQuestionPrompt("⟦word list⟧", {"dog", "cat"});
        QCOMPARE(question.count(u'\n'), 13);
        QVERIFY(question.startsWith("你是一个有趣的少儿英语出题老师，正在给叫⟦word list⟧的小朋友出题。\n"
                                    "请从以下学过的单词列表中选出一个单词：dog, cat。\n"));

        // The arguments are word, question, the child's answer, name and correct answer. Four of
        // them are strings that are easily swapped, and "dgo" against "dog" shows which one went
        // where.
        const QString grading = AiService::evaluationPrompt("dog", "拼一拼", "dgo", "小明", "dog");
        QCOMPARE(grading.count(u'\n'), 12);
        QVERIFY(grading.contains("小朋友 小明 回答了关于单词 'dog' 的问题。\n题目是: \"拼一拼\"\n"
                                 "正确答案是: \"dog\"\n小朋友的回答是: \"dgo\"\n"));

        QVERIFY(AiService::tutorPrompt("小明", "apple, banana").contains("基础英语单词：apple, banana。请使用"));
    }

    // One decimal is always written, also for whole numbers.
    void accuracyFormat_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 100.0 << "100.0";
        // 87.25 is exact in binary, so this is a true tie. Rounding half to even would give 87.2.
        QTest::newRow("tie goes up") << 87.25 << "87.3";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("thirds") << 200.0 / 3 << "66.7";
    }

    void accuracyFormat()
    {
        QFETCH(double, percent);
        QFETCH(QString, expected);
        QCOMPARE(AiService::formatAccuracy(percent), expected);
    }

    // Shows how much decoding forgives: blanks and a fence around the object are removed, but
    // nothing else is.
    void jsonCleaning_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("plain") << " {\"word\":\"dog\"} " << true;
        QTest::newRow("json fence") << "```json\n{\"word\":\"dog\"}\n```" << true;
        QTest::newRow("bare fence") << "```\n{\"word\":\"dog\"}```" << true;
        // The language tag is matched in lower case only, so what is left here does not parse.
        QTest::newRow("upper-case JSON fence") << "```JSON\n{\"word\":\"dog\"}\n```" << false;
        // The object is not searched for inside other text. In practiceQuestion such an answer
        // leads to the default question.
        QTest::newRow("text before") << "好的：{\"word\":\"dog\"}" << false;
        // Valid JSON, but the caller needs a map of named values, so an array is refused.
        QTest::newRow("array") << "[{\"word\":\"dog\"}]" << false;
        QTest::newRow("empty") << "" << false;
    }

    void jsonCleaning()
    {
        QFETCH(QString, answer);
        QFETCH(bool, decodes);
        const auto decoded = AiService::decodeJsonAnswer(answer);
        // Must come before the value is read, because an empty optional may not be dereferenced.
        QCOMPARE(decoded.has_value(), decodes);
        if (decodes)
            QCOMPARE(decoded->value("word").toString(), QStringLiteral("dog"));
    }

    void practiceQuestion()
    {
        StandInHttpServer server;
        // One reply for each of the first three calls, in this order: a fenced object, an object
        // with text before it, and no JSON at all. The last two cannot be decoded and lead to a
        // default question.
        server.script = {StandInHttpServer::Reply{200, openAiBody("```json\n{\"word\":\"dog\",\"type\":\"choice\","
                                                                  "\"choices\":[\"A\",\"B\",\"C\"]}\n```")},
                         StandInHttpServer::Reply{200, openAiBody("我来出题：{\"word\":\"dog\"}")},
                         StandInHttpServer::Reply{200, openAiBody("oops")}};
        const AppSettings settings = openAiSettings(server);

        const QVariantMap decoded = settle(AiService::generateAiPracticeQuestion(settings, "小明", {"dog"})).value;
        QCOMPARE(decoded.value("type").toString(), QStringLiteral("choice"));
        QCOMPARE(decoded.value("choices").toStringList(), QStringList({"A", "B", "C"}));
        QVERIFY(!decoded.contains("correctAnswer")); // returned as it came

        // The default question takes the first word of the list, "fish", even though the
        // unreadable answer named "dog".
        const QVariantMap fallback = settle(AiService::generateAiPracticeQuestion(settings, "小明", {"fish", "dog"})).value;
        QCOMPARE(fallback, (QVariantMap{{"word", "fish"},
                                        {"type", "spelling"},
                                        {"question", "我们来复习单词 \"fish\"！请拼写出这个单词："},
                                        {"choices", QVariantList()},
                                        {"correctAnswer", "fish"}}));
        // With no words to choose from, the default question falls back to "apple".
        QCOMPARE(settle(AiService::generateAiPracticeQuestion(settings, "小明", {})).value.value("word").toString(),
                 QStringLiteral("apple"));

        // The first request shows the chat form: the prompt is the system message, and a fixed
        // user line asks for the question.
        const QJsonObject body = QJsonDocument::fromJson(server.requests[0].body).object();
        const QJsonArray messages = body.value("messages").toArray();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0]["content"].toString(), AiService::practiceQuestionPrompt("小明", {"dog"}));
        QCOMPARE(messages[1].toObject(), (QJsonObject{{"role", "user"}, {"content", "请立即选词出题。"}}));

        // A failed request is an error, not a default question.
        server.fallback.status = 503;
        const auto failed = settle(AiService::generateAiPracticeQuestion(settings, "小明", {"dog"}));
        QVERIFY(failed.error);
        QCOMPARE(failed.error->kind(), AiError::Kind::Status);
    }

    // The service decides itself whether the answer is right when the model's reply cannot be
    // decoded. It ignores blanks at the ends and case, so "  Dog " matches "dog".
    void evaluationDefaults_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("correct");
        QTest::newRow("blanks and capital") << "  Dog " << true;
        QTest::newRow("wrong") << "dgo" << false;
    }

    void evaluationDefaults()
    {
        QFETCH(QString, answer);
        QFETCH(bool, correct);
        StandInHttpServer server;
        // Plain praise and no JSON, which forces the default evaluation. The text itself must not
        // turn up in the feedback.
        server.responder = [](const auto &request) { return answerFor(request, "真棒！"); };
        const auto outcome = settle(
            AiService::evaluateAiPracticeAnswer(geminiSettings(server), "dog", "拼一拼", answer, "小明", "dog"));
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value.value("isCorrect").toBool(), correct);
        QCOMPARE(outcome.value.value("feedback").toString(),
                 correct ? QStringLiteral("哇！你答对啦，真聪明！") : QStringLiteral("没关系，我们再试一次吧，加油！"));
        QCOMPARE(outcome.value.value("followUp").toString(), QStringLiteral("大声读出这个单词吧：dog"));
        const QJsonObject body = QJsonDocument::fromJson(server.requests[0].body).object();
        // The contents hold only the fixed user line; the grading prompt is not among them, unlike
        // in the single form, where prompt and question share one text.
        QCOMPARE(body["contents"].toArray(),
                 (QJsonArray{QJsonObject{{"role", "user"},
                                         {"parts", QJsonArray{QJsonObject{{"text", "请立即进行批改和评价。"}}}}}}));
    }

    void tutorAndReportUseTheChatForm()
    {
        StandInHttpServer server;
        server.responder = [](const auto &request) { return answerFor(request, "Hi!"); };
        const AppSettings settings = openAiSettings(server);
        const AiService::ChatHistory history{turn("assistant", "Do you like cats?"), turn("user", "Yes")};
        QCOMPARE(settle(AiService::chatWithAiTutor(history, settings, "小明", "cat, dog")).value, QStringLiteral("Hi!"));
        QCOMPARE(settle(AiService::generateParentReport("dog", settings, 3, 5, 9, "小明", 100, "动物")).value,
                 QStringLiteral("Hi!"));

        const QJsonArray tutor = QJsonDocument::fromJson(server.requests[0].body)["messages"].toArray();
        // The system prompt and the two turns of the history. The child's latest words have to
        // stay last, as they are what the model replies to.
        QCOMPARE(tutor.size(), 3);
        QCOMPARE(tutor.last().toObject(), (QJsonObject{{"role", "user"}, {"content", "Yes"}}));
        const QJsonArray report = QJsonDocument::fromJson(server.requests[1].body)["messages"].toArray();
        // The accuracy was passed as the whole number 100 and still gets its decimal.
        QVERIFY(report[0]["content"].toString().contains("平均答题正确率：100.0%"));
        QCOMPARE(report[1]["content"].toString(), QStringLiteral("请帮我生成本周的家长学习报告。"));
    }
};

// Creates a QCoreApplication, which supplies the event loop for network and waiting without
// needing a display. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestAiService)
#include "tst_ai_service.moc"
