/*
 * Builds requests for OpenAI-style and Gemini chat endpoints, posts them and turns the answers
 * into text or an AiError. Each public call or chat method pairs a request builder with the
 * matching answer reader and hands both to send(), which does the networking. A failure while
 * building gives an already failed future, a later one sets the exception on the future already
 * returned, so callers have one place to look. The only changeable state that requests share is
 * the timeout. Reply signals drive everything after the post, so the calling thread needs a
 * running event loop.
 */
#include "core/ai_service/ai_service.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>

#include <atomic>
#include <memory>
#include <variant>

namespace {

// Atomic, so it can be set from one thread while another starts a request. send() reads it once
// per request, and a change therefore affects only requests started later.
std::atomic<int> g_timeoutMs = AiService::kTimeoutMs;

const QString kChatCompletions = QStringLiteral("/chat/completions");
// How much of a failed request's answer its message quotes.
constexpr qsizetype kErrorExcerptChars = 300;
// Spliced into both kinds of body without quotes, so it has to be a valid JSON number as it
// stands.
const QByteArray kTemperature = "0.7";

// The body keys must go out in a fixed order, which QJsonObject (sorted) cannot
// keep, so bodies are written by hand from JSON-escaped strings.
QByteArray jsonString(const QString &text)
{
    // QJsonDocument accepts only an array or an object at the top, so the text is wrapped in a
    // one-element array and the brackets are cut off again: ["hi"] becomes "hi", with its quotes
    // and escapes kept.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The items must already be complete JSON values, as nothing is escaped here. An empty list gives
// [].
QByteArray joined(const QList<QByteArray> &items)
{
    return '[' + items.join(',') + ']';
}

QByteArray openAiMessage(const QString &role, const QString &content)
{
    return "{\"role\":" + jsonString(role) + ",\"content\":" + jsonString(content) + '}';
}

// Expects messages that are already encoded and writes the model, the messages and the temperature
// in that order. An empty model setting falls back to the default one.
QByteArray openAiBody(const AppSettings &settings, const QList<QByteArray> &messages)
{
    const QString model = settings.model.isEmpty() ? AiDefaults::kDeepSeekModel : settings.model;
    return "{\"model\":" + jsonString(model) + ",\"messages\":" + joined(messages)
           + ",\"temperature\":" + kTemperature + '}';
}

QByteArray geminiParts(const QString &text)
{
    return "[{\"text\":" + jsonString(text) + "}]";
}

QByteArray geminiContent(const QString &role, const QString &text)
{
    return "{\"role\":" + jsonString(role) + ",\"parts\":" + geminiParts(text) + '}';
}

// Returns a bare key with its value, not an object. The callers supply the comma before it and the
// closing brace after it.
QByteArray generationConfig()
{
    return "\"generationConfig\":{\"temperature\":" + kTemperature + '}';
}

// The Gemini requests carry no Authorization header, because geminiAddress() puts the key into the
// query.
const AiService::Headers kJsonOnly = {{"Content-Type", "application/json"}};

// An entry without a role counts as the user's; a role that is present but empty is passed on as
// it is.
QString roleOf(const AiService::ChatMessage &entry)
{
    return entry.value(QStringLiteral("role"), QStringLiteral("user"));
}

QString contentOf(const AiService::ChatMessage &entry)
{
    return entry.value(QStringLiteral("content"));
}

// Follows object keys and array indexes; a missing step gives an undefined
// value, a step into the wrong kind of value is a malformed answer.
QJsonValue walk(const QJsonValue &root, std::initializer_list<std::variant<const char *, int>> path)
{
    QJsonValue current = root;
    for (const auto &step : path) {
        // null is treated like a missing value. So {"choices":[]} runs past the end of the array,
        // becomes undefined and is later reported as NoAnswer, while {"choices":"x"} fails the
        // array check and is reported as BadAnswer.
        if (current.isUndefined() || current.isNull())
            return QJsonValue(QJsonValue::Undefined);
        if (const auto *key = std::get_if<const char *>(&step)) {
            if (!current.isObject())
                throw AiError(AiError::Kind::BadAnswer, QStringLiteral("Unexpected answer shape at \"%1\"").arg(QLatin1String(*key)));
            current = current.toObject().value(QLatin1String(*key));
        } else {
            const int index = std::get<int>(step);
            if (!current.isArray())
                throw AiError(AiError::Kind::BadAnswer, QStringLiteral("Unexpected answer shape at [%1]").arg(index));
            const QJsonArray array = current.toArray();
            current = index < array.size() ? array.at(index) : QJsonValue(QJsonValue::Undefined);
        }
    }
    return current;
}

// Decodes the raw bytes as UTF-8 whatever charset the server declared.
QJsonValue parseAnswer(const QByteArray &body)
{
    // Stateless makes a character cut off at the end of the body an error, instead of keeping its
    // bytes for a next call that never comes. The decoding takes place on conversion to QString,
    // so hasError() is meaningful only after that line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw AiError(AiError::Kind::BadAnswer, QStringLiteral("The answer is not valid UTF-8"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw AiError(AiError::Kind::BadAnswer, QStringLiteral("The answer is not JSON: ") + error.errorString());
    // A top-level array is let through here, but both answer paths begin with an object key, so
    // walk() rejects it.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// At most `limit` characters, the last an ellipsis when something was cut; a
// surrogate pair is never split.
QString cutToLength(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Lengths count UTF-16 units. With a limit of 300, a text of 301 keeps 299 and gains the
    // ellipsis; if unit 299 is the first half of a pair, only 298 are kept. The limit must be at
    // least 1, since left() with a negative count returns the whole text.
    qsizetype keep = limit - 1;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

// A last value that is missing, null, empty or not a string is reported as NoAnswer with the
// caller's message. Anything else is trimmed first and then cut, so outer blanks do not use up the
// length.
QString answerText(const QJsonValue &value, const QString &noAnswer)
{
    if (!value.isString() || value.toString().isEmpty())
        throw AiError(AiError::Kind::NoAnswer, noAnswer);
    return cutToLength(value.toString().trimmed(), AiService::kMaxAnswerChars);
}

// Removes the key from any text that may echo it (error strings name the address).
QString scrubbed(QString text, const QString &secret)
{
    // Replacing an empty string would insert the stars between all characters, so a missing key
    // leaves the text alone.
    if (secret.isEmpty())
        return text;
    text.replace(secret, QStringLiteral("***"));
    // In an address the key may appear percent-encoded, for example a+b as a%2Bb, which the plain
    // replacement would not find.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    if (encoded != secret)
        text.replace(encoded, QStringLiteral("***"));
    return text;
}

// Supplies the words for the log line, which names the kind of failure rather than the message.
// The final return serves only values outside the enumerators.
const char *kindName(AiError::Kind kind)
{
    switch (kind) {
    case AiError::Kind::EmptyBaseUrl: return "no base address";
    case AiError::Kind::Status: return "status";
    case AiError::Kind::NoAnswer: return "no answer text";
    case AiError::Kind::TimedOut: return "timed out";
    case AiError::Kind::Network: return "network";
    case AiError::Kind::BadAnswer: return "malformed answer";
    case AiError::Kind::TooLong: return "answer too long";
    case AiError::Kind::InvalidAddress: return "invalid address";
    }
    return "unknown";
}

// Shared by the settings check and by send(), so both apply the same rule: a valid address with a
// host and an http or https scheme.
bool usableAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

// m_utf8 is converted from the member because the parameter has already been moved from. This
// relies on m_message being declared before m_utf8 in the class, since members are initialized in
// declaration order.
AiError::AiError(Kind kind, QString message, int status)
    : m_kind(kind), m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_status(status)
{
}

void AiService::setTimeoutMs(int ms)
{
    g_timeoutMs = ms;
}

int AiService::timeoutMs()
{
    return g_timeoutMs;
}

// ---------------------------------------------------------------- addresses

QUrl AiService::openAiAddress(const QString &baseUrl)
{
    QString address = baseUrl.trimmed();
    if (address.isEmpty())
        throw AiError(AiError::Kind::EmptyBaseUrl, QStringLiteral("API Base URL is empty"));
    // Bases ending in /v1 and in /v1/ both lead to /v1/chat/completions with a single slash, and
    // one that already ends in the full path is left unchanged.
    if (!address.endsWith(kChatCompletions))
        address += address.endsWith(u'/') ? kChatCompletions.mid(1) : kChatCompletions;
    return QUrl(address);
}

bool AiService::isUsableBaseUrl(const QString &provider, const QString &baseUrl)
{
    const QString address = baseUrl.trimmed();
    if (address.isEmpty())
        return provider == u"gemini"; // Gemini then uses its own address
    // Strict mode refuses malformed input that the default tolerant mode, used when the request
    // address is built, would try to repair.
    return usableAddress(QUrl(address, QUrl::StrictMode));
}

QUrl AiService::geminiAddress(const AppSettings &settings)
{
    // The DeepSeek defaults count as unset here. Settings that still hold them after a change of
    // provider then lead to the Gemini address and model instead of a mismatched pair.
    QString base = settings.baseUrl.trimmed();
    if (base.isEmpty() || base == AiDefaults::kDeepSeekBaseUrl)
        base = AiDefaults::kGeminiBaseUrl;
    QString model = settings.model;
    if (model.isEmpty() || model == AiDefaults::kDeepSeekModel)
        model = AiDefaults::kGeminiModel;
    // The key becomes part of the address, so any text that quotes the address must pass through
    // scrubbed() before it reaches a message.
    return QUrl(base + QStringLiteral("/v1beta/models/") + model + QStringLiteral(":generateContent?key=")
                + settings.apiKey);
}

// ---------------------------------------------------------------- requests

AiService::Request AiService::openAiSingleShotRequest(const QString &word, const QString &systemPrompt,
                                                      const AppSettings &settings)
{
    return {openAiAddress(settings.baseUrl),
            {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + settings.apiKey.toUtf8()}},
            openAiBody(settings, {openAiMessage(QStringLiteral("system"), systemPrompt),
                                  openAiMessage(QStringLiteral("user"), kExplainTurn + word)})};
}

// The system prompt goes first as a message of its own, followed by the history in its given
// order.
AiService::Request AiService::openAiChatRequest(const ChatHistory &history, const QString &systemPrompt,
                                                const AppSettings &settings)
{
    QList<QByteArray> messages{openAiMessage(QStringLiteral("system"), systemPrompt)};
    for (const ChatMessage &entry : history)
        messages.append(openAiMessage(roleOf(entry), contentOf(entry)));
    return {openAiAddress(settings.baseUrl),
            {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + settings.apiKey.toUtf8()}},
            openAiBody(settings, messages)};
}

// Sends the prompt and the word as one user turn, separated by a blank line, whereas the chat
// request puts its prompt into systemInstruction.
AiService::Request AiService::geminiSingleShotRequest(const QString &word, const QString &systemPrompt,
                                                      const AppSettings &settings)
{
    const QString text = systemPrompt + QStringLiteral("\n\n") + kExplainTurn + word;
    return {geminiAddress(settings), kJsonOnly,
            "{\"contents\":[" + geminiContent(QStringLiteral("user"), text) + "]," + generationConfig() + '}'};
}

AiService::Request AiService::geminiChatRequest(const ChatHistory &history, const QString &systemPrompt,
                                                const AppSettings &settings)
{
    QList<QByteArray> contents;
    for (const ChatMessage &entry : history) {
        // Gemini calls the assistant's side "model". Every other role, including a missing one, is
        // sent as "user".
        const QString role = roleOf(entry) == u"assistant" ? QStringLiteral("model") : QStringLiteral("user");
        contents.append(geminiContent(role, contentOf(entry)));
    }
    return {geminiAddress(settings), kJsonOnly,
            "{\"systemInstruction\":{\"parts\":" + geminiParts(systemPrompt) + "},\"contents\":" + joined(contents)
                + ',' + generationConfig() + '}'};
}

// ---------------------------------------------------------------- answers

QString AiService::openAiAnswer(const QByteArray &body)
{
    return answerText(walk(parseAnswer(body), {"choices", 0, "message", "content"}),
                      QStringLiteral("No content returned from model"));
}

QString AiService::geminiAnswer(const QByteArray &body)
{
    return answerText(walk(parseAnswer(body), {"candidates", 0, "content", "parts", 0, "text"}),
                      QStringLiteral("No text returned from Gemini model"));
}

// ---------------------------------------------------------------- transport

QFuture<QString> AiService::send(const std::function<Request()> &build, QString (*answer)(const QByteArray &),
                                 const QString &secret)
{
    Request request;
    try {
        // The builders can throw, for example on an empty base address. Catching that here keeps
        // the promise that an AiError reaches the caller through the future. build runs before
        // send() returns and is not kept, which is why callers may capture their arguments by
        // reference.
        request = build();
    } catch (const AiError &error) {
        return QtFuture::makeExceptionalFuture<QString>(error);
    }

    // QPromise can only be moved, while the handlers below are copied into their connections, so
    // they share one through a pointer. Each path must finish it exactly once, either by fail() or
    // with a result.
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> future = promise->future();
    promise->start();
    const auto fail = [promise](const AiError &error) {
        promise->setException(error);
        promise->finish();
    };
    // Checked before any network object exists, so this path has nothing to clean up.
    if (!usableAddress(request.url)) {
        fail(AiError(AiError::Kind::InvalidAddress, QStringLiteral("The API address is not a valid http(s) address")));
        return future;
    }

    // A fresh client per request: requests share nothing and may overlap.
    auto *client = new QNetworkAccessManager;
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // Uncompressed only: a small compressed answer would otherwise grow behind
    // the size limit below (Qt inflates what it asked to be compressed).
    networkRequest.setRawHeader("Accept-Encoding", "identity");
    // A redirect would carry the key to an address nobody configured.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = client->post(networkRequest, request.body);

    // The answer is drained into a buffer that never grows past the limit; Qt
    // itself holds back only a little, so an endless answer stops at the limit.
    auto body = std::make_shared<QByteArray>();
    auto tooLong = std::make_shared<bool>(false);
    reply->setReadBufferSize(64 * 1024);
    const auto refuse = [reply, tooLong] {
        // The flag is raised before abort(), because aborting brings on finished, whose handler
        // reads the flag to tell this case from a network failure. The test keeps a second refusal
        // from aborting again.
        if (!*tooLong) {
            *tooLong = true;
            reply->abort();
        }
    };
    const auto takeAvailable = [reply, body, refuse] {
        *body += reply->read(kMaxAnswerBytes + 1 - body->size());
        if (body->size() > kMaxAnswerBytes)
            refuse();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, takeAvailable);
    // A declared length over the limit is refused before any of it is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        // The header may be absent, and then the count kept while reading is what enforces the
        // limit.
        if (declared.isValid() && declared.toLongLong() > kMaxAnswerBytes)
            refuse();
    });

