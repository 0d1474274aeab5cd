#pragma once

#include "data/records/enums.h"
#include "state/app_settings.h"
#include "state/pack_manager.h"
#include "state/study_engine.h"
#include "views/mistake_book_model.h"

#include <QColor>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DatabaseExecutor;

// One question of a quiz: the item in a word's shape, and the type its rows are written for.
struct QuizItem
{
    Word item;
    ItemType type = ItemType::Word;

    friend bool operator==(const QuizItem &, const QuizItem &) = default;
};

// The practice tab: the dashboard, the mistakes book and the quiz that runs in
// place of both. Every rule of the screen (texts, option draw, judging, what an
// answer writes) lives here so tests reach it without a window.
class ReviewViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StudyState studyState READ studyState WRITE setStudyState NOTIFY studyStateChanged)
    Q_PROPERTY(PackState packState READ packState WRITE setPackState NOTIFY packStateChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)

    Q_PROPERTY(QVariantList dashboardCards READ dashboardCards NOTIFY settingsChanged)
    // The mistakes book: the pack's open mistakes, read a page at a time.
    Q_PROPERTY(MistakeBookModel *mistakes READ mistakes CONSTANT)
    Q_PROPERTY(QString mistakeHeader READ mistakeHeader NOTIFY mistakesChanged)

    Q_PROPERTY(bool quizRunning READ quizRunning NOTIFY quizChanged)
    Q_PROPERTY(QuizModes::Mode mode READ mode NOTIFY quizChanged)
    Q_PROPERTY(QString quizTitle READ quizTitle NOTIFY quizChanged)
    Q_PROPERTY(int count READ count NOTIFY quizChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY quizChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY quizChanged)
    // "3 / 15": the question shown and how many there are.
    Q_PROPERTY(QString counterText READ counterText NOTIFY quizChanged)
    // After the last question: the round's summary, until the learner closes it.
    Q_PROPERTY(bool finished READ finished NOTIFY quizChanged)
    Q_PROPERTY(int rightCount READ rightCount NOTIFY quizChanged)
    Q_PROPERTY(int wrongCount READ wrongCount NOTIFY quizChanged)
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY quizChanged)
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY quizChanged)
    // The items answered wrong, in asking order: the ones to look at again.
    Q_PROPERTY(QStringList wrongWords READ wrongWords NOTIFY quizChanged)
    Q_PROPERTY(Word current READ current NOTIFY quizChanged)
    Q_PROPERTY(QString promptMeaning READ promptMeaning NOTIFY quizChanged)
    // The meaning above the options: every choice but listening asks by meaning
    // (spelling shows it above its own field).
    Q_PROPERTY(bool meaningPromptShown READ meaningPromptShown NOTIFY quizChanged)
    Q_PROPERTY(QStringList options READ options NOTIFY quizChanged)
    Q_PROPERTY(bool answered READ answered NOTIFY quizChanged)
    Q_PROPERTY(bool correct READ correct NOTIFY quizChanged)
    Q_PROPERTY(bool hintShown READ hintShown NOTIFY quizChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY quizChanged)
    Q_PROPERTY(QString spellingInput READ spellingInput WRITE setSpellingInput NOTIFY spellingInputChanged)

