#pragma once

#include "state/app_settings.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DatabaseExecutor;
class SettingsManager;

// The AI quiz: the AI sets one question at a time about words the learner has
// studied, grades the typed or chosen answer, and a wrong answer goes to the
// mistakes book. Everything the AI sends is untrusted: read into plain,
// capped texts of the kinds the screen needs.
class AiPracticeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    // The current pack; empty practises on the Ogden list.
    Q_PROPERTY(QString packId READ packId WRITE setPackId NOTIFY managerChanged)
    // AI off, or no key: the screen shows the way to the settings instead.
    Q_PROPERTY(bool locked READ locked NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY questionChanged)
    Q_PROPERTY(QString questionText READ questionText NOTIFY questionChanged)
    Q_PROPERTY(QString typeLabel READ typeLabel NOTIFY questionChanged)
    // Options to tap; empty means the text field.
    Q_PROPERTY(QStringList choices READ choices NOTIFY questionChanged)
    Q_PROPERTY(QString inputHint READ inputHint NOTIFY questionChanged)
    Q_PROPERTY(bool evaluated READ evaluated NOTIFY evaluationChanged)
    Q_PROPERTY(bool correct READ correct NOTIFY evaluationChanged)
    Q_PROPERTY(QString feedback READ feedback NOTIFY evaluationChanged)
    Q_PROPERTY(QString followUp READ followUp NOTIFY evaluationChanged)

public:
    static constexpr int kMaxWords = 15;
    static constexpr int kMaxChoices = 6;
    static constexpr qsizetype kMaxQuestionChars = 500;
    static constexpr qsizetype kMaxShortChars = 200;
    static constexpr qsizetype kMaxFeedbackChars = 800;
    static inline const QString kFallbackPack = QStringLiteral("ogden_850");
    static inline const QStringList kFallbackWords = {QStringLiteral("apple"), QStringLiteral("banana"),
                                                      QStringLiteral("orange"), QStringLiteral("school"),
                                                      QStringLiteral("teacher")};

    // A question as the screen shows it.
    struct Question
    {
        QString word;
        QString type;
        QString question;
        QStringList choices;
        QString correctAnswer;
    };
    struct Evaluation
    {
        bool correct = false;
        QString feedback;
        QString followUp;
    };
    static Question readQuestion(const QVariantMap &answer);
    static Evaluation readEvaluation(const QVariantMap &answer);
    static QString typeLabelOf(const QString &type);

    // What the screen talks to; tests put their own in.
    struct Services
    {
        std::function<QFuture<QVariantMap>(const AppSettings &, const QString &, const QStringList &)> ask;
        std::function<QFuture<QVariantMap>(const AppSettings &, const QString &correctAnswer,
                                           const QString &question, const QString &answer,
                                           const QString &childName, const QString &word)>
            grade;
        std::function<void(const QString &text, const QString &accent)> speak;
        std::function<void(const QString &text)> speakChinese;
        std::function<void()> stopSpeech;
        std::function<QFuture<QString>()> loadKey;
        DatabaseExecutor *executor = nullptr;
        int followUpDelayMs = 1000;
    };

    explicit AiPracticeViewModel(QObject *parent = nullptr);
    ~AiPracticeViewModel() override;

    void setServices(Services services);

    SettingsManager *manager() const { return m_manager; }
    void setManager(SettingsManager *manager);
    QString packId() const { return m_packId; }
    void setPackId(const QString &packId);

    bool locked() const;
    bool loading() const { return m_loading; }
    bool submitting() const { return m_submitting; }
    bool hasQuestion() const { return m_question.has_value(); }
    QString questionText() const;
    QString typeLabel() const;
    QStringList choices() const;
    QString inputHint() const;
    bool evaluated() const { return m_evaluation.has_value(); }
    bool correct() const { return m_evaluation && m_evaluation->correct; }
    QString feedback() const { return m_evaluation ? m_evaluation->feedback : QString(); }
    QString followUp() const { return m_evaluation ? m_evaluation->followUp : QString(); }
    const QStringList &wordList() const { return m_words; }

    // Opening: the key if it is not read yet, the words, the first question.
    Q_INVOKABLE void start();
    Q_INVOKABLE void nextQuestion();
    // A tapped option or the typed text (sent untrimmed; blanks do nothing).
    Q_INVOKABLE void submitAnswer(const QString &answer);
    Q_INVOKABLE void speakQuestion();
    Q_INVOKABLE void speakFollowUp();

signals:
    void managerChanged();
    void stateChanged();
    void questionChanged();
    void evaluationChanged();
    // A red floating message.
    void failure(const QString &text);

private:
    AppSettings settings() const;
    void loadWordsAndStart();
    void takeWords(QStringList words);
    void setLoading(bool loading);
    void setSubmitting(bool submitting);
    void recordMistake(const QString &answer);
    static QString errorText(const std::exception &error);

    QPointer<SettingsManager> m_manager;
    QString m_packId;
    Services m_services;
    QStringList m_words;
    std::optional<Question> m_question;
    std::optional<Evaluation> m_evaluation;
    bool m_loading = false;
    bool m_submitting = false;
    bool m_started = false;
};