    const int limitMs = timeoutMs();
    auto timedOut = std::make_shared<bool>(false);
    // Limits the whole request, download included; arriving data does not restart it. As a child
    // of the reply the timer is deleted along with it.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(limitMs);

    const QString host = request.url.host();
    // Copies of the shared pointers keep the promise, the buffer and the flags alive until this
    // handler has run. The reply and its client are released with deleteLater() since the reply is
    // still emitting the signal at this point.
    QObject::connect(reply, &QNetworkReply::finished, client, [=] {
        reply->deleteLater();
        client->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        try {
            // Bytes may still be waiting when the reply finishes. They are taken before the length
            // test below, because they can be the ones that pass the limit; after an abort there
            // is nothing worth reading.
            if (!*tooLong && !*timedOut)
                takeAvailable();
            // The two flags come before the reply's own error, since an abort made here also
            // leaves an error on the reply and would otherwise be reported as a network failure.
            if (*tooLong)
                throw AiError(AiError::Kind::TooLong, QCoreApplication::translate("AiService", "回答过长"));
            if (*timedOut)
                throw AiError(AiError::Kind::TimedOut,
                              QStringLiteral("The request timed out after %1 seconds").arg(limitMs / 1000.0));
            // No status means that no HTTP answer arrived, and a 200 with an error means that it
            // broke off on the way. Other statuses go on to the next test even though Qt flags
            // many of them as errors, so that their number and body reach the message. A redirect,
            // which is not followed, ends there too.
            if (!status.isValid() || (status.toInt() == 200 && reply->error() != QNetworkReply::NoError))
                throw AiError(AiError::Kind::Network, scrubbed(reply->errorString(), secret));
            if (status.toInt() != 200)
                throw AiError(AiError::Kind::Status,
                              QStringLiteral("Request failed with status code %1: %2")
                                  .arg(status.toInt())
                                  .arg(cutToLength(scrubbed(QString::fromUtf8(*body), secret), kErrorExcerptChars)),
                              status.toInt());
            // answer() may throw, in which case no result has been added yet and the catch below
            // ends the promise with the exception instead.
            promise->addResult(answer(*body));
            promise->finish();
        } catch (const AiError &error) {
            // Logs only the host, since the full address can contain the key. The status is 0 when
            // no HTTP answer came.
            qCInfo(lcAi).noquote() << "AI request to" << host << "failed:" << kindName(error.kind())
                                   << (status.isValid() ? status.toInt() : 0);
            fail(error);
        }
    });
    return future;
}