public:
    static constexpr int kQuizSize = 15;
    static constexpr int kOptionCount = 4;
    static constexpr double kSpeechRate = 0.45;

    using Speaker = std::function<void(const QString &text, const QString &accent, double rate)>;

    explicit ReviewViewModel(QObject *parent = nullptr);

    static QString spellingHint(const QString &word);
    // The name the learner reads for a kind of answer.
    static QString modeName(QuizMode mode);
    static QString titleForMode(QuizMode mode);
    static bool showsMeaningPrompt(QuizMode mode) { return mode != QuizMode::Listening && mode != QuizMode::Spelling; }
    static QuizItem itemFromMistake(const Mistake &mistake);
    // A book row's line under the meaning: how often, and in which kind of answer.
    static QString mistakeDetail(const Mistake &mistake);
    // The tapped mistake first, then the other entries on a different item, in list order.
    static QList<QuizItem> retryItems(const QList<Mistake> &mistakes, int tapped);
    // The answer and up to three other distinct texts of the pool, shuffled.
    static QStringList drawOptions(const QString &answer, const QStringList &pool, QRandomGenerator &random);
    static bool isRightChoice(const QString &option, const Word &item) { return option == item.word; }
    // Blanks around and doubled blanks inside do not count; letters' case neither.
    static QString normalisedSpelling(const QString &typed) { return typed.simplified().toLower(); }
    static bool isRightSpelling(const QString &typed, const Word &item)
    {
        return normalisedSpelling(typed) == normalisedSpelling(item.word);
    }
    // The tab the screen opens on: the route's own, or the shared one when the route names none.
    Q_INVOKABLE static int startTab(int initialTab, int sharedTab) { return initialTab == 0 ? sharedTab : initialTab; }

    // Test seams; the app uses the shared executor, engine, speech and a random seed.
    void setExecutor(DatabaseExecutor *executor)
    {
        m_executor = executor;
        m_book.setExecutor(executor);
    }
    void setStudy(StudyEngine *study) { m_study = study; }
    void setSpeaker(Speaker speaker) { m_speaker = std::move(speaker); }
    void setSeed(quint32 seed) { m_random.seed(seed); }
    // Answers whose writes have not ended yet.
    int logsInFlight() const { return m_logsInFlight; }
    // Finishes when the current question's options have been drawn.
    QFuture<void> pendingOptions() const { return m_optionsLoad; }

    const StudyState &studyState() const { return m_studyState; }
    void setStudyState(const StudyState &state);
    const PackState &packState() const { return m_packState; }
    void setPackState(const PackState &state);
    const AppSettings &settings() const { return m_settings; }
    void setSettings(const AppSettings &settings);
    QString packId() const { return m_packState.packIdOrFallback(); }

    QVariantList dashboardCards() const;
    MistakeBookModel *mistakes() { return &m_book; }
    QString mistakeHeader() const;

    bool quizRunning() const { return m_running; }
    QuizMode mode() const { return m_mode; }
    QString quizTitle() const { return titleForMode(m_mode); }
    int count() const { return int(m_items.size()); }
    int currentIndex() const { return m_index; }
    qreal progress() const { return m_items.isEmpty() ? 0.0 : qreal(m_index + 1) / qreal(m_items.size()); }
    QString counterText() const { return QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_items.size()); }
    bool finished() const { return m_finished; }
    int rightCount() const { return int(std::count(m_results.begin(), m_results.end(), Result::Right)); }
    int wrongCount() const { return int(std::count(m_results.begin(), m_results.end(), Result::Wrong)); }
    QString summaryTitle() const;
    QString summaryLine() const;
    QStringList wrongWords() const;
    const QList<QuizItem> &items() const { return m_items; }
    Word current() const { return m_items.value(m_index).item; }
    ItemType currentType() const { return m_items.value(m_index).type; }
    QString promptMeaning() const { return current().meaningIn(m_settings.chineseScript); }
    bool meaningPromptShown() const { return showsMeaningPrompt(m_mode); }
    QStringList options() const { return m_options; }
    bool answered() const { return m_answered; }
    bool correct() const { return m_correct; }
    bool hintShown() const { return m_hintShown; }
    QString hintText() const { return tr("提示: %1").arg(spellingHint(current().word)); }
    QString spellingInput() const { return m_spellingInput; }
    void setSpellingInput(const QString &text);

    // Quiz on the first words of the current pack.
    Q_INVOKABLE void startPackQuiz(QuizModes::Mode mode);
    // "重新挑战" on a row of the mistakes book.
    Q_INVOKABLE void retry(int row);
    // `wordTexts`, when given, are the pack's words the options of word items are
    // drawn from; otherwise they are read. Other types draw from their own type.
    void startQuiz(QuizMode mode, const QList<QuizItem> &items, std::optional<QStringList> wordTexts = {});
    Q_INVOKABLE void chooseOption(const QString &option);
    Q_INVOKABLE void submitSpelling();
    Q_INVOKABLE void showHint();
    Q_INVOKABLE void next();
    // The cross, or "完成" under the summary: back to the tabs; what was
    // answered stays logged and reaches the mistakes book.
    Q_INVOKABLE void closeQuiz();
    Q_INVOKABLE void speakWord() { speakText(current().word); }
    Q_INVOKABLE void speakText(const QString &text);
    // Speech could not be played: said once per quiz, not at every question.
    void noteSpeechFailure();

signals:
    void studyStateChanged();
    void packStateChanged();
    void settingsChanged();
    void mistakesChanged();
    void quizChanged();
    void spellingInputChanged();
    // A floating message on the bar's colour: orange for a problem, green for a finished round.
    void message(const QString &text, const QColor &tint);

private:
    StudyEngine *study() const;
    DatabaseExecutor &executor() const;
    void generateOptions();
    void showOptions();
    void logAnswer(const Word &item, bool correct, const QString &answer);
    void answerLogged();
    void refreshWhenLogged();
    void refreshBook();

    StudyState m_studyState;
    MistakeBookModel m_book;
    PackState m_packState;
    AppSettings m_settings;
    DatabaseExecutor *m_executor = nullptr;
    QPointer<StudyEngine> m_study;
    Speaker m_speaker;
    QRandomGenerator m_random;

    enum class Result { Open, Right, Wrong };

    bool m_running = false;
    bool m_finished = false;
    bool m_speechFailureSaid = false;
    QList<Result> m_results; // per question, in asking order
    QuizMode m_mode = QuizMode::Card;
    QList<QuizItem> m_items;
    QHash<ItemType, QStringList> m_optionPools; // per item type, for the running quiz
    int m_index = 0;
    QStringList m_options;
    bool m_answered = false;
    bool m_correct = false;
    bool m_hintShown = false;
    QString m_spellingInput;
    // Bumped on every new question, so a late option draw for an old one is dropped.
    quint64 m_question = 0;
    int m_logsInFlight = 0;
    bool m_refreshWhenLogged = false;
    QFuture<void> m_optionsLoad;
};
