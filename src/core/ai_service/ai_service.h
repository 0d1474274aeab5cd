#pragma once

#include "state/app_settings.h"

#include <QByteArray>
#include <QException>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

// A failed AI request. The message never carries the API key: anything that
// could echo it (an address, a server's error page) is scrubbed first.
class AiError : public QException
{
public:
    // InvalidAddress: the configured address is no http(s) address with a host.
    enum class Kind { EmptyBaseUrl, Status, NoAnswer, TimedOut, Network, BadAnswer, TooLong, InvalidAddress };

    AiError(Kind kind, QString message, int status = 0);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    // The server's HTTP status for Kind::Status, else 0.
    int status() const { return m_status; }
    // How callers show it.
    QString text() const { return QStringLiteral("Exception: ") + m_message; }

    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    AiError *clone() const override { return new AiError(*this); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_utf8;
    int m_status = 0;
};

// The AI teacher: two wire protocols (OpenAI-compatible chat completions and
// Gemini generateContent), each as a single-shot call and a chat call, and the
// five tasks built on them. Stateless: every call takes the settings record and
// runs on the calling thread's event loop with its own network client.
class AiService
{
public:
    // One turn of a conversation: "role" ("user", "assistant") and "content".
    using ChatMessage = QMap<QString, QString>;
    using ChatHistory = QList<ChatMessage>;
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // What one call sends; built without touching the network.
    struct Request
    {
        QUrl url;
        Headers headers;
        QByteArray body;
    };

    static constexpr int kTimeoutMs = 15000;
    // An answer is read up to this many bytes; a longer one is dropped unread
    // and fails as too long, so a hostile server cannot fill the memory.
    static constexpr qint64 kMaxAnswerBytes = 256 * 1024;
    // The answer text handed on is cut here: screens lay it out on the UI
    // thread, and the teacher's answers are meant to be a few hundred characters.
    static constexpr qsizetype kMaxAnswerChars = 8000;
    static inline const QString kExplainTurn = QStringLiteral("请给我讲解单词：");

    // ---- transport
    static QFuture<QString> callOpenAiCompatible(const QString &word, const QString &systemPrompt,
                                                  const AppSettings &settings);
    static QFuture<QString> callGemini(const QString &word, const QString &systemPrompt,
                                        const AppSettings &settings);
    static QFuture<QString> chatOpenAiCompatible(const ChatHistory &history, const QString &systemPrompt,
                                                  const AppSettings &settings);
    static QFuture<QString> chatGemini(const ChatHistory &history, const QString &systemPrompt,
                                        const AppSettings &settings);

    // The requests those four send. The OpenAI-compatible ones throw AiError
    // for an empty base address.
    static Request openAiSingleShotRequest(const QString &word, const QString &systemPrompt,
                                           const AppSettings &settings);
    static Request openAiChatRequest(const ChatHistory &history, const QString &systemPrompt,
                                     const AppSettings &settings);
    static Request geminiSingleShotRequest(const QString &word, const QString &systemPrompt,
                                           const AppSettings &settings);
    static Request geminiChatRequest(const ChatHistory &history, const QString &systemPrompt,
                                     const AppSettings &settings);

    static QUrl openAiAddress(const QString &baseUrl);
    // Whether a base address typed in the settings can be used by the provider:
    // an http(s) address with a host (Gemini may leave it empty for its own).
    static bool isUsableBaseUrl(const QString &provider, const QString &baseUrl);
    static QUrl geminiAddress(const AppSettings &settings);

    // The answer text of a status-200 body, trimmed and cut to kMaxAnswerChars
    // (an ellipsis marks the cut); throws AiError otherwise.
    static QString openAiAnswer(const QByteArray &body);
    static QString geminiAnswer(const QByteArray &body);

    // Tests shorten the wait; the app always uses kTimeoutMs.
    static void setTimeoutMs(int ms);
    static int timeoutMs();

    // ---- tasks
    static QFuture<QString> explainWord(const AppSettings &settings, const QString &mode,
                                        const QString &childName, const QString &word);
    static QFuture<QString> generateParentReport(const QString &commonMistakes, const AppSettings &settings,
                                                 int daysStudied, int newWords, int reviewCount,
                                                 const QString &childName, double accuracy,
                                                 const QString &weakCategories);
    static QFuture<QVariantMap> generateAiPracticeQuestion(const AppSettings &settings, const QString &childName,
                                                           const QStringList &wordList);
    static QFuture<QVariantMap> evaluateAiPracticeAnswer(const AppSettings &settings, const QString &correctAnswer,
                                                         const QString &question, const QString &answer,
                                                         const QString &childName, const QString &word);
    static QFuture<QString> chatWithAiTutor(const ChatHistory &history, const AppSettings &settings,
                                            const QString &childName, const QString &learnedWords);

    // The tasks' prompts and answer handling, reachable without a network.
    static QString explainPrompt(const QString &mode, const QString &childName, const QString &word);
    static QString parentReportPrompt(const QString &commonMistakes, int daysStudied, int newWords,
                                      int reviewCount, const QString &childName, double accuracy,
                                      const QString &weakCategories);
    static QString practiceQuestionPrompt(const QString &childName, const QStringList &wordList);
    static QString evaluationPrompt(const QString &correctAnswer, const QString &question, const QString &answer,
                                    const QString &childName, const QString &word);
    static QString tutorPrompt(const QString &childName, const QString &learnedWords);
    // One digit after the point, a tie rounded away from zero: 87.25 → "87.3".
    static QString formatAccuracy(double percent);
    // The model's answer without a Markdown fence, decoded; empty unless it is a JSON object.
    static std::optional<QVariantMap> decodeJsonAnswer(const QString &answer);
    static QVariantMap defaultQuestion(const QStringList &wordList);
    static QVariantMap defaultEvaluation(const QString &correctAnswer, const QString &answer, const QString &word);

private:
    // Builds the request (which may fail before any traffic) and sends it.
    static QFuture<QString> send(const std::function<Request()> &build, QString (*answer)(const QByteArray &),
                                 const QString &secret);
    static QFuture<QString> chat(const ChatHistory &history, const QString &systemPrompt,
                                 const AppSettings &settings);
};