// The key is passed a second time, on its own, so that send() can strike it out of error texts.
QFuture<QString> AiService::callOpenAiCompatible(const QString &word, const QString &systemPrompt,
                                                  const AppSettings &settings)
{
    return send([&] { return openAiSingleShotRequest(word, systemPrompt, settings); }, &openAiAnswer,
                settings.apiKey);
}

QFuture<QString> AiService::callGemini(const QString &word, const QString &systemPrompt,
                                        const AppSettings &settings)
{
    return send([&] { return geminiSingleShotRequest(word, systemPrompt, settings); }, &geminiAnswer,
                settings.apiKey);
}

// Differs from the single-shot call only in the request builder; the answer has the same shape and
// goes through the same reader.
QFuture<QString> AiService::chatOpenAiCompatible(const ChatHistory &history, const QString &systemPrompt,
                                                  const AppSettings &settings)
{
    return send([&] { return openAiChatRequest(history, systemPrompt, settings); }, &openAiAnswer,
                settings.apiKey);
}

QFuture<QString> AiService::chatGemini(const ChatHistory &history, const QString &systemPrompt,
                                        const AppSettings &settings)
{
    return send([&] { return geminiChatRequest(history, systemPrompt, settings); }, &geminiAnswer,
                settings.apiKey);
}
